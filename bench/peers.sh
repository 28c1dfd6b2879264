#!/usr/bin/env bash
# bench/peers.sh [BUILD_DIR]: times `fenn` against the tools writers use, whole processes on the
# same book (1,000 chapters, about 1,000,000 words), RUNS runs each (5 by default), and prints
# medians, ratios (peer time / our time) and peak memory (max RSS). Installs pandoc and calibre
# from Debian when missing; SKIP_CALIBRE=1 leaves calibre out.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${RUNS:-5}
fenn=$build/cli/fenn

install_missing() {
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends "$@" >/dev/null
}
command -v pandoc >/dev/null || install_missing pandoc
command -v zip >/dev/null || install_missing zip
command -v bc >/dev/null || install_missing bc
if [ "${SKIP_CALIBRE:-0}" != 1 ] && ! command -v ebook-convert >/dev/null; then
  install_missing calibre
fi
have_calibre=0
[ "${SKIP_CALIBRE:-0}" != 1 ] && command -v ebook-convert >/dev/null && have_calibre=1
have_import=0
"$fenn" --help | grep -q "import epub" && have_import=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "generating the book in $work ..."
"$build/bench/fenn_make_peer_book" "$work"
cd "$work"
fenn=$OLDPWD/$fenn

# measure NAME COMMAND...: runs the command $runs times; sets SECONDS_MEDIAN and PEAK_KB.
measure() {
  local times=() peak=0
  for ((i = 0; i < runs; i++)); do
    local start end rss
    start=$(date +%s.%N)
    /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc -l)")
    rss=$(tail -n 1 "$work/rss")
    ((rss > peak)) && peak=$rss
  done
  SECONDS_MEDIAN=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}')
  PEAK_KB=$peak
}

rows=()
# row TASK OURS_LABEL OURS_SECONDS OURS_KB PEER_LABEL PEER_SECONDS PEER_KB MIN_RATIO: one line of
# the table; "met" when peer seconds / our seconds reaches MIN_RATIO, "mem ok" when our peak
# memory is at most the peer's.
row() {
  local ratio speed memory
  ratio=$(echo "$6 / $3" | bc -l)
  speed=missed
  (($(echo "$ratio >= $8" | bc -l))) && speed=met
  memory=over
  (($4 <= $7)) && memory=ok
  rows+=("$(printf '%-22s %-18s %8.3f %7.1f  %-24s %8.3f %7.1f %8.1fx  >= %-5s %-6s %s' "$1" "$2" \
    "$3" "$(echo "$4 / 1024" | bc -l)" "$5" "$6" "$(echo "$7 / 1024" | bc -l)" "$ratio" "${8}x" \
    "$speed" "$memory")")
}

measure "$fenn" export docx book.fenn --series series-1 --book book-1 -o ours.docx
docx_s=$SECONDS_MEDIAN docx_kb=$PEAK_KB
measure pandoc book.md -o pandoc.docx
row "DOCX export" "fenn export docx" "$docx_s" "$docx_kb" "pandoc -o book.docx" "$SECONDS_MEDIAN" "$PEAK_KB" 20

measure "$fenn" export epub book.fenn --series series-1 --book book-1 -o ours.epub
epub_s=$SECONDS_MEDIAN epub_kb=$PEAK_KB
measure pandoc book.md -t epub3 -o pandoc.epub
row "EPUB export" "fenn export epub" "$epub_s" "$epub_kb" "pandoc -t epub3" "$SECONDS_MEDIAN" "$PEAK_KB" 20
if [ $have_calibre = 1 ]; then
  measure ebook-convert book.md calibre.epub
  row "EPUB export" "fenn export epub" "$epub_s" "$epub_kb" "ebook-convert book.md" "$SECONDS_MEDIAN" "$PEAK_KB" 20
fi

if [ $have_import = 1 ]; then
  for source in ours pandoc; do
    measure bash -c "rm -f imported.fenn && '$fenn' import epub $source.epub imported.fenn"
    import_s=$SECONDS_MEDIAN import_kb=$PEAK_KB
    measure pandoc "$source.epub" -t markdown -o imported.md
    row "import ($source EPUB)" "fenn import epub" "$import_s" "$import_kb" "pandoc -t markdown" "$SECONDS_MEDIAN" "$PEAK_KB" 10
    if [ $have_calibre = 1 ]; then
      measure ebook-convert "$source.epub" imported.txt
      row "import ($source EPUB)" "fenn import epub" "$import_s" "$import_kb" "ebook-convert -> txt" "$SECONDS_MEDIAN" "$PEAK_KB" 10
    fi
  done
fi

measure "$fenn" export zip book.fenn -o ours.zip
zip_s=$SECONDS_MEDIAN zip_kb=$PEAK_KB
measure bash -c "rm -f floor.zip && cd text && zip -0 -r -q ../floor.zip ."
row "workspace archive" "fenn export zip" "$zip_s" "$zip_kb" "zip -0 -r (floor)" "$SECONDS_MEDIAN" "$PEAK_KB" 0.5

echo
echo "Side by side: $(grep -c '^# ' book.md) chapters, $(wc -w < book.md) words, median of $runs runs"
printf '%-22s %-18s %8s %7s  %-24s %8s %7s %9s  %-8s %-6s %s\n' task ours s MB peer s MB ratio target speed memory
printf '%s\n' "${rows[@]}"
echo "ratio = peer seconds / our seconds (higher is better for us); MB = peak resident memory;"
echo "memory ok = our peak at most the peer's"
[ $have_import = 1 ] || echo "import rows: this build's fenn has no 'import epub' command"
[ $have_calibre = 1 ] || echo "calibre rows: ebook-convert not available"
