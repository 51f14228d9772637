#!/usr/bin/env bash
# Installs the Debian packages the suite needs (those that are missing), then configures and
# builds everything into build/, with the programs and their data files in build/bin/.
# KVRN_JOBS limits the number of parallel compile jobs (default: the build tool's own).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-missing.sh --no-install-recommends \
    cmake ninja-build g++ pkg-config qt6-base-dev libsqlite3-dev libbenchmark-dev dbus \
    python3-dbus python3-gi libglib2.0-bin systemd clang-format \
    libqt6svg6 dpkg-dev xvfb xdotool

build_dir=${KVRN_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKVRN_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
cmake --build "$build_dir" --parallel ${KVRN_JOBS:-}
