#!/usr/bin/env bash
# A second start of the same RUX6Loader file while the first runs: it hands over to the
# running copy and says so on the console; in screenshot mode it says why it made no
# picture and fails.
# Usage: check_second_copy.sh <RUX6Loader> <shipped comps.txt>
set -euo pipefail
program=$1 comps=$2
scratch=$(mktemp -d)
first=
cleanup() {
  if [ -n "$first" ]; then kill "$first" 2>/dev/null && wait "$first" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir -p "$scratch/home" "$scratch/data/RUX6 Loader" "$scratch/run" "$scratch/tmp"
chmod 700 "$scratch/run"
cp "$comps" "$scratch/data/RUX6 Loader/comps.txt"
# The single-instance lock and socket live in the temporary folder: one of the test's own, so
# a copy of the same program file that the user runs meanwhile is not the one handed over to.
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
  XDG_DATA_DIRS="$scratch/none" XDG_RUNTIME_DIR="$scratch/run" RUX6_HOME="$scratch/home" TMPDIR="$scratch/tmp" \
  QT_QPA_PLATFORM=offscreen RUX6_SIMULATED_MODULE=1

"$program" >"$scratch/first.log" 2>&1 &
first=$!
# The running copy copies the table into its program folder once it holds the instance.
for _ in $(seq 300); do
  [ -s "$scratch/home/comps.txt" ] || ! kill -0 "$first" 2>/dev/null && break
  sleep 0.1
done
kill -0 "$first" 2>/dev/null || { cat "$scratch/first.log" >&2; fail "the first copy did not keep running"; exit 1; }

status=0
out=$("$program" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the second copy ended with $status: $out"
grep -q "already running: the running copy was brought to the front" <<<"$out" ||
  fail "the second copy did not say it handed over: '$out'"

status=0
out=$(RUX6_SCREENSHOT="$scratch/second.png" "$program" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "screenshot mode ended with success without a picture: '$out'"
grep -q "No picture was taken: RUX6 Loader is already running" <<<"$out" ||
  fail "screenshot mode did not say why it made no picture: '$out'"
[ ! -e "$scratch/second.png" ] || fail "a picture appeared from the second copy"

kill -0 "$first" 2>/dev/null || fail "the first copy ended"
((failures == 0)) && echo "second copy hands over and says so: OK"
exit $((failures > 0))
