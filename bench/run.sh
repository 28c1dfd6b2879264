#!/usr/bin/env bash
# Prints the budget table of a release build: bench/run.sh BUILD_DIR. Each row: the work, our
# time, the reference and its time, how the two compare, the budget and whether it is met.
set -euo pipefail
build=${1:-build/release}
printf '%-46s %10s  %-24s %10s  %-14s %-16s %s\n' work ours reference time measured budget ""
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for program in bench_editor bench_caret bench_compare bench_find bench_words bench_shell bench_goals \
  bench_trash bench_backup bench_jobs; do
  "$build/bench/$program"
done
bash "$(dirname "$0")/peers.sh" "$build"
