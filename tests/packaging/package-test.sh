#!/usr/bin/env bash
# package-test.sh SOURCE BUILD: builds the Debian package with
# scripts/package.sh, unpacks it into a scratch root with dpkg -x and runs the
# programs from there on a demonstration database, traced with strace. Every
# file they open must come from the package, from a package it depends on
# (directly or further down), or from the user's own folders; nothing from
# the source or build folder.
set -euo pipefail
src=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
fail() { echo "FEHLER: $*" >&2; exit 1; }

scratch=$(mktemp -d)
velmora_pid="" tracer=""
cleanup() {
    [ -z "$velmora_pid" ] || kill -KILL "$velmora_pid" 2>/dev/null || true
    [ -z "$tracer" ] || kill -KILL "$tracer" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

deb=$(VELMORA_BUILD_DIR="$build" bash "$src/scripts/package.sh" | tail -n 1)
[ -f "$deb" ] || fail "kein Paket gebaut"
version=$(dpkg-deb -f "$deb" Version)

# The user of the installed program: a home of its own, so that nothing of
# the developer's is read or written.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_CACHE_HOME="$scratch/home/.cache" QT_QPA_PLATFORM=offscreen LANG=de_DE.UTF-8
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

# No maintainer scripts: installing and removing touch nothing but the
# package's own files, never a user's database or settings.
dpkg-deb -e "$deb" "$scratch/control"
extra=$(ls "$scratch/control" | grep -vx -e control -e md5sums || true)
[ -z "$extra" ] || fail "das Paket hat Betreuerskripte: $extra"

# apt finds everything the package depends on (a simulation: nothing is
# installed).
apt-get install --simulate -qq "$deb" > "$scratch/apt.txt" 2>&1 || { cat "$scratch/apt.txt" >&2; fail "apt kann das Paket nicht installieren"; }

root="$scratch/root"
dpkg -x "$deb" "$root"
bin="$root/usr/bin"
id=de.velmora_pruefprotokolle.velmora
# The menu entry starts a program of the package and shows its icon.
grep -qx "Exec=velmora" "$root/usr/share/applications/$id.desktop" || fail "Exec= nennt nicht velmora"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "kein Symbol $id.svg"
[ -f "$root/usr/share/icons/hicolor/48x48/apps/$id.png" ] || fail "kein Symbol 48x48/$id.png"
# man shows both pages without a complaint.
for page in velmora velmora-db; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null) ||
        fail "man zeigt $page.1 nicht"
    [ -z "$warnings" ] || fail "man über $page.1: $warnings"
done

[ "$("$bin/velmora-db" --version)" = "velmora-db $version" ] || fail "velmora-db --version"
[ "$("$bin/velmora" --version)" = "velmora $version" ] || fail "velmora --version"

# The database the program opens without settings: a new one with the
# demonstration records.
db="$XDG_DATA_HOME/Pruefprotokolle/VELMORA.FDB"
mkdir -p "$(dirname "$db")"
[ "$("$bin/velmora-db" dbname)" = "$db" ] || fail "velmora-db dbname nennt nicht $db"
"$bin/velmora-db" create "$db"
"$bin/velmora-db" check "$db"

trace=(strace -f -qq -z -e trace=open,openat,execve,mmap)
# A protocol reads the report layouts, installed in share/velmora.
"${trace[@]}" -o "$scratch/report.trace" "$bin/velmora-db" report "$db" --protocol 10002 --out "$scratch/protokoll.pdf"
[ -s "$scratch/protokoll.pdf" ] || fail "kein Protokoll geschrieben"
grep -qF "\"$root/usr/share/velmora/velmora.rav\"" "$scratch/report.trace" || fail "velmora.rav nicht aus share/velmora gelesen"
# A user's own edited copy goes before the installed one.
own="$XDG_DATA_HOME/velmora/velmora.rav"
mkdir -p "$(dirname "$own")"
cp "$root/usr/share/velmora/velmora.rav" "$own"
"${trace[@]}" -o "$scratch/own.trace" "$bin/velmora-db" report "$db" --protocol 10002 --out "$scratch/eigen.pdf"
grep -qF "\"$own\"" "$scratch/own.trace" || fail "die eigene Fassung $own wurde nicht gelesen"
grep -qF "\"$root/usr/share/velmora/velmora.rav\"" "$scratch/own.trace" && fail "neben der eigenen Fassung auch die installierte gelesen"
rm "$own"

