#!/usr/bin/env bash
# bench/epub_corpus.sh OUT_DIR SOURCE...: builds the books bench/epub_retention.sh measures. Each
# SOURCE is a folder of a freely licensed book in unpacked EPUB form:
# - a book folder (mimetype and META-INF/ at its top), or a folder of such book folders (the
#   IDPF's epub3-samples, folder 30/), each zipped as it is;
# - a Standard Ebooks source checkout (public domain; the book under src/), zipped, and converted
#   once more by pandoc and by calibre, so their output is measured too; the first such book is
#   also zipped inside one folder, as some tools pack books.
# Needs zip, pandoc and calibre (ebook-convert); bench/peers.sh installs them when missing.
# The corpus stays out of git: the books are large and their licences are their own.
set -euo pipefail
out=$1
shift
mkdir -p "$out"
out=$(cd "$out" && pwd)

# pack FOLDER NAME [PREFIX]: an EPUB of the folder, mimetype first and stored.
pack() {
  local book=$out/$2.epub stage
  rm -f "$book"
  if [ -n "${3:-}" ]; then
    stage=$(mktemp -d)
    cp -r "$1" "$stage/$3"
    (cd "$stage" && zip -qX0 "$book" "$3/mimetype" && zip -qXr9 "$book" "$3" -x "$3/mimetype")
    rm -rf "$stage"
  else
    (cd "$1" && zip -qX0 "$book" mimetype && zip -qXr9 "$book" . -x mimetype)
  fi
  echo "$book"
}

nested_done=0
for source in "$@"; do
  name=$(basename "$source")
  if [ -f "$source/mimetype" ]; then
    pack "$source" "$name"
  elif [ -f "$source/src/mimetype" ]; then
    book=$(pack "$source/src" "$name")
    echo "$book"
    # pandoc reads the chapters as HTML: its EPUB reader refuses Standard Ebooks' note links.
    (cd "$source/src/epub/text" && pandoc -f html $(ls -v ./*.xhtml) --metadata title="$name" \
      -t epub3 -o "$out/pandoc-$name.epub" 2>/dev/null)
    echo "$out/pandoc-$name.epub"
    ebook-convert "$book" "$out/calibre-$name.epub" >/dev/null && echo "$out/calibre-$name.epub"
    if [ $nested_done = 0 ]; then
      pack "$source/src" "folder-$name" "$name"
      nested_done=1
    fi
  else
    for sample in "$source"/*/; do
      [ -f "$sample/mimetype" ] && pack "$sample" "$(basename "$sample")"
    done
  fi
done
