#!/usr/bin/env bash
# Builds the program and its tests, then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCHARIOT_TESTS=ON -DCHARIOT_WERROR="${CHARIOT_WERROR:-OFF}" >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
