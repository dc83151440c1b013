#!/usr/bin/env bash
# Checks the installation as a user or a packager meets it:
# - `cmake --install` into a temporary prefix puts there exactly the program, its manual page and
#   the sample data, and the installed program runs a session on the installed sample;
# - the manual page renders without a single warning (man and groff, warnings on);
# - CPack makes a Debian package holding those files under /usr, whose contents are listed;
# - as root, the package is installed into this machine with dpkg -i (man finds the page, the
#   program runs) and removed with dpkg -r, which must leave none of its files behind. This step is
#   skipped when a chariot is already installed, so that it never replaces someone's own.
# The build is made apart, in build-installation/ (Release, no tests), as a packager would.
#
#   bash scripts/installation.sh
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
build=$racine/build-installation
jobs=$(nproc 2>/dev/null || echo 2)

echec() {
  echo "installation: $*" >&2
  exit 1
}

# The tools, from Debian's packages when one is missing: man and groff to render the page,
# dpkg-deb to make and read the package.
manquants=()
command -v man >/dev/null || manquants+=(man-db)
command -v groff >/dev/null || manquants+=(groff-base)
command -v dpkg-deb >/dev/null || manquants+=(dpkg)
command -v gzip >/dev/null || manquants+=(gzip)
if [ ${#manquants[@]} -gt 0 ]; then
  echo "== installing ${manquants[*]}"
  apt-get update -qq && apt-get install -y -qq "${manquants[@]}" >/dev/null
fi

travail=$(mktemp -d /tmp/chariot-installation-XXXXXX)
paquet_installe=0
nettoyer() {
  if [ "$paquet_installe" = 1 ]; then dpkg -r chariot >/dev/null 2>&1 || true; fi
  rm -rf "$travail"
}
trap nettoyer EXIT

echo "== build ($build)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCHARIOT_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

# A short client session on a copy of the sample data: client 1, no budget, checkout, no deduction.
essayer() {
  local programme=$1 exemple=$2 dossier sortie
  dossier=$(mktemp -d "$travail/session-XXXXXX")
  mkdir "$dossier/donnee"
  cp "$exemple"/articles.txt "$exemple"/client.txt "$exemple"/mdp.txt "$dossier/donnee/"
  sortie=$(cd "$dossier" && printf '2\n1\n0\n300\n150\n9\n0\n' | "$programme" 2>&1) || echec "$programme: exit status $?"
  case "$sortie" in
    *"Cagnotte totale : 12.40 euros"*"Au revoir !") ;;
    *) echec "$programme: unexpected session on $exemple:"$'\n'"$sortie" ;;
  esac
}

# Renders a manual page, by its path, with every warning shown: any warning fails.
rendre() {
  local page=$1 avertissements
  avertissements=$(MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >/dev/null) || echec "man -l $page failed"
  [ -z "$avertissements" ] || echec "man --warnings=w -l $page:"$'\n'"$avertissements"
  avertissements=$(zcat -f "$page" | groff -k -man -ww -z 2>&1) || echec "groff -man $page failed"
  [ -z "$avertissements" ] || echec "groff -man -ww $page:"$'\n'"$avertissements"
}

echo "== cmake --install into a temporary prefix"
prefixe=$travail/prefixe
cmake --install "$build" --prefix "$prefixe" >/dev/null
attendus="bin/chariot
share/doc/chariot/exemple/articles.txt
share/doc/chariot/exemple/client.txt
share/doc/chariot/exemple/mdp.txt
share/man/man1/chariot.1.gz"
installes=$(cd "$prefixe" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installes" = "$attendus" ] || echec "installed files:"$'\n'"$installes"$'\n'"expected:"$'\n'"$attendus"
[ -x "$prefixe/bin/chariot" ] || echec "bin/chariot is not executable"
for f in articles.txt client.txt mdp.txt; do
  cmp -s "sample/$f" "$prefixe/share/doc/chariot/exemple/$f" || echec "share/doc/chariot/exemple/$f differs from sample/$f"
done
zcat "$prefixe/share/man/man1/chariot.1.gz" | cmp -s - doc/chariot.1 || echec "the installed page is not doc/chariot.1"
[ "$(man -M "$prefixe/share/man" -w chariot)" = "$prefixe/share/man/man1/chariot.1.gz" ] || echec "man -M PREFIX/share/man does not find chariot"
essayer "$prefixe/bin/chariot" "$prefixe/share/doc/chariot/exemple"
echo "ok: ${attendus//$'\n'/, }"

echo "== manual page, warnings on"
rendre "$prefixe/share/man/man1/chariot.1.gz"
echo "ok: no warning"

echo "== Debian package (cpack -G DEB)"
journal=$(cpack --config "$build/CPackConfig.cmake" -B "$travail/paquet" 2>&1) || echec "cpack:"$'\n'"$journal"
deb=$(ls "$travail"/paquet/chariot_*.deb)
dpkg-deb -c "$deb"
contenu=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | LC_ALL=C sort)
[ "$contenu" = "$(sed 's|^|./usr/|' <<<"$attendus")" ] || echec "package contents differ from the installed files"
for champ in Package Version Architecture Maintainer Depends Description; do
  [ -n "$(dpkg-deb -f "$deb" "$champ")" ] || echec "package field $champ is empty"
done
echo "ok: $(basename "$deb"), depends on: $(dpkg-deb -f "$deb" Depends)"

if [ "$(id -u)" != 0 ]; then
  echo "== dpkg -i / dpkg -r skipped: not root"
elif dpkg-query -W -f '${Status}' chariot 2>/dev/null | grep -q ' installed$' || [ -e /usr/bin/chariot ]; then
  echo "== dpkg -i / dpkg -r skipped: a chariot is already installed on this machine"
else
  echo "== dpkg -i, then dpkg -r"
  paquet_installe=1
  dpkg -i "$deb" >/dev/null
  fichiers=$(dpkg -L chariot)
  while read -r f; do
    [ -e "$f" ] || echec "dpkg -i: $f missing"
  done <<<"$fichiers"
  essayer /usr/bin/chariot /usr/share/doc/chariot/exemple
  if grep -qx /usr/share/man/man1/chariot.1.gz <<<"$fichiers"; then
    [ "$(man -w chariot)" = /usr/share/man/man1/chariot.1.gz ] || echec "man does not find the installed page"
    rendre "$(man -w chariot)"
  fi
  dpkg -r chariot >/dev/null
  paquet_installe=0
  if dpkg-query -W -f '${Status}' chariot 2>/dev/null | grep -q ' installed$'; then
    echec "dpkg -r: chariot still installed"
  fi
  for f in $(sed 's|^|/usr/|' <<<"$attendus") /usr/share/doc/chariot; do
    [ ! -e "$f" ] || echec "dpkg -r left $f"
  done
  echo "ok: installed, ran, removed without a trace"
fi
echo "installation: ok"