# The program, started offscreen on the demonstration database, ended as a
# logout ends it once it holds the file.
"${trace[@]}" -o "$scratch/velmora.trace" "$bin/velmora" &
tracer=$!
holds() { [ -n "$velmora_pid" ] && ls -l "/proc/$velmora_pid/fd" 2>/dev/null | grep -F -- "$db" >/dev/null; }
SECONDS=0
while [ "$SECONDS" -lt 120 ] && kill -0 "$tracer" 2>/dev/null; do
    velmora_pid=$(pgrep -P "$tracer" -x velmora || true)
    holds && break
    sleep 0.2
done
holds || fail "velmora hat die Demodatenbank nicht geöffnet"
kill -TERM "$velmora_pid"
status=0
wait "$tracer" || status=$?
velmora_pid="" tracer=""
[ "$status" -eq 0 ] || fail "velmora endete mit $status"

# Every package the program needs is named by the package (as a dependency
# or a recommendation, which apt installs too), by one it names, or is
# essential to every Debian system.
needed="$(dpkg-deb -f "$deb" Depends),$(dpkg-deb -f "$deb" Recommends)"
needed+=",$(dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" {print $1}' | tr '\n' ',')"
declare -A closure=()
queue=()
add_names() {
    local name
    for name in $(echo "$1" | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:any//; s/[[:space:]]//g' | grep -v '^$'); do
        [ -n "${closure[$name]:-}" ] && continue
        closure[$name]=1
        queue+=("$name")
    done
}
add_names "$needed"
while [ ${#queue[@]} -gt 0 ]; do
    name=${queue[0]}
    queue=("${queue[@]:1}")
    add_names "$(dpkg-query -W -f='${Depends},${Pre-Depends},${Provides}' "$name" 2>/dev/null || true)"
    # A virtual package's providers.
    add_names "$(dpkg-query -W -f='${Package} ${Provides}\n' 2>/dev/null | awk -v n="$name" '$0 ~ "(^| |,)" n "( |,|$)" {print $1}' | tr '\n' ',')"
done

owner() {
    local f=$1 alt
    dpkg -S "$f" 2>/dev/null && return
    # Debian 12 merges /lib into /usr/lib: a file may be registered under either.
    case "$f" in
        /usr/lib/*) alt=${f#/usr} ;;
        /lib/*) alt=/usr$f ;;
        *) return 1 ;;
    esac
    dpkg -S "$alt" 2>/dev/null
}

problems=()
opened=$(LC_ALL=C awk -f "$src/tests/packaging/used-files.awk" "$scratch/report.trace" "$scratch/velmora.trace" | sort -u)
while IFS= read -r f; do
    [ -f "$f" ] || continue
    case "$f" in
        "$root"/*|"$scratch"/*|/proc/*|/sys/*|/dev/*|/tmp/*|/run/*|/etc/*|/var/*) continue ;;
        "$src"/*|"$build"/*) problems+=("aus dem Quell- oder Build-Ordner: $f"); continue ;;
        # Settings read when they are there, never needed.
        *.conf|*.cnf|*.alias) continue ;;
    esac
    real=$(readlink -f "$f")
    if ! line=$(owner "$f" || owner "$real"); then
        # Caches the system builds itself (locale archive, gconv, mime).
        case "$f" in
            /usr/lib/locale/*|*/gconv/*|*.cache) continue ;;
        esac
        problems+=("gehört zu keinem Paket: $f")
        continue
    fi
    pkg=$(echo "$line" | head -n 1 | cut -d: -f1 | cut -d, -f1)
    [ -n "${closure[$pkg]:-}" ] || problems+=("$f aus $pkg, das das Paket nicht verlangt")
done <<< "$opened"

if [ ${#problems[@]} -gt 0 ]; then
    printf '%s\n' "${problems[@]}" >&2
    fail "Dateien, die das Paket nicht mitbringt"
fi
echo "Paket $deb: installiert, gestartet, vollständig."
