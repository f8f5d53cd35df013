#!/usr/bin/env bash
# What `./dev play` runs once the build is done. With a display ($DISPLAY or $WAYLAND_DISPLAY) it opens
# the game in a window (extra arguments go to build/bin/stackrise, see its --help). Without one it runs
# the game headless on the offscreen software renderer, in a throw-away data folder, and writes to
# build/screenshots/:
#   title.png  the title with the automatic player's game running behind it;
#   hint.png   the first game a new player starts (the start control), with its first hint;
#   game.png   that player's counted game a few turns in, played through the touch input;
# then prints the last run's one-line summary and its frame-stats line (frame and game CPU times).
# With --help or -h among the arguments it shows the game's help instead.
set -euo pipefail
cd "$(dirname "$0")/.."

game=${STACKRISE_GAME:-build/bin/stackrise}  # another build folder's binary can stand in
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game" "$@"
fi
# The game's help is shown as it is, not run three times headless inside the demo's summary.
for arg in "$@"; do
  if [[ "$arg" == "--help" || "$arg" == "-h" ]]; then exec "$game" "$@"; fi
done

shots=${STACKRISE_SCREENSHOTS:-build/screenshots}
mkdir -p "$shots"
# A throw-away data folder: a demo never touches the player's profile.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Nearly six seconds of the title: the hand is showing a move.
"$game" --headless --data-dir "$data/title" --frames 340 --screenshot "$shots/title.png" "$@" >/dev/null
# A fresh profile: the start control's game opens with the first-game hint (before the first move).
"$game" --headless --data-dir "$data/player" --frames 72 --moves '0>1' --screenshot "$shots/hint.png" "$@" >/dev/null
# The same player again (the hint was seen): a counted game played move by move.
moves='0>1,2>3,4>5,6>5,1>2,3>0,5>6,2>4'
# Its frames are timed too (--frame-stats): the game's own line follows its summary.
output=$("$game" --headless --data-dir "$data/player" --frames 1200 --moves "$moves" --frame-stats \
  --screenshot "$shots/game.png" "$@")
summary=$(grep -m1 '^stackrise: ' <<<"$output" || true)
stats=$(grep -m1 '^frame-stats: ' <<<"$output" || true)
echo "play (headless, no display): $summary; the title in $shots/title.png, a first hint in $shots/hint.png"
if [[ -n "$stats" ]]; then echo "$stats"; fi
