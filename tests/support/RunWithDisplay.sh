#!/usr/bin/env bash
# Runs a command on the X server that DISPLAY names or, when DISPLAY is unset
# or empty, on an X server of its own (RunOnOwnDisplay.sh).
#
#   RunWithDisplay.sh command [arguments...]
#
# Without DISPLAY, JUCE falls back to ":0". Under a test run that is no
# server of the user's and may be the private server of some on-screen test
# running beside. A test there draws into that test's screenshots and dies
# with an "XIO fatal IO error" when the other test ends and stops its
# server. Where DISPLAY is set (scripts/test runs everything under
# xvfb-run), the command runs as it is.
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 command [arguments...]" >&2
    exit 2
fi

if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi

exec "$(cd "$(dirname "$0")" && pwd)/RunOnOwnDisplay.sh" "$@"
