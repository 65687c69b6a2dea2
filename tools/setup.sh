#!/usr/bin/env bash
# Installs the Debian packages that building and testing Zuvi need.
# Idempotent: asks apt-get only for what dpkg says is missing, and says nothing
# when everything is there.
set -euo pipefail

# One list; a package of another architecture is written NAME:ARCH (its
# architecture is added to dpkg first).
PACKAGES=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsmpeg-dev libsdl-ttf2.0-dev
  openjdk-17-jdk-headless junit5
  libgtest-dev googletest
  xvfb x11-utils x11-apps xdotool imagemagick libx11-dev
  ffmpeg sox fonts-dejavu-core
  clang libclang-rt-14-dev
  maven libmaven-compiler-plugin-java libmaven-resources-plugin-java libmaven-dependency-plugin-java
  # 32-bit x86: the runtime libraries, the VM and the multilib compiler. SDL's
  # -dev packages are not co-installable; the 32-bit build uses the x86_64
  # headers and links these shared objects by path.
  openjdk-17-jdk-headless:i386 libsdl1.2debian:i386 libsdl-image1.2:i386 libsmpeg0:i386
  libsdl-ttf2.0-0:i386 libx11-6:i386
  g++-multilib
)

missing=()
foreign=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
    case $p in *:*) foreign+=("${p##*:}") ;; esac
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "zuvi setup: installing ${missing[*]}"
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
for arch in $(printf '%s\n' "${foreign[@]+"${foreign[@]}"}" | sort -u); do
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${SUDO[@]}" dpkg --add-architecture "$arch"
  fi
done
# Another install may hold dpkg's lock for a while: wait for it.
apt_opts=(-o DPkg::Lock::Timeout=600)
# A failed or warning-ridden update keeps the old lists; the install below decides.
"${SUDO[@]}" apt-get "${apt_opts[@]}" update -qq </dev/null || true
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -y -qq \
  --no-install-recommends "${missing[@]}" </dev/null
