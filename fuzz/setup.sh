#!/usr/bin/env bash
# Installs what the fuzz build needs beyond the project's own dependencies: clang 16 and its
# libFuzzer runtime (Debian 12).
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get install -y --no-install-recommends clang-16 libclang-rt-16-dev libfuzzer-16-dev
