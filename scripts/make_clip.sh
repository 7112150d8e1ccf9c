#!/usr/bin/env bash
# Renders the README's clip: level 20 of the main family played by the
# greedy bot through the real game (tovarin drive), from the tap on the home
# screen to the win screen, encoded as an animated WebP with ffmpeg.
#
#   scripts/make_clip.sh [OUT.webp]       (default docs/screenshots/run-clip.webp)
#
# A build tool only: it needs a release build and Debian's ffmpeg
# (apt-get install ffmpeg); the game does not.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots/run-clip.webp}"
tovarin=build/release/tovarin
level="content/levels/Mode0/Level 20.json"
fps=10
seconds=23
work="${CLIP_FRAMES_DIR:-$(mktemp -d)}"
mkdir -p "$work"
[ -n "${CLIP_FRAMES_DIR:-}" ] || trap 'rm -rf "$work"' EXIT

command -v ffmpeg >/dev/null || { echo "make_clip: ffmpeg is missing (apt-get install ffmpeg)" >&2; exit 1; }
[ -x "$tovarin" ] || { echo "make_clip: build first (cmake --build --preset release)" >&2; exit 1; }

frames=$((fps * seconds))
{
  echo "until Home 15"
  echo "bot greedy"
  echo "tap-at 540 1100"
  for i in $(seq -w 0 $((frames - 1))); do
    echo "wait 0.1"
    echo "shot $work/f$i.png"
  done
} >"$work/clip.txt"

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$tovarin" drive --script "$work/clip.txt" --size 324x576 --level-file "$level" >/dev/null
ffmpeg -loglevel error -y -framerate "$fps" -pattern_type glob -i "$work/f*.png" \
  -vcodec libwebp -lossless 0 -q:v 45 -compression_level 6 -loop 0 -an "$out"
echo "$out: $(du -h "$out" | cut -f1), $frames frames at $fps fps"
