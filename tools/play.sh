#!/usr/bin/env bash
# What `./dev play` runs once the build is done. Until the game window exists, it shows the rules
# simulator dealing the first lines of a seeded game.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "The game window comes in a later step; meanwhile, the first twelve lines of seed 1:"
exec build/bin/stackrise-sim lines --seed 1 --from 0 --count 12
