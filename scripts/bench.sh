#!/usr/bin/env bash
# Builds the suite and runs its benchmarks: catalog saves and loads beside bare SQLite, and
# the time from creating an engine object to its first question, and the engine's output
# throughput beside Jinja2 and GNU m4 (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

missing=()
for package in python3-jinja2 m4; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
if ((${#missing[@]})); then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

build/bench/bench_wizardrecord
build/bench/bench_enginestart
/usr/bin/python3 bench/engine_throughput.py
