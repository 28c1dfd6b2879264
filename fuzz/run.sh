#!/usr/bin/env bash
# fuzz/run.sh TARGET MINUTES: runs one fuzz target (fuzz_chapter_document, fuzz_book_builders,
# fuzz_epub_import, fuzz_manuscript_import, fuzz_settings, fuzz_export_metadata, fuzz_snapshot) for
# the given minutes at nice 10 on its corpus in build/fuzz/corpus/TARGET, seeded from fuzz/seeds
# (fuzz/corpus/epub for the EPUB import, the test manuscripts for the manuscript import). Crashes are written to build/fuzz/findings/TARGET/.
# RSS_LIMIT_MB (2048 by default) is the memory one input may take before it counts as a finding:
# the import must fail with a clear error long before any book takes that much.
# TIMEOUT (seconds, 20 by default) is the wall-clock time one input may take before it counts as
# a hang; raise it when the run shares a busy machine at low priority, where the neighbours can
# hold the fuzzer off the processor for longer than that.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target}
minutes=${2:?minutes}
corpus=build/fuzz/corpus/$target
findings=build/fuzz/findings/$target
seeds=fuzz/seeds
[ "$target" = fuzz_epub_import ] && seeds=fuzz/corpus/epub
[ "$target" = fuzz_manuscript_import ] && seeds=tests/publishing/manuscripts
mkdir -p "$corpus" "$findings"
exec nice -n 10 "build/fuzz/fuzz/$target" "$corpus" "$seeds" \
  -max_total_time=$((minutes * 60)) -max_len=65536 -timeout=${TIMEOUT:-20} \
  -rss_limit_mb=${RSS_LIMIT_MB:-2048} -malloc_limit_mb=${RSS_LIMIT_MB:-2048} \
  -artifact_prefix="$findings/" -print_final_stats=1
