#!/bin/sh
# CPU the window uses while the title sits idle: starts the game under a private Xvfb, lets the
# title settle, then reads utime+stime from /proc over SECONDS (default 10).
# usage: tools/measure-idle.sh [BINARY] [SECONDS]
set -eu
bin=${1:-./build/release/kakera}
secs=${2:-10}
settle=${SETTLE:-10}   # the title's opening animations run for about 8 s
tmp=$(mktemp -d)
trap 'kill "$game" "$xvfb" 2>/dev/null || true; rm -rf "$tmp"' EXIT
display=:$((90 + $$ % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" --save-dir "$tmp/save" >"$tmp/game.log" 2>&1 &
game=$!
sleep "$settle"
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep "$secs"
t1=$(ticks)
awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$secs" \
  'BEGIN { printf "idle title: %.2f s CPU in %d s = %.2f%% of one core\n", d / hz, s, 100 * d / hz / s }'
