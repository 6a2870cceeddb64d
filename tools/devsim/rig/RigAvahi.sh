# Sourced by the rig scripts (tools/devsim/rig/RunInDeviceRig.sh,
# tests/network/RunInNetworkNamespace.sh): an mDNS responder for one side of a
# rig, inside that side's own network, mount and UTS namespaces.
#
#   rigAvahiStart NAME INTERFACE   # /run becomes a tmpfs; a private system bus
#                                  # and avahi-daemon (on INTERFACE only) start
#   rigAvahiStop                   # both are stopped by their process ids;
#                                  # fails when one outlives SIGKILL
#
# avahi-daemon runs without dropping root, chroot or rlimits (a namespace can
# give it none of them), yet still wants its "avahi" user: when the system has
# none, copies of /etc/passwd and /etc/group with that entry are bind-mounted
# over the originals inside this mount namespace only.

rigAvahiDbusPid=""
rigAvahiDaemonPid=""

rigAvahiStart() {
    local name="$1" interface="$2"
    local here
    here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

    mount --make-rprivate /
    mount -t tmpfs -o mode=0755 rig-run /run
    mkdir -p /run/dbus /run/avahi-daemon /run/rig
    hostname "$name"

    if ! getent passwd avahi >/dev/null; then
        cp /etc/passwd /run/rig/passwd
        cp /etc/group /run/rig/group
        echo "avahi:x:60101:60101:rig mDNS:/run/avahi-daemon:/usr/sbin/nologin" >>/run/rig/passwd
        echo "avahi:x:60101:" >>/run/rig/group
        mount --bind /run/rig/passwd /etc/passwd
        mount --bind /run/rig/group /etc/group
    fi

    cat >/run/rig/avahi-daemon.conf <<CONF
[server]
host-name=$name
domain-name=local
use-ipv4=yes
use-ipv6=no
allow-interfaces=$interface
enable-dbus=yes
ratelimit-interval-usec=0
ratelimit-burst=0
clients-max=4096
cache-entries-max=65536
objects-per-client-max=200000
entries-per-entry-group-max=2048
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
publish-addresses=yes
[reflector]
enable-reflector=no
[rlimits]
CONF

    rigAvahiDbusPid="$(dbus-daemon --config-file="$here/../../../tests/support/avahi-system-bus.conf" --fork --print-pid)"
    avahi-daemon --no-drop-root --no-chroot --no-rlimits --no-proc-title -f /run/rig/avahi-daemon.conf \
        >/run/rig/avahi.log 2>&1 &
    rigAvahiDaemonPid=$!

    # Up once it answers on the bus and has announced its host name.
    for _ in $(seq 1 200); do
        if avahi-resolve-host-name -4 "$name.local" >/dev/null 2>&1; then
            return 0
        fi
        kill -0 "$rigAvahiDaemonPid" 2>/dev/null || break
        sleep 0.05
    done
    echo "rig: avahi-daemon did not come up in $name:" >&2
    cat /run/rig/avahi.log >&2 || true
    return 1
}

# Fails, naming it, when a process is still there after SIGKILL.
rigAvahiStop() {
    local left=0
    for pid in $rigAvahiDaemonPid $rigAvahiDbusPid; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $rigAvahiDaemonPid $rigAvahiDbusPid; do
        for _ in $(seq 1 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.02
        done
        if kill -9 "$pid" 2>/dev/null; then
            for _ in $(seq 1 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.02
            done
            if kill -0 "$pid" 2>/dev/null; then
                echo "rig: process $pid ($(cat "/proc/$pid/comm" 2>/dev/null)) is still running" >&2
                left=1
            fi
        fi
    done
    rigAvahiDaemonPid=""
    rigAvahiDbusPid=""
    return "$left"
}
