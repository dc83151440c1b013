#!/usr/bin/env bash
# Builds the program and its tests, then runs the tests: every one, or those the arguments choose
# (any ctest arguments: -L unit, -LE robustesse, -R caisse, ...).
#
# The build is the preset "test" of CMakePresets.json, in build/, with the assertions on, whatever
# build/ held before (scripts/demo.sh configures the same folder with the preset "demo"): the
# same as
#   cmake --preset test && cmake --build --preset test && ctest --preset test --no-tests=error ARGS
#
#   bash scripts/test.sh [CTEST ARGUMENTS]
set -euo pipefail
cd "$(dirname "$0")/.."
# Build jobs (and ctest's): CMAKE_BUILD_PARALLEL_LEVEL when it is set, otherwise every core.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
cmake --preset test -DCHARIOT_WERROR="${CHARIOT_WERROR:-OFF}" >/dev/null
cmake --build --preset test -j "$jobs"
ctest --preset test --no-tests=error -j "$jobs" "$@"
