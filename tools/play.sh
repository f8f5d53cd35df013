#!/usr/bin/env bash
# What `./dev play` runs once the build is done. With a display ($DISPLAY or $WAYLAND_DISPLAY) it opens
# the game in a window (extra arguments go to build/bin/stackrise, see its --help). Without one it runs
# the game headless on the offscreen software renderer: a few moves played through the touch input,
# screenshots of the first frames and of the last one in build/screenshots/, and a one-line summary.
set -euo pipefail
cd "$(dirname "$0")/.."

game=${STACKRISE_GAME:-build/bin/stackrise}  # another build folder's binary can stand in
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game" "$@"
fi

shots=${STACKRISE_SCREENSHOTS:-build/screenshots}
mkdir -p "$shots"
# A throw-away data folder: a demo never touches the player's profile.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
moves='0>1,2>3,4>5,6>5,1>2,3>0,5>6,2>4'
"$game" --headless --data-dir "$data" --frames 45 --screenshot "$shots/board.png" >/dev/null
summary=$("$game" --headless --data-dir "$data" --frames 1200 --moves "$moves" --screenshot "$shots/after-moves.png" "$@")
echo "play (headless, no display): $summary; first frames in $shots/board.png"
