#!/usr/bin/env bash
# Installs the Debian packages that building and testing Zuvi need.
# Idempotent: asks apt-get only for what dpkg says is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsmpeg-dev libsdl-ttf2.0-dev
  libsdl-gfx1.2-dev libpng-dev libfreetype-dev
  openjdk-17-jdk-headless junit5
  libgtest-dev googletest
  xvfb x11-utils x11-apps xdotool imagemagick libx11-dev
  ffmpeg sox fonts-dejavu-core
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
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
# A failed or warning-ridden update keeps the old lists; the install below decides.
"${SUDO[@]}" apt-get update -qq </dev/null || true
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
