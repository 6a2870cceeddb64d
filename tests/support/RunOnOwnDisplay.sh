#!/usr/bin/env bash
# Runs a command on an X server of its own, so that tests which read the
# screen back can run beside each other: nothing else draws on their display.
#
#   RunOnOwnDisplay.sh [--screen WxHxD] command [arguments...]
#
# Xvfb picks a free display number itself (-displayfd) and tells it through a
# file, so two of these started together never race for one number. The
# command's exit status is returned; the server is stopped in every case.
set -euo pipefail

screen=1280x1024x24
if [ "${1:-}" = --screen ]; then
    screen="$2"
    shift 2
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--screen WxHxD] command [arguments...]" >&2
    exit 2
fi

work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!

stop_server() {
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap stop_server EXIT

# The number arrives with a newline once the server listens; bounded wait.
number=""
for _ in $(seq 1 200); do
    if grep -q . "$work/display" 2>/dev/null && [ "$(tail -c 1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ]; then
        number="$(head -n 1 "$work/display")"
        break
    fi
    if ! kill -0 "$server" 2>/dev/null; then
        break
    fi
    sleep 0.05
done

if [ -z "$number" ]; then
    echo "$0: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2 || true
    exit 1
fi

status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
