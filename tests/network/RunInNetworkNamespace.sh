#!/usr/bin/env bash
# Runs a test program in a network namespace of its own, in which only the
# loopback interface exists, brought up: whatever the tests send stays inside.
# As root the namespace is made directly; otherwise a user namespace maps the
# caller to root inside it first.
#
#   tests/network/RunInNetworkNamespace.sh build/test/tests/network/test_network [gtest flags]
#   tests/network/RunInNetworkNamespace.sh --avahi program [arguments...]
#
# With --avahi the namespace also has mount and UTS namespaces of its own, a
# veth pair kvav0 (198.18.1.1/24) and kvav1 whose ends both stay inside, a
# tmpfs over /run, a private system bus and avahi-daemon on kvav0 only
# (tools/devsim/rig/RigAvahi.sh): the program publishes and browses through
# that daemon, and sees KAVREL_AVAHI_RIG=1. Both daemons are stopped by their
# process ids when the program ends; the exit status is the program's.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"

if [ "${1:-}" = "--avahi-stage" ]; then
    shift
    # shellcheck source=../../tools/devsim/rig/RigAvahi.sh
    source "$here/../../tools/devsim/rig/RigAvahi.sh"
    ip link set lo up
    ip link add kvav0 type veth peer name kvav1
    ip address add 198.18.1.1/24 dev kvav0
    ip link set kvav1 up
    ip link set kvav0 up
    trap 'rigAvahiStop || exit 1' EXIT
    rigAvahiStart kavrel-test kvav0
    status=0
    KAVREL_AVAHI_RIG=1 "$@" || status=$?
    exit "$status"
fi

avahi=0
if [ "${1:-}" = "--avahi" ]; then
    avahi=1
    shift
fi

if [ $# -lt 1 ]; then
    echo "usage: $0 [--avahi] program [arguments...]" >&2
    exit 2
fi

flags=(--net)
[ "$avahi" -eq 0 ] || flags=(--net --mount --uts)
if [ "$(id -u)" -ne 0 ]; then
    flags=(--map-root-user "${flags[@]}")
fi

if [ "$avahi" -eq 1 ]; then
    exec unshare "${flags[@]}" --fork -- "$0" --avahi-stage "$@"
fi

exec unshare "${flags[@]}" sh -c 'ip link set lo up && exec "$@"' sh "$@"
