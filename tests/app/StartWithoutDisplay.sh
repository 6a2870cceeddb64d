#!/usr/bin/env bash
# Starts the application with no display to show its window on (as over a
# plain remote shell): it must say so and end with status 1, not crash.
set -uo pipefail
app="$1"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

for display in "" ":97"; do
    said="$(env -u DISPLAY ${display:+DISPLAY="$display"} HOME="$home" ASAN_OPTIONS=detect_leaks=0 \
                timeout 60 "$app" 2>&1 >/dev/null)"
    status=$?
    if [ "$status" -ne 1 ] || [[ "$said" != *"there is no display to show the window on"* ]]; then
        echo "DISPLAY='$display': status $status, said: $said" >&2
        exit 1
    fi
done
echo "refused without a display, status 1"
