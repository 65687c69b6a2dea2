# libFuzzer targets for the font engine and the line input (need clang).
find_program(ZUVI_CLANGXX clang++)
if(ZUVI_CLANGXX AND NOT ZUVI_SANITIZE)
  foreach(target font_engine line_input)
    if(target STREQUAL "line_input")
      set(runs 300)
    else()
      set(runs 30000)
    endif()
    add_test(NAME fuzz:${target}
      COMMAND ${CMAKE_SOURCE_DIR}/tools/fuzz-native.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${target} ${runs})
    set_tests_properties(fuzz:${target} PROPERTIES LABELS fuzz TIMEOUT 900)
  endforeach()
endif()
