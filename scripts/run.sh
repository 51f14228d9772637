#!/usr/bin/env bash
# The suite's main job: builds it, points the settings store at the embedded starter catalog
# build/bin/KVRN97.MDB and shows what the catalog holds. On a desktop it then registers the
# suite (kvrnreg --unattended: the engine, the editor, the library and the add-ins) and starts
# the development environment on the sample project with the add-in loaded; quitting it goes
# on. Everywhere it registers the engine and runs one of the catalog's wizards with kvrnrun,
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
    "$bin/kvrnreg" --unattended
    echo "Starting the development environment on $bin/sample/Project1.vbp: the suite is in"
    echo "its Add-Ins menu (quit it to go on)."
    "$bin/devenv" "$bin/sample/Project1.vbp"
    echo
fi
echo "Running '${wizard#CATALOG\\}' (every question takes its proposed answer):"
echo
"$bin/kvrnrun" "$wizard" | tr -d '\r'
