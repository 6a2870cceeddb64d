#!/usr/bin/env bash
# Runs a test program in network and mount namespaces of its own, so that
# nothing it sends, joins or discovers can leave the machine. Inside:
#   lo      up
#   dkv0    10.211.0.1/24, one end of a veth pair, up
#   dkv1    the other end, a port of the bridge dkbr0, up
#   dkbr0   10.211.0.2/24 and 10.211.0.11-110/24 (other hosts of the link), a
#           bridge without multicast snooping, up
#   dkv2    one end of a second veth pair, up, without carrier (dkv3 stays down)
# Multicast is routed through dkv0, so a join on the any-address finds it.
# sysfs is mounted again so that /sys/class/net shows these interfaces, and a
# datagram looped from dkbr0 to dkv0 is accepted although its source is local.
# As root the namespaces are made directly; otherwise a user namespace maps the
# caller to root inside them first.
#
#   tests/dante/RunInDanteNamespace.sh build/test/tests/dante/test_dante [gtest flags]
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 program [arguments...]" >&2
    exit 2
fi

flags=(--net --mount)
if [ "$(id -u)" -ne 0 ]; then
    flags=(--map-root-user --net --mount)
fi

exec unshare "${flags[@]}" sh -c '
    set -e
    ip link set lo up
    ip link add dkv0 type veth peer name dkv1
    ip link add dkbr0 type bridge mcast_snooping 0
    ip link set dkv1 master dkbr0
    ip link add dkv2 type veth peer name dkv3
    ip addr add 10.211.0.1/24 dev dkv0
    ip addr add 10.211.0.2/24 dev dkbr0
    for host in $(seq 11 110); do
        ip addr add 10.211.0.$host/24 dev dkbr0
    done
    ip link set dkv0 up
    ip link set dkv1 up
    ip link set dkbr0 up
    ip link set dkv2 up
    ip route add 224.0.0.0/4 dev dkv0
    for conf in all dkv0 dkbr0; do
        echo 1 > /proc/sys/net/ipv4/conf/$conf/accept_local
        echo 0 > /proc/sys/net/ipv4/conf/$conf/rp_filter
    done
    mount -t sysfs sysfs /sys
    # The kernel reports a new carrier up to a second late: tests that read
    # the links must find them settled.
    for i in $(seq 50); do
        ip link show dkbr0 | grep -q LOWER_UP && ip link show dkv0 | grep -q LOWER_UP && break
        sleep 0.1
    done
    exec "$@"' sh "$@"
