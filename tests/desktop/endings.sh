#!/usr/bin/env bash
# The desktop game ended from outside with a puzzle open, as a player's machine ends it,
# then started again: killed (SIGKILL) half a second and a second after its last move,
# ended (SIGTERM, as a system going down asks) and closed by its window. Each time it plays
# the same ten moves on puzzle 1 (a push among them) under Xvfb, and the kept attempt's
# file then says how many survived. The next start opens the puzzle, makes one move more
# and is closed by its window: the file must then hold the eleven, which only a start that
# had the ten back can write.
#
#   tests/desktop/endings.sh BUILD_DIR        ROUNDS=3 by default
#
# Prints the moves lost per kind of ending. Exits 0 when no kill lost more than the moves
# of the last half second (here: none, the last move being at least that old) and no close
# or SIGTERM lost any; 1 otherwise; 77 when Xvfb, xdotool or a C compiler with Xlib is
# missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: endings.sh BUILD_DIR}" && pwd)"
rounds="${ROUNDS:-3}"
game="$build/torvelo"
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }
for tool in Xvfb xdotool cc; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o "$work/close_window" "$here/close_window.c" -lX11 2>/dev/null || { echo "skipped: no Xlib to build with"; exit 77; }

display=""
for n in $(seq 130 170); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"

# Up, the push right, then a walk back round to the cell below the push: on the first
# puzzle as shipped, ten moves that solve nothing.
MOVES=(Up Right Down Left Left Left Down Right Right Up)
LETTERS="uRdllldrru"

attempt_file() { echo "$HOME/.local/share/torvelo/torvelo.attempt"; }
kept_moves() {
  local f
  f="$(attempt_file)"
  [ -f "$f" ] && sed -n 's/^moves //p' "$f" || true
}

# Starts the game and opens puzzle 1 from the intro with the keyboard.
start_game() {
  "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  wid=""
  for _ in $(seq 100); do
    wid="$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -1 || true)"
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "the game's window never showed" >&2; cat "$work/game.log" >&2; exit 1; }
  xdotool mousemove --window "$wid" 10 10
  xdotool windowfocus "$wid" 2>/dev/null || true
  sleep 1.2            # the intro takes keys half a second after it starts
  xdotool key Return   # the index
  sleep 1.5
  xdotool key space    # its first entry: puzzle 1
  sleep 0.8
}

play() {
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.15
  done
}

# The game closed by its window; a close it did not take is asked again (a slow machine
# may miss the first, see the issue on ending cleanly), and the count of asks is shown.
close_game() {
  local asks=0
  while kill -0 "$game_pid" 2>/dev/null; do
    if [ $((asks % 30)) -eq 0 ]; then
      "$work/close_window" "$wid" 2>/dev/null || true
    fi
    asks=$((asks + 1))
    [ "$asks" -gt 300 ] && { echo "the game did not close" >&2; exit 1; }
    sleep 0.1
  done
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  closes=$(((asks + 29) / 30))
}

kill_game() {
  kill -9 "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

failed=0
report() {  # kind, moves made, moves kept
  local lost=$(($2 - ${#3}))
  printf '%-34s %2d moves made, %2d kept, %2d lost\n' "$1" "$2" "${#3}" "$lost"
}

# The next start has the attempt back: one move more, then its window closed.
check_next_start() {
  start_game
  play Down
  close_game
  local after
  after="$(kept_moves)"
  report "  next start, one more, closed" 11 "$after"
  if [ "$after" != "${LETTERS}d" ]; then
    echo "  the next start did not have the attempt back: moves '$after'"
    failed=1
  fi
}

for round in $(seq "$rounds"); do
  for ending in "kill 0.5 s after the last move" "kill 1 s after the last move" "ended (SIGTERM) at once" \
                "closed by its window"; do
    export HOME="$work/home-$round-${ending// /_}"
    export XDG_DATA_HOME="$HOME/.local/share"
    mkdir -p "$HOME"
    start_game
    play "${MOVES[@]}"
    case "$ending" in
      kill\ 0.5*) sleep 0.5; kill_game ;;
      kill\ 1*) sleep 1.0; kill_game ;;
      ended*) kill -TERM "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid="" ;;
      *) close_game ;;
    esac
    kept="$(kept_moves)"
    report "round $round: $ending" 10 "$kept"
    if [ "$kept" != "$LETTERS" ]; then
      echo "  kept '$kept', played '$LETTERS'"
      failed=1
    fi
    [ "$ending" = "closed by its window" ] && [ "$closes" -gt 1 ] && echo "  (the window took $closes asks to close)"
    check_next_start
  done
done
exit "$failed"
