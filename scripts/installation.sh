#!/usr/bin/env bash
# Makes the Debian packages from the source package of debian/ and checks them as a user, a
# packager or a Debian maintainer meets them:
# - dpkg-buildpackage -us -uc (source and binary packages) in a copy of the tracked files, as they
#   stand in the work tree, in build-installation/chariot-VERSION/: the packages land in
#   build-installation/, the source tree stays as it was, and the source package holds exactly the
#   tracked files (no donnee/, no build folder);
# - a second build, with DEB_BUILD_OPTIONS=nocheck, makes the same .deb: the packages are
#   reproducible (dated by the changelog) and skipping the test suite changes nothing of them;
# - the package holds exactly what `cmake --install` installs (the program, both manual pages, the
#   README, the sample, which the set-up needs) and what debian/ adds: the copyright file, the
#   changelog, lintian's overrides; its fields, its description under 80 columns;
# - both manual pages render without a single warning (man and groff, warnings on), their
#   version and date are the changelog's, they have the same sections in the same order, and the
#   English one quotes every French text the French one quotes;
# - the copyright file is LICENSE in Debian's machine-readable format, the changelog is
#   debian/changelog;
# - `lintian --pedantic`, Debian's package checker, on the .changes (source and binary packages)
#   reports nothing but what the overrides name, each override with its comment and each one used;
# - the packaged program is stripped as Debian ships it (no .comment nor bare .note section; the
#   GNU property, ABI tag and build-id notes kept), is the Release build (no assertion, -O3) and
#   carries Debian's hardening (readelf): PIE, full RELRO and BIND_NOW, the stack protector, the
#   fortified C library functions; it loads no C++ runtime;
# - the shop's set-up of the manual pages (scripts/verif_magasin.sh), with the packaged program;
# - as root, on a machine where no chariot is installed: the package is installed with dpkg -i
#   (man finds the pages, the program runs, the shop is set up with the installed program) and
#   removed with dpkg -r, which must leave none of its files behind; then the package's own tests
#   (debian/tests, autopkgtest with its null runner) run on the package installed again, every
#   one of them must pass (a skipped test fails), and the package is purged. Where it cannot run
#   (not root, a chariot already installed, which it never replaces), the script says so and goes
#   on with the package's program unpacked in a temporary folder.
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

# The tools, from Debian's packages when one is missing: debhelper, dpkg-dev and fakeroot to build
# the packages, lintian to check them, autopkgtest to run their tests, man and groff to render the
# pages, readelf for the hardening, flock and setpriv for the shop's sessions, python3 for its
# tills' terminal.
installer_manquants dh:debhelper dpkg-buildpackage:dpkg-dev fakeroot:fakeroot lintian:lintian autopkgtest:autopkgtest \
  man:man-db groff:groff-base dpkg-deb:dpkg gzip:gzip readelf:binutils flock:util-linux setpriv:util-linux tar:tar \
  python3:python3

travail=$(mktemp -d /tmp/chariot-installation-XXXXXX)
# The unprivileged accounts of the shop's sessions reach the programs and the folders in here.
chmod 755 "$travail"
paquet_installe=0
nettoyer() {
  if [ "$paquet_installe" = 1 ]; then dpkg --purge chariot chariot-dbgsym >/dev/null 2>&1 || true; fi
  rm -rf "$travail"
}
trap nettoyer EXIT

# The version and the date of the release, from the changelog as Debian's tools read it.
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
date_changelog=$(dpkg-parsechangelog -l debian/changelog -S Date)
[ -n "$version" ] && [ -n "$date_changelog" ] || echec "debian/changelog: no version or no date in its first entry"
epoque=$(LC_ALL=C date -u -d "$date_changelog" +%s) || echec "debian/changelog: unreadable date $date_changelog"
mois_fr=(janvier février mars avril mai juin juillet août septembre octobre novembre décembre)
mois=$(LC_ALL=C date -u -d "@$epoque" +%-m)
date_page="$(LC_ALL=C date -u -d "@$epoque" +%-d) ${mois_fr[$((mois - 1))]} $(LC_ALL=C date -u -d "@$epoque" +%Y)"
date_page_en=$(LC_ALL=C date -u -d "@$epoque" '+%-d %B %Y')
architecture=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$build/chariot_${version}_${architecture}.deb
dbgsym=$build/chariot-dbgsym_${version}_${architecture}.deb
changes=$build/chariot_${version}_${architecture}.changes

