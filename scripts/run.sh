#!/usr/bin/env bash
# The suite's main job: builds it, points the settings store at the embedded starter catalog
# build/bin/KVRN97.MDB, registers the engine on the session bus, shows what the catalog
# holds, and runs one of its wizards: on a desktop in the engine's windows, and always with
# kvrnrun, every question taking its proposed answer.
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
    echo "Running '${wizard#CATALOG\\}' in its windows (close the results window to go on)."
    "$bin/kvrneng" "$wizard"
    echo
fi
echo "Running '${wizard#CATALOG\\}' (every question takes its proposed answer):"
echo
"$bin/kvrnrun" "$wizard" | tr -d '\r'
