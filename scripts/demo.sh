#!/usr/bin/env bash
# Builds the program and starts it on the bundled sample data. The sample is copied into donnee/
# (ignored by git) when that folder is missing, so a session never changes a tracked file.
#
# Only the compiler and CMake are needed: a first configuration of build/ leaves the tests out
# (scripts/test.sh turns them on, with GoogleTest); a build/ already configured keeps its settings.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -f build/CMakeCache.txt ] && ! cmake -S . -B build >/dev/null 2>&1; then
  echo "demo: build/ cannot be configured with its settings (GoogleTest missing?): tests left out" >&2
  rm build/CMakeCache.txt
fi
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCHARIOT_TESTS=OFF >/dev/null
fi
cmake --build build --target chariot -j "$(nproc 2>/dev/null || echo 2)"
if [ ! -d donnee ]; then
  mkdir donnee
  cp sample/articles.txt sample/client.txt sample/mdp.txt donnee/
fi
exec build/chariot
