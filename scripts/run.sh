#!/usr/bin/env bash
# The suite's main job: builds it, points the settings store at the embedded starter catalog
# build/bin/KVRN97.MDB and shows what the catalog holds. On a desktop it then registers the
# suite (kvrnreg --unattended: the engine, the editor, the library and the add-ins) and starts
# the development environment on the sample project with the add-in loaded; quitting it goes
# on, and so does its failing to start, with a message. Everywhere it registers the engine and runs one of the catalog's wizards with kvrnrun,
# every question taking its proposed answer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
bin=build/bin
wizard='CATALOG\Procedures\Property Procedures'
"$bin/kvrncat" use "$bin/KVRN97.MDB"
"$bin/kvrneng" /REGSERVER
"$bin/kvrncat" list
echo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
    # The development environment is a sight on the way: when it cannot be had (the suite
    # not registered, another one running, a display without a session bus) the script says
    # why and goes on with the wizard run.
    if "$bin/kvrnreg" --unattended; then
        echo "Starting the development environment on $bin/sample/Project1.vbp: the suite is in"
        echo "its Add-Ins menu (quit it to go on)."
        status=0
        "$bin/devenv" "$bin/sample/Project1.vbp" || status=$?
        if [ "$status" -ne 0 ]; then
            echo "The development environment ended with status $status (its message above says" >&2
            echo "why: one running already, no session bus, no display); going on without it." >&2
        fi
    else
        echo "Registering the suite failed (kvrnreg --unattended said why above); the" >&2
        echo "development environment is not started." >&2
    fi
    echo
fi
echo "Running '${wizard#CATALOG\\}' (every question takes its proposed answer):"
echo
"$bin/kvrnrun" "$wizard" | tr -d '\r'
