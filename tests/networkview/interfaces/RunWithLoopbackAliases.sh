#!/usr/bin/env bash
# Runs a test program in a network namespace of its own, with only the loopback
# interface, and tells it so (KAVREL_LOOPBACK_RIG=1): the program then adds
# addresses to that lo, which it must never do to the machine's own.
#
#   tests/networkview/interfaces/RunWithLoopbackAliases.sh build/clang/tests/networkview/interfaces/test_networkview_interfaces
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
KAVREL_LOOPBACK_RIG=1 exec "$here/../../network/RunInNetworkNamespace.sh" "$@"
