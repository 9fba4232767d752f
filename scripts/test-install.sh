#!/usr/bin/env bash
# Checks the installed game as a user gets it, from a finished default build (build/default):
#  1. `cmake --install` into a temporary prefix; the installed game runs its headless demo and renders a
#     frame from another working directory, with the source and build trees hidden when that can be
#     done (root and unshare), so that it can only read what was installed;
#  2. desktop-file-validate and appstreamcli validate pass on the installed desktop entry and metainfo;
#  3. `cpack -G DEB` builds the package; as root it is installed with dpkg -i, `tumblewick --version`
#     runs from /usr/bin, and the package is removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build/default"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
fail() { echo "test-install: $*" >&2; exit 1; }

echo "-- install into $prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tumblewick share/tumblewick/scenes/build.json share/tumblewick/art/app_icon.png \
         share/tumblewick/sounds/jump.wav share/applications/org.tumblewick.Tumblewick.desktop \
         share/metainfo/org.tumblewick.Tumblewick.metainfo.xml share/man/man6/tumblewick.6 \
         share/icons/hicolor/scalable/apps/org.tumblewick.Tumblewick.svg \
         share/icons/hicolor/48x48/apps/org.tumblewick.Tumblewick.png; do
  [ -e "$prefix/$f" ] || fail "missing after install: $f"
done

# The installed game, from a folder of its own; the trees it was built from hidden where possible.
mkdir -p "$tmp/elsewhere"
hide=""
if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
  hide="mount -t tmpfs tmpfs '$root' && "
  [ "${build#"$root"/}" != "$build" ] || hide+="mount -t tmpfs tmpfs '$build' && "
else
  echo "-- (not root: the source tree stays visible to the installed game)"
fi
run_installed() {
  (cd "$tmp/elsewhere" && if [ -n "$hide" ]; then unshare --mount sh -c "$hide \"\$@\"" sh "$@"; else "$@"; fi)
}
echo "-- installed headless demo from another folder"
out=$(run_installed env SDL_AUDIODRIVER=dummy "$prefix/bin/tumblewick" --headless --save-db "$tmp/demo.db")
echo "$out" | grep -q "Scenes: menutesting ilevel1 ilevel2" || fail "the installed demo did not finish: $out"
echo "-- installed game renders level 1"
run_installed env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$prefix/bin/tumblewick" --scene ilevel1 \
  --screenshot "$tmp/shot.png" --at-frame 5 --save-db "$tmp/shot.db" --trace "$tmp/shot.jsonl" >/dev/null
[ -s "$tmp/shot.png" ] || fail "no screenshot from the installed game"
if grep -q '"level":"error"' "$tmp/shot.jsonl"; then fail "errors in the installed run: $(grep '"error"' "$tmp/shot.jsonl")"; fi

echo "-- desktop-file-validate, appstreamcli validate"
desktop-file-validate "$prefix/share/applications/org.tumblewick.Tumblewick.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tumblewick.Tumblewick.metainfo.xml"

echo "-- cpack -G DEB"
(cd "$build" && cpack -G DEB >/dev/null && rm -rf _CPack_Packages) # the staging tree is not needed
deb=$(ls "$build"/tumblewick_*.deb | head -n 1)
[ -n "$deb" ] || fail "no .deb was made"
dpkg-deb --field "$deb" Depends | grep -q libsdl2 || fail "the package declares no SDL dependency"
if [ "$(id -u)" -eq 0 ]; then
  # One install at a time on a shared machine.
  exec 9>/tmp/tumblewick-dpkg-test.lock
  flock 9
  dpkg -i "$deb" >/dev/null
  version=$(cd "$tmp/elsewhere" && /usr/bin/tumblewick --version)
  dpkg -r tumblewick >/dev/null
  flock -u 9
  [ "$version" = "tumblewick $(dpkg-deb --field "$deb" Version)" ] || fail "unexpected version line: $version"
  echo "-- dpkg -i: $version"
else
  echo "-- (not root: the package is built but not installed)"
fi
echo "== install checks: passed =="
