#!/usr/bin/env bash
# Runs a command of the arm64 suites: the arm64 VM runs under qemu, and the programs it
# starts (the JDK's own aarch64 helpers, child VMs) need the kernel to run aarch64 programs
# by itself through binfmt_misc. Without that the test is skipped (exit status 77, which
# ctest reports as skipped, never as passed), with a line saying why.
# usage: arm64-run.sh COMMAND [ARGS...]
binfmt=/proc/sys/fs/binfmt_misc
why=""
if [ ! -e $binfmt/register ]; then
  why="binfmt_misc is not mounted at $binfmt"
elif [ ! -e $binfmt/qemu-aarch64 ]; then
  why="binfmt_misc has no qemu-aarch64 entry"
elif ! grep -qx enabled $binfmt/qemu-aarch64; then
  why="the qemu-aarch64 entry of binfmt_misc is disabled"
fi
if [ -n "$why" ]; then
  echo "arm64: skipped: the kernel cannot run aarch64 programs ($why; tools/setup.sh sets it up as root)"
  exit 77
fi
exec "$@"
