#!/usr/bin/env bash
# Installs what is missing, builds everything, generates the world map and starts the quiz.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh run
BUILD_DIR="${BUILD_DIR:-$PWD/build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target geoquiz map_builder
[ -d maps ] || BUILD_DIR="$BUILD_DIR" scripts/make_maps.sh
exec "$BUILD_DIR/geoquiz"
