#!/usr/bin/env bash
# scripts/kill-test.sh [N] [BUILD_DIR]: the kill test with N rounds (200 by default) against the
# build in BUILD_DIR (build/dev). FENN_KILL_SEED repeats a run.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-200}
build=${2:-build/dev}
FENN_KILL_ROUNDS=$rounds "$build/tests/reliability/reliability_tests" \
  --gtest_filter='KillTest.*:BackupReliabilityTest.ABackupKilled*'
