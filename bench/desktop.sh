#!/usr/bin/env bash
# Measures the desktop game as a player's machine sees it, under Xvfb (1920 x 1080, where
# the window opens at 2x): start -> window mapped, start -> first frame drawn, top-level
# windows made before the first frame, peak resident memory, threads,
# idle CPU on the intro, index and puzzle screens (10 s each) and key -> changed pixels
# over 100 presses. Give several builds to compare them; runs are interleaved and each
# figure is the median over the runs.
#
#   bench/desktop.sh [GAME...]        default: build/torvelo
#   RUNS=7 PRESSES=100 IDLE=10 bench/desktop.sh old/torvelo build/torvelo
#
# Needs Xvfb, a C++ compiler and the X11 and XTest headers (Debian: xvfb g++ libx11-dev
# libxtst-dev). Records and settings go to a fresh folder per run, never yours.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${RUNS:-7}"
presses="${PRESSES:-100}"
idle="${IDLE:-10}"
games=("$@")
[ ${#games[@]} -eq 0 ] && games=(build/torvelo)
for g in "${games[@]}"; do [ -x "$g" ] || { echo "not a program: $g" >&2; exit 1; }; done

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

g++ -O2 -std=c++20 -o "$work/probe" bench/probe/desktop_probe.cpp -lX11 -lXtst

display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
# A black root, so that the first frame is told from an empty window.
Xvfb "$display" -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"

for run in $(seq "$runs"); do
  for i in "${!games[@]}"; do
    home="$work/home-$run-$i"
    mkdir -p "$home"
    HOME="$home" XDG_DATA_HOME="$home/.local/share" "$work/probe" "$(realpath "${games[$i]}")" "$presses" "$idle" \
      2>/dev/null >"$work/run-$i-$run.txt" || true
    echo "run $run/$runs: ${games[$i]}" >&2
  done
done

median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
metrics=(window_mapped_ms first_frame_ms windows_made peak_rss_kib threads idle_cpu_intro_percent
         idle_cpu_index_percent idle_cpu_puzzle_percent key_to_pixels_median_ms key_to_pixels_p90_ms)
printf '%-26s' "median of $runs runs"
for g in "${games[@]}"; do printf ' %24s' "${g:$(( ${#g} > 24 ? ${#g} - 24 : 0 ))}"; done
echo
for m in "${metrics[@]}"; do
  printf '%-26s' "$m"
  for i in "${!games[@]}"; do
    printf ' %24s' "$(cat "$work"/run-"$i"-*.txt | awk -v m="$m" '$1 == m {print $2}' | median)"
  done
  echo
done
