#!/usr/bin/env bash
# Starts the application unattended in a fresh home and network namespace,
# under Xvfb when there is no display, and checks that it showed its main
# window: the snapshot switch writes a picture of it and quits.
set -euo pipefail
app="$1"
out="$2"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
rm -f "$out"

launch=("$app")
if [ -z "${DISPLAY:-}" ]; then
    launch=(xvfb-run -a "${launch[@]}")
fi

# The application would look for devices by broadcast: it gets a network of its own.
HOME="$home" KAVREL_SNAPSHOT_FILE="$out" ASAN_OPTIONS=detect_leaks=0 \
    unshare --net sh -c 'ip link set lo up && exec "$@"' sh "${launch[@]}" > /dev/null 2>&1

test -s "$out"
test -f "$home/.config/Pelmor (China)/Settings.xml"
echo "main window snapshot: $out"
