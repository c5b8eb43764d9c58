#!/usr/bin/env bash
# Ends the desktop game from outside many times under Xvfb while the machine's cores are
# busy, and counts what went wrong: closes of the window that were ignored (the game still
# ran LATE ms after WM_DELETE_WINDOW, the message a window manager sends for the close
# button; it is then sent again) and ends with a non-zero status or an "X Error" on
# stderr, for a close and for Escape on the intro (a clean quit).
#
#   bench/ending.sh [PROGRAM...]     default: build/torvelo
#   STARTS=100 LOAD=15 bench/ending.sh build/torvelo old/torvelo
#   LOAD=0 bench/ending.sh            on an idle machine
#   WAYS="close" bench/ending.sh      only closes (or only "escape")
#
# LOAD busy loops run beside it (default: one per core); they are ended when it ends.
# Needs Xvfb, a C++ compiler and the X11 and XTest headers (Debian: xvfb g++ libx11-dev
# libxtst-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
starts="${STARTS:-100}"
load="${LOAD:-$(nproc)}"
late="${LATE:-3000}"
read -r -a ways <<<"${WAYS:-close escape}"
programs=("$@")
[ ${#programs[@]} -eq 0 ] && programs=(build/torvelo)
for p in "${programs[@]}"; do [ -x "$p" ] || { echo "not a program: $p" >&2; exit 1; }; done

work="$(mktemp -d)"
xvfb_pid=""
busy=()
cleanup() {
  for b in "${busy[@]}"; do kill "$b" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

g++ -O2 -std=c++20 -o "$work/end_probe" bench/probe/end_probe.cpp -lX11 -lXtst

display=""
for n in $(seq 121 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"

for _ in $(seq "$load"); do
  bash -c 'while :; do :; done' &
  busy+=($!)
done

printf '%-40s %-7s %7s %9s %9s %9s\n' "program ($starts starts, load $load)" way ignored non-zero x_error no_window
for p in "${programs[@]}"; do
  home="$work/home-$(echo "$p" | md5sum | cut -c1-8)"
  mkdir -p "$home"
  for way in "${ways[@]}"; do
    ignored=0 nonzero=0 xerror=0 nowindow=0
    for i in $(seq "$starts"); do
      out="$(HOME="$home" XDG_DATA_HOME="$home/.local/share" "$work/end_probe" "$(realpath "$p")" "$way" \
             "$work/stderr.txt" "$late" || true)"
      get() { echo "$out" | awk -v k="$1" '$1 == k {print $2}'; }
      if [ "$(get no_window)" = 1 ] || [ -z "$(get status)" ]; then nowindow=$((nowindow + 1)); continue; fi
      ig="$(get ignored)" st="$(get status)"
      [ "$ig" -gt 0 ] && ignored=$((ignored + 1))
      [ "$st" != 0 ] && nonzero=$((nonzero + 1))
      [ "$(get x_error)" = 1 ] && xerror=$((xerror + 1))
      if [ "$st" != 0 ] || [ "$ig" -gt 0 ]; then
        { echo "== $p $way start $i: $(echo "$out" | tr '\n' ' ')"; head -c 2000 "$work/stderr.txt"; } >>"$work/faults.txt"
      fi
    done
    name="$p"; [ ${#name} -gt 40 ] && name="${name: -40}"
    printf '%-40s %-7s %7d %9d %9d %9d\n' "$name" "$way" "$ignored" "$nonzero" "$xerror" "$nowindow"
  done
done
if [ -s "$work/faults.txt" ] && [ -n "${FAULTS:-}" ]; then cp "$work/faults.txt" "$FAULTS"; fi
