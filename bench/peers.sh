#!/usr/bin/env bash
# bench/peers.sh [BUILD_DIR]: the budget rows measured with whole programs: `fenn` against the
# tools writers use, on the same book (1,000 chapters, about 1,000,000 words), RUNS runs each
# (5 by default), medians, with peak memory (max RSS). Prints rows in the columns of the budget
# table (bench/run.sh). Installs pandoc and calibre from Debian when missing; SKIP_CALIBRE=1
# leaves calibre out. LibreOffice takes half a minute over the book, so its conversion runs
# SLOW_RUNS times (3 by default). ONLY=docx|epub|import|manuscript|zip|pdf|search runs that row
# alone; the search rows build a second book of 10,000,000 words as well.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${RUNS:-5}
slow_runs=${SLOW_RUNS:-3}
only=${ONLY:-}
fenn=$build/cli/fenn

# want ROW: whether the row is to run (all of them unless ONLY names one).
want() { [ -z "$only" ] || [ "$only" = "$1" ]; }

install_missing() {
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends "$@" >/dev/null
}
command -v pandoc >/dev/null || install_missing pandoc
command -v soffice >/dev/null || install_missing libreoffice-writer-nogui
command -v zip >/dev/null || install_missing zip
command -v bc >/dev/null || install_missing bc
if [ "${SKIP_CALIBRE:-0}" != 1 ] && ! command -v ebook-convert >/dev/null; then
  install_missing calibre
fi
have_calibre=0
[ "${SKIP_CALIBRE:-0}" != 1 ] && command -v ebook-convert >/dev/null && have_calibre=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/fenn_make_peer_book" "$work" >/dev/null
cd "$work"
fenn=$OLDPWD/$fenn
build_dir=$OLDPWD/$build

# run_once COMMAND...: runs the command once; sets LAST_S and LAST_KB (max RSS).
run_once() {
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s.%N)
  LAST_S=$(echo "$end - $start" | bc -l)
  LAST_KB=$(tail -n 1 "$work/rss")
}

# median SECONDS...
median() {
  printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'
}

# measure COMMAND...: runs the command $runs times; sets SECONDS_MEDIAN and PEAK_KB.
measure() {
  local times=() peak=0
  for ((i = 0; i < runs; i++)); do
    run_once "$@"
    times+=("$LAST_S")
    ((LAST_KB > peak)) && peak=$LAST_KB
  done
  SECONDS_MEDIAN=$(median "${times[@]}")
  PEAK_KB=$peak
}

# side_by_side "OUR COMMAND" "REFERENCE COMMAND": runs the two in turn $runs times, so that both
# meet the same load on a shared machine; sets OURS_S and SECONDS_MEDIAN (the reference's).
side_by_side() {
  local ours=() reference=()
  for ((i = 0; i < runs; i++)); do
    run_once bash -c "$1"
    ours+=("$LAST_S")
    run_once bash -c "$2"
    reference+=("$LAST_S")
  done
  OURS_S=$(median "${ours[@]}")
  SECONDS_MEDIAN=$(median "${reference[@]}")
}

# duration SECONDS: as bench/timing.h writes it.
duration() {
  awk -v s="$1" 'BEGIN { if (s < 1) printf "%.2f ms", s * 1000; else printf "%.2f s", s }'
}

# faster WORK OUR_S OUR_KB PEER PEER_S PEER_KB MIN: a row whose budget is "at least MIN times
# faster than PEER", and whose peak memory must stay below the peer's.
faster() {
  local ratio met memory
  ratio=$(echo "$5 / $2" | bc -l)
  met=MISSED
  (($(echo "$ratio >= $7" | bc -l))) && met=met
  memory="memory $(($3 / 1024)) MB vs $(($6 / 1024)) MB"
  (($3 < $6)) && memory+=" met" || memory+=" MISSED"
  printf '%-46s %10s  %-24s %10s  %-14s %-16s %s; %s\n' "$1" "$(duration "$2")" "$4" \
    "$(duration "$5")" "$(printf '%.1fx faster' "$ratio")" ">= ${7}x faster" "$met" "$memory"
}

# against ROW OUR_S OUR_KB PEER MIN COMMAND...: times the peer's COMMAND and prints its row. (Not
# `work`: run_once writes into the folder the global $work names.)
against() {
  local row=$1 seconds=$2 kb=$3 peer=$4 min=$5
  shift 5
  measure "$@"
  faster "$row" "$seconds" "$kb" "$peer" "$SECONDS_MEDIAN" "$PEAK_KB" "$min"
}

if want docx; then
  measure "$fenn" export docx book.fenn --series series-1 --book book-1 -o ours.docx
  against "DOCX export, 1,000,000 words" "$SECONDS_MEDIAN" "$PEAK_KB" "pandoc from Markdown" 20 \
    pandoc book.md -o pandoc.docx
fi

if want epub || want import; then
  measure "$fenn" export epub book.fenn --series series-1 --book book-1 -o ours.epub
  epub_s=$SECONDS_MEDIAN epub_kb=$PEAK_KB
fi
if want epub; then
  against "EPUB export, 1,000,000 words" "$epub_s" "$epub_kb" "pandoc from Markdown" 30 \
    pandoc book.md -t epub3 -o pandoc.epub
  [ $have_calibre = 1 ] && against "EPUB export, 1,000,000 words" "$epub_s" "$epub_kb" \
    "calibre from Markdown" 100 ebook-convert book.md calibre.epub