# What `cmake --install` installs under its prefix, and what the package adds from debian/.
installes_cmake="bin/chariot
share/chariot/exemple/articles.txt
share/chariot/exemple/client.txt
share/chariot/exemple/mdp.txt
share/doc/chariot/README.md
share/man/fr/man1/chariot.1.gz
share/man/man1/chariot.1.gz"
attendus="usr/bin/chariot
usr/share/chariot/exemple/articles.txt
usr/share/chariot/exemple/client.txt
usr/share/chariot/exemple/mdp.txt
usr/share/doc/chariot/README.md.gz
usr/share/doc/chariot/changelog.gz
usr/share/doc/chariot/copyright
usr/share/lintian/overrides/chariot
usr/share/man/fr/man1/chariot.1.gz
usr/share/man/man1/chariot.1.gz"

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

# ---------------------------------------------------------------- the packages
# The tracked files, as they stand in the work tree (a tracked file deleted there is left out),
# nothing else.
suivis() { git ls-files -z | while IFS= read -r -d '' f; do if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\n' "$f"; fi; done; }
# What git sees of the source tree, this script's own folder aside.
etat() { git status --porcelain --ignored=matching | grep -vx '!! build-installation/' || true; }
etat_source=$(etat)
source=$build/chariot-$version
# The copy is taken once, so that both builds start from the same files.
copie=$travail/copie
mkdir "$copie"
suivis | tr '\n' '\0' | tar --null --no-recursion -T - -cf - | tar -xf - -C "$copie"
# construire LOG [DEB_BUILD_OPTIONS...]: dpkg-buildpackage -us -uc in a fresh copy of the tracked files.
construire() {
  local journal=$1
  shift
  rm -rf "$source"
  cp -a "$copie" "$source"
  (cd "$source" && DEB_BUILD_OPTIONS="parallel=$jobs $*" dpkg-buildpackage -us -uc) >"$journal" 2>&1 ||
    { tail -n 60 "$journal"; echec "dpkg-buildpackage failed (whole log: $journal)"; }
}

echo "== dpkg-buildpackage -us -uc (source and binary, the test suite run), in $build"
rm -rf "$build"
mkdir -p "$build"
construire "$build/construction.log"
[ -f "$deb" ] && [ -f "$dbgsym" ] && [ -f "$changes" ] || echec "dpkg-buildpackage made no $deb, $dbgsym or $changes"
grep -q 'tests passed, 0 tests failed out of' "$build/construction.log" || echec "the build ran no test suite ($build/construction.log)"
empreintes=$(sha256sum <"$deb"; sha256sum <"$dbgsym")
echo "ok: $(cd "$build" && ls chariot*_"$version"* | tr '\n' ' '); $(grep -o '[0-9]*% tests passed, 0 tests failed out of [0-9]*' "$build/construction.log" | tail -n 1)"

echo "== again, with DEB_BUILD_OPTIONS=nocheck: the same .deb"
construire "$build/construction-nocheck.log" nocheck
! grep -q 'tests passed' "$build/construction-nocheck.log" || echec "nocheck: the test suite ran"
[ "$(sha256sum <"$deb"; sha256sum <"$dbgsym")" = "$empreintes" ] || echec "the second build (nocheck) made different packages"
[ "$(etat)" = "$etat_source" ] || echec "building the packages changed the source tree:"$'\n'"$(etat)"
# The source package: exactly the tracked files, but git's own (.gitignore), which dpkg-source
# leaves out.
dans_source=$(tar -tf "$build/chariot_$version.tar.xz" | sed 's|^[^/]*/||' | grep -v '/$' | grep -v '^$' | LC_ALL=C sort)
a_livrer=$(cd "$copie" && find . -type f -o -type l | sed 's|^\./||' | grep -Ev '(^|/)\.git(ignore|attributes|modules)$' | LC_ALL=C sort)
[ "$dans_source" = "$a_livrer" ] ||
  echec "the source package is not the tracked files:"$'\n'"$(diff <(echo "$dans_source") <(echo "$a_livrer") || true)"
echo "ok: the same $(basename "$deb") and $(basename "$dbgsym"), with or without the tests; the source package holds the $(wc -l <<<"$dans_source") tracked files, the source tree is untouched"

echo "== the package's files: cmake --install's, and debian/'s"
contenu=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./||' | LC_ALL=C sort)
[ "$contenu" = "$attendus" ] || echec "package contents:"$'\n'"$contenu"$'\n'"expected:"$'\n'"$attendus"
extrait=$travail/extrait
dpkg-deb -x "$deb" "$extrait"
# What `cmake --install` puts under a prefix, from the package's own build folder: the package
# takes exactly these (the README compressed, the program stripped: the same build-id).
obj=$source/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)
prefixe=$travail/prefixe
cmake --install "$obj" --prefix "$prefixe" >/dev/null
installes=$(cd "$prefixe" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installes" = "$installes_cmake" ] || echec "cmake --install:"$'\n'"$installes"$'\n'"expected:"$'\n'"$installes_cmake"
identifiant() { readelf -n "$1" | sed -n 's/^ *Build ID: //p'; }
[ -n "$(identifiant "$prefixe/bin/chariot")" ] && [ "$(identifiant "$prefixe/bin/chariot")" = "$(identifiant "$extrait/usr/bin/chariot")" ] ||
  echec "the packaged program is not the one cmake --install installs"
for f in share/chariot/exemple/articles.txt share/chariot/exemple/client.txt share/chariot/exemple/mdp.txt share/man/man1/chariot.1.gz share/man/fr/man1/chariot.1.gz; do
  cmp -s "$prefixe/$f" "$extrait/usr/$f" || echec "the package's $f is not cmake --install's"
done
zcat "$extrait/usr/share/doc/chariot/README.md.gz" | cmp -s - "$prefixe/share/doc/chariot/README.md" || echec "the package's README is not cmake --install's"
for f in articles.txt client.txt mdp.txt; do
  cmp -s "sample/$f" "$extrait/usr/share/chariot/exemple/$f" || echec "share/chariot/exemple/$f differs from sample/$f"
done
page_installee=$extrait/usr/share/man/man1/chariot.1.gz
page_installee_fr=$extrait/usr/share/man/fr/man1/chariot.1.gz
zcat "$page_installee" | cmp -s - "$obj/page/chariot.1" || echec "the packaged English page is not the build's"
zcat "$page_installee_fr" | cmp -s - "$obj/page/fr/chariot.1" || echec "the packaged French page is not the build's"
[ "$(man -M "$extrait/usr/share/man" -w chariot)" = "$page_installee" ] || echec "man -M .../usr/share/man does not find the English chariot"
# man -M looks in no language's folder: MANPATH does.
[ "$(MANPATH="$extrait/usr/share/man" man -L fr -w chariot)" = "$page_installee_fr" ] || echec "man -L fr does not find the French chariot"
essayer "$extrait/usr/bin/chariot" "$extrait/usr/share/chariot/exemple"
for champ in Package Version Architecture Maintainer Depends Description; do
  [ -n "$(dpkg-deb -f "$deb" "$champ")" ] || echec "package field $champ is empty"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || echec "package version $(dpkg-deb -f "$deb" Version), changelog $version"
larges=$(dpkg-deb -I "$deb" control | LC_ALL=C.UTF-8 awk '/^Description:/ { d = 1; next } d && /^ / { if (length($0) >= 80) print } d && !/^ / { d = 0 }')
[ -z "$larges" ] || echec "description lines of 80 columns or more:"$'\n'"$larges"
[ -z "$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar tv --full-time | grep -v " $(LC_ALL=C date -u -d "@$epoque" '+%Y-%m-%d %H:%M:%S') ")" ] ||
  echec "the package holds files not dated by the changelog ($date_changelog)"
echo "ok: ${attendus//$'\n'/, }; depends on: $(dpkg-deb -f "$deb" Depends)"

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
  echec "the English page's heading is $entete, not version $version of $date_page_en (debian/changelog)"
entete=$(zcat "$page_installee_fr" | grep '^\.TH ')
[ "$entete" = ".TH CHARIOT 1 \"$date_page\" \"chariot $version\" \"Commandes utilisateur\"" ] ||
  echec "the French page's heading is $entete, not version $version of $date_page (debian/changelog)"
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
copyright=$extrait/usr/share/doc/chariot/copyright
cmp -s debian/copyright "$copyright" || echec "the packaged copyright is not debian/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  echec "copyright: not in Debian's machine-readable format"
grep -qx 'Copyright: 2026 the chariot developers' "$copyright" || echec "copyright: no Copyright field of the chariot developers"
[ "$(grep -c '^License: Expat$' "$copyright")" = 2 ] || echec "copyright: not the Expat licence for Files: *"
# The licence text of the file, indentation and " ." lines undone, is LICENSE's.
diff <(awk '/^License: Expat$/ { n++; next } n == 2 && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' "$copyright") \
  <(sed -n '/^Permission is hereby granted/,$p' LICENSE) >/dev/null || echec "copyright: the licence text is not LICENSE's"
grep -qx 'Copyright 2026 the chariot developers' LICENSE || echec "LICENSE: not the chariot developers' copyright"
zcat "$extrait/usr/share/doc/chariot/changelog.gz" | cmp -s - debian/changelog || echec "changelog.gz is not debian/changelog"
echo "ok: Expat licence, changelog of $version ($date_changelog)"

echo "== lintian --pedantic on $(basename "$changes") (source and binary packages), with the overrides"
# The overrides: each one right after the comment that gives its reason, and none for a tag the
# package must not have at all (the sections a stripped program drops).
cmp -s debian/chariot.lintian-overrides "$extrait/usr/share/lintian/overrides/chariot" ||
  echec "the packaged overrides are not debian/chariot.lintian-overrides"
for overrides in debian/chariot.lintian-overrides debian/source/lintian-overrides; do
  [ -z "$(awk '/^#/ { c = 1; next } /^chariot( source)?: / { if (!c) print NR ": " $0; next } { c = 0; print NR ": " $0 }' "$overrides")" ] ||
    echec "an override without its comment, or a line that is neither: $overrides"
  ! grep -q 'binary-has-unneeded-section' "$overrides" || echec "$overrides hides an unneeded section of the program"
done
# Run as root, lintian first says that it should not be: that notice is no tag. Every tag it
# shows, of any severity, fails; an override it did not use is itself a tag.
rapport=$(lintian --pedantic --display-info --show-overrides "$changes" 2>&1) || true
[ -z "$rapport" ] || echo "$rapport"
! grep -Ev '^(O|N): |^running with root privileges is not recommended!$' <<<"$rapport" >/dev/null ||
  echec "lintian --pedantic reports tags that no override names"
while IFS= read -r ligne; do
  paquet=${ligne%%: *}
  etiquette=$(cut -d' ' -f"$([ "$paquet" = "chariot source" ] && echo 3 || echo 2)" <<<"$ligne")
  grep -q "^O: $paquet: $etiquette " <<<"$rapport" || echec "lintian did not meet the overridden $ligne"
done < <(grep -h '^chariot' debian/chariot.lintian-overrides debian/source/lintian-overrides)
echo "ok: nothing but the $(cat debian/chariot.lintian-overrides debian/source/lintian-overrides | grep -c '^chariot') commented overrides ($(grep -c '^O: ' <<<"$rapport") tags)"

echo "== the packaged program: stripped, the Release build, hardened (readelf)"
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
# The Release build: no assertion of the program nor of the standard library, and every file of
# the program (compiled with the project's -ffp-contract=off) compiled at -O3, the last -O of its
# command line, which its debug information in the -dbgsym package records.
! grep -q '__assert_fail' <<<"$symboles" || echec "the packaged program keeps its assertions (__assert_fail)"
! grep -qa "Assertion '" "$binaire" || echec "the packaged program keeps the standard library's assertions"
dpkg-deb -x "$dbgsym" "$travail/dbgsym"
options=$(find "$travail/dbgsym/usr/lib/debug" -name '*.debug' -exec readelf --debug-dump=info {} + 2>/dev/null |
  sed -n 's/.*DW_AT_producer *: *\(([^)]*)\)* *//p' | grep -- '-ffp-contract=off' || true)
[ -n "$options" ] || echec "the -dbgsym package records no compilation of the program"
[ -z "$(awk '{ o = ""; for (i = 1; i <= NF; i++) if ($i ~ /^-O/) o = $i; if (o != "-O3") print }' <<<"$options")" ] ||
  echec "a file of the program is not compiled at -O3"
bibliotheques=$(readelf -d "$binaire" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' ')
case "$bibliotheques" in *libstdc++*) echec "the C++ runtime is loaded, not linked in: $bibliotheques" ;; esac
echo "ok: the Release build (no assertion, $(wc -l <<<"$options") files at -O3)"
echo "ok: stripped, no .comment nor .note (its notes: $(grep '^\.note' <<<"$sections" | tr '\n' ' '));"
echo "    PIE, RELRO, BIND_NOW, stack protector, fortified ($(grep -Eo '__[a-z_]+_chk' <<<"$symboles" | sort -u | tr '\n' ' '));" \
  "loads $bibliotheques"

