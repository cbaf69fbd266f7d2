#!/bin/sh
# The installed launcher on a tree of its own: the configured launcher, the real map_refresh, the
# small test map as the installed one and, in place of the program, a stand-in that notes where it
# was started. Cases that the window journeys do not reach: XDG_DATA_HOME, what an interrupted
# start or refresh left, a refresh that fails, a missing HOME, an incomplete install.
# Usage: launcher_test.sh LAUNCHER MAP_REFRESH MAKE_SMALL_MAPS
set -u
launcher=$1
map_refresh=$2
make_small_maps=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0
check() { # description, then a command that must succeed
    what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failures=$((failures + 1))
        echo "FAILED: $what" >&2
    fi
}

# An installed tree under $1/usr with the small map (id $2).
install_tree() {
    mkdir -p "$1/usr/bin" "$1/usr/libexec/geoquiz" "$1/usr/share/geoquiz"
    cp "$launcher" "$1/usr/bin/geoquiz"
    cp "$map_refresh" "$1/usr/libexec/geoquiz/map_refresh"
    cat >"$1/usr/libexec/geoquiz/geoquiz" <<'STANDIN'
#!/bin/sh
pwd >started
STANDIN
    chmod +x "$1/usr/bin/geoquiz" "$1/usr/libexec/geoquiz/geoquiz"
    # The installed map in the form the builder writes it, as a package holds it.
    rm -rf "$work/small"
    "$make_small_maps" "$work/small" || exit 1
    "$map_refresh" "$work/small" "$1/usr/share/geoquiz/maps" >/dev/null || exit 1
    printf '%s\n' "$2" >"$1/usr/share/geoquiz/maps.id"
    echo credits >"$1/usr/share/geoquiz/DATA-LICENSES.md"
}
# Runs the launcher of tree $1 from another directory, without a display; the rest is NAME=value.
run() {
    tree=$1
    shift
    mkdir -p "$work/elsewhere"
    (cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME "$@" "$tree/usr/bin/geoquiz") \
        >"$work/out" 2>&1
}
same_tree() { diff -r "$1" "$2" >/dev/null; }

install_tree "$work/v1" one
data=$work/home/.local/share/geoquiz

# First start: the copy, its id, the program started in the data directory.
run "$work/v1" HOME="$work/home"
check "first start exits 0" [ $? -eq 0 ]
check "the copy is the installed map" same_tree "$data/maps" "$work/v1/usr/share/geoquiz/maps"
check "the copy's id" [ "$(cat "$data/maps.id")" = one ]
check "the program runs in the data directory" [ "$(cat "$data/started")" = "$data" ]
check "the data licences beside the copy" [ -f "$data/DATA-LICENSES.md" ]

# XDG_DATA_HOME, when absolute, is the data home; a relative one is ignored.
run "$work/v1" HOME="$work/home2" XDG_DATA_HOME="$work/xdg"
check "XDG_DATA_HOME is used" [ -f "$work/xdg/geoquiz/maps/terms.json" ]
run "$work/v1" HOME="$work/home3" XDG_DATA_HOME=relative
check "a relative XDG_DATA_HOME is ignored" [ -f "$work/home3/.local/share/geoquiz/maps/terms.json" ]

# The user's set, then a refresh cut short between its two renames, with its staging left.
echo '{"Continent": "", "items": {}}' >"$data/maps/learning_sets/Moje.json"
cp -R "$data/maps" "$work/expected"
mv "$data/maps" "$data/.maps.old-4242"
mkdir "$data/.maps.new-4242"
echo partial >"$data/.maps.new-4242/terms.json"
rm "$data/started"
run "$work/v1" HOME="$work/home"
check "after an interrupted refresh the copy is back whole" same_tree "$data/maps" "$work/expected"
check "no leftovers" [ ! -e "$data/.maps.new-4242" ] && [ ! -e "$data/.maps.old-4242" ]
check "the program starts after the repair" [ -f "$data/started" ]

# A copy cut short with the current id: kept whole in zaloha-*, repaired, reported.
cp "$data/maps/High_quality/rivers.json" "$work/rivers.json"
printf '{"Dun' >"$data/maps/High_quality/rivers.json"
run "$work/v1" HOME="$work/home"
check "a repaired copy starts the program" [ $? -eq 0 ]
check "the repair is reported in Czech" grep -q "Vaše kopie mapy byla poškozená" "$work/out"
check "the repaired copy is whole again" same_tree "$data/maps" "$work/expected"
check "the broken copy is kept" [ "$(cat "$data"/zaloha-*/High_quality/rivers.json)" = '{"Dun' ]
rm -rf "$data"/zaloha-*

# A newer installed map that cannot be read: a message, the copy and its id as they were.
install_tree "$work/v2" two
printf '{"broken' >"$work/v2/usr/share/geoquiz/maps/Low_quality/lakes.json"
run "$work/v2" HOME="$work/home"
check "a failed refresh still starts the program" [ $? -eq 0 ]
check "a failed refresh says so in Czech" grep -q "Novou mapu světa se nepodařilo převzít" "$work/out"
check "a failed refresh leaves the copy" same_tree "$data/maps" "$work/expected"
check "a failed refresh leaves the id" [ "$(cat "$data/maps.id")" = one ]

# No HOME and no XDG_DATA_HOME; an install without its map.
run "$work/v1" -u HOME
check "no HOME: exit 1" [ $? -eq 1 ]
check "no HOME: a Czech message" grep -q "Není nastavena domovská složka" "$work/out"
rm -rf "$work/v1/usr/share/geoquiz/maps"
run "$work/v1" HOME="$work/home"
check "no installed map: exit 1" [ $? -eq 1 ]
check "no installed map: a Czech message" grep -q "Instalace je neúplná" "$work/out"
check "no installed map: the copy is left alone" same_tree "$data/maps" "$work/expected"

echo "launcher_test: $passed passed, $failures failed"
[ $failures -eq 0 ]
