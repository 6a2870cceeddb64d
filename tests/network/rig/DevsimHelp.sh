#!/usr/bin/env bash
# devsim --help names every family, option and control-channel command, one
# line each, and exits with 0; a bad option still gets the short usage and 2.
set -uo pipefail
devsim="$1"
failed=0

help="$("$devsim" --help)" || { echo "devsim --help exited with $?"; failed=1; }

expect() {
    if ! grep -qE -- "$1" <<< "$help"; then
        echo "devsim --help lacks a line matching: $1"
        failed=1
    fi
}

expect '^usage: devsim --devices'
for family in pelmor ostrevin; do
    expect "^  $family\$"
done
for option in --devices --first-address --control --seconds --help; do
    expect "^  $option "
done
expect '^  ping +.*ok pong'
expect '^  families +'
for command in count ip mac knob; do
    expect "^  FAMILY $command( |\$)"
done
expect '^  quit +'
# The password a user types, the default models, and devices asked for by model.
expect 'password DEVSIM'
expect 'password none'
expect '^  pelmor: PELMOR_BRASK, firmware 4\.2\.7$'
expect '^  ostrevin: OSTREVIN-0808, firmware 3\.8\.2$'
expect 'amplifier:1, wallplate:1'

"$devsim" --no-such-option > /dev/null 2>&1
status=$?
if [ "$status" -ne 2 ]; then
    echo "devsim with a bad option exited with $status, not 2"
    failed=1
fi

[ "$failed" -eq 0 ] && echo "devsim --help: every family, option and command is named"
exit "$failed"
