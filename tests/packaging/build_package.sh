#!/usr/bin/env bash
# Builds the Debian package from a built tree and unpacks it into a throw-away root, for the
# package tests (a CTest fixture: they run after this and read OUT_DIR).
#   build_package.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:?build folder}
out=${2:?output folder}
rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
debs=("$out"/fenn-orra_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one package in $out"; exit 1; }
dpkg-deb -x "${debs[0]}" "$out/root"
