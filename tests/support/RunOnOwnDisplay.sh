#!/usr/bin/env bash
# Runs a command on an X server of its own, so that tests which read the
# screen back can run beside each other: nothing else draws on their display.
#
#   RunOnOwnDisplay.sh [--screen WxHxD] command [arguments...]
#
# The display number is taken through its lock file, /tmp/.X<n>-lock, which
# Xvfb refuses to take over from a live server. A server that picks its own
# number (-displayfd) takes no lock and checks only the sockets of its own
# network namespace, while its socket file in /tmp/.X11-unix is shared by all
# of them: servers started in namespaces of their own (every rig does) then
# took one number, each replacing the others' socket file, and a program in a
# rig reached someone else's screen or none. The command's exit status is
# returned; the server is stopped in every case.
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
server=""

stop_server() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_server EXIT

# From a number of this process's own, upwards past locks others hold; each
# start waits, bounded, until the server answers or ends (the lock was taken).
number=""
first=$((200 + $$ % 700))
for candidate in $(seq "$first" $((first + 99))); do
    [ -e "/tmp/.X$candidate-lock" ] && continue
    Xvfb ":$candidate" -screen 0 "$screen" -nolisten tcp 2>"$work/xvfb.log" &
    server=$!

    for _ in $(seq 1 400); do
        if ! kill -0 "$server" 2>/dev/null; then
            break
        fi
        if DISPLAY=":$candidate" xdotool getdisplaygeometry >/dev/null 2>&1; then
            number="$candidate"
            break
        fi
        sleep 0.05
    done

    [ -n "$number" ] && break
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
done

if [ -z "$number" ]; then
    echo "$0: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2 || true
    exit 1
fi

status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
