#!/usr/bin/env bash
# Builds the game as a web page into build-web/site/ and serves it on a local port.
#   scripts/web.sh               build, then serve (prints the address)
#   scripts/web.sh --build-only  build and stop
# On a fresh machine it installs Emscripten and the page's npm packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port="${TORVELO_WEB_PORT:-8080}"
# Only this machine sees the page unless asked otherwise (TORVELO_WEB_BIND=0.0.0.0 for a
# phone on the same network).
bind="${TORVELO_WEB_BIND:-127.0.0.1}"
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    *) echo "usage: scripts/web.sh [--build-only]" >&2; exit 2 ;;
  esac
done

scripts/deps.sh web
# Debian's emcc runs its tools with node and finds their modules (acorn) only here.
export NODE_PATH=/usr/share/nodejs
# The module player, the script minifier and the test's browser driver, at the versions the lock file pins.
[ -f package-lock.json ] && [ -d node_modules/chiptune3 ] && [ -d node_modules/terser ] && [ node_modules/.package-lock.json -nt package-lock.json ] ||
  npm ci --no-audit --no-fund --loglevel=error

log="$(mktemp)"
emcmake cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release -DTORVELO_WERROR=ON >"$log" 2>&1 || { cat "$log"; exit 1; }
rm -f "$log"
cmake --build build-web -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))"

site=build-web/site
mkdir -p "$site/chiptune3"
for f in chiptune3.js chiptune3.worklet.js libopenmpt.worklet.js LICENSE; do
  cp -p node_modules/chiptune3/"$f" "$site/chiptune3/$f"
done
# The service worker's list of files, then the compressed copies the server sends.
node web/build_site.mjs "$site"
size=$(find "$site" -type f ! -name '*.gz' ! -name '*.br' -printf '%s\n' | awk '{n += $1} END {print n}')
echo "site: $site, $((size / 1024)) KiB"
# A phone on a slow line must get the whole game, assets and music included, in 3 MB.
if [ "$size" -gt 3000000 ]; then
  echo "the site is $size bytes, over its 3 MB budget" >&2
  exit 1
fi

[ "$build_only" -eq 1 ] && exit 0
host="localhost"
[ "$bind" != "127.0.0.1" ] && host="$(hostname -I 2>/dev/null | awk '{print $1}')"
echo "Torvelo is served at http://${host:-localhost}:$port/ (Ctrl+C stops)"
exec node scripts/serve.mjs "$site" "$port" "$bind"
