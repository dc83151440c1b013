#!/usr/bin/env bash
# Builds the program and starts it on the bundled sample data. The sample is copied into donnee/
# (ignored by git) when that folder is missing, so a session never changes a tracked file.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build --target chariot -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
if [ ! -d donnee ]; then
  mkdir donnee
  cp sample/articles.txt sample/client.txt sample/mdp.txt donnee/
fi
exec build/chariot
