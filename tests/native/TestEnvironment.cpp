// The environment every native test runs in (the list ctest is given,
// ZUVI_TEST_ENV in CMakeLists.txt): set before any test, unless the caller
// set a variable itself. ctest passes a discovered GoogleTest only the first
// variable of such a list, so the rest would depend on the machine (SDL then
// opened the default ALSA device instead of the dummy driver).
#include <cstdlib>
#include <string>

namespace {

const bool gEnvironmentSet = [] {
    std::string lines = ZUVI_TEST_ENV_ITEMS;  // NAME=VALUE|NAME=VALUE...
    size_t from = 0;
    while (from < lines.size()) {
        size_t end = lines.find('|', from);
        if (end == std::string::npos) end = lines.size();
        std::string item = lines.substr(from, end - from);
        size_t eq = item.find('=');
        if (eq != std::string::npos) setenv(item.substr(0, eq).c_str(), item.substr(eq + 1).c_str(), 0);
        from = end + 1;
    }
    return true;
}();

}  // namespace
