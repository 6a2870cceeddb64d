#!/usr/bin/env bash
# Dante status and change notices against simulated devices, run inside the
# avahi rig (tools/devsim/rig/RunInDeviceRig.sh --devices dante:4): the
# stand-in for the local Dante services runs in the application's namespace
# and reaches the devices over its link; danteprobe talks to it as the kit's
# conmon client.
#
#   DanteConmonRig.sh DANTEPROBE DANTELOCAL
#
# Checks: "danteprobe status" prints a device's identity, versions,
# interfaces, clocking and sample rate as the device holds them; a
# subscription made over ARCP brings the receiving device's change notices to
# a client subscribed to the status channel; a device that stops answering is
# not reported as answering, and is again once it answers.
set -uo pipefail

probe="$1"
standin="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

ask() {
    exec 3<>"/dev/tcp/${KAVREL_DEVSIM_CONTROL%:*}/${KAVREL_DEVSIM_CONTROL#*:}" || return 1
    echo "$*" >&3
    read -r -t 5 answer <&3 || answer=""
    exec 3<&- 3>&-
    echo "$answer"
}

expect() {
    local file="$1" pattern="$2" what="$3"
    grep -qE -- "$pattern" "$file" || fail "$what (no line matching '$pattern')"
}

scratch="$(mktemp -d)"
standinPid=""
watchPid=""
cleanup() {
    [ -z "$watchPid" ] || { kill "$watchPid" 2>/dev/null; wait "$watchPid" 2>/dev/null; }
    [ -z "$standinPid" ] || { kill "$standinPid" 2>/dev/null; wait "$standinPid" 2>/dev/null; }
    rm -rf "$scratch"
}
trap cleanup EXIT

"$standin" --devices >"$scratch/standin" 2>&1 &
standinPid=$!
"$probe" browse --devices 4 --seconds 30 >/dev/null || fail "fewer than 4 devices found"

# One device's status, and a second of another profile.
"$probe" status dante-01 --seconds 20 >"$scratch/one" 2>&1 || fail "dante-01 status incomplete"
expect "$scratch/one" '^device dante-01$' "dante-01 device line"
expect "$scratch/one" '^identity manufacturer="Kavrel Simulated" model="KV-Stagebox-16" model_version=0x01020000$' "dante-01 identity"
expect "$scratch/one" '^versions software=4\.1\.0 build=1001 firmware=4\.1\.0 build=2001 model="KV-Stagebox-16"$' "dante-01 versions"
expect "$scratch/one" '^interface 1 address=198\.18\.0\.10 netmask=255\.255\.255\.0 mac=02:1d:c1:10:00:01 speed=1000 flags=0x0001$' "dante-01 interface"
expect "$scratch/one" '^clocking servo=SYNC preferred=0 drift=0 max_drift=250 ports=MASTER$' "dante-01 clocking"
expect "$scratch/one" '^srate current=48000 available=44100,48000,88200,96000$' "dante-01 sample rate"
"$probe" status dante-03 --seconds 20 >"$scratch/three" 2>&1 || fail "dante-03 status incomplete"
expect "$scratch/three" '^identity .* model="KV-Desk-64" ' "dante-03 identity"
expect "$scratch/three" '^interface 2 address=0\.0\.0\.0 .* flags=0x0000$' "dante-03 second interface"
expect "$scratch/three" '^clocking servo=SYNC preferred=0 drift=15 max_drift=250 ports=SLAVE,DISABLED$' "dante-03 clocking"

# A subscription made over ARCP: the receiving device's notices reach a
# client subscribed to every device's status channel.
"$probe" notices --count 2 --seconds 30 >"$scratch/notices" 2>&1 &
watchPid=$!
for _ in $(seq 1 100); do grep -q '^ready$' "$scratch/notices" && break; sleep 0.1; done
# dante-02 sends its notices to the peers it heard from lately: the stand-in
# is one once dante-02's first statuses have reached the watcher.
for _ in $(seq 1 100); do grep -q '^status dante-02 ' "$scratch/notices" && break; sleep 0.1; done
"$probe" subscribe dante-02 3 05@dante-01 --seconds 20 | grep -qx subscribed || fail "subscribe refused"
wait "$watchPid" || fail "fewer than 2 notices"
watchPid=""
expect "$scratch/notices" '^notice dante-02 0x0102$' "receive channel change of dante-02"
expect "$scratch/notices" '^notice dante-02 0x0105$' "receive flow change of dante-02"
"$probe" subscribe dante-02 3 - --seconds 20 | grep -qx unsubscribed || fail "unsubscribe refused"

# A device that stops answering its link gives no status; once it answers
# again it does.
[ "$(ask dante conmon 4 silent on)" = "ok" ] || fail "silent knob"
"$probe" status dante-04 --seconds 3 >"$scratch/four" 2>&1 && fail "a silent device answered"
[ "$(ask dante conmon 4 silent off)" = "ok" ] || fail "silent knob off"
"$probe" status dante-04 --seconds 20 >"$scratch/four" 2>&1 || fail "dante-04 status after it answers again"
[ "$(ask dante conmon 4 peers)" = "ok 1" ] || fail "dante-04 does not serve the stand-in"

if [ "$failures" -ne 0 ]; then
    for f in standin one three notices four; do echo "--- $f"; cat "$scratch/$f" 2>/dev/null; done
    exit 1
fi
echo "dante conmon rig: passed"
