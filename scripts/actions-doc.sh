#!/usr/bin/env bash
# Regenerates docs/ACTIONS.md, the reference of every registered action, from the runner
# (`ludomat actions --markdown`). Run it after adding or changing actions; a test fails
# while the file is stale.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ludomat
./build/release/app/ludomat actions --markdown > docs/ACTIONS.md.new
mv docs/ACTIONS.md.new docs/ACTIONS.md
echo "docs/ACTIONS.md written"
