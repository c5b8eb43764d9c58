#!/usr/bin/env bash
# Runs each reader's fuzz target for a bounded time with a fixed seed, starting from our
# own small corpus. Usage: scripts/fuzz.sh BUILD_DIR [SECONDS_EACH] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="${1:?build dir}"
seconds="${2:-20}"
seed="${3:-1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in puzzle records settings attempt; do
  # Inputs that break a rule are kept in the current folder: run where they can be found.
  (cd "$work" && "$root/$build/torvelo_fuzz" "$target" "$root/tests/fuzz/corpus/$target" "$seconds" "$seed") || {
    cp "$work"/fuzz-* . 2>/dev/null || true
    echo "fuzz target $target failed" >&2
    exit 1
  }
done
