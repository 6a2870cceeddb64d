#!/usr/bin/env bash
# Runs a command on an X server of its own, so that tests which read the
# screen back can run beside each other: nothing else draws on their display.
#
#   RunOnOwnDisplay.sh [--screen WxHxD] command [arguments...]
#
# The display number is claimed through the server's lock file in /tmp, which
# every network namespace shares. A server's abstract socket belongs to one
# network namespace only, so Xvfb's own choice (-displayfd) takes a number
# already served in another namespace and replaces that server's socket file
# in /tmp/.X11-unix: a client there, such as a program in a device rig's
# namespace, then reaches the wrong server. Here each candidate number is
# started explicitly, Xvfb refuses it while another server holds its lock,
# and the next is tried. The command's exit status is returned; the server is
# stopped in every case.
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

# Xvfb started with SIGUSR1 ignored sends SIGUSR1 to its parent once it
# accepts clients.
ready=0
trap 'ready=1' USR1

# Numbers spread by process id, away from the low ones -displayfd hands out,
# so that servers starting together seldom try the same one first.
first=$((200 + $$ % 600))
number=""
for candidate in $(seq "$first" $((first + 59))); do
    if [ -e "/tmp/.X$candidate-lock" ]; then
        continue
    fi
    ready=0
    (trap '' USR1; exec Xvfb ":$candidate" -screen 0 "$screen" -nolisten tcp 2>"$work/xvfb.log") &
    server=$!
    # Bounded: 20 s for a loaded machine.
    for _ in $(seq 1 400); do
        if [ "$ready" = 1 ] || ! kill -0 "$server" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    if [ "$ready" = 1 ] && kill -0 "$server" 2>/dev/null; then
        number="$candidate"
        break
    fi
    # Refused (another server holds the number) or never ready: the next.
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
done

if [ -z "$number" ]; then
    echo "$0: Xvfb did not start on any of displays :$first to :$((first + 59)):" >&2
    cat "$work/xvfb.log" >&2 || true
    exit 1
fi

status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
