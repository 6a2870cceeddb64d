#!/usr/bin/env bash
# Dante browsing against simulated devices, run inside the avahi rig
# (tools/devsim/rig/RunInDeviceRig.sh --devices dante:8 [--publishers N]):
# devsim publishes the eight devices through the devices' avahi-daemon (or N
# daemons, in blocks); danteprobe browses through the application side's daemon
# with the kit's DNS-SD adapter.
#
#   DanteBrowseRig.sh DANTEPROBE
#
# Checks: every device appears once, as media and conmon device, with its
# eight channels; avahi-browse on the same side agrees; a device is reported
# modified when its second service type resolves (an instance is resolved
# once, so a later TXT change is not seen), a goodbye removed, a rename
# removed then added; a resolve and an address query give the device's
# address.
set -uo pipefail

probe="$1"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

control() {
    exec 3<>"/dev/tcp/${KAVREL_DEVSIM_CONTROL%:*}/${KAVREL_DEVSIM_CONTROL#*:}" || return 1
    echo "$*" >&3
    read -r -t 5 answer <&3 || answer=""
    exec 3<&- 3>&-
    [ "${answer%% *}" = "ok" ] || { fail "devsim answered '$answer' to '$*'"; return 1; }
}

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The model once all eight devices are in.
"$probe" browse --devices 8 --seconds 30 >"$scratch/model" || fail "fewer than 8 devices found"
devices="$(grep -c '^device ' "$scratch/model")"
[ "$devices" -eq 8 ] || fail "$devices devices in the model, not 8"
for i in 01 02 03 04 05 06 07 08; do
    line="$(grep "^device dante-$i " "$scratch/model")"
    [ "$(grep -c "^device dante-$i " "$scratch/model")" -eq 1 ] || fail "dante-$i not listed exactly once"
    [[ "$line" == *"types=0x05"* ]] || fail "dante-$i is not media and conmon device: $line"
    [[ "$line" == *"channels=8"* ]] || fail "dante-$i has not 8 channels: $line"
done
[ "$(grep -c '^  channel ' "$scratch/model")" -eq 64 ] || fail "not 64 channel nodes"

# avahi-browse in the same namespace sees the same media devices.
avahi-browse -rpt _netaudio-arc._udp 2>/dev/null | awk -F';' '$1 == "=" { print $4 }' | sort -u >"$scratch/avahi"
grep '^device ' "$scratch/model" | awk '{ print $2 }' | sort >"$scratch/kit"
diff -u "$scratch/avahi" "$scratch/kit" >&2 || fail "avahi-browse and the model differ"

# Changes as they happen.
"$probe" watch --seconds 14 >"$scratch/events" &
watcher=$!
sleep 5
control dante goodbye 3
control dante rename 4 Renamed-Box
wait "$watcher"

grep -qx '~device dante-02' "$scratch/events" || fail "dante-02 not modified by its second service type"
grep -qx -- '-device dante-03' "$scratch/events" || fail "no removed for a goodbye"
removed="$(grep -nx -- '-device dante-04' "$scratch/events" | head -n1 | cut -d: -f1)"
added="$(grep -nx '+device Renamed-Box' "$scratch/events" | head -n1 | cut -d: -f1)"
[ -n "$removed" ] && [ -n "$added" ] && [ "$removed" -lt "$added" ] || fail "a rename is not removed then added"
[ "$(grep -cx '+device dante-01' "$scratch/events")" -eq 1 ] || fail "dante-01 not added exactly once"

# Resolve and address query as the routing layer makes them.
"$probe" resolve dante-05 --seconds 10 >"$scratch/resolve" || fail "dante-05 does not resolve"
read -r _ host port address <"$scratch/resolve"
[ "$host" = "dante-05.local." ] || fail "host of dante-05 is '$host'"
[ "$port" = "4440" ] || fail "port of dante-05 is '$port'"
expected="${KAVREL_DEVSIM_FIRST_ADDRESS%.*}.$(( ${KAVREL_DEVSIM_FIRST_ADDRESS##*.} + 4 ))"
[ "$address" = "$expected" ] || fail "address of dante-05 is '$address', not $expected"

if [ "$failures" -ne 0 ]; then
    echo "--- model"; cat "$scratch/model"; echo "--- events"; cat "$scratch/events"
    exit 1
fi
echo "dante browse rig: passed"
