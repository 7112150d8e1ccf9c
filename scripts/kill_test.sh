#!/usr/bin/env bash
# SIGKILLs `tovarin drive` at random moments while it plays, buys and collects
# a reward, and checks the store after every kill (tests/app/kill_test.cpp).
# Usage: scripts/kill_test.sh [KILLS] [preset]   (default: 100 kills per case, release)
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-100}"
preset="${2:-release}"
cmake --build --preset "$preset" --target app_tests
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
TOVARIN_KILLS="$kills" "build/$preset/tools/app_tests" --gtest_filter='KillDuringPlay.*'
