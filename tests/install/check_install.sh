#!/usr/bin/env bash
# Installs the build into scratch folders, as a package does (prefix /usr under DESTDIR) and
# to a prefix of its own, and checks that every file lands where the desktop and udev look
# for it and that the installed RUX6Loader starts on the simulated module with its texts.
# Usage: check_install.sh <cmake> <build folder> <source folder>
set -euo pipefail
cmake=$1 build=$2 source=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# What a system install holds, and nothing else (no libraries, tests or build files).
DESTDIR="$scratch/root" "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$scratch/root/usr
expected=(
  "bin/Lingvedit"
  "bin/RUX6Loader"
  "lib/udev/rules.d/70-rux-module.rules"
  "share/applications/lingvedit.desktop"
  "share/applications/rux6-loader.desktop"
  "share/icons/hicolor/scalable/apps/lingvedit.svg"
  "share/icons/hicolor/scalable/apps/rux6-loader.svg"
  "share/rux6-loader/comps.txt"
)
installed=$(cd "$scratch/root" && find . -type f -o -type l | sed 's|^\./usr/||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
[ "$installed" = "$wanted" ] || fail "installed files differ from the expected list:
$(diff <(echo "$wanted") <(echo "$installed") || true)"

for program in RUX6Loader Lingvedit; do
  [ -x "$usr/bin/$program" ] || fail "$program is not executable"
done
while IFS='|' read -r shipped copy; do
  cmp -s "$source/$shipped" "$usr/$copy" || fail "$copy is not a copy of $shipped"
done <<'LIST'
data/comps.txt|share/rux6-loader/comps.txt
packaging/70-rux-module.rules|lib/udev/rules.d/70-rux-module.rules
LIST

# Each desktop entry is valid, starts an installed program and names an installed icon.
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (bash scripts/setup-debian.sh installs it)"
for entry in "$usr"/share/applications/*.desktop; do
  name=$(basename "$entry")
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "$name does not validate"
  fi
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$usr/bin/$exec_program" ] || fail "$name starts '$exec_program', which is not installed"
  [ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$name shows icon '$icon', which is not installed"
  grep -q '^Name=.' "$entry" && grep -q '^Comment=.' "$entry" && grep -q '^Categories=.' "$entry" ||
    fail "$name lacks a name, comment or categories"
done

# An install to a prefix of its own: the programs find their data from their own folder,
# with no user or system data folder holding it.
"$cmake" --install "$build" --prefix "$scratch/prefix" >/dev/null
prefix=$scratch/prefix
# It becomes the program (exec): call it in a subshell.
run_in_fresh_home() {  # <home> <program> [variables...]: the program, alone in a fresh home
  local home=$1 program=$2
  shift 2
  mkdir -p "$home/program" "$home/run" "$home/tmp"
  chmod 700 "$home/run"
  # Its own temporary folder too, where RUX6Loader keeps its single-instance lock.
  exec env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_DATA_DIRS="$home/none" \
    XDG_RUNTIME_DIR="$home/run" RUX6_HOME="$home/program" TMPDIR="$home/tmp" QT_QPA_PLATFORM=offscreen \
    RUX6_SIMULATED_MODULE=1 \
    "$@" "${run_prefix:-$prefix}/bin/$program"
}
# Lingvedit has no way to end by itself: it runs until File exists (at most a minute).
run_editor_until() {  # <home> <file> [variables...]
  local home=$1 file=$2 editor
  shift 2
  (run_in_fresh_home "$home" Lingvedit "$@") >"$home.log" 2>&1 &
  editor=$!  # the editor itself, so it is the one ended below
  for _ in $(seq 600); do
    [ -s "$file" ] || ! kill -0 "$editor" 2>/dev/null && break
    sleep 0.1
  done
  kill "$editor" 2>/dev/null && wait "$editor" 2>/dev/null || true
}

# The caption carries the program's version only once its texts were read; without the
# shipped table it stays bare, which shows the check can tell the two apart. RUX6Loader reads
# the shipped table where it lies and copies it nowhere (its comps editor writes a changed
# table to the per-user data folder, which it reads first).
check_loader_start() {  # <case> <caption pattern>
  local name=$1 caption=$2 home=$scratch/$1 out
  out=$(run_in_fresh_home "$home" RUX6Loader RUX6_SCREENSHOT="$home/window.png" RUX6_SCREENSHOT_SETTLE=200 2>&1) ||
    fail "$name: RUX6Loader ended with an error: $out"
  grep -Eq "^Saved .*window\.png of \"$caption\"$" <<<"$out" || fail "$name: no window with caption /$caption/: $out"
  [ -z "$(find "$home" -name comps.txt)" ] || fail "$name: a comps.txt appeared: $(find "$home" -name comps.txt)"
}
check_loader_start with-texts 'RUX6 Loader v\.[0-9.]+'
mv "$prefix/share/rux6-loader" "$scratch/hidden"
check_loader_start without-texts 'RUX6 Loader'
mv "$scratch/hidden" "$prefix/share/rux6-loader"

home=$scratch/editor
run_editor_until "$home" "$home/program/comps.txt"
cmp -s "$source/data/comps.txt" "$home/program/comps.txt" ||
  fail "Lingvedit's folder got no copy of the shipped comps.txt: $(cat "$home.log")"

# Without RUX6_HOME an installed program keeps its files in the user's configuration folder,
# even where it may write its own folder (as root may write /usr/bin).
bin_before=$(ls -A "$prefix/bin")
home=$scratch/own-folder
(run_in_fresh_home "$home" RUX6Loader RUX6_HOME= RUX6_SCREENSHOT="$home/window.png" RUX6_SCREENSHOT_SETTLE=200) \
  >"$home.log" 2>&1 || fail "RUX6Loader without RUX6_HOME ended with an error: $(cat "$home.log")"
[ ! -e "$home/config/RUX6 Loader/comps.txt" ] || fail "RUX6Loader copied the shipped comps.txt to its configuration folder"
run_editor_until "$home" "$home/config/Lingvedit/comps.txt" RUX6_HOME=
cmp -s "$source/data/comps.txt" "$home/config/Lingvedit/comps.txt" ||
  fail "Lingvedit's configuration folder got no comps.txt: $(cat "$home.log")"
[ "$(ls -A "$prefix/bin")" = "$bin_before" ] || fail "files appeared beside the installed programs: $(ls -A "$prefix/bin")"

# A table of the user's own in the per-user data folder, ~/.local/share/RUX6 Loader/, with
# the programs installed to ~/.local as the README suggests: neither the install nor its
# removal touches it, and the installed program takes it before the shipped one.
home=$scratch/own-table
own="$home/.local/share/RUX6 Loader"
mkdir -p "$own/Logs"
printf '%%English\t0\t0\r\n=Form1\tMy own table\r\n$Phrase one\r\n' >"$own/comps.txt"
printf 'earlier log' >"$own/Logs/2026_12_14 9_15 - 2026_12_14 17_40.rxl"
own_before=$(cd "$own" && find . -type f -exec md5sum {} + | LC_ALL=C sort)
own_unchanged() {  # <when>
  [ "$(cd "$own" && find . -type f -exec md5sum {} + | LC_ALL=C sort)" = "$own_before" ] ||
    fail "the user's own files changed $1: $(ls -AR "$own")"
}
HOME=$home "$cmake" --install "$build" --prefix "$home/.local" >/dev/null
cp "$build/install_manifest.txt" "$scratch/own-table-manifest.txt"
own_unchanged "by the install"
grep -q "RUX6 Loader" "$scratch/own-table-manifest.txt" &&
  fail "the install put files in the per-user data folder: $(grep "RUX6 Loader" "$scratch/own-table-manifest.txt")"
loader_caption() {  # <case>: the caption of the installed RUX6Loader's window, in $home
  local out
  out=$(run_prefix=$home/.local run_in_fresh_home "$home" RUX6Loader XDG_DATA_HOME= \
    RUX6_SCREENSHOT="$home/$1.png" RUX6_SCREENSHOT_SETTLE=200 2>&1) || fail "$1: RUX6Loader ended with an error: $out"
  sed -n "s/^Saved .*$1\.png of \"\(.*\)\"$/\1/p" <<<"$out"
}
caption=$(loader_caption own-first)
[[ $caption =~ ^My\ own\ table\ v\. ]] || fail "the installed RUX6Loader did not take the user's own table first: '$caption'"
mv "$own/comps.txt" "$home/own-comps.txt"
caption=$(loader_caption shipped-then)
[[ $caption =~ ^RUX6\ Loader\ v\. ]] || fail "the installed RUX6Loader found no shipped table under ~/.local: '$caption'"
mv "$home/own-comps.txt" "$own/comps.txt"
xargs -d '\n' rm -f <"$scratch/own-table-manifest.txt"
own_unchanged "by the removal"
[ ! -e "$home/.local/bin/RUX6Loader" ] && [ ! -e "$home/.local/share/rux6-loader/comps.txt" ] ||
  fail "the removal left installed files behind"

((failures == 0)) && echo "install layout and installed start: OK"
exit $((failures > 0))
