#!/usr/bin/env bash
# Checks the project's style: every C++ file formatted as .clang-format says (clang-format-14),
# and the program's own code free of the bug-prone and performance findings of .clang-tidy
# (clang-tidy-14, with the compile commands of build/, which scripts/test.sh makes). Both tools are
# installed from Debian's packages when missing.
#
#   bash scripts/style.sh            # checks, changes nothing
#   bash scripts/style.sh --corriger # formats every C++ file in place first
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/outils_manquants.sh
installer_manquants clang-format:clang-format clang-tidy:clang-tidy
# clang-tidy's jobs, as the builds': CMAKE_BUILD_PARALLEL_LEVEL when it is set, otherwise every core.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

mapfile -t fichiers < <(git ls-files '*.cc' '*.h' '*.c')
if [ "${1:-}" = --corriger ]; then
  clang-format -i "${fichiers[@]}"
fi
echo "== format (${#fichiers[@]} files)"
clang-format --dry-run --Werror "${fichiers[@]}"

[ -f build/compile_commands.json ] || { echo "style: no build/compile_commands.json: run bash scripts/test.sh first" >&2; exit 1; }
mapfile -t programme < <(git ls-files 'src/*.cc' | grep -v '_test\.cc$')
echo "== tidy (${#programme[@]} files of src/)"
# Its count of the warnings it hid (in system headers) is no finding.
printf '%s\n' "${programme[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p build --quiet 2> >(grep -v 'warnings\? generated\.$' >&2)
echo "style: ok"
