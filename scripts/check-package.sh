#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks what it holds: the
# game, its assets, desktop entry, icon and AppStream data, its library dependencies, and
# that the game as installed finds its assets.
set -euo pipefail
build="${1:?usage: check-package.sh BUILD_DIR}"
(cd "$build" && rm -f torvelo_*.deb && cpack -G DEB >/dev/null)
deb="$(ls "$build"/torvelo_*.deb)"
fail() { echo "package check: $*" >&2; exit 1; }

files="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for want in ./usr/bin/torvelo ./usr/share/torvelo/assets/Torvelo.txt \
            ./usr/share/torvelo/assets/images/sprites.txt; do
  grep -qx -- "$want" <<<"$files" || fail "$want missing"
done
for pattern in '^\./usr/share/applications/.*\.desktop$' '^\./usr/share/metainfo/.*\.metainfo\.xml$' \
               '^\./usr/share/icons/hicolor/64x64/apps/.*\.png$'; do
  grep -q -- "$pattern" <<<"$files" || fail "nothing matches $pattern"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libopenmpt0 libstdc++6 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null
# The entry's icon is the icon the package installs.
icon="$(sed -n 's/^Icon=//p' "$root"/usr/share/applications/*.desktop)"
[ -f "$root/usr/share/icons/hicolor/64x64/apps/$icon.png" ] || fail "no icon named $icon"
# Without a display the installed game gets as far as asking for one: it found its assets.
set +e
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$root/usr/bin/torvelo" 2>&1)"
rc=$?
set -e
[ $rc -eq 1 ] && grep -q 'no display could be opened' <<<"$out" || fail "installed game: $out"
echo "package ok: $(basename "$deb"), depends: $depends"
