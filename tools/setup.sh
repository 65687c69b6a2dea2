#!/usr/bin/env bash
# Installs the Debian packages that building and testing Zuvi need.
# Idempotent: asks apt-get only for what dpkg says is missing, and says nothing
# when everything is there.
set -euo pipefail

# One list; a package of another architecture is written NAME:ARCH (its
# architecture is added to dpkg first, and it is installed after the others).
PACKAGES=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsmpeg-dev libsdl-ttf2.0-dev
  libsdl-gfx1.2-dev libpng-dev libfreetype-dev
  # Sound effects and music; MIDI music plays through this small General MIDI soundfont.
  libsdl-mixer1.2-dev timgm6mb-soundfont
  openjdk-17-jdk-headless junit5
  libgtest-dev googletest
  xvfb x11-utils x11-apps xdotool imagemagick libx11-dev
  ffmpeg sox fonts-dejavu-core
  clang libclang-rt-14-dev
  maven libmaven-compiler-plugin-java libmaven-resources-plugin-java libmaven-dependency-plugin-java
  libmaven-jar-plugin-java libsurefire-java gradle
  # 32-bit x86: the runtime libraries, the VM and the multilib compiler. SDL's
  # -dev packages are not co-installable; the 32-bit build uses the x86_64
  # headers and links these shared objects by path.
  openjdk-17-jdk-headless:i386 libsdl1.2debian:i386 libsdl-image1.2:i386 libsmpeg0:i386
  libsdl-ttf2.0-0:i386 libx11-6:i386 libsdl-gfx1.2-5:i386 libpng16-16:i386 libfreetype6:i386
  libsdl-mixer1.2:i386
  g++-multilib
)

missing=()
foreign=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    case $p in
      *:*) foreign+=("$p") ;;
      *) missing+=("$p") ;;
    esac
  fi
done

if [ ${#missing[@]} -eq 0 ] && [ ${#foreign[@]} -eq 0 ]; then
  exit 0
fi

echo "zuvi setup: installing ${missing[*]} ${foreign[*]}"
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
for arch in $(printf '%s\n' "${foreign[@]+"${foreign[@]}"}" | sed 's/.*://' | sort -u); do
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${SUDO[@]}" dpkg --add-architecture "$arch"
  fi
done
# Another install may hold dpkg's lock for a while: wait for it.
apt_opts=(-o DPkg::Lock::Timeout=600)
# A failed or warning-ridden update keeps the old lists; the install below decides.
"${SUDO[@]}" apt-get "${apt_opts[@]}" update -qq </dev/null || true
install() {
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -y -qq \
    --no-install-recommends "$@" </dev/null
}
if [ ${#missing[@]} -gt 0 ]; then
  install "${missing[@]}"
fi
# Packages of another architecture need that architecture's package lists, which a
# failed update may not have brought: without them the build and tests of that
# architecture are left out (and the test command says so), the rest goes on.
if [ ${#foreign[@]} -gt 0 ] && ! install "${foreign[@]}"; then
  echo "zuvi setup: WARNING: could not install ${foreign[*]}; the 32-bit x86 build and tests will be skipped" >&2
fi
