#!/usr/bin/env bash
# Runs a test program in a network namespace of its own, in which only the
# loopback interface exists, brought up: whatever the tests send stays inside.
# As root the namespace is made directly; otherwise a user namespace maps the
# caller to root inside it first.
#
#   tests/network/RunInNetworkNamespace.sh build/test/tests/network/test_network [gtest flags]
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 program [arguments...]" >&2
    exit 2
fi

flags=(--net)
if [ "$(id -u)" -ne 0 ]; then
    flags=(--map-root-user --net)
fi

exec unshare "${flags[@]}" sh -c 'ip link set lo up && exec "$@"' sh "$@"
