#!/usr/bin/env bash
# Plays examples/web_save.scene.json against the loopback web script: starts
# ludomat-webscript (127.0.0.1, a port the system picks) with the scene's account, puts its
# address into a copy of the scene, runs the runner and stops the script again.
#
#   examples/web_save.sh [BUILD_DIR]     (default: build/dev)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/dev}"
work="$(mktemp -d)"
trap 'exec 3>&- 2>/dev/null || true; rm -rf "$work"' EXIT

coproc SCRIPT { "$build/tools/webscript/ludomat-webscript" --account player:letmein; }
exec 3>&"${SCRIPT[1]}"
read -r url <&"${SCRIPT[0]}"
sed "s|http://127.0.0.1:8642/SK7.php|$url|" "$here/web_save.scene.json" > "$work/web_save.scene.json"
"$build/app/ludomat" run "$work/web_save.scene.json" --frames 300 --trace --watch score --watch lootCount \
  --save-folder "$work/saves"
echo quit >&3
