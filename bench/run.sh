#!/usr/bin/env bash
# Runs every benchmark of a release build: bench/run.sh BUILD_DIR
set -euo pipefail
build=${1:-build/release}
for program in "$build"/bench/bench_*; do
  [ -x "$program" ] || continue
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$program"
done
