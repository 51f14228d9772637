#!/usr/bin/env bash
# The suite's main job: builds it, points the settings store at the embedded starter catalog
# build/bin/KVRN97.MDB and shows what the catalog holds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
bin=build/bin
"$bin/kvrncat" use "$bin/KVRN97.MDB"
"$bin/kvrncat" list
