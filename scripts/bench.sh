#!/usr/bin/env bash
# Builds the suite and runs its benchmarks: catalog saves and loads beside bare SQLite, and
# the time from creating an engine object to its first question, a result of 10 MB in the
# results window, a wizard of 1 MB opened in the development window and its colouring, the
# library's folder outline and wizard list over large folders, the library window's first
# paint, the import and export of transfer files beside bare SQLite, and the engine's output
# throughput beside Jinja2 and GNU m4 (installed when missing), in-process and as a whole
# kvrnrun process.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

scripts/install-missing.sh python3-jinja2 m4

build/bench/bench_wizardrecord
build/bench/bench_enginestart
build/bench/bench_bigtext
build/bench/bench_library
build/bench/bench_search
build/bench/bench_editoropen
build/bench/bench_colouring
build/bench/bench_librarywindow
build/bench/bench_livecheck
build/bench/bench_transfer
/usr/bin/python3 bench/engine_throughput.py
/usr/bin/python3 bench/engine_process.py
