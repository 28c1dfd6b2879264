#!/usr/bin/env bash
# bench/manuscript_retention.sh CORPUS_DIR [BUILD_DIR]: how much of each manuscript's text
# `fenn import` keeps. For every CORPUS_DIR/*.docx and *.md (made by bench/manuscript_corpus.sh
# from the documents bench/manuscript_sources.txt lists), the word characters of its text,
# counted by an independent reading (bench/manuscript_words.py), against those stored in a new
# workspace the import fills (`fenn new`, then `fenn import` with the rule the file calls for).
# Prints one row per file and the total; exits non-zero when a file keeps less than 99.5 % or
# more than 100.5 % of its word characters, or is refused although it holds text. Files without
# text (an empty document) show as such. Needs python3 and pandoc.
set -euo pipefail
corpus=$1
build=${2:-build/dev}
fenn=$build/cli/fenn
words=$(dirname "$0")/manuscript_words.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-62s %9s %9s %9s  %s\n' file "in file" stored kept ""
status=0
source_total=0
stored_total=0
for file in "$corpus"/*.docx "$corpus"/*.md; do
  [ -e "$file" ] || continue
  name=$(basename "$file")
  format=${name##*.}
  stem=${name%.*}
  source=$(python3 "$words" "$format" "$file" 2>/dev/null || echo unreadable)
  workspace=$work/$stem.fenn
  rm -f "$workspace"
  "$fenn" new "$workspace" >/dev/null
  if [ "$source" = unreadable ]; then
    verdict="  not read by the reference reader (not counted)"
    stored=-
  elif "$fenn" import "$format" "$file" "$workspace" >/dev/null 2>"$work/error"; then
    stored=$(python3 "$words" fenn "$workspace" "$stem")
    source_total=$((source_total + source))
    stored_total=$((stored_total + stored))
    verdict=$(awk -v s="$source" -v t="$stored" 'BEGIN {
      kept = s ? 100 * t / s : (t ? 1000 : 100)
      printf "%8.2f %%  %s", kept, (kept >= 99.5 && kept <= 100.5) ? "ok" : "OUT OF RANGE" }')
  else
    stored=0
    verdict="  refused  $(head -c 160 "$work/error" | tr '\n' ' ')"
    [ "$source" = 0 ] && verdict="$verdict ok"
  fi
  [[ $verdict == *" ok" || $verdict == *"not counted)" ]] || status=1
  printf '%-62s %9s %9s %s\n' "$name" "$source" "$stored" "$verdict"
done
awk -v s="$source_total" -v t="$stored_total" \
  'BEGIN { printf "%-62s %9d %9d %8.2f %%\n", "all files read", s, t, s ? 100 * t / s : 100 }'
exit $status
