#!/usr/bin/env bash
# Sets up, builds the release preset and runs the main job on the bundled example scene.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ludomat
./build/release/app/ludomat "$@"