if [ "$(id -u)" != 0 ]; then
  echo "== shop set-up (SETTING UP A SHOP), with the package's program unpacked"
  bash scripts/verif_magasin.sh "$extrait/usr/bin/chariot" "$extrait/usr/share/chariot/exemple" "$page_installee" "$page_installee_fr"
  echo "== dpkg -i / dpkg -r and the package's tests (autopkgtest) skipped: not root"
elif dpkg-query -W -f '${Status}' chariot 2>/dev/null | grep -q ' installed$' || [ -e /usr/bin/chariot ]; then
  echo "== shop set-up (SETTING UP A SHOP), with the package's program unpacked"
  bash scripts/verif_magasin.sh "$extrait/usr/bin/chariot" "$extrait/usr/share/chariot/exemple" "$page_installee" "$page_installee_fr"
  echo "== dpkg -i / dpkg -r and the package's tests (autopkgtest) skipped: a chariot is already installed on this machine"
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
  absents() {
    local f
    for f in $(sed 's|^|/|' <<<"$attendus") /usr/share/doc/chariot /usr/share/chariot; do
      [ ! -e "$f" ] || echec "$1 left $f"
    done
  }
  absents "dpkg -r"
  echo "ok: installed, ran, set up a shop, removed without a trace"

  # The package's tests, on the package installed by autopkgtest (the null runner: this machine
  # is the testbed), which also installs what the tests depend on and leaves it installed.
  echo "== the package's tests (debian/tests, autopkgtest, null runner), then dpkg --purge"
  paquet_installe=1
  statut=0
  CMAKE_BUILD_PARALLEL_LEVEL=$jobs autopkgtest --summary-file="$build/autopkgtest.resume" "$changes" -- null \
    >"$build/autopkgtest.log" 2>&1 || statut=$?
  resume=$(sed 's/  */ /g' "$build/autopkgtest.resume" 2>/dev/null || true)
  # Every test named in debian/tests/control ran and passed, and no line of the summary is
  # anything but a pass (a skip, a failure, an error of the testbed).
  manquants=""
  for nom in $(sed -n 's/^Tests: *//p' debian/tests/control | tr ',' ' '); do
    grep -qx "$nom PASS" <<<"$resume" || manquants="$manquants $nom"
  done
  if [ "$statut" != 0 ] || [ -n "$manquants" ] || [ -z "$resume" ] || grep -qv ' PASS$' <<<"$resume"; then
    tail -n 60 "$build/autopkgtest.log"
    echec "autopkgtest: exit status $statut (0: every test passed; 2: one skipped), not passed:$manquants, summary:"$'\n'"$resume"
  fi
  dpkg --purge chariot >/dev/null
  if dpkg-query -W -f '${Status}' chariot-dbgsym 2>/dev/null | grep -q ' installed$'; then dpkg --purge chariot-dbgsym >/dev/null; fi
  paquet_installe=0
  [ -z "$(dpkg-query -W -f '${Status}' chariot 2>/dev/null | grep -v 'not-installed' || true)" ] || echec "dpkg --purge: chariot still known to dpkg"
  absents "dpkg --purge"
  echo "ok: ${resume//$'\n'/, }; purged"
fi
echo "installation: ok"
