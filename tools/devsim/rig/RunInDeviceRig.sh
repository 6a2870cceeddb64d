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
#   RunInDeviceRig.sh [--devices pelmor:20] [--devsim PATH] [--seconds N] [--publishers N] -- program [arguments...]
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
#
# --publishers N (dante only, default 1) spreads the publishing over N
# daemons, as real devices each answer for themselves: the devices' namespace
# puts its addresses on a bridge kvbr that holds kvdev and runs no daemon of
# its own; N publishers' namespaces (each net, mount and UTS, with its own bus
# and avahi-daemon) join the bridge over veth pairs kvpubK/kvpub, taking the
# addresses 198.18.1.K (K from 1; the devices' subnet holds 240 devices and
# no more, and the link is one segment, so every side reaches them without a
# router). Their bridge ports are isolated: each
# publisher talks with the application's side only, so no daemon caches what
# the others publish. devsim publishes the devices in blocks, one per daemon
# (KAVREL_DEVSIM_AVAHI_BUSES, reached through /proc/PID/root); every publisher
# and its daemons are stopped and checked gone by their process ids. The
# publishers run at the lowest CPU priority: they stand in for the devices'
# own responders, each on a CPU of its own, and answering a browse of
# thousands of instances costs each of them seconds of CPU that would
# otherwise be taken from the application's side (its program and its
# daemon) on the machine's cores.
#
# --peer zeroconf:CHANNELS (with --publishers N above 1) has peers publish
# instead: each publisher's namespace runs python3-zeroconf
# (ZeroconfPublisher.py) in place of avahi-daemon, publishing its block of the
# devices with CHANNELS channels each, with the names, hosts, addresses,
# services and TXT entries devsim gives them; devsim does not run. The
# program starts once every peer has announced all it publishes, and sees
# KAVREL_DEVSIM_PEER=zeroconf and KAVREL_DEVSIM_PEER_CHANNELS instead of the
# control channel.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
devices="pelmor:20"
devsim=""
seconds=1800
publishers=1
publisher=0
peer=""
stage=""
while [ $# -gt 0 ]; do
    case "$1" in
        --devices)    devices="$2"; shift 2 ;;
        --devsim)     devsim="$2"; shift 2 ;;
        --seconds)    seconds="$2"; shift 2 ;;
        --publishers) publishers="$2"; shift 2 ;;
        --stage)      stage="$2"; shift 2 ;;
        --publisher)  publisher="$2"; shift 2 ;;
        --peer)       peer="$2"; shift 2 ;;
        --)           shift; break ;;
        *)            echo "usage: $0 [--devices FAMILY:COUNT,...] [--devsim PATH] [--seconds N] [--publishers N] -- program [arguments...]" >&2; exit 2 ;;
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
if ! [[ "$publishers" =~ ^[1-9][0-9]*$ ]] || { [ "$publishers" -gt 1 ] && [ "$avahi" -eq 0 ]; } \
   || [ "$publishers" -gt 254 ]; then
    echo "RunInDeviceRig: --publishers needs the dante family and at most 254 publishers" >&2
    exit 2
fi
peerChannels=""
if [ -n "$peer" ]; then
    peerChannels="${peer#zeroconf:}"
    if [ "$peer" = "$peerChannels" ] || ! [[ "$peerChannels" =~ ^[1-9][0-9]*$ ]] || [ "$peerChannels" -gt 512 ] \
       || [ "$publishers" -lt 2 ]; then
        echo "RunInDeviceRig: --peer needs zeroconf:CHANNELS (1-512) and --publishers above 1" >&2
        exit 2
    fi
fi
stageArguments=(--devices "$devices" --devsim "$devsim" --seconds "$seconds" --publishers "$publishers" --peer "$peer")

# Waits until process $1 runs in a network namespace other than this shell's.
rigWaitForNamespace() {
    for _ in $(seq 1 400); do
        [ "$(readlink "/proc/$1/ns/net" 2>/dev/null)" = "$(readlink /proc/self/ns/net)" ] || return 0
        sleep 0.01
    done
    return 1
}

# Waits up to $3 times 50 ms for the file $1 while process $2 runs; fails without it.
rigWaitForFile() {
    for _ in $(seq 1 "$3"); do
        [ -e "$1" ] && return 0
        kill -0 "$2" 2>/dev/null || break
        sleep 0.05
    done
    [ -e "$1" ]
}

# Waits for the veth end $1 to arrive in this namespace and brings it and the loopback up.
rigLinkUp() {
    for _ in $(seq 1 400); do
        ip link show "$1" >/dev/null 2>&1 && break
        sleep 0.05
    done
    ip link set lo up
    ip link set "$1" up
}

