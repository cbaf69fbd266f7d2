#!/bin/sh
# Generates the world map that is installed: OUT/maps and OUT/maps.id, the digest of its files,
# by which the launcher tells a user's copy of an older map from one of this map.
# Usage: bundle_map.sh NATURALEARTH_DIR OUT   (MAP_BUILDER and NPM_DIR as for scripts/make_maps.sh)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
ne=$1
out=$2
mkdir -p "$out"
rm -rf "$out/maps" "$out/maps.id"
"$here/../scripts/make_maps.sh" "$ne" "$out/maps" >"$out/map_builder.log" ||
    { cat "$out/map_builder.log" >&2; exit 1; }
(cd "$out/maps" && find . -type f | LC_ALL=C sort | xargs -d '\n' sha256sum) | sha256sum | cut -c1-16 >"$out/maps.id.new"
mv "$out/maps.id.new" "$out/maps.id"
