#!/usr/bin/env bash
# Builds the suite and runs every test on a private D-Bus session bus, with the offscreen Qt
# platform and private configuration, data and runtime folders.
#   scripts/test.sh              the normal build in build/
#   scripts/test.sh --sanitize   a build with address and undefined-behaviour sanitizers
# Further arguments go to ctest: scripts/test.sh -R tst_frmcreatewiz runs that test alone.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--sanitize" ]; then
    shift
    export KVRN_BUILD_DIR=build-sanitize
    scripts/setup.sh -DKVRN_SANITIZE=ON -DKVRN_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
else
    export KVRN_BUILD_DIR=build
    scripts/setup.sh
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/config" "$scratch/data/dbus-1/services" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cat >"$scratch/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$scratch/runtime</listen>
  <servicedir>$scratch/data/dbus-1/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

export XDG_CONFIG_HOME="$scratch/config"
export XDG_DATA_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=offscreen
status=0
dbus-run-session --config-file="$scratch/session.conf" -- \
    ctest --test-dir "$KVRN_BUILD_DIR" --output-on-failure --parallel "$(nproc)" "$@" || status=$?

# Every program of the suite the tests started (engine, editor, library, the add-ins, the
# development environment) has ended with its bus.
servers_left() {
    local proc cmd
    for proc in /proc/[0-9]*; do
        # A process may end between the glob and the read: skip it quietly.
        cmd=$({ tr '\0' ' ' <"$proc/cmdline"; } 2>/dev/null) || continue
        case "$cmd" in
        "$PWD/$KVRN_BUILD_DIR/bin/kvrneng"* | "$PWD/$KVRN_BUILD_DIR/bin/kvrnedt"* | \
            "$PWD/$KVRN_BUILD_DIR/bin/kvrnlib"* | "$PWD/$KVRN_BUILD_DIR/bin/kvrnadd"* | \
            "$PWD/$KVRN_BUILD_DIR/bin/kvrnad16"* | "$PWD/$KVRN_BUILD_DIR/bin/devenv"*)
            echo "${proc#/proc/} $cmd" ;;
        esac
    done
}
left=""
for _ in $(seq 1 50); do
    left=$(servers_left)
    [ -z "$left" ] && break
    sleep 0.1
done
if [ -n "$left" ]; then
    echo "Server processes left after the tests:" >&2
    echo "$left" >&2
    exit 1
fi
exit "$status"
