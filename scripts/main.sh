#!/usr/bin/env bash
# Sets up, builds the release preset and runs the main job: the runner on the bundled
# example scene. Extra arguments go to the runner (e.g. --frames 60).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ludomat
./build/release/app/ludomat run examples/ping_pong.scene.json --frames 180 --trace "$@"
