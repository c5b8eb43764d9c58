#!/usr/bin/env bash
# Builds and runs every test: a warnings-as-errors build, then the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the readers' fuzz targets
# for a bounded time under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs="$(nproc)"

cmake -S . -B build-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVELO_WERROR=ON >/dev/null
cmake --build build-ci -j"$jobs"
ctest --test-dir build-ci --output-on-failure -j"$jobs"
scripts/check-package.sh build-ci

cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DTORVELO_WERROR=ON -DTORVELO_SANITIZE=ON >/dev/null
cmake --build build-san -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-san --output-on-failure -j"$jobs"

ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  scripts/fuzz.sh build-san 20 1

# The game as a web page, played in headless Chromium by touch and by keyboard.
scripts/web.sh --build-only
node --test tests/web/
