#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
BUILD_DIR="${BUILD_DIR:-$PWD/build-test}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

# The real world map for the tests that check the generated data (the npm sources go into the build tree).
if [ -d ../shared/naturalearth ]; then
  BUILD_DIR="$BUILD_DIR" scripts/make_maps.sh ../shared/naturalearth "$BUILD_DIR/maps" >/dev/null
else
  echo "test.sh: ../shared/naturalearth is missing; the tests on the real world map will be skipped."
fi

ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
