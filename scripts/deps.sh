#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libstb-dev nlohmann-json3-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev
          libopenmpt-dev dpkg-dev appstream desktop-file-utils
          xvfb xdotool libx11-dev)
# `deps.sh web`: the browser build and its test (Node.js and npm come with the machine).
if [ "${1:-}" = "web" ]; then
  packages=(emscripten node-acorn chromium python3)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  log="$(mktemp)"
  if ! { $sudo_cmd apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
           "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log"
    echo "could not install: ${missing[*]}" >&2
    exit 1
  fi
  rm -f "$log"
fi
