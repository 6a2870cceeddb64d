#!/bin/sh
# The compiler cache, set up as the build sets it up, hands back only objects
# compiled from the sources it keys them by, even when a header changes while
# a compile runs (engineers edit, merge and stash beside running builds), and
# it still hits when nothing changed.
#
#   CompilerCacheRace.sh COMPILER LAUNCHER...
#
# COMPILER is the real C++ compiler; LAUNCHER is the build's compiler launcher
# (CMAKE_CXX_COMPILER_LAUNCHER), ccache last. The test uses a cache of its own.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 COMPILER LAUNCHER..." >&2
    exit 2
fi

compiler="$1"
shift

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/src"
export CCACHE_DIR="$work/cache"

cd "$work/src"
printf '#include "value.h"\nint main() { return KAVREL_VALUE; }\n' >main.cpp
printf '#define KAVREL_VALUE 1\n' >value.h

# Stands in for the compiler, named as the real one so the cache knows its
# kind. A compile (not a preprocessor run) applies a pending edit: "edit"
# after the cache has started on the compile, before the compiler reads the
# header; "late-edit" once the compiler has read it, before the cache looks.
cat >"$work/bin/clang++" <<EOF
#!/bin/sh
apply() {
    if [ -f "$work/\$1" ]; then cat "$work/\$1" >"$work/src/value.h"; rm -f "$work/\$1"; fi
}
case " \$* " in
    *" -E "*) exec "$compiler" "\$@" ;;
esac
apply edit
status=0
"$compiler" "\$@" || status=\$?
apply late-edit
exit \$status
EOF
chmod +x "$work/bin/clang++"

# A header written just now is one the cache must treat as still changing;
# the compile after it waits for the clock's next second, a bounded wait.
settle() {
    written=$(stat -c %Z value.h)
    tries=0
    while [ "$(date +%s)" -le "$written" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 300 ]; then
            echo "FAILED: the clock did not pass the header's change time" >&2
            exit 1
        fi
        sleep 0.01
    done
}

# Compiles and runs main.cpp through the launcher; prints the program's value.
build_and_run() {
    rm -f main.o main.o.d main
    "$@" "$work/bin/clang++" -MD -MT main.o -MF main.o.d -c main.cpp -o main.o
    "$compiler" main.o -o main
    status=0
    ./main || status=$?
    echo $status
}

hits() {
    ccache --print-stats | awk '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { n += $2 } END { print n + 0 }'
}

failed=0
check() {
    if [ "$2" = "$3" ]; then
        echo "ok $1"
    else
        echo "FAILED $1: $2, expected $3"
        failed=1
    fi
}

# An edit lands during the first compile; the header is then put back as it
# was (a stash popped, a merge undone). The object of the put-back header must
# be compiled from it, not from the edit.
settle
printf '#define KAVREL_VALUE 2\n' >"$work/edit"
check "the compile during the edit builds the edited header" "$(build_and_run "$@")" 2
printf '#define KAVREL_VALUE 1\n' >value.h
settle
check "the header put back builds its own value" "$(build_and_run "$@")" 1

# An edit lands as the compiler finishes, on a header the cache has not seen:
# whatever that build made, the edited header and the header put back must
# each build their own value.
printf '#define KAVREL_VALUE 4\n' >value.h
settle
printf '#define KAVREL_VALUE 3\n' >"$work/late-edit"
build_and_run "$@" >/dev/null
settle
check "the header edited late builds its own value" "$(build_and_run "$@")" 3
printf '#define KAVREL_VALUE 4\n' >value.h
settle
check "the header put back after the late edit builds its own value" "$(build_and_run "$@")" 4

# Unchanged sources are still served from the cache.
before=$(hits)
check "the unchanged header builds the same value" "$(build_and_run "$@")" 4
check "the unchanged sources hit the cache" "$(( $(hits) - before ))" 1

exit $failed
