#!/usr/bin/env bash
# Installs those of the given Debian packages that are not installed yet (through sudo when
# not root). Options before the packages go to apt-get install.
#   scripts/install-missing.sh [APT-OPTION...] PACKAGE...
set -euo pipefail
options=()
while (($#)) && [[ "$1" == --* ]]; do
    options+=("$1")
    shift
done
missing=()
for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${options[@]}" \
        "${missing[@]}"
fi
