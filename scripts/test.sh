#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the build a packager makes (Release) and once under
# the address and undefined-behaviour sanitizers. Both treat warnings as errors; Release's -O3
# is where GCC finds some that the lower levels do not look for.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUNEMILL_BENCH=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUNEMILL_SANITIZE=ON \
    -DTUNEMILL_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
