#!/usr/bin/env bash
# Builds the program and starts it on the bundled sample data. The sample is copied into donnee/
# (ignored by git) when that folder is missing, so a session never changes a tracked file; the
# password file gets mode 600, as a shop's must have.
#
# The build is the preset "demo" of CMakePresets.json, in build/: optimised, hardened, without the
# tests and their assertions, whatever build/ held before (scripts/test.sh configures the same
# folder with the preset "test"). Only the compiler, CMake and make are needed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset demo >/dev/null
# Build jobs: CMAKE_BUILD_PARALLEL_LEVEL when it is set, otherwise every core.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
cmake --build --preset demo -j "$jobs"
if [ ! -d donnee ]; then
  mkdir donnee
  cp sample/articles.txt sample/client.txt donnee/
  install -m 600 sample/mdp.txt donnee/
fi
exec build/chariot
