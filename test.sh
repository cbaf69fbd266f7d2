#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
BUILD_DIR="${BUILD_DIR:-$PWD/build-test}"
# The fuzz targets (clang), which the suite runs for a few seconds each.
FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$PWD/build-fuzz}" scripts/fuzz.sh --build-only
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGEOQUIZ_FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$PWD/build-fuzz}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

# The real world map for the tests that check the generated data (the npm sources go into the build tree).
if [ -d ../shared/naturalearth ]; then
  BUILD_DIR="$BUILD_DIR" scripts/make_maps.sh --force ../shared/naturalearth "$BUILD_DIR/maps" >/dev/null
else
  echo "test.sh: ../shared/naturalearth is missing; the tests on the real world map will be skipped."
fi

ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
