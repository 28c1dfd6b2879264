#!/usr/bin/env bash
# Installs everything the build, the package, the tests, the benchmarks and the validators need on
# Debian 12. Idempotent: packages already present are not fetched again.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config make
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  # the Statistics view's charts (Qt Charts' CMake package needs Qt OpenGL's)
  qt6-charts-dev libqt6opengl6-dev
  # storage, formats, logging
  libsqlite3-dev sqlite3 libzip-dev libpugixml-dev libxml2-dev nlohmann-json3-dev libsimdjson-dev
  libspdlog-dev
  # words counted in every script: Unicode word and character boundaries
  libicu-dev
  # Markdown manuscripts to import (CommonMark)
  libmd4c-dev
  # joining the parts of a long book's PDF laid out side by side
  libqpdf-dev
  # word-level comparison of chapter versions
  libdtl-dev
  # spell checking
  libenchant-2-dev hunspell-en-us hunspell-en-gb
  # tests and benchmarks
  libgtest-dev libgmock-dev
  # running the window without a display, screenshots, fonts
  xvfb xauth x11-apps imagemagick fonts-liberation fonts-dejavu-core
  # validators of exported files (pandoc and python-docx read the DOCX's styles and headings)
  epubcheck default-jre-headless libreoffice-writer-nogui poppler-utils unzip zip pandoc
  python3-docx
  # the Debian package (make package) and the desktop's checks of what it installs
  dpkg-dev file lintian desktop-file-utils appstream libxml2-utils shared-mime-info
  libglib2.0-bin
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
