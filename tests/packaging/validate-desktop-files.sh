#!/usr/bin/env bash
# validate-desktop-files.sh ID DESKTOP METAINFO: the menu entry and the
# AppStream description pass Debian's validators and name each other and the
# icon by the same id.
set -euo pipefail
id=$1 desktop=$2 metainfo=$3
fail() { echo "$*" >&2; exit 1; }
desktop-file-validate "$desktop"
appstreamcli validate --no-net --pedantic "$metainfo"
[ "$(basename "$desktop")" = "$id.desktop" ] || fail "Die Desktop-Datei heißt nicht $id.desktop"
grep -qx "Icon=$id" "$desktop" || fail "Icon= nennt nicht $id"
grep -qx "Categories=Office;" "$desktop" || fail "Categories= ist nicht Office;"
grep -q "<id>$id</id>" "$metainfo" || fail "Die Metainfo nennt nicht $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "Die Metainfo startet nicht $id.desktop"
grep -q "<screenshot type=\"default\">" "$metainfo" || fail "Die Metainfo zeigt kein Bildschirmfoto"
echo "Desktop-Datei und Metainfo sind gültig."
