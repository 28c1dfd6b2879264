#!/usr/bin/env bash
# bench/epub_retention.sh CORPUS_DIR [BUILD_DIR]: how much of each book's text `fenn import epub`
# keeps. For every CORPUS_DIR/*.epub (made by bench/epub_corpus.sh), the word characters (letters,
# marks and digits, so that scripts without spaces compare fairly) of all text under the body of
# its spine documents and of the chapter names, counted by an independent reading
# (bench/epub_words.py), against those stored in the workspace the import builds. Prints one row
# per book; exits non-zero when a book keeps less than 99.5 % or more than 100.5 % of its word
# characters, or is refused although its spine holds text. A book whose spine has no XHTML document (only images or SVG pages) is refused
# by design and shows as such. Needs python3.
set -euo pipefail
corpus=$1
build=${2:-build/dev}
fenn=$build/cli/fenn
words=$(dirname "$0")/epub_words.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-54s %10s %10s %9s  %s\n' book "in book" stored kept ""
status=0
for book in "$corpus"/*.epub; do
  name=$(basename "$book" .epub)
  source=$(python3 "$words" epub "$book")
  if "$fenn" import epub "$book" "$work/$name.fenn" >/dev/null 2>"$work/error"; then
    stored=$(python3 "$words" fenn "$work/$name.fenn")
    verdict=$(awk -v s="$source" -v t="$stored" 'BEGIN {
      kept = s ? 100 * t / s : (t ? 1000 : 100)
      printf "%8.2f %%  %s", kept, (kept >= 99.5 && kept <= 100.5) ? "ok" : "OUT OF RANGE" }')
  else
    stored=0
    verdict="  refused  $(head -c 200 "$work/error")"
    [ "$source" = 0 ] && grep -q "no readable document" "$work/error" && verdict="$verdict ok"
  fi
  [[ $verdict == *" ok" ]] || status=1
  printf '%-54s %10s %10s %s\n' "$name" "$source" "$stored" "$verdict"
done
exit $status