rigPublisherPids=()
rigSimPid=""

# The devices' side ends: devsim first (its goodbyes go out while the daemons
# still run), then its own daemons, then each publisher with its daemons,
# every one checked gone by its process id.
rigStopDevices() {
    local left=0 pid daemons daemon
    if [ -n "$rigSimPid" ]; then
        kill "$rigSimPid" 2>/dev/null || true
        wait "$rigSimPid" 2>/dev/null || true
    fi
    rigAvahiStop || left=1
    # All publishers stop at once; each stops its own daemons.
    daemons=""
    for pid in "${rigPublisherPids[@]}"; do
        daemons="$daemons $pid $(cat "/proc/$pid/root/run/rig/pids" 2>/dev/null || true)"
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${rigPublisherPids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    for daemon in $daemons; do
        if kill -0 "$daemon" 2>/dev/null; then
            echo "rig: process $daemon ($(cat "/proc/$daemon/comm" 2>/dev/null)) is still running" >&2
            left=1
        fi
    done
    return "$left"
}

case "$stage" in
"")
    # Outside: a namespace for the application (and a user namespace first
    # when not root); this script goes on inside it.
    [ $# -ge 1 ] || { echo "RunInDeviceRig: no program given" >&2; exit 2; }
    if [ -z "$devsim" ] && [ -z "$peer" ]; then
        echo "RunInDeviceRig: --devsim PATH is needed" >&2
        exit 2
    fi
    flags=("${sideFlags[@]}" --fork)
    [ "$(id -u)" -eq 0 ] || flags=(--map-root-user "${sideFlags[@]}" --fork)
    exec unshare "${flags[@]}" -- "$0" --stage application "${stageArguments[@]}" -- "$@"
    ;;

devices)
    # The devices' namespace: waits for its end of the veth, takes its
    # addresses and becomes devsim.
    rigLinkUp kvdev
    link=kvdev
    if [ "$publishers" -gt 1 ]; then
        # The bridge keeps kvdev's address: one taken from a port added later
        # would leave the application's neighbour entry pointing nowhere.
        ip link add kvbr address "$(ip -br link show kvdev | awk '{ print $3 }')" type bridge
        ip link set kvdev master kvbr
        ip link set kvbr up
        link=kvbr
    fi
    {
        echo "address add $controlAddress/24 dev $link"
        for i in $(seq 0 $((count - 1))); do
            echo "address add 198.18.0.$((firstHost + i))/24 dev $link"
        done
    } | ip -batch -
    ip route add default dev "$link"
    if [ "$avahi" -eq 0 ]; then
        exec "$devsim" --devices "$devices" --first-address "198.18.0.$firstHost" \
                       --control "$controlAddress:$controlPort" --seconds "$seconds"
    fi
    trap 'rigStopDevices || exit 1' EXIT
    trap 'exit 143' TERM INT
    if [ -n "$peer" ]; then
        # The application's side looks for the peers' readiness here.
        mount --make-rprivate /
        mount -t tmpfs -o mode=0755 rig-run /run
        mkdir -p /run/rig
    fi
    buses=""
    if [ "$publishers" -eq 1 ]; then
        rigAvahiStart kavrel-devices "$link"
    fi
    for k in $(seq 1 "$publishers"); do
        [ "$publishers" -gt 1 ] || break
        nice -n 19 unshare "${sideFlags[@]}" -- "$0" --stage publisher --publisher "$k" "${stageArguments[@]}" -- true &
        rigPublisherPids+=($!)
        rigWaitForNamespace "$!"
        ip link add "kvpub$k" type veth peer name kvpub netns "$!"
        ip link set "kvpub$k" master kvbr
        bridge link set dev "kvpub$k" isolated on
        ip link set "kvpub$k" up
    done
    for pid in "${rigPublisherPids[@]}"; do
        if ! rigWaitForFile "/proc/$pid/root/run/rig/ready" "$pid" 400; then
            echo "RunInDeviceRig: publisher $pid did not come up" >&2
            exit 1
        fi
        buses="$buses${buses:+,}/proc/$pid/root/run/dbus/system_bus_socket"
    done
    if [ -n "$peer" ]; then
        touch /run/rig/ready
        sleep infinity &
        rigSimPid=$!
        wait "$rigSimPid" || true
        exit 0
    fi
    KAVREL_DEVSIM_AVAHI_BUSES="$buses" \
    "$devsim" --devices "$devices" --first-address "198.18.0.$firstHost" \
              --control "$controlAddress:$controlPort" --seconds "$seconds" &
    rigSimPid=$!
    wait "$rigSimPid" || true
    ;;

