#!/usr/bin/env bash
# bench/manuscript_corpus.sh OUT_DIR OWNER/NAME=REPO...: builds the manuscript corpus
# bench/manuscript_retention.sh measures, from the documents bench/manuscript_sources.txt lists.
# Each OWNER/NAME=REPO names where a clone (or a bare mirror) of that repository is; its files
# are taken from its newest commit (HEAD). Files of repositories not given are left out. A
# Markdown manual without the .md extension (pandoc's MANUAL.txt) is stored as .md. The corpus
# stays out of git: the files' licences are their own, as the list says.
set -euo pipefail
out=$1
shift
mkdir -p "$out"
sources=$(dirname "$0")/manuscript_sources.txt
declare -A repos
for pair in "$@"; do
  repos[${pair%%=*}]=${pair#*=}
done
grep -v '^#' "$sources" | while read -r repo pattern licence; do
  [ -n "$repo" ] || continue
  dir=${repos[$repo]:-}
  [ -n "$dir" ] || { echo "skipped (not given): $repo $pattern" >&2; continue; }
  git -C "$dir" ls-tree -r --name-only HEAD | while read -r path; do
    # The pattern's * stands for a part of one file name, never a folder.
    # shellcheck disable=SC2053
    [[ ${path%/*} == "${pattern%/*}" && ${path##*/} == ${pattern##*/} ]] || continue
    name=${repo//\//-}--${path//\//-}
    case $name in *.docx|*.md) ;; *) name=$name.md ;; esac
    git -C "$dir" show "HEAD:$path" > "$out/$name"
    echo "$out/$name ($licence)"
  done
done