fi

if want import; then
  measure bash -c "rm -f imported.fenn && '$fenn' import epub ours.epub imported.fenn"
  import_s=$SECONDS_MEDIAN import_kb=$PEAK_KB
  against "EPUB import, 1,000,000 words" "$import_s" "$import_kb" "pandoc -t plain" 100 \
    pandoc ours.epub -t plain -o imported.txt
  [ $have_calibre = 1 ] && against "EPUB import, 1,000,000 words" "$import_s" "$import_kb" \
    "calibre to text" 10 ebook-convert ours.epub imported.txt
fi

if want zip; then
  # Both well under a second: run in turn, as a build elsewhere on the machine weighs on both
  # alike.
  side_by_side "'$fenn' export zip book.fenn -o ours.zip" \
    "rm -f reference.zip && cd text && zip -0 -r -q ../reference.zip ."
  zip_s=$OURS_S
  ratio=$(echo "$zip_s / $SECONDS_MEDIAN" | bc -l)
  met=MISSED
  (($(echo "$ratio <= 3" | bc -l))) && met=met
  printf '%-46s %10s  %-24s %10s  %-14s %-16s %s\n' "workspace archive, 1,000,000 words" \
    "$(duration "$zip_s")" "zip -0 -r of the text" "$(duration "$SECONDS_MEDIAN")" \
    "$(printf '%.2fx' "$ratio")" "<= 3x" "$met"
fi

if want manuscript; then
  # The manuscript import adds the exported DOCX as one more book to a copy of the workspace, the
  # copy counted in its time.
  "$fenn" export docx book.fenn --series series-1 --book book-1 -o ours.docx >/dev/null
  measure bash -c "cp book.fenn into.fenn && '$fenn' import docx ours.docx into.fenn"
  against "DOCX manuscript import, 1,000,000 words" "$SECONDS_MEDIAN" "$PEAK_KB" \
    "pandoc -f docx -t plain" 10 pandoc ours.docx -f docx -t plain -o imported-docx.txt
fi

if want pdf; then
  # LibreOffice lays out the DOCX we write of the same book; its profile is made by a first,
  # untimed conversion, so the timed ones start as a user's installed LibreOffice does.
  "$fenn" export docx book.fenn --series series-1 --book book-1 -o ours.docx >/dev/null
  office=(soffice "-env:UserInstallation=file://$work/office-profile" --headless --convert-to pdf
    --outdir "$work/office")
  echo warm-up >warm-up.txt
  "${office[@]}" warm-up.txt >/dev/null 2>&1
  measure "$fenn" export pdf book.fenn --series series-1 --book book-1 -o ours.pdf
  pdf_s=$SECONDS_MEDIAN pdf_kb=$PEAK_KB
  runs=$slow_runs against "PDF export, 1,000,000 words" "$pdf_s" "$pdf_kb" \
    "LibreOffice from our DOCX" 10 "${office[@]}" ours.docx
fi
# search_row WORDS FOLDER: `fenn find --count` of a name against `grep -ci` over the same plain
# text in one file, run in turn. grep's output goes to a file: to /dev/null it stops at the
# first match.
search_row() {
  local words=$1 folder=$2
  side_by_side "'$fenn' find $folder/book.fenn Bennet --count > count.txt" \
    "grep -ci Bennet $folder/book.txt > grep-count.txt"
  local ratio met=MISSED
  ratio=$(echo "$OURS_S / $SECONDS_MEDIAN" | bc -l)
  (($(echo "$ratio <= 3" | bc -l))) && met=met
  printf '%-46s %10s  %-24s %10s  %-14s %-16s %s\n' "workspace search for a name, $words words" \
    "$(duration "$OURS_S")" "grep -ci of the text" "$(duration "$SECONDS_MEDIAN")" \
    "$(printf '%.2fx' "$ratio")" "<= 3x" "$met"
}

if want search; then
  cat_text() { ls "$1/text/series-1/book-1" | sort -t- -k2 -n | sed "s|^|$1/text/series-1/book-1/|" |
    xargs cat >"$1/book.txt"; }
  cat_text "$work"
  search_row 1,000,000 "$work"
  mkdir -p "$work/ten"
  "$build_dir/bench/fenn_make_peer_book" "$work/ten" 10000 >/dev/null
  cat_text "$work/ten"
  search_row 10,000,000 "$work/ten"
  # Every space of the book is a match: some 10,000,000, each counted and none kept.
  run_once "$fenn" find ten/book.fenn " " --count
  matches=$("$fenn" find ten/book.fenn " " --count)
  met=MISSED
  ((LAST_KB <= 200 * 1024)) && met=met
  printf '%-46s %10s  %-24s %10s  %-14s %-16s %s\n' "fenn find --count, $(echo "$matches" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta') matches" \
    "$((LAST_KB / 1024)) MB" "peak memory" "$(duration "$LAST_S")" "" "<= 200 MB" "$met"
fi

if [ $have_calibre = 0 ] && { want epub || want import; }; then
  echo "  (calibre rows left out: ebook-convert not available)"
fi
