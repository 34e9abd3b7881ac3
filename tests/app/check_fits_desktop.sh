#!/usr/bin/env bash
# The main window on a laptop desktop: a virtual X server of 1366x768 with a window manager
# (openbox) that keeps 40 pixels for a panel, and one of 1366x728 without. In service mode,
# with a locked module whose password prompt is cancelled (the notice above the pages), in
# English, Lithuanian and Russian, the window with the frame the window manager put around
# it lies wholly inside the work area. With RUX_SCREENSHOT_DIR set, each screen is saved
# there as desktop-<size>-<language>.png. Skipped (77) where the X tools are missing.
# Usage: check_fits_desktop.sh <RUX6Loader> <shipped comps.txt>
set -euo pipefail
program=$1 comps=$2
for tool in Xvfb openbox xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup-debian.sh installs it)"; exit 77; }
done

scratch=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in $(printf '%s\n' "${pids[@]}" | tac); do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Waits up to 10 s for Condition (a command) to succeed.
wait_for() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}

# The window manager's settings: its defaults, with room kept at the bottom for a panel.
openbox_config() {
  printf '<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc">\n'
  printf '  <margins><top>0</top><bottom>%s</bottom><left>0</left><right>0</right></margins>\n' "$1"
  printf '</openbox_config>\n'
}

# Language names as Settings.ini keeps them, in their own code pages.
declare -A language_names=([English]='English' [Lithuanian]=$'Lietuvi\xf8' [Russian]=$'\xd0\xf3\xf1\xf1\xea\xe8\xe9')

visible_windows() { xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }
work_area_set() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; }
window_count_is() { [ "$(visible_windows "$1" | wc -l)" -eq "$2" ]; }

# Checks one start of the program on the display now running.
check_language() {
  local screen=$1 language=$2 home=$scratch/home-$1-$2
  mkdir -p "$home/data/RUX6 Loader" "$home/run" "$home/tmp"
  chmod 700 "$home/run"
  cp "$comps" "$home/data/RUX6 Loader/comps.txt"
  printf '[Settings]\nCode=48061\nLanguage=%s\n' "${language_names[$language]}" >"$home/Settings.ini"
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_DATA_DIRS="$home/none" \
    XDG_RUNTIME_DIR="$home/run" RUX6_HOME="$home" TMPDIR="$home/tmp" RUX6_SIMULATED_MODULE=1 RUX6_SIM_PASSWORD=1234 \
    "$program" >"$home/log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  # The main window and the password prompt over it; the prompt is cancelled.
  if ! wait_for window_count_is "$pid" 2; then
    fail "$screen $language: no password prompt came up"
    cat "$home/log" >&2
  else
    xdotool key Escape
    wait_for window_count_is "$pid" 1 || fail "$screen $language: the password prompt stayed"
    sleep 1
    local window frame area
    window=$(visible_windows "$pid" | head -1)
    # Left, right, top and bottom of the frame; the client's place and size.
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    local x y w h
    x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$window" | sed -n 's/.*Width: *//p')
    h=$(xwininfo -id "$window" | sed -n 's/.*Height: *//p')
    read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
    frame="$((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom))"
    area="$ax,$ay ${aw}x$ah"
    echo "$screen $language: window with its frame $frame in the work area $area"
    if ((x - left < ax || y - top < ay || x + w + right > ax + aw || y + h + bottom > ay + ah)); then
      fail "$screen $language: the framed window $frame is not inside the work area $area"
    fi
    ((top > 0)) || fail "$screen $language: the window manager gave no title bar"
    if [ -n "${RUX_SCREENSHOT_DIR:-}" ]; then
      mkdir -p "$RUX_SCREENSHOT_DIR"
      import -window root "$RUX_SCREENSHOT_DIR/desktop-$screen-$language.png" || fail "no picture of the screen"
    fi
  fi
  kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
}

for screen in 1366x768:40 1366x728:0; do
  size=${screen%%:*} panel=${screen##*:}
  # A free display: the server names the one it took.
  : >"$scratch/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  pids+=($!)
  wait_for test -s "$scratch/display" || { fail "Xvfb did not start"; cat "$scratch/xvfb.log" >&2; break; }
  export DISPLAY=:$(head -1 "$scratch/display")
  openbox_config "$panel" >"$scratch/openbox-$panel.xml"
  openbox --config-file "$scratch/openbox-$panel.xml" >"$scratch/openbox.log" 2>&1 &
  pids+=($!)
  wait_for work_area_set || fail "$size: openbox did not start"
  for language in English Lithuanian Russian; do check_language "$size" "$language"; done
  # The window manager, then the X server.
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
  pids=()
done
((failures == 0)) && echo "the framed main window lies inside the work area: OK"
exit $((failures > 0))
