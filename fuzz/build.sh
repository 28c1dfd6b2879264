#!/usr/bin/env bash
# Builds the EPUB import fuzz target (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# from the reader's sources into build/fuzz/. Needs clang 16 and its runtime from Debian 12
# (clang-16, libclang-rt-16-dev). Debian's libstdc++ 12 offers std::expected only to compilers
# announcing C++20 concepts in full; clang 16 implements what it needs but announces an older
# value, hence the __cpp_concepts definition. Not part of the build or `make test`.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$root/build/fuzz"
cxx=${CXX:-clang++-16}
mkdir -p "$out"

sources=(epub_reader.cpp epub_chapter.cpp epub_text.cpp zip_reader.cpp)
"$cxx" -std=c++2b -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -D__cpp_concepts=202002L -Wno-macro-redefined -I"$root/src" $(pkg-config --cflags libzip) \
  "${sources[@]/#/$root/src/publishing/}" "$here/epub_import_fuzz.cpp" \
  $(pkg-config --libs libzip) -lpugixml -o "$out/epub_import_fuzz"
echo "built $out/epub_import_fuzz"
