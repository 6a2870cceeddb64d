#!/bin/sh
# Main-thread load of a control page of WIDGETS widgets (500 by default) fed
# 50 events a second for 60 s, in headless Chromium, inside a network
# namespace of its own.
# Usage: benchmarks/web/RunWebRuntimeLoad.sh [BUILD_DIR=build/clang] [SECONDS] [EVENTS_PER_SECOND] [WIDGETS=500]
# The one-core figure: taskset -c CORE benchmarks/web/RunWebRuntimeLoad.sh ...
# (the browser, the server and the feeder then share that core).
# The site comes from the browser test, which lays it out under the build:
#   BUILD_DIR/tests/model/test_model --gtest_filter=XWebRuntimeInBrowser.*
# A page of another size than the one laid out there is laid out again first
# (the test's KAVREL_WEB_LOAD_WIDGETS), so that it runs on its own core too.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/clang}
seconds=${2:-60}
rate=${3:-50}
widgets=${4:-500}
root="$build/tests/model/web_runtime"
# The page's size as laid out: its object list's length.
laid() {
    list=$(grep -o 'XObjectList_[0-9]*\.js' "$root/www/Load.html" 2>/dev/null | head -1)
    [ -n "$list" ] && sed -n 's/^var G_objectList = new Array(\([0-9]*\));$/\1/p' "$root/www/javascript/$list"
}
if [ "$(laid || true)" != "$widgets" ]; then
    KAVREL_WEB_LOAD_WIDGETS="$widgets" xvfb-run -a "$build/tests/model/test_model" \
        --gtest_filter='XWebRuntimeInBrowser.CompiledSiteWorksAgainstAStandInBox' >/dev/null
    [ "$(laid || true)" = "$widgets" ] || { echo "RunWebRuntimeLoad: no page of $widgets widgets was laid out" >&2; exit 1; }
fi
root=$(cd "$root" && pwd)
exec unshare -rn sh -c 'ip link set lo up && exec node "$0" "$@"' "$here/WebRuntimeLoad.mjs" "$root" "$seconds" "$rate"
