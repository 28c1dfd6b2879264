#!/usr/bin/env bash
# Starts the app under a virtual display and saves a screenshot of the whole screen:
#   scripts/screenshot.sh OUT.png [SECONDS] [WIDTHxHEIGHT] [-- program args...]
# Used to look at the window as a person would; not part of the test suite.
set -euo pipefail
out=${1:?output png}
wait=${2:-3}
size=${3:-1400x900}
shift $(( $# < 3 ? $# : 3 ))
[ "${1:-}" = "--" ] && shift
program=${1:-build/dev/app/fenn-orra}
[ $# -gt 0 ] && shift
xvfb-run -a -s "-screen 0 ${size}x24" bash -c "
  \"$program\" $* &
  pid=\$!
  sleep $wait
  import -window root \"$out\"
  kill \$pid 2>/dev/null || true
  wait \$pid 2>/dev/null || true
"
