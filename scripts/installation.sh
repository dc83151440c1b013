#!/usr/bin/env bash
# Makes the Debian package and checks the installation as a user or a packager meets it:
# - the Release build of build-installation/ (preset "installation", no tests), made apart as a
#   packager would, and its package, left in build-installation/paquet/ (never the source tree);
# - `cmake --install` into a temporary prefix puts there exactly the program, its manual pages
#   (English in man1, French in fr/man1), the copyright and changelog files, the README, the
#   sample data (in share/chariot/exemple: the set-up needs it) and lintian's overrides, and the
#   installed program runs a session on the installed sample;
# - both manual pages render without a single warning (man and groff, warnings on), their
#   version and date are the project's version and the changelog's date, they have the same
#   sections in the same order, and the English one quotes every French text the French one quotes;
# - the copyright file is LICENSE in Debian's machine-readable format, the changelog is
#   doc/changelog; the package's description stays under 80 columns; two runs of cpack make the
#   same package (its timestamps are the changelog's date);
# - `lintian --pedantic`, Debian's package checker, reports nothing but what the package's
#   overrides name, each override with its comment and each one used;
# - the installed program is stripped as Debian ships it (no .comment nor bare .note section; the
#   GNU property, ABI tag and build-id notes kept) and carries Debian's hardening (readelf): PIE,
#   full RELRO and BIND_NOW, the stack protector, the fortified C library functions;
# - the shop's set-up of the manual pages (scripts/verif_magasin.sh: the commands of their section
#   SETTING UP A SHOP, found there and in the README word for word, run in a temporary folder);
# - as root, the package is installed into this machine with dpkg -i (man finds the page, the
#   pages, the program runs, the shop is set up again with the installed program) and removed with
#   dpkg -r,
#   which must leave none of its files behind. This step is skipped when a chariot is already
#   installed, so that it never replaces someone's own.
#
#   bash scripts/installation.sh
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
build=$racine/build-installation
# Build jobs: CMAKE_BUILD_PARALLEL_LEVEL when it is set, otherwise every core.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
# shellcheck source=scripts/outils_manquants.sh
. scripts/outils_manquants.sh

echec() {
  echo "installation: $*" >&2
  exit 1
}

# The tools, from Debian's packages when one is missing: man and groff to render the page,
# dpkg-deb to make and read the package, lintian to check it, readelf for the hardening, flock and
# setpriv for the shop's sessions, python3 for its tills' terminal.
installer_manquants man:man-db groff:groff-base dpkg-deb:dpkg gzip:gzip lintian:lintian readelf:binutils \
  flock:util-linux setpriv:util-linux tar:tar python3:python3

travail=$(mktemp -d /tmp/chariot-installation-XXXXXX)
# The unprivileged accounts of the shop's sessions reach the programs and the folders in here.
chmod 755 "$travail"
paquet_installe=0
nettoyer() {
  if [ "$paquet_installe" = 1 ]; then dpkg -r chariot >/dev/null 2>&1 || true; fi
  rm -rf "$travail"
}
trap nettoyer EXIT

echo "== build ($build, preset installation)"
cmake --preset installation >/dev/null
cmake --build --preset installation -j "$jobs" >/dev/null

# The version and the date of the release, from the changelog as Debian's tools read it.
version=$(sed -n '1s/^chariot (\([^)]*\)).*/\1/p' doc/changelog)
date_changelog=$(sed -n 's/^ -- .*>  \(.*\)$/\1/p' doc/changelog | head -n 1)
[ -n "$version" ] && [ -n "$date_changelog" ] || echec "doc/changelog: no version or no date in its first entry"
epoque=$(LC_ALL=C date -u -d "$date_changelog" +%s) || echec "doc/changelog: unreadable date $date_changelog"
mois_fr=(janvier février mars avril mai juin juillet août septembre octobre novembre décembre)
mois=$(LC_ALL=C date -u -d "@$epoque" +%-m)
date_page="$(LC_ALL=C date -u -d "@$epoque" +%-d) ${mois_fr[$((mois - 1))]} $(LC_ALL=C date -u -d "@$epoque" +%Y)"
date_page_en=$(LC_ALL=C date -u -d "@$epoque" '+%-d %B %Y')

