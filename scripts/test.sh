#!/usr/bin/env bash
# Builds everything and runs the whole test suite headless.
# Usage: scripts/test.sh [preset]   (default: release; "asan" for sanitizers)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
scripts/setup.sh "$preset"
cmake --build --preset "$preset"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --preset "$preset"
