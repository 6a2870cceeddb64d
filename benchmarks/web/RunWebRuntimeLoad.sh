#!/bin/sh
# Main-thread load of a 500-widget control page fed 50 events a second for
# 60 s, in headless Chromium, inside a network namespace of its own.
# Usage: benchmarks/web/RunWebRuntimeLoad.sh [BUILD_DIR=build/clang] [SECONDS] [EVENTS_PER_SECOND]
# The one-core figure: taskset -c CORE benchmarks/web/RunWebRuntimeLoad.sh ...
# (the browser, the server and the feeder then share that core).
# The site comes from the browser test, which lays it out under the build:
#   BUILD_DIR/tests/model/test_model --gtest_filter=XWebRuntimeInBrowser.*
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/clang}
root=$(cd "$build/tests/model/web_runtime" && pwd)
shift || true
exec unshare -rn sh -c 'ip link set lo up && exec node "$0" "$@"' "$here/WebRuntimeLoad.mjs" "$root" "$@"
