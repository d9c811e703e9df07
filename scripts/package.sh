#!/usr/bin/env bash
# Builds the Debian package build/packages/velmora_<version>_amd64.deb
# (VELMORA_BUILD_DIR chooses another build folder) from only the programs and
# the files installed beside them, and checks it with lintian. Prints the
# package's path as its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VELMORA_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)" --target velmora velmora-db velmora-desktop-files
rm -f "$build"/packages/velmora_*.deb
(cd "$build" && cpack -G DEB >&2)
deb=$(ls "$build"/packages/velmora_*.deb)
# Errors and warnings fail; the informational findings that stay are
# explained in the README ("Installieren").
lintian --fail-on error,warning --display-info "$deb" >&2
echo "$deb"
