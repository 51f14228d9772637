#!/usr/bin/env bash
# The suite's main job: builds it, points the settings store at the embedded starter catalog
# build/bin/KVRN97.MDB, shows what the catalog holds, and runs one of its wizards with every
# question taking its proposed answer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
bin=build/bin
"$bin/kvrncat" use "$bin/KVRN97.MDB"
"$bin/kvrncat" list
echo
echo "Running 'Procedures\\Property Procedures' (every question takes its proposed answer):"
echo
"$bin/kvrnrun" 'CATALOG\Procedures\Property Procedures' | tr -d '\r'