attendus="bin/chariot
share/chariot/exemple/articles.txt
share/chariot/exemple/client.txt
share/chariot/exemple/mdp.txt
share/doc/chariot/README.md
share/doc/chariot/changelog.gz
share/doc/chariot/copyright
share/lintian/overrides/chariot
share/man/fr/man1/chariot.1.gz
share/man/man1/chariot.1.gz"

# A short client session on a copy of the sample data: client 1, no budget, checkout, no deduction.
essayer() {
  local programme=$1 exemple=$2 dossier sortie
  dossier=$(mktemp -d "$travail/session-XXXXXX")
  mkdir "$dossier/donnee"
  cp "$exemple"/articles.txt "$exemple"/client.txt "$dossier/donnee/"
  install -m 600 "$exemple"/mdp.txt "$dossier/donnee/"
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

# ---------------------------------------------------------------- the checks
echo "== cmake --install into a temporary prefix"
prefixe=$travail/prefixe
cmake --install "$build" --prefix "$prefixe" >/dev/null
installes=$(cd "$prefixe" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installes" = "$attendus" ] || echec "installed files:"$'\n'"$installes"$'\n'"expected:"$'\n'"$attendus"
[ -x "$prefixe/bin/chariot" ] || echec "bin/chariot is not executable"
for f in articles.txt client.txt mdp.txt; do
  cmp -s "sample/$f" "$prefixe/share/chariot/exemple/$f" || echec "share/chariot/exemple/$f differs from sample/$f"
done
page_installee=$prefixe/share/man/man1/chariot.1.gz
page_installee_fr=$prefixe/share/man/fr/man1/chariot.1.gz
zcat "$page_installee" | cmp -s - "$build/page/chariot.1" || echec "the installed English page is not the build's"
zcat "$page_installee_fr" | cmp -s - "$build/page/fr/chariot.1" || echec "the installed French page is not the build's"
[ "$(man -M "$prefixe/share/man" -w chariot)" = "$page_installee" ] || echec "man -M PREFIX/share/man does not find the English chariot"
# man -M looks in no language's folder: MANPATH does.
[ "$(MANPATH="$prefixe/share/man" man -L fr -w chariot)" = "$page_installee_fr" ] || echec "man -L fr does not find the French chariot"
essayer "$prefixe/bin/chariot" "$prefixe/share/chariot/exemple"
echo "ok: ${attendus//$'\n'/, }"

echo "== manual pages, warnings on; their version, date and sections"
# titres PAGE: the titles of its sections and subsections, in order.
titres() { zcat "$1" | sed -n 's/^\.S[HS] "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p'; }
for page in "$page_installee" "$page_installee_fr"; do
  rendre "$page"
  ! zcat "$page" | grep -nE '@[A-Z_]+@' || echec "$page keeps a placeholder"
  # Hyphenation stays off in the examples: every .EE is followed by .nh.
  [ -z "$(zcat "$page" | awk 'apres && $0 != ".nh" { print NR ": " $0 } { apres = ($0 == ".EE") }')" ] ||
    echec "a .EE of $page is not followed by .nh"
done
entete=$(zcat "$page_installee" | grep '^\.TH ')
[ "$entete" = ".TH CHARIOT 1 \"$date_page_en\" \"chariot $version\" \"User Commands\"" ] ||
  echec "the English page's heading is $entete, not version $version of $date_page_en (doc/changelog)"
entete=$(zcat "$page_installee_fr" | grep '^\.TH ')
[ "$entete" = ".TH CHARIOT 1 \"$date_page\" \"chariot $version\" \"Commandes utilisateur\"" ] ||
  echec "the French page's heading is $entete, not version $version of $date_page (doc/changelog)"
# The same sections, in the same order: each French title and its English one.
traduction="NOM=NAME
SYNOPSIS=SYNOPSIS
DESCRIPTION=DESCRIPTION
INTERFACE RESPONSABLE=MANAGER INTERFACE
INTERFACE CLIENT=CLIENT INTERFACE
FICHIERS=FILES
VOS DONNÉES=YOUR DATA
Sessions simultanées=Several sessions at once
ENVIRONNEMENT=ENVIRONMENT
CODE DE RETOUR=EXIT STATUS
MISE EN PLACE D'UN MAGASIN=SETTING UP A SHOP
Un seul terminal=One terminal
Plusieurs terminaux=Several terminals
Sauvegardes=Backups
Au quotidien=Running the shop
EXEMPLES=EXAMPLES
SÉCURITÉ=SECURITY
BOGUES=BUGS
VOIR AUSSI=SEE ALSO"
[ "$(titres "$page_installee_fr")" = "$(cut -d= -f1 <<<"$traduction")" ] ||
  echec "the French page's sections are not the expected ones:"$'\n'"$(titres "$page_installee_fr")"
[ "$(titres "$page_installee")" = "$(cut -d= -f2 <<<"$traduction")" ] ||
  echec "the English page's sections are not the French page's:"$'\n'"$(titres "$page_installee")"
# Every text the French page quotes (« ... »: the program's own words, or the README's sections)
# is quoted as it is in the English page.
cites=$(zcat "$page_installee_fr" | grep -o '«\\ [^»]*\\ »' | sed 's/^«\\ //; s/\\ »$//' | LC_ALL=C sort -u)
[ -n "$cites" ] || echec "the French page quotes nothing"
while IFS= read -r cite; do
  zcat "$page_installee" | grep -qF -- "\\(lq$cite\\(rq" || echec "the English page does not quote \\(lq$cite\\(rq"
done <<<"$cites"
echo "ok: no warning; chariot $version, $date_page_en, $(titres "$page_installee" | wc -l) sections in English as in French," \
  "$(wc -l <<<"$cites") French quotes kept"

echo "== copyright and changelog"
copyright=$prefixe/share/doc/chariot/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  echec "copyright: not in Debian's machine-readable format"
grep -qx 'Copyright: 2026 the chariot developers' "$copyright" || echec "copyright: no Copyright field of the chariot developers"
[ "$(grep -c '^License: Expat$' "$copyright")" = 2 ] || echec "copyright: not the Expat licence for Files: *"
# The licence text of the file, indentation and " ." lines undone, is LICENSE's.
diff <(awk '/^License: Expat$/ { n++; next } n == 2 && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' "$copyright") \
  <(sed -n '/^Permission is hereby granted/,$p' LICENSE) >/dev/null || echec "copyright: the licence text is not LICENSE's"
grep -qx 'Copyright 2026 the chariot developers' LICENSE || echec "LICENSE: not the chariot developers' copyright"
zcat "$prefixe/share/doc/chariot/changelog.gz" | cmp -s - doc/changelog || echec "changelog.gz is not doc/changelog"
echo "ok: Expat licence, changelog of $version ($date_changelog)"

echo "== Debian package (cpack), in $build/paquet/"
rm -rf "$build/paquet"
# cpack is run from the source tree, as a packager might: the package still lands in the build.
non_suivis() { git status --porcelain --untracked-files=all 2>/dev/null | grep '^??' || true; }
avant=$(non_suivis)
journal=$(cpack --config "$build/CPackConfig.cmake" 2>&1) || echec "cpack:"$'\n'"$journal"
deb=$(ls "$build"/paquet/chariot_*.deb)
[ "$(non_suivis)" = "$avant" ] || echec "cpack left files in the source tree:"$'\n'"$(non_suivis)"
dpkg-deb -c "$deb"
contenu=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | LC_ALL=C sort)
[ "$contenu" = "$(sed 's|^|./usr/|' <<<"$attendus")" ] || echec "package contents differ from the installed files"
for champ in Package Version Architecture Maintainer Depends Description; do
  [ -n "$(dpkg-deb -f "$deb" "$champ")" ] || echec "package field $champ is empty"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || echec "package version $(dpkg-deb -f "$deb" Version), changelog $version"
larges=$(dpkg-deb -I "$deb" control | LC_ALL=C.UTF-8 awk '/^Description:/ { d = 1; next } d && /^ / { if (length($0) >= 80) print } d && !/^ / { d = 0 }')
[ -z "$larges" ] || echec "description lines of 80 columns or more:"$'\n'"$larges"
# Every file of the package is dated by the changelog, and a second cpack makes the same package.
[ -z "$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar tv --full-time | grep -v " $(LC_ALL=C date -u -d "@$epoque" '+%Y-%m-%d %H:%M:%S') ")" ] ||
  echec "the package holds files not dated by the changelog ($date_changelog)"
empreinte=$(sha256sum <"$deb")
mv "$deb" "$travail/premier.deb"
journal=$(cd "$travail" && cpack --config "$build/CPackConfig.cmake" 2>&1) || echec "cpack, again:"$'\n'"$journal"
[ "$(sha256sum <"$deb")" = "$empreinte" ] || echec "two runs of cpack make different packages"
echo "ok: $(basename "$deb"), depends on: $(dpkg-deb -f "$deb" Depends); dated $date_changelog, the same twice"

echo "== lintian --pedantic, with the package's overrides"
# The overrides: each one right after the comment that gives its reason, and none for a tag the package
# must not have at all (the sections a stripped program drops).
overrides=$prefixe/share/lintian/overrides/chariot
cmp -s doc/lintian-overrides "$overrides" || echec "the installed overrides are not doc/lintian-overrides"
[ -z "$(awk '/^#/ { c = 1; next } /^chariot: / { if (!c) print NR ": " $0; c = 0; next } { print NR ": " $0 }' "$overrides")" ] ||
  echec "an override without its comment, or a line that is neither: $overrides"
! grep -q 'binary-has-unneeded-section' "$overrides" || echec "the overrides hide an unneeded section of the program"
# Run as root, lintian first says that it should not be: that notice is no tag. Every tag it
# shows, of any severity, fails; an override it did not use is itself a tag.
rapport=$(lintian --pedantic --display-info --show-overrides "$deb" 2>&1) || true
[ -z "$rapport" ] || echo "$rapport"
! grep -Ev '^(O|N): |^running with root privileges is not recommended!$' <<<"$rapport" >/dev/null ||
  echec "lintian --pedantic reports tags that no override names"
while IFS= read -r ligne; do
  etiquette=$(cut -d' ' -f2 <<<"$ligne")
  grep -q "^O: chariot: $etiquette " <<<"$rapport" || echec "lintian did not meet the overridden $ligne"
done < <(grep '^chariot: ' "$overrides")
echo "ok: nothing but the $(grep -c '^chariot: ' "$overrides") commented overrides ($(grep -c '^O: ' <<<"$rapport") tags)"

echo "== hardening of the packaged program (readelf)"
extrait=$travail/extrait
dpkg-deb -x "$deb" "$extrait"
binaire=$extrait/usr/bin/chariot
# Stripped as Debian ships it: neither the compiler's .comment nor a bare .note; the notes the
# system reads are kept.
sections=$(readelf -SW "$binaire" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p')
! grep -qxE '\.comment|\.note' <<<"$sections" || echec "the packaged program keeps a .comment or .note section"
for note in .note.gnu.property .note.ABI-tag .note.gnu.build-id; do
  grep -qxF "$note" <<<"$sections" || echec "the packaged program lost its $note section"
done
! readelf -SW "$binaire" | grep -q '\.symtab' || echec "the packaged program is not stripped"
readelf -h "$binaire" | grep -q 'Type: *DYN' || echec "not a position-independent executable"
readelf -d "$binaire" | grep -q 'FLAGS_1.*PIE' || echec "no PIE flag"
readelf -lW "$binaire" | grep -q 'GNU_RELRO' || echec "no RELRO segment"
readelf -d "$binaire" | grep -Eq 'BIND_NOW|FLAGS_1.* NOW' || echec "no BIND_NOW"
symboles=$(readelf --dyn-syms -W "$binaire")
grep -q '__stack_chk_fail' <<<"$symboles" || echec "no stack protector (__stack_chk_fail)"
grep -Eq '__[a-z_]+_chk@' <<<"$symboles" || echec "no fortified function (_FORTIFY_SOURCE)"
bibliotheques=$(readelf -d "$binaire" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' ')
case "$bibliotheques" in *libstdc++*) echec "the C++ runtime is loaded, not linked in: $bibliotheques" ;; esac
echo "ok: stripped, no .comment nor .note (its notes: $(grep '^\.note' <<<"$sections" | tr '\n' ' '));"
echo "    PIE, RELRO, BIND_NOW, stack protector, fortified ($(grep -Eo '__[a-z_]+_chk' <<<"$symboles" | sort -u | tr '\n' ' '));" \
  "loads $bibliotheques"

if [ "$(id -u)" != 0 ]; then
  echo "== shop set-up (SETTING UP A SHOP), installed in a prefix"
  bash scripts/verif_magasin.sh "$prefixe/bin/chariot" "$prefixe/share/chariot/exemple" "$page_installee" "$page_installee_fr"
  echo "== dpkg -i / dpkg -r skipped: not root"
elif dpkg-query -W -f '${Status}' chariot 2>/dev/null | grep -q ' installed$' || [ -e /usr/bin/chariot ]; then
  echo "== shop set-up (SETTING UP A SHOP), installed in a prefix"
  bash scripts/verif_magasin.sh "$prefixe/bin/chariot" "$prefixe/share/chariot/exemple" "$page_installee" "$page_installee_fr"
  echo "== dpkg -i / dpkg -r skipped: a chariot is already installed on this machine"
else
  echo "== dpkg -i, then the shop set-up (SETTING UP A SHOP) with the installed program, then dpkg -r"
  paquet_installe=1
  dpkg -i "$deb" >/dev/null
  fichiers=$(dpkg -L chariot)
  while read -r f; do
    [ -e "$f" ] || echec "dpkg -i: $f missing"
  done <<<"$fichiers"
  essayer /usr/bin/chariot /usr/share/chariot/exemple
  [ "$(man -w chariot)" = /usr/share/man/man1/chariot.1.gz ] || echec "man does not find the installed English page"
  [ "$(man -L fr -w chariot)" = /usr/share/man/fr/man1/chariot.1.gz ] || echec "man -L fr does not find the installed French page"
  page_installee=$(man -w chariot)
  page_installee_fr=$(man -L fr -w chariot)
  rendre "$page_installee"
  rendre "$page_installee_fr"
  bash scripts/verif_magasin.sh /usr/bin/chariot /usr/share/chariot/exemple "$page_installee" "$page_installee_fr"
  dpkg -r chariot >/dev/null
  paquet_installe=0
  if dpkg-query -W -f '${Status}' chariot 2>/dev/null | grep -q ' installed$'; then
    echec "dpkg -r: chariot still installed"
  fi
  for f in $(sed 's|^|/usr/|' <<<"$attendus") /usr/share/doc/chariot /usr/share/chariot; do
    [ ! -e "$f" ] || echec "dpkg -r left $f"
  done
  echo "ok: installed, ran, set up a shop, removed without a trace"
fi
echo "installation: ok"