publisher)
    # A publisher's namespace: its end of a veth to the devices' bridge, an
    # address of its own beside the devices' subnet (which it reaches on the
    # same link), and a bus and avahi-daemon of its own that devsim reaches
    # through /proc/PID/root; it waits to be stopped.
    rigLinkUp kvpub
    publisherAddress="198.18.1.$publisher"
    ip address add "$publisherAddress/24" dev kvpub
    ip route add 198.18.0.0/24 dev kvpub
    waitPid=""
    trap '[ -z "$waitPid" ] || kill "$waitPid" 2>/dev/null || true; rigAvahiStop || exit 1' EXIT
    trap 'exit 143' TERM INT
    if [ -n "$peer" ]; then
        # The devices devsim would give this publisher: those whose
        # (index - 1) * publishers / count is publisher - 1.
        first=0 block=0
        for i in $(seq 1 "$count"); do
            if [ $(((i - 1) * publishers / count)) -eq $((publisher - 1)) ]; then
                [ "$first" -ne 0 ] || first=$i
                block=$((block + 1))
            fi
        done
        mount --make-rprivate /
        mount -t tmpfs -o mode=0755 rig-run /run
        mkdir -p /run/rig
        hostname "kavrel-publisher-$publisher"
        /usr/bin/python3 "$here/ZeroconfPublisher.py" --address "$publisherAddress" \
            --first "$first" --count "$block" --first-device-address "198.18.0.$firstHost" --channels "$peerChannels" \
            --profiles "$here/../dante/DanteRoutingProfiles.tsv" --ready /run/rig/peer-ready &
        peerPid=$!
        trap 'kill "$peerPid" 2>/dev/null || true; wait "$peerPid" 2>/dev/null || true' EXIT
        echo "$peerPid" >/run/rig/pids
        rigWaitForFile /run/rig/peer-ready "$peerPid" 2400 || exit 1
        touch /run/rig/ready
        wait "$peerPid" || true
        exit 0
    fi
    rigAvahiStart "kavrel-publisher-$publisher" kvpub
    echo "$rigAvahiDaemonPid $rigAvahiDbusPid" >/run/rig/pids
    touch /run/rig/ready
    sleep infinity &
    waitPid=$!
    wait "$waitPid" || true
    ;;

application)
    ip link set lo up

    # Without --fork the shell started here is the first process of the new
    # namespace, so its process id names that namespace.
    unshare "${sideFlags[@]}" -- "$0" --stage devices "${stageArguments[@]}" -- true &
    devsimPid=$!
    trap 'kill "$devsimPid" 2>/dev/null || true; wait "$devsimPid" 2>/dev/null || true; [ "$avahi" -eq 0 ] || rigAvahiStop || exit 1' EXIT

    rigWaitForNamespace "$devsimPid"
    ip link add kvapp type veth peer name kvdev netns "$devsimPid"
    ip address add "$appAddress/24" dev kvapp
    ip link set kvapp up
    ip route add default dev kvapp
    # The Dante services list the host's interfaces through /sys/class/net,
    # which shows the namespace it was mounted in: mounted again here, it
    # shows kvapp rather than the machine's own.
    [ "$avahi" -eq 0 ] || mount -t sysfs sysfs /sys
    [ "$avahi" -eq 0 ] || rigAvahiStart kavrel-app kvapp

    # devsim answers "ok pong" once its devices and control channel are up
    # (with avahi, after every daemon has come up and devsim has published).
    if [ -n "$peer" ]; then
        if ! rigWaitForFile "/proc/$devsimPid/root/run/rig/ready" "$devsimPid" 2400; then
            echo "RunInDeviceRig: the peers did not come up" >&2
            exit 1
        fi
        status=0
        KAVREL_DEVSIM_PEER=zeroconf KAVREL_DEVSIM_PEER_CHANNELS="$peerChannels" KAVREL_DEVSIM_DEVICES="$devices" \
        KAVREL_DEVSIM_FIRST_ADDRESS="198.18.0.$firstHost" \
            timeout --kill-after=10 "$seconds" "$@" || status=$?
        exit "$status"
    fi
    ready=0
    pings=200
    [ "$avahi" -eq 0 ] || pings=1200
    for _ in $(seq 1 "$pings"); do
        if { exec 3<>"/dev/tcp/$controlAddress/$controlPort"; } 2>/dev/null; then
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
