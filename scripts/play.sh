#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DMC_TESTS=OFF -DMC_BENCH=OFF >/dev/null
cmake --build build --target mechcity
exec ./build/mechcity "$@"
