#!/usr/bin/env bash
# Builds and runs one libFuzzer target. Usage: scripts/fuzz.sh TARGET SECONDS [RUNS]
# Targets: level_load, level_rules, tuning, stored_text, vocabulary,
# drive_script, remote_config (sources
# and seeds under fuzz/). The run stops after SECONDS, or after RUNS
# executions when that comes first.
# Installs clang-16 and its fuzzer runtime when they are missing, builds in
# build/fuzz (address and undefined-behaviour sanitizers) and keeps the
# inputs it finds in build/fuzz/corpus/TARGET; fuzz/corpus/TARGET holds the
# seeds taken from the shipped content. Crashes are written to
# build/fuzz/artifacts/TARGET/ and make the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [RUNS]   (targets: level_load level_rules tuning stored_text vocabulary drive_script remote_config)" >&2
  exit 2
fi
target="$1"
seconds="$2"
runs="${3:--1}"
if [ ! -d "fuzz/corpus/$target" ]; then
  echo "fuzz.sh: unknown target '$target' (no fuzz/corpus/$target)" >&2
  exit 2
fi

packages=(clang-16 libclang-rt-16-dev cmake ninja-build nlohmann-json3-dev libglm-dev libsqlite3-dev libcli11-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "fuzz.sh: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Several targets may be started at once: they share build/fuzz, so
# configuring and building take turns.
mkdir -p build/fuzz
exec 9>build/fuzz/.build-lock
flock 9
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-16 \
  -DTOVARIN_BUILD_FUZZ=ON -DTOVARIN_BUILD_TESTS=OFF -DTOVARIN_BUILD_BENCH=OFF \
  -DTOVARIN_BUILD_PLATFORM=OFF "${launcher[@]}" >/dev/null
cmake --build build/fuzz --target "fuzz_$target" -j "${FUZZ_JOBS:-4}"
flock -u 9

mkdir -p "build/fuzz/corpus/$target" "build/fuzz/artifacts/$target"
# Keys and names of the file format, which random bytes seldom spell.
dict=()
case "$target" in
  level_load | level_rules) dict=(-dict=fuzz/level.dict) ;;
  vocabulary) dict=(-dict=fuzz/vocabulary.dict) ;;
  remote_config) dict=(-dict=fuzz/remote_config.dict) ;;
esac
# -timeout=1: an input that takes over a second counts as a hang.
# -rss_limit_mb / -malloc_limit_mb: an input that eats memory counts as a crash.
"build/fuzz/fuzz/fuzz_$target" "build/fuzz/corpus/$target" "fuzz/corpus/$target" \
  -max_total_time="$seconds" -runs="$runs" "${dict[@]}" -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
  -max_len="${FUZZ_MAX_LEN:-65536}" -print_final_stats=1 \
  -artifact_prefix="build/fuzz/artifacts/$target/"
