#!/usr/bin/env bash
# Runs inside the device rig started with
#   --devices amplifier:1,wallplate:1,wallcontroller:1,touchpanel:1,pelmor:1,sitemanager:1,ostrevin:1,halvercott:1
# A model or alias in --devices gives a device of that model in its family,
# at the address of its place in the list; a family name gives its default.
set -uo pipefail
failed=0
exec 3<>"/dev/tcp/${KAVREL_DEVSIM_CONTROL%:*}/${KAVREL_DEVSIM_CONTROL##*:}"

expect() {
    local question="$1" wanted="$2" answer
    echo "$question" >&3
    read -r answer <&3
    if [ "$answer" != "$wanted" ]; then
        echo "devsim answered \"$question\" with \"$answer\", not \"$wanted\""
        failed=1
    fi
}

expect "families" "ok halvercott ostrevin pelmor"
expect "pelmor count" "ok 5"
expect "pelmor model 0" "ok TARPA-AMP"
expect "pelmor model 1" "ok ZNB-IO-XLR"
expect "pelmor model 2" "ok PELMOR_DRAVO"
expect "pelmor model 3" "ok PELMOR_GLIVEN80"
expect "pelmor model 4" "ok PELMOR_BRASK"
expect "pelmor ip 3" "ok 198.18.0.13"
expect "pelmor ip 4" "ok 198.18.0.14"
expect "pelmor cards 4" "ok 0 1 1 3 3 0 0 0 0"
expect "ostrevin model 0" "ok OSTREVIN-SM"
expect "ostrevin model 1" "ok OSTREVIN-0808"
expect "ostrevin ip 0" "ok 198.18.0.15"
expect "halvercott model 0" "ok HALVERCOTT_DSP"
expect "halvercott ip 0" "ok 198.18.0.17"
exec 3<&-

[ "$failed" -eq 0 ] && echo "devsim: every model and alias asked for plays its model at its place"
exit "$failed"
