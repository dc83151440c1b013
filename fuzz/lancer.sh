#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each one for a while on a copy of its
# seed corpus (the seeds in fuzz/corpus/ are never changed). Any crash, undefined behaviour, hang
# or broken check stops the run with a non-zero status and leaves the input in build-fuzz/artefacts/.
#
#   bash fuzz/lancer.sh [SECONDS_PER_TARGET]    (20 by default)
# clang, its runtime libraries (libFuzzer and the sanitizers) and ninja are installed with apt-get
# when missing (scripts/outils_manquants.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/outils_manquants.sh
. scripts/outils_manquants.sh
installer_manquants clang++:clang -:libclang-rt-dev ninja:ninja-build
secondes="${1:-20}"
build="$PWD/build-fuzz"
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# Build jobs: CMAKE_BUILD_PARALLEL_LEVEL when it is set, otherwise every core.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
cmake --build "$build" -j "$jobs" >/dev/null
mkdir -p "$build/artefacts"
for cible in fichiers lecteur session reel produit_somme; do
  travail="$build/corpus-travail/$cible"
  mkdir -p "$travail"
  journal="$build/fuzz_$cible.log"
  echo "fuzz_$cible: ${secondes} s"
  if ! "$build/fuzz_$cible" -max_total_time="$secondes" -timeout=10 -rss_limit_mb=1024 -max_len=8192 \
      -print_final_stats=1 -artifact_prefix="$build/artefacts/$cible-" "$travail" "$PWD/fuzz/corpus/$cible" \
      >"$journal" 2>&1; then
    tail -n 60 "$journal"
    echo "fuzz_$cible: FAILED (input kept in $build/artefacts/)"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$journal" | tail -n 2 || true
done
echo "fuzz: ok"
