#!/usr/bin/env bash
# Runs every libFuzzer program of the fuzz build for a short while, each from a copy of its
# seed corpus (new inputs stay in the copy, fuzz/corpus is left as it is). A harness that
# crashes, leaks or times out fails the run; its input is kept under build/fuzz/artifacts.
#   scripts/fuzz-ci.sh [seconds per harness, default 15]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-15}"
bin_dir=build/fuzz/fuzz
artifacts=build/fuzz/artifacts
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"

shopt -s nullglob
programs=("$bin_dir"/libfuzzer_*)
if [ ${#programs[@]} -eq 0 ]; then
  echo "fuzz-ci: no libfuzzer_* programs in $bin_dir (build the fuzz preset first)" >&2
  exit 1
fi

failed=()
for program in "${programs[@]}"; do
  [ -x "$program" ] || continue
  name="${program##*/libfuzzer_}"
  corpus="$work/$name"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/$name" ]; then cp -R "fuzz/corpus/$name/." "$corpus/"; fi
  echo "fuzz-ci: $name for ${seconds}s"
  if ! "$program" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$corpus" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    failed+=("$name")
  else
    grep -E '^(stat::number_of_executed_units|Done )' "$work/$name.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz-ci: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz-ci: ${#programs[@]} harnesses ran ${seconds}s each"
