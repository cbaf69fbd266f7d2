#!/usr/bin/env bash
# Builds the libFuzzer targets of the JSON reader and of the map, catalogue and set loaders with
# clang (address and undefined-behaviour sanitizers) and runs each for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS]      run each target SECONDS (default 600)
#        scripts/fuzz.sh --build-only   only build them (the test suite runs them for 10 s each)
# FUZZ_BUILD_DIR (default build-fuzz in the repository) is the build directory; the growing corpus
# and any crashing inputs are kept in $FUZZ_BUILD_DIR/fuzz-work. FUZZ_TARGETS="json sets" runs only
# those targets (json, round_trip, map_file, sets).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${FUZZ_BUILD_DIR:-$repo/build-fuzz}"
build_only=false
seconds=600
case "${1:-}" in
  --build-only) build_only=true ;;
  "") ;;
  *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS | --build-only]" >&2; exit 2 ;;
  *) seconds="$1" ;;
esac

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang is missing (scripts/deps.sh test installs clang and libclang-rt-14-dev)." >&2
  exit 1
fi
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
     clang++ -fsanitize=fuzzer -x c++ - -o /dev/null 2>/dev/null; then
  echo "fuzz: clang cannot link libFuzzer (scripts/deps.sh test installs libclang-rt-14-dev)." >&2
  exit 1
fi

cmake -S "$repo" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DGEOQUIZ_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" -j"${JOBS:-$(nproc)}" --target fuzz_targets >/dev/null
echo "fuzz: targets built in $build_dir/fuzz"
$build_only && exit 0

exec "$repo/fuzz/run_fuzzers.sh" "$build_dir/fuzz" "$seconds" "$build_dir/fuzz-work"
