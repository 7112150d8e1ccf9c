#!/usr/bin/env bash
# Runs every libFuzzer target for a short while (default 20 s each) from its
# seeds, through scripts/fuzz.sh; fails at the first target that finds a
# crash, a hang or a sanitizer report. Usage: scripts/fuzz_smoke.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
mkdir -p build/fuzz
for dir in fuzz/corpus/*/; do
  target="$(basename "$dir")"
  log="build/fuzz/smoke-$target.log"
  status=0
  scripts/fuzz.sh "$target" "$seconds" >"$log" 2>&1 || status=$?
  echo "fuzz_smoke: $target: $(grep -E '^stat::number_of_executed_units' "$log" || echo 'no run')"
  if [ "$status" -ne 0 ]; then
    tail -20 "$log" >&2
    echo "fuzz_smoke: $target failed (see $log)" >&2
    exit 1
  fi
done
