#!/usr/bin/env bash
# Runs a program beside simulated devices, in a rig of two network namespaces
# of its own joined by a veth pair, so that nothing it sends leaves the machine:
#
#   the application's namespace: 198.18.0.1/24 on the veth, the default route
#     over it (so that broadcasts to 255.255.255.255 reach the devices), the
#     loopback; the program runs here;
#   the devices' namespace: 198.18.0.2 for the simulator's control channel
#     (port 19099) and one address per device from 198.18.0.10 upward; devsim
#     runs here.
#
#   RunInDeviceRig.sh [--devices pelmor:20] [--devsim PATH] [--seconds N] -- program [arguments...]
#
# The namespaces have no names: they exist while their processes run, so
# parallel rigs never meet and nothing is left behind. The program sees
# KAVREL_DEVSIM_CONTROL (address:port of the control channel),
# KAVREL_DEVSIM_DEVICES and KAVREL_DEVSIM_FIRST_ADDRESS. At most 240 devices;
# the program and devsim are ended after --seconds (default 1800; 0: never). As root the
# namespaces are made directly, otherwise inside a user namespace that maps the
# caller to root. The exit status is the program's.
#
# With the "dante" family each side also gets mount and UTS namespaces, a
# tmpfs over /run, a private system bus and avahi-daemon on its end of the
# veth (tools/devsim/rig/RigAvahi.sh): devsim publishes the Dante devices
# through the devices' daemon, and the program browses through its own.
# Both daemons are stopped by their process ids when the rig ends.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
devices="pelmor:20"
devsim=""
seconds=1800
stage=""
while [ $# -gt 0 ]; do
    case "$1" in
        --devices) devices="$2"; shift 2 ;;
        --devsim)  devsim="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --stage)   stage="$2"; shift 2 ;;
        --)        shift; break ;;
        *)         echo "usage: $0 [--devices FAMILY:COUNT,...] [--devsim PATH] [--seconds N] -- program [arguments...]" >&2; exit 2 ;;
    esac
done

appAddress=198.18.0.1
controlAddress=198.18.0.2
controlPort=19099
firstHost=10
maxDevices=240

count=0
IFS=',' read -ra families <<< "$devices"
for family in "${families[@]}"; do
    n="${family#*:}"
    if ! [[ "$n" =~ ^[0-9]+$ ]] || [ "$family" = "$n" ]; then
        echo "RunInDeviceRig: bad device list '$devices'" >&2
        exit 2
    fi
    count=$((count + n))
done
avahi=0
[[ ",$devices" == *",dante:"* ]] && avahi=1
sideFlags=(--net)
[ "$avahi" -eq 0 ] || sideFlags=(--net --mount --uts)
# shellcheck source=RigAvahi.sh
[ "$avahi" -eq 0 ] || source "$here/RigAvahi.sh"

if [ "$count" -gt "$maxDevices" ]; then
    echo "RunInDeviceRig: at most $maxDevices devices" >&2
    exit 2
fi

case "$stage" in
"")
    # Outside: a namespace for the application (and a user namespace first
    # when not root); this script goes on inside it.
    [ $# -ge 1 ] || { echo "RunInDeviceRig: no program given" >&2; exit 2; }
    if [ -z "$devsim" ]; then
        echo "RunInDeviceRig: --devsim PATH is needed" >&2
        exit 2
    fi
    flags=("${sideFlags[@]}" --fork)
    [ "$(id -u)" -eq 0 ] || flags=(--map-root-user "${sideFlags[@]}" --fork)
    exec unshare "${flags[@]}" -- "$0" --stage application --devices "$devices" --devsim "$devsim" --seconds "$seconds" -- "$@"
    ;;

devices)
    # The devices' namespace: waits for its end of the veth, takes its
    # addresses and becomes devsim.
    for _ in $(seq 1 400); do
        ip link show kvdev >/dev/null 2>&1 && break
        sleep 0.05
    done
    ip link set lo up
    ip link set kvdev up
    {
        echo "address add $controlAddress/24 dev kvdev"
        for i in $(seq 0 $((count - 1))); do
            echo "address add 198.18.0.$((firstHost + i))/24 dev kvdev"
        done
    } | ip -batch -
    ip route add default dev kvdev
    if [ "$avahi" -eq 0 ]; then
        exec "$devsim" --devices "$devices" --first-address "198.18.0.$firstHost" \
                       --control "$controlAddress:$controlPort" --seconds "$seconds"
    fi
    rigAvahiStart kavrel-devices kvdev
    "$devsim" --devices "$devices" --first-address "198.18.0.$firstHost" \
              --control "$controlAddress:$controlPort" --seconds "$seconds" &
    simPid=$!
    trap 'kill "$simPid" 2>/dev/null || true; wait "$simPid" 2>/dev/null || true; rigAvahiStop' EXIT
    trap 'exit 143' TERM INT
    wait "$simPid" || true
    ;;

application)
    ip link set lo up

    # Without --fork the shell started here is the first process of the new
    # namespace, so its process id names that namespace.
    unshare "${sideFlags[@]}" -- "$0" --stage devices --devices "$devices" --devsim "$devsim" --seconds "$seconds" &
    devsimPid=$!
    trap 'kill "$devsimPid" 2>/dev/null || true; wait "$devsimPid" 2>/dev/null || true; [ "$avahi" -eq 0 ] || rigAvahiStop || exit 1' EXIT

    sleep 0.05
    ip link add kvapp type veth peer name kvdev netns "$devsimPid"
    ip address add "$appAddress/24" dev kvapp
    ip link set kvapp up
    ip route add default dev kvapp
    [ "$avahi" -eq 0 ] || rigAvahiStart kavrel-app kvapp

    # devsim answers "ok pong" once its devices and control channel are up.
    ready=0
    for _ in $(seq 1 200); do
        if exec 3<>"/dev/tcp/$controlAddress/$controlPort" 2>/dev/null; then
            echo ping >&3
            read -r -t 2 answer <&3 || answer=""
            exec 3<&- 3>&-
            if [ "$answer" = "ok pong" ]; then ready=1; break; fi
        fi
        sleep 0.05
    done
    if [ "$ready" -ne 1 ]; then
        echo "RunInDeviceRig: the simulated devices did not come up" >&2
        exit 1
    fi

    status=0
    KAVREL_DEVSIM_CONTROL="$controlAddress:$controlPort" KAVREL_DEVSIM_DEVICES="$devices" \
    KAVREL_DEVSIM_FIRST_ADDRESS="198.18.0.$firstHost" \
        timeout --kill-after=10 "$seconds" "$@" || status=$?
    exit "$status"
    ;;
esac
