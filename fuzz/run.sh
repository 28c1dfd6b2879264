#!/usr/bin/env bash
# Runs the EPUB import fuzz target for MINUTES minutes, starting from the seeds in
# fuzz/corpus/epub/; new inputs go to build/fuzz/corpus/, crashes and hangs to build/fuzz/.
# Usage: fuzz/run.sh MINUTES
set -euo pipefail
minutes=${1:?usage: fuzz/run.sh MINUTES}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$root/build/fuzz"
[ -x "$out/epub_import_fuzz" ] || "$here/build.sh"
mkdir -p "$out/corpus"
"$out/epub_import_fuzz" -max_total_time=$((minutes * 60)) -max_len=262144 -timeout=10 \
  -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$out/" \
  "$out/corpus" "$here/corpus/epub"
