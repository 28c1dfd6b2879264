#!/usr/bin/env bash
# Builds the fuzz targets into build/fuzz with clang 16, AddressSanitizer and libFuzzer.
# libstdc++ 12 hides std::expected from clang 16, whose __cpp_concepts is one revision short;
# announcing the revision it does implement for this build makes <expected> available.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -g -O1"
flags+=" -Wno-macro-redefined -Wno-builtin-macro-redefined -D__cpp_concepts=202002L"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_CXX_FLAGS="$flags" -DFENN_BUILD_TESTS=OFF -DFENN_BUILD_BENCH=OFF -DFENN_BUILD_FUZZ=ON
nice -n 10 cmake --build build/fuzz -j "${JOBS:-2}" --target fuzz_chapter_document fuzz_book_builders fuzz_epub_import fuzz_manuscript_import fuzz_settings fuzz_export_metadata fuzz_snapshot
