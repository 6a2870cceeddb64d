#!/usr/bin/env bash
# Dante routing against simulated devices, run inside the avahi rig
# (tools/devsim/rig/RunInDeviceRig.sh --devices dante:4): danteprobe finds each
# device by DNS-SD, opens it over ARCP and reads or changes its routing, and
# devsim's control channel says what the device now holds.
#
#   DanteRoutingRig.sh DANTEPROBE [PROBE-OPTION...]
#
# The options go with every danteprobe call (--beyond-descriptor 1100: every
# socket of the kit is numbered beyond select's sets).
#
# Checks: a device's properties, channels and flows read back as its profile
# says, also when its lists come in parts; a subscription made by one
# danteprobe shows connected in the next one and in devsim, and clears again;
# a device answering from another port is refused, and usable once it stops;
# a device of ARCP 2.5.0 is read with its own version.
set -uo pipefail

probeProgram="$1"
shift
probeOptions=("$@")
probe() { "$probeProgram" "$@" "${probeOptions[@]}"; }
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
trap 'rm -rf "$scratch"' EXIT

probe browse --devices 4 --seconds 30 >/dev/null || fail "fewer than 4 devices found"

# One device read whole.
probe routing dante-01 --seconds 20 >"$scratch/one" 2>&1 || fail "dante-01 not read"
expect "$scratch/one" '^device dante-01 state=ACTIVE arcp=0x2729 address=198\.18\.0\.10:4440 tx=8 rx=8 ' "dante-01 device line"
expect "$scratch/one" '^properties model=KV-Stagebox-16 tx_latency_ns=1000000 .* rx_ports=14336,14600$' "dante-01 properties"
expect "$scratch/one" '^tx 8 08 enabled=1 muted=0 rate=48000 labels=-$' "dante-01 transmit channel 8"
expect "$scratch/one" '^rx 8 Input 08 sub=- status=0 muted=0 rate=48000$' "dante-01 receive channel 8"
expect "$scratch/one" '^txflow 1 tx-flow-1 kind=1 slots=1,2,3,4,5,6,7,8 address=239\.255\.1\.1:4321$' "dante-01 transmit flow"
[ "$(grep -c '^tx ' "$scratch/one")" -eq 8 ] && [ "$(grep -c '^rx ' "$scratch/one")" -eq 8 ] || fail "dante-01 not 8 x 8 channels"

# Lists in parts of three read the same.
[ "$(ask dante knob 1 split 3)" = "ok" ] || fail "split knob"
probe routing dante-01 --seconds 20 >"$scratch/split" 2>&1 || fail "dante-01 not read in parts"
diff -u "$scratch/one" "$scratch/split" >&2 || fail "dante-01 reads differently in parts"

# A subscription made, seen by the next reader and by the device, and cleared.
probe subscribe dante-02 3 05@dante-01 --seconds 20 | grep -qx subscribed || fail "subscribe refused"
[ "$(ask dante sub 2 3)" = "ok 05@dante-01" ] || fail "devsim does not hold the subscription"
probe routing dante-02 --seconds 20 >"$scratch/two" 2>&1 || fail "dante-02 not read"
expect "$scratch/two" '^rx 3 Amp In 3 sub=05@dante-01 status=9 ' "dante-02 receive channel 3 connected"
expect "$scratch/two" '^rxflow 1 kind=1 status=9 slots=3$' "dante-02 receive flow"
probe subscribe dante-02 "Amp In 3" - --seconds 20 | grep -qx unsubscribed || fail "unsubscribe refused"
[ "$(ask dante sub 2 3)" = "ok -" ] || fail "devsim still holds the subscription"
probe routing dante-02 --seconds 20 | grep -q '^rx 3 Amp In 3 sub=- ' || fail "dante-02 receive channel 3 still connected"

# Answers from another port are refused; the device is usable once they stop.
[ "$(ask dante knob 3 otherport on)" = "ok" ] || fail "otherport knob"
probe routing dante-03 --seconds 10 >"$scratch/three" 2>&1 && fail "answers from another port accepted"
expect "$scratch/three" 'ADDRNOTAVAIL' "dante-03 refusal"
[ "$(ask dante knob 3 otherport off)" = "ok" ] || fail "otherport knob off"
probe routing dante-03 --seconds 20 | grep -q '^device dante-03 state=ACTIVE ' || fail "dante-03 not usable again"

# An older ARCP version, published in the device's TXT record.
[ "$(ask dante txt 4 2.5.0)" = "ok" ] || fail "txt change"
sleep 2
probe routing dante-04 --seconds 20 >"$scratch/four" 2>&1 || fail "dante-04 of ARCP 2.5.0 not read"
expect "$scratch/four" '^device dante-04 state=ACTIVE arcp=0x2500 .* labels=0 txflows=0 rxflows=0$' "dante-04 old version"
expect "$scratch/four" '^txflow 1 1 kind=1 ' "dante-04 flow named by its id"

if [ "$failures" -ne 0 ]; then
    for f in one split two three four; do echo "--- $f"; cat "$scratch/$f" 2>/dev/null; done
    exit 1
fi
echo "dante routing rig: passed"
