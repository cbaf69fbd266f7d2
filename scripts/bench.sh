#!/usr/bin/env bash
# Builds the benchmark (Release), makes sure the world map exists and measures load, frame, hit
# collection and save times on it, the cairo reference, and the real program in a private Xvfb
# (launch, present, idle processor, resident memory). Prints the machine with the results.
# Usage: scripts/bench.sh [--frames N] [--smoke]       (the options go to geoquiz_bench)
#   BUILD_DIR  the build directory (default: build-release in the repository)
#   JOBS       parallel compile jobs (default: the number of processors)
# The maps are those of the repository's maps directory; scripts/make_maps.sh makes them when
# they are missing. Nothing is written into them: saving is measured on a temporary copy.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$repo/build-release}"
jobs="${JOBS:-$(nproc)}"
maps="$repo/maps"

"$repo/scripts/deps.sh" bench
# A new build directory gets no tests; an existing one keeps its own choice.
testing=()
[ -f "$build_dir/CMakeCache.txt" ] || testing=(-DBUILD_TESTING=OFF)
cmake -S "$repo" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "${testing[@]}" >/dev/null
cmake --build "$build_dir" -j"$jobs" --target geoquiz_bench >/dev/null
if [ ! -d "$maps" ]; then
  BUILD_DIR="$build_dir" "$repo/scripts/make_maps.sh"
fi

cpu="$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
load="$(cut -d' ' -f1-3 /proc/loadavg)"
echo "Machine: ${cpu:-unknown CPU}, $(nproc) logical processors, $(uname -sr); load average $load before the run"
echo "Commit: $(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown)"
exec "$build_dir/bench/geoquiz_bench" --maps "$maps" "$@"
