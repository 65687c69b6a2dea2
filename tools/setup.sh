#!/usr/bin/env bash
# Installs the Debian packages that building and testing Zuvi need.
# Idempotent: asks apt-get only for what dpkg says is missing, and says nothing
# when everything is there (the kernel's qemu set-up for arm64 is checked on every run).
set -euo pipefail

# One list; a package of another architecture is written NAME:ARCH (its
# architecture is added to dpkg first, and each architecture's packages are
# installed after the others, in an install of their own: when one architecture's
# lists lag behind, only that architecture's build and tests are left out).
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
  # 64-bit ARM: clang and lld cross-compile (Debian's aarch64 g++ would remove
  # g++-multilib), the arm64 runtime libraries and VM run under qemu.
  lld qemu-user-static binfmt-support
  libc6-dev:arm64 libstdc++-12-dev:arm64 libgcc-12-dev:arm64
  openjdk-17-jdk-headless:arm64 libsdl1.2debian:arm64 libsdl-image1.2:arm64 libsmpeg0:arm64
  libsdl-ttf2.0-0:arm64 libx11-6:arm64 libsdl-gfx1.2-5:arm64 libpng16-16:arm64 libfreetype6:arm64
  libsdl-mixer1.2:arm64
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

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo)
fi

what_is_skipped() {
  case $1 in
    i386) echo "the 32-bit x86 build and tests will be skipped" ;;
    arm64) echo "the arm64 build and tests will be skipped" ;;
    *) echo "the $1 build and tests will be skipped" ;;
  esac
}

if [ ${#missing[@]} -gt 0 ] || [ ${#foreign[@]} -gt 0 ]; then
  echo "zuvi setup: installing ${missing[*]} ${foreign[*]}"
  export DEBIAN_FRONTEND=noninteractive
  arches=$(printf '%s\n' "${foreign[@]+"${foreign[@]}"}" | sed -n 's/.*://p' | sort -u)
  for arch in $arches; do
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
  # failed update may not have brought, at the versions the installed x86_64 packages
  # have (Multi-Arch: same): without them the build and tests of that architecture are
  # left out (and the test command says so), the rest goes on.
  for arch in $arches; do
    these=()
    for p in "${foreign[@]}"; do
      [ "${p##*:}" = "$arch" ] && these+=("$p")
    done
    if ! install "${these[@]}"; then
      echo "zuvi setup: WARNING: could not install ${these[*]}; $(what_is_skipped "$arch")" >&2
    fi
  done
fi

# The kernel runs aarch64 programs (the arm64 VM's own helpers and child VMs) through
# qemu only with binfmt_misc mounted and qemu's entry enabled. Nothing mounts it at
# boot on a machine without a service manager, so this is done on every run; when it
# cannot be done the arm64 tests are skipped, and say why.
binfmt=/proc/sys/fs/binfmt_misc
if dpkg-query -W -f='${Status}' qemu-user-static 2>/dev/null | grep -q "install ok installed" \
   && [ -e /usr/lib/aarch64-linux-gnu/libSDL-1.2.so.0 ]; then
  problem=""
  if [ ! -e $binfmt/register ]; then
    "${SUDO[@]}" mount -t binfmt_misc binfmt_misc $binfmt 2>/dev/null \
      || problem="binfmt_misc is not mounted and could not be mounted (mount needs root)"
  fi
  if [ -z "$problem" ] && ! grep -qx enabled $binfmt/qemu-aarch64 2>/dev/null; then
    "${SUDO[@]}" update-binfmts --enable qemu-aarch64 >/dev/null 2>&1 || true
    if [ -e $binfmt/qemu-aarch64 ] && ! grep -qx enabled $binfmt/qemu-aarch64; then
      # An entry registered but disabled stays so after update-binfmts --enable.
      echo 1 | "${SUDO[@]}" tee $binfmt/qemu-aarch64 >/dev/null 2>&1 || true
    fi
    grep -qx enabled $binfmt/qemu-aarch64 2>/dev/null \
      || problem="qemu-aarch64 could not be enabled in binfmt_misc (update-binfmts --enable qemu-aarch64)"
  fi
  if [ -n "$problem" ]; then
    echo "zuvi setup: WARNING: the kernel cannot run aarch64 programs through qemu: $problem; the arm64 tests will be skipped" >&2
  fi
fi
