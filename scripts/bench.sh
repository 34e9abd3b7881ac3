#!/usr/bin/env bash
# Builds the benchmarks optimised, without sanitizers, and runs each; they print figures only.
#
#   scripts/bench.sh                        builds and runs every benchmark once
#   scripts/bench.sh --against <commit> [--rounds N] [--filter REGEX] [--cpu N]
#                    [--min-time SECONDS] [--scale-args "reopen=... live=..."]
#       builds <commit> as well (in a temporary git worktree under /tmp, never inside the
#       repository) and compares it with the working tree: every benchmark of both, run
#       alternately on one pinned core N rounds (default 5), then per benchmark the median
#       of each and their ratio. REGEX picks benchmarks by "program/benchmark" (plain
#       programs by their name); --min-time shortens each Google benchmark run;
#       --scale-args are handed to bench_log_window_scale. The base build is kept under
#       /tmp/rux-bench-<commit> for the next comparison with the same commit, and built
#       anew when the working tree's compiler or flags are not those it was built with.
#       Benchmark programs the commit lacks are taken from the working tree and built
#       against the commit, where its code lets them build.
#       A benchmark that fails on either side (an error it stops with included) stops the
#       comparison with an error naming it, its side and its round; a program that cannot
#       list its benchmarks stops it before any run, naming that side.
set -euo pipefail
# Every core unless CMAKE_BUILD_PARALLEL_LEVEL says how many.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cd "$(dirname "$0")/.."

against="" rounds=5 filter="" cpu=$(($(nproc) - 1)) min_time="" scale_args=""
while (($#)); do
  case "$1" in
    --against) against=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --min-time) min_time=$2; shift 2 ;;
    --scale-args) scale_args=$2; shift 2 ;;
    *) echo "unknown argument: $1 (see the head of $0)" >&2; exit 2 ;;
  esac
done

bash scripts/setup-debian.sh

configure() {  # source folder, build folder
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUX_TESTS=OFF -DRUX_BENCH=ON >/dev/null
}

configure_and_build() {  # source folder, build folder
  configure "$1" "$2"
  cmake --build "$2" -j "$jobs"
}

# The compiler (with its version) and the flags a configured build folder compiles with.
build_identity() {  # build folder
  local cache=$1/CMakeCache.txt compiler type
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$cache")
  printf '%s (%s), %s flags: %s %s' "$compiler" "$("$compiler" --version | head -n 1)" "$type" \
    "$(sed -n 's/^CMAKE_CXX_FLAGS:[A-Z]*=//p' "$cache")" \
    "$(sed -n "s/^CMAKE_CXX_FLAGS_${type^^}:[A-Z]*=//p" "$cache")"
}

build=${RUX_BENCH_BUILD:-build-bench}

if [ -z "$against" ]; then
  configure_and_build . "$build"
  # Programs only: the build leaves folders of the same names beside them.
  for b in "$build"/bench/bench_*; do
    if [ -f "$b" ] && [ -x "$b" ]; then
      "$b" || { status=$?; echo "$b failed with exit status $status" >&2; exit "$status"; }
    fi
  done
  exit 0
fi

commit=$(git rev-parse --verify "$against^{commit}")
base=${TMPDIR:-/tmp}/rux-bench-$commit

# The working tree's benchmark sources that the commit lacks: they are built against the
# commit too, where its code lets them build, so that a new benchmark compares with the
# code before it.
added_benchmarks() {
  local f
  for f in bench/*.cpp bench/*.h bench/*.cmake; do
    git cat-file -e "$commit:$f" 2>/dev/null || echo "$f"
  done
}
mapfile -t added < <(added_benchmarks)

configure . "$build"
new_identity=$(build_identity "$build")
# The kept build matches the working tree's compiler, flags and added benchmark sources.
added_sum=none
((${#added[@]})) && added_sum=$(sha1sum "${added[@]}" | sha1sum | cut -c1-12)
base_identity="$new_identity; added: $added_sum"
if [ ! -f "$base/bin/.complete" ] || [ "$(cat "$base/bin/.identity" 2>/dev/null)" != "$base_identity" ]; then
  [ -f "$base/bin/.complete" ] && echo "The kept build of $commit was made with another compiler, flags or benchmarks"
  git worktree remove --force "$base/src" 2>/dev/null || true
  rm -rf "$base"
  mkdir -p "$base/bin"
  git worktree add --detach "$base/src" "$commit" >/dev/null
  # The sources and the build go once the programs are copied out.
  trap 'git worktree remove --force "$base/src" 2>/dev/null || true; rm -rf "$base/build"' EXIT
  for f in "${added[@]}"; do cp "$f" "$base/src/$f"; done
  echo "Building $commit in $base${added[*]:+, with ${added[*]} of the working tree}"
  configure "$base/src" "$base/build"
  # An added benchmark the commit's code cannot build is left out; the commit's own must build.
  cmake --build "$base/build" -j "$jobs" -- -k 0 || true
  for b in "$base"/src/bench/bench_*.cpp; do
    program=$(basename "$b" .cpp)
    if [ -x "$base/build/bench/$program" ]; then
      cp "$base/build/bench/$program" "$base/bin/"
    elif [[ " ${added[*]} " == *" bench/$program.cpp "* ]]; then
      echo "$program cannot be built against $commit: its figures are the working tree's alone"
    else
      echo "$program of $commit did not build" >&2
      exit 1
    fi
  done
  build_identity "$base/build" > "$base/bin/.build"
  echo "$base_identity" > "$base/bin/.identity"
  touch "$base/bin/.complete"
fi
echo "Building the working tree in $build"
configure_and_build . "$build"

args=(--rounds "$rounds" --cpu "$cpu" --base-label "$against ($commit)"
      --base-build "$(cat "$base/bin/.build")" --new-build "$new_identity")
[ -n "$filter" ] && args+=(--filter "$filter")
[ -n "$min_time" ] && args+=(--min-time "$min_time")
[ -n "$scale_args" ] && args+=(--scale-args "$scale_args")
python3 scripts/bench_compare.py "$base/bin" "$build/bench" "${args[@]}"
