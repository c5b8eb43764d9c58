#!/usr/bin/env bash
# Measures the desktop game as a player's machine sees it, under Xvfb (1920 x 1080, where
# the window opens at 2x), beside a bare SDL program of ours that opens its window and
# presents one frame the game's own way and does nothing else: the floor that SDL and the
# window system cost by themselves. Per program: start -> window mapped, start -> first
# frame drawn, the CPU spent by then and one second later, top-level windows made before
# the first frame, peak resident memory, threads, idle CPU on the intro, index and puzzle
# screens (10 s each) and key -> changed pixels over 100 presses. The first program is the
# reference: every other column shows its ratio to it. Runs are interleaved and each
# figure is the median over the runs.
#
# The game's start phase by phase comes from torvelo_start_trace, the game built with
# marks at the end of each phase, started (and measured) in the same rounds; TRACE names
# one or more such builds (the bare program marks its phases too).
#
#   bench/desktop.sh [PROGRAM...]   default: build/torvelo_bare_window build/torvelo
#   RUNS=7 PRESSES=100 IDLE=10 bench/desktop.sh build/torvelo_bare_window old/torvelo build/torvelo
#   SCREEN=1280x800 bench/desktop.sh    a screen where the window opens at 1x
#   TRACE="old/torvelo_start_trace build/torvelo_start_trace" bench/desktop.sh
#   TRACE= bench/desktop.sh             no phase table
#   FIRST_START=1 bench/desktop.sh      every start finds an empty storage folder
#
# Records and settings go to folders of the bench's own, never yours: one per program,
# filled by an unmeasured start first, so that every measured start finds its files as a
# player's every start but the first does; with FIRST_START=1 a fresh one for every start,
# as at the game's first start ever (which writes the settings file, flushed to the disk).
#
# Needs Xvfb, a C++ compiler and the X11 and XTest headers (Debian: xvfb g++ libx11-dev
# libxtst-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${RUNS:-7}"
presses="${PRESSES:-100}"
idle="${IDLE:-10}"
screen="${SCREEN:-1920x1080}"
first_start="${FIRST_START:-0}"
programs=("$@")
[ ${#programs[@]} -eq 0 ] && programs=(build/torvelo_bare_window build/torvelo)
read -r -a traces <<<"${TRACE-build/torvelo_start_trace}"
for p in "${programs[@]}" "${traces[@]}"; do [ -x "$p" ] || { echo "not a program: $p" >&2; exit 1; }; done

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
Xvfb "$display" -screen 0 "${screen}x24" -br -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"

# probe NAME PROGRAM PRESSES IDLE OUT: one start of PROGRAM in the storage folder NAME.
probe() {
  local home="$work/home-$1"
  [ "$first_start" = 1 ] && rm -rf "$home"
  mkdir -p "$home"
  # The start before has just been stopped: let the X server and the system be done with
  # it, so that no start pays for the one before.
  sleep 0.5
  HOME="$home" XDG_DATA_HOME="$home/.local/share" "$work/probe" "$(realpath "$2")" "$3" "$4" "$5.err" \
    >"$5" 2>/dev/null || true
}

all=("${programs[@]}" "${traces[@]}")
if [ "$first_start" != 1 ]; then
  for i in "${!all[@]}"; do probe "$i" "${all[$i]}" 0 0 "$work/warm-up"; done
fi
for run in $(seq "$runs"); do
  for i in "${!programs[@]}"; do
    probe "$i" "${programs[$i]}" "$presses" "$idle" "$work/run-$i-$run.txt"
    echo "run $run/$runs: ${programs[$i]}" >&2
  done
  for t in "${!traces[@]}"; do
    probe "$(( ${#programs[@]} + t ))" "${traces[$t]}" 0 0 "$work/trace-$t-$run.txt"
    echo "run $run/$runs: ${traces[$t]} (start only)" >&2
  done
done

median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
# value FILE-GLOB METRIC: the median of METRIC over the files.
value() { cat $1 2>/dev/null | awk -v m="$2" '$1 == m {print $2}' | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2fx", a / b}'; }
tail_of() { local s="$1"; echo "${s:$(( ${#s} > 26 ? ${#s} - 26 : 0 ))}"; }

metrics=(window_mapped_ms first_frame_ms cpu_first_frame_ms cpu_first_frame_plus_1s_ms windows_made
         peak_rss_kib threads idle_cpu_intro_percent idle_cpu_index_percent idle_cpu_puzzle_percent
         key_to_pixels_median_ms key_to_pixels_p90_ms)
start_kind="later starts"
[ "$first_start" = 1 ] && start_kind="first starts"
printf '%-28s' "median of $runs $start_kind"
for i in "${!programs[@]}"; do
  printf ' %26s' "$(tail_of "${programs[$i]}")"
  [ "$i" -gt 0 ] && printf ' %7s' "ratio"
done
echo
for m in "${metrics[@]}"; do
  printf '%-28s' "$m"
  reference="$(value "$work/run-0-*.txt" "$m")"
  for i in "${!programs[@]}"; do
    v="$(value "$work/run-$i-*.txt" "$m")"
    printf ' %26s' "$v"
    [ "$i" -gt 0 ] && printf ' %7s' "$(ratio "$v" "$reference")"
  done
  echo
done

# The phases of each start, as the programs that mark them report them: the time since
# exec at which each phase ended, and the process's CPU time by then.
columns=()
for i in "${!programs[@]}"; do
  ls "$work"/run-"$i"-*.txt.err >/dev/null 2>&1 && grep -q '^start_mark' "$work"/run-"$i"-*.txt.err &&
    columns+=("$work/run-$i-*.txt|$(tail_of "${programs[$i]}")")
done
for t in "${!traces[@]}"; do columns+=("$work/trace-$t-*.txt|$(tail_of "${traces[$t]}")"); done
[ ${#columns[@]} -gt 0 ] || exit 0
echo
printf '%-28s' "phase ends (ms: wall / cpu)"
for c in "${columns[@]}"; do printf ' %26s' "${c#*|}"; done
echo
phases="$(cat ${columns[-1]%%|*} | awk '$1 ~ /^phase_.*_ms$/ && $1 !~ /_cpu_ms$/ {sub(/^phase_/, "", $1); sub(/_ms$/, "", $1); print $2, $1}' |
          sort -g | awk '!seen[$2]++ {print $2}')"
extra="$(for c in "${columns[@]}"; do cat ${c%%|*}; done | awk '$1 ~ /^phase_.*_ms$/ && $1 !~ /_cpu_ms$/ {sub(/^phase_/, "", $1); sub(/_ms$/, "", $1); print $1}' | sort -u)"
for p in $phases $(comm -13 <(echo "$phases" | sort) <(echo "$extra")); do
  printf '%-28s' "$p"
  for c in "${columns[@]}"; do
    wall="$(value "${c%%|*}" "phase_${p}_ms")"
    cpu="$(value "${c%%|*}" "phase_${p}_cpu_ms")"
    if [ "$wall" = "-" ]; then printf ' %26s' "-"; else printf ' %26s' "$wall / $cpu"; fi
  done
  echo
done
for seen in window_mapped first_frame; do
  printf '%-28s' "$seen (seen by the probe)"
  for c in "${columns[@]}"; do
    wall="$(value "${c%%|*}" "${seen}_ms")"
    cpu="-"
    [ "$seen" = first_frame ] && cpu="$(value "${c%%|*}" cpu_first_frame_ms)"
    printf ' %26s' "$wall / $cpu"
  done
  echo
done
