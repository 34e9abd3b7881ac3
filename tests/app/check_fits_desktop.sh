#!/usr/bin/env bash
# The main window on a laptop desktop: a virtual X server of 1366x768 with a window manager
# (openbox) that keeps 40 pixels for a panel, and one of 1366x728 without. In service mode,
# with a locked module whose password prompt is cancelled (the notice above the pages), in
# English, Lithuanian and Russian, the window with the frame the window manager put around
# it lies wholly inside the work area. With RUX_SCREENSHOT_DIR set, each screen is saved
# there as desktop-<size>-<language>.png. Skipped (77) where the X tools are missing.
# The program is shown on the check's own X server whatever platform the environment asks Qt
# for (CI machines often set QT_QPA_PLATFORM=offscreen). A window that does not come fails the
# check within WINDOW_WAIT seconds (20 unless given), saying why.
# Usage: check_fits_desktop.sh <RUX6Loader> <shipped comps.txt>
set -euo pipefail
program=$1 comps=$2
window_wait=${WINDOW_WAIT:-20}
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

# A child that has ended is a zombie until waited for, and kill -0 still finds it.
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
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

# Waits up to WINDOW_WAIT seconds for the program Pid to show Count windows. When they do
# not come, says why: the program ended (and how), or it runs without any window on this
# display, or with other windows than expected; then its output from Log.
await_windows() {
  local pid=$1 count=$2 what=$3 log=$4 status=0
  for _ in $(seq $((window_wait * 10))); do
    window_count_is "$pid" "$count" && return 0
    running "$pid" || break
    sleep 0.1
  done
  if ! running "$pid"; then
    wait "$pid" || status=$?
    fail "$what: the program ended with status $status before it showed $count window(s)"
  elif [ -z "$(xdotool search --pid "$pid" 2>/dev/null)" ]; then
    fail "$what: after ${window_wait} s the program runs without any window on the display $DISPLAY"
  else
    fail "$what: after ${window_wait} s the program shows $(visible_windows "$pid" | wc -l) window(s), not $count"
  fi
  echo "--- the program's output:" >&2
  cat "$log" >&2
  return 1
}

# Measures the framed window against the work area of the display now running.
check_window_in_work_area() {
  local window=$1 what=$2 left right top bottom x y w h ax ay aw ah frame area
  # Left, right, top and bottom of the frame; the client's place and size.
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$window" | sed -n 's/.*Width: *//p')
  h=$(xwininfo -id "$window" | sed -n 's/.*Height: *//p')
  read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
  frame="$((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom))"
  area="$ax,$ay ${aw}x$ah"
  echo "$what: window with its frame $frame in the work area $area"
  if ((x - left < ax || y - top < ay || x + w + right > ax + aw || y + h + bottom > ay + ah)); then
    fail "$what: the framed window $frame is not inside the work area $area"
  fi
  ((top > 0)) || fail "$what: the window manager gave no title bar"
}

# Checks one start of the program on the display now running; fails (1) when its windows
# did not come, as they would not for the next start either.
check_language() {
  local screen=$1 language=$2 home=$scratch/home-$1-$2
  mkdir -p "$home/data/RUX6 Loader" "$home/run" "$home/tmp"
  chmod 700 "$home/run"
  cp "$comps" "$home/data/RUX6 Loader/comps.txt"
  printf '[Settings]\nCode=48061\nLanguage=%s\n' "${language_names[$language]}" >"$home/Settings.ini"
  # On this X server, not on the platform the environment may name.
  env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_DATA_DIRS="$home/none" \
    XDG_RUNTIME_DIR="$home/run" RUX6_HOME="$home" TMPDIR="$home/tmp" RUX6_SIMULATED_MODULE=1 RUX6_SIM_PASSWORD=1234 \
    "$program" >"$home/log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  # The main window and the password prompt over it; the prompt is cancelled.
  await_windows "$pid" 2 "$screen $language: the main window and the password prompt" "$home/log" || return 1
  xdotool key Escape
  await_windows "$pid" 1 "$screen $language: the main window once the password prompt is cancelled" "$home/log" ||
    return 1
  sleep 1
  check_window_in_work_area "$(visible_windows "$pid" | head -1)" "$screen $language"
  if [ -n "${RUX_SCREENSHOT_DIR:-}" ]; then
    mkdir -p "$RUX_SCREENSHOT_DIR"
    import -window root "$RUX_SCREENSHOT_DIR/desktop-$screen-$language.png" || fail "no picture of the screen"
  fi
  kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
}

# Starts the X server of Size and openbox keeping Panel pixels; fails (1), saying why, when
# either does not come up.
start_desktop() {
  local size=$1 panel=$2
  # A free display: the server names the one it took.
  : >"$scratch/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  pids+=($!)
  if ! wait_for test -s "$scratch/display"; then
    fail "$size: Xvfb did not start"
    cat "$scratch/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=:$(head -1 "$scratch/display")
  openbox_config "$panel" >"$scratch/openbox-$panel.xml"
  openbox --config-file "$scratch/openbox-$panel.xml" >"$scratch/openbox.log" 2>&1 &
  pids+=($!)
  if ! wait_for work_area_set; then
    fail "$size: openbox did not start on $DISPLAY"
    cat "$scratch/openbox.log" >&2
    return 1
  fi
}

for screen in 1366x768:40 1366x728:0; do
  size=${screen%%:*} panel=${screen##*:}
  start_desktop "$size" "$panel" || break
  for language in English Lithuanian Russian; do check_language "$size" "$language" || break 2; done
  # The window manager, then the X server.
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
  pids=()
done
((failures == 0)) && echo "the framed main window lies inside the work area: OK"
exit $((failures > 0))
