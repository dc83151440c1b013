#!/usr/bin/env bash
# Benchmark of whole chariot sessions, beside plain C programs doing the same.
#
#   bash bench/run.sh            # 7 timed runs of each workload (after one untimed warm-up run)
#   RUNS=9 bash bench/run.sh     # more runs; STARTS=201 for more start-up runs (default 101)
#   CHARIOT_HARDENING=OFF bash bench/run.sh   # the program without Debian's hardening, to measure its cost
#
# Builds chariot in Release mode in build-bench/ (no tests), builds the C baselines, the lower
# bound and the measuring driver there too, writes the data files and the answers of every
# workload into a temporary directory (on /dev/shm when there is one, so that the fsync of the
# saves costs no disk time), and runs each workload with standard output and standard error sent
# to /dev/null. It prints one table: median wall time, median user+system CPU time and the largest
# peak resident set over the runs, then the ratio of every workload to its baseline, the start-up
# against a C program, the lower bound and the scaling. The table is also kept in
# bench/resultats/ (not versioned).
#
# Before timing, it checks that chariot and the recap baseline print the same recap rows and
# totals for workload 1, that the menu baseline prints exactly chariot's bytes and saves exactly
# its files on the other workloads, and that every session ends with exit status 0.
set -euo pipefail

RUNS=${RUNS:-7}
STARTS=${STARTS:-101}
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build-bench}
# Build jobs: CMAKE_BUILD_PARALLEL_LEVEL when it is set, otherwise every core.
JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
NB_RECAPS_PETIT=2000
NB_RECAPS_GRAND=20000
NB_CHURN=50000
NB_REFUS=200000
# Workloads 2, 3 and 3r are also run ten times longer, to show that their cost is linear.
NB_CHURN_LONG=$((10 * NB_CHURN))
NB_REFUS_LONG=$((10 * NB_REFUS))

# shellcheck source=scripts/outils_manquants.sh
. "$ROOT/scripts/outils_manquants.sh"
installer_manquants ninja:ninja-build

echo "== build (Release, preset bench) in $BUILD"
# The preset "bench" of CMakePresets.json: Release, hardened as the package is, no tests. Warnings
# stay warnings here: the tests' builds make them errors, and a measurement should not stop on a
# warning that only the optimiser of one compiler version raises.
# The preset sets every option of the project, so a build without the hardening is asked for here,
# at each run, and the next run without it builds the hardened program again.
(cd "$ROOT" && cmake --preset bench -B "$BUILD" -DCHARIOT_HARDENING="${CHARIOT_HARDENING:-ON}" >/dev/null)
cmake --build "$BUILD" --target chariot -j "$JOBS" >/dev/null
cc -std=c11 -O2 -ffp-contract=off -Wall -Wextra -Werror -o "$BUILD/baseline" "$ROOT/bench/baseline.c" -lm
cc -std=c11 -O2 -ffp-contract=off -Wall -Wextra -Werror -o "$BUILD/baseline_menus" "$ROOT/bench/baseline_menus.c"
cc -std=c11 -O2 -Wall -Wextra -Werror -o "$BUILD/borne" "$ROOT/bench/borne.c"
cc -std=c11 -O2 -Wall -Wextra -Werror -o "$BUILD/mesure" "$ROOT/bench/mesure.c"
c++ -std=c++20 -O3 -ffp-contract=off -Wall -Wextra -Werror -I"$ROOT/src" -o "$BUILD/verif_reel" \
  "$ROOT/bench/verif_reel.cc" "$ROOT/src/app/core_logic/commun/format.cc"
CHARIOT=$BUILD/chariot
BASELINE=$BUILD/baseline
BASELINE_MENUS=$BUILD/baseline_menus
BORNE=$BUILD/borne
MESURE=$BUILD/mesure
echo "   chariot loads: $(readelf -d "$CHARIOT" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' ')"

if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMP=$(mktemp -d -p /dev/shm chariot-bench.XXXXXX)
else
  TMP=$(mktemp -d -t chariot-bench.XXXXXX)
fi
trap 'rm -rf "$TMP"' EXIT

# ---------------------------------------------------------------- data files
# Client session: 100 articles (the table's capacity), five clients, the session's client is 7.
mkdir -p "$TMP/donnees/client" "$TMP/donnees/resp"
awk 'BEGIN {
  for (i = 0; i < 100; i++)
    printf "\t %d\t  %.2f\t %.2f\t %.2f\n", 1001 + i, (i * 37 % 200) / 10 + 0.25, (i * 53 % 300) / 10 + 0.5,
           (i * 71 % 1000) / 10 + 0.99
}' >"$TMP/donnees/client/articles.txt"
printf '1 12.40 0\n3 57.25 1\n7 4.50 0\n12 0.00 0\n40 140.80 0\n' >"$TMP/donnees/client/client.txt"

# Manager session: 90 articles, the same clients, the password "secret" with a shift of 0.
awk 'BEGIN { for (i = 1; i <= 90; i++) printf "\t %d\t  %.2f\t %.2f\t %.2f\n", i, i / 4, i / 2, i + 0.99 }' \
  >"$TMP/donnees/resp/articles.txt"
cp "$TMP/donnees/client/client.txt" "$TMP/donnees/resp/client.txt"
printf 'secret 0' >"$TMP/donnees/resp/mdp.txt"

# ---------------------------------------------------------------- answers
# Workload 1: client 7, a budget of 1 000 000, vehicle limits of 1 000 000 (no warning), 100 cart
# lines (each addition shows the recap), N recaps (choice 1), checkout without deduction.
entree_recap() {
  awk -v n="$1" 'BEGIN {
    print 2; print 7; print 1; print 1000000; print 1000000; print 1000000
    for (j = 0; j < 100; j++) { print 3; print 1001 + (j * 7) % 100; print 1 + j % 9 }
    for (i = 0; i < n; i++) print 1
    print 9; print 0
  }'
}
entree_recap 0 >"$TMP/w1_zero.in"
entree_recap "$NB_RECAPS_PETIT" >"$TMP/w1_petit.in"
entree_recap "$NB_RECAPS_GRAND" >"$TMP/w1_grand.in"

# Workload 2: the manager adds a new article and deletes the oldest one (row 0, so that every other
# row moves up), N times each; the table stays at 90 rows; then quits (both files saved). With
# N = 0, the same session without the churn: its fixed part.
entree_churn() {
  awk -v n="$1" 'BEGIN {
    print 1; print "secret"
    for (i = 1; i <= n; i++) { print 5; print 90 + i; print 1.5; print 2.25; print 3.75; print 6; print i }
    print 12
  }'
}
entree_churn "$NB_CHURN" >"$TMP/w2.in"
entree_churn "$NB_CHURN_LONG" >"$TMP/w2_long.in"
entree_churn 0 >"$TMP/resp_zero.in"

# Workload 3: N refused answers at the client menu (each one a red message on standard error),
# then checkout of the empty cart; 3r: N refused answers at the manager menu (each one the whole
# menu again on standard output), then quit. With N = 0 (3r: the manager session above), the
# fixed part.
entree_refus() {
  awk -v n="$1" 'BEGIN {
    split("7 8 -1 x 10 abc", refus, " ")
    print 2; print 7; print 0; print 100; print 100
    for (i = 0; i < n; i++) print refus[i % 6 + 1]
    print 9; print 0
  }'
}
entree_refus_resp() {
  awk -v n="$1" 'BEGIN {
    split("13 -1 x 99", refus, " ")
    print 1; print "secret"
    for (i = 0; i < n; i++) print refus[i % 4 + 1]
    print 12
  }'
}
entree_refus "$NB_REFUS" >"$TMP/w3.in"
entree_refus "$NB_REFUS_LONG" >"$TMP/w3_long.in"
entree_refus 0 >"$TMP/client_zero.in"
entree_refus_resp "$NB_REFUS" >"$TMP/w3r.in"
entree_refus_resp "$NB_REFUS_LONG" >"$TMP/w3r_long.in"

# ---------------------------------------------------------------- running
# lancer PROG DONNEES ENTREE SORTIE: one run in a fresh working directory holding a copy of the
# data files; prints the driver's line "wall user sys rss status".
lancer() {
  local prog=$1 donnees=$2 entree=$3 sortie=$4
  rm -rf "$TMP/travail"
  mkdir -p "$TMP/travail/donnee"
  cp "$donnees"/* "$TMP/travail/donnee/"
  "$MESURE" "$TMP/travail" "$entree" "$sortie" /dev/null "$prog"
}

# The recap rows, the totals and the checkout lines, wherever a prompt left them on a line.
lignes_recap() {
  grep -aoE $'Récap :|Réf   Qté .*|[0-9]+\t [0-9]+(\t [-0-9.]+){6}|(Prix total à payer|Cagnotte totale|Volume utilise|Charge Actuelle|Budget) ?: .*|Attention : |Dépassement .*' "$1"
}

echo "== checking that chariot and the baseline print the same recaps (workload 1, $NB_RECAPS_PETIT recaps)"
for p in chariot baseline; do
  prog=$CHARIOT
  [ "$p" = baseline ] && prog=$BASELINE
  read -r _ _ _ _ statut < <(lancer "$prog" "$TMP/donnees/client" "$TMP/w1_petit.in" "$TMP/$p.out")
  if [ "$statut" != 0 ]; then
    echo "$p ended with status $statut" >&2
    exit 1
  fi
  lignes_recap "$TMP/$p.out" >"$TMP/$p.recap"
done
if ! cmp -s "$TMP/chariot.recap" "$TMP/baseline.recap"; then
  echo "chariot and the baseline differ on the recaps:" >&2
  diff "$TMP/chariot.recap" "$TMP/baseline.recap" | head -20 >&2
  exit 1
fi
octets_chariot=$(wc -c <"$TMP/chariot.out")
octets_baseline=$(wc -c <"$TMP/baseline.out")
echo "   same $(wc -l <"$TMP/chariot.recap") recap lines; bytes printed: chariot $octets_chariot, baseline $octets_baseline"
rm -f "$TMP"/*.out "$TMP"/*.recap

echo "== checking that the other sessions run to their end"
# fin_attendue NOM DONNEES ENTREE: the session must end with status 0 and "Au revoir !".
fin_attendue() {
  local nom=$1 donnees=$2 entree=$3 statut
  read -r _ _ _ _ statut < <(lancer "$CHARIOT" "$donnees" "$entree" "$TMP/$nom.out")
  if [ "$statut" != 0 ] || [ "$(tail -c 12 "$TMP/$nom.out")" != "Au revoir !" ]; then
    echo "$nom: the session did not run to its end (status $statut)" >&2
    tail -c 300 "$TMP/$nom.out" >&2
    exit 1
  fi
  echo "   $nom: $(wc -c <"$TMP/$nom.out") bytes printed"
  rm -f "$TMP/$nom.out"
}
fin_attendue w2 "$TMP/donnees/resp" "$TMP/w2.in"
# After the churn the table holds the last 90 articles added, in the order they were added.
attendu=$(seq $((NB_CHURN + 1)) $((NB_CHURN + 90)) | tr '\n' ' ')
obtenu=$(awk '{ printf "%s ", $1 }' "$TMP/travail/donnee/articles.txt")
if [ "$obtenu" != "$attendu" ]; then
  echo "w2: the saved article table is not the expected one" >&2
  exit 1
fi
fin_attendue w3 "$TMP/donnees/client" "$TMP/w3.in"
fin_attendue w3r "$TMP/donnees/resp" "$TMP/w3r.in"

echo "== checking that the menu baseline prints chariot's bytes and saves its files"
# pareil NOM DONNEES ENTREE: standard output, standard error, exit status and the data files after
# the run, byte for byte, for chariot and the menu baseline.
pareil() {
  local nom=$1 donnees=$2 entree=$3 p prog statut
  for p in chariot baseline_menus; do
    prog=$CHARIOT
    [ "$p" = baseline_menus ] && prog=$BASELINE_MENUS
    rm -rf "$TMP/$p"
    mkdir -p "$TMP/$p/donnee"
    cp "$donnees"/* "$TMP/$p/donnee/"
    read -r _ _ _ _ statut < <("$MESURE" "$TMP/$p" "$entree" "$TMP/$p.out" "$TMP/$p.err" "$prog")
    echo "$statut" >"$TMP/$p.statut"
  done
  for f in out err statut; do
    if ! cmp -s "$TMP/chariot.$f" "$TMP/baseline_menus.$f"; then
      echo "$nom: chariot and the menu baseline differ (std$f, or the exit status):" >&2
      cmp "$TMP/chariot.$f" "$TMP/baseline_menus.$f" >&2 || true
      exit 1
    fi
  done
  if ! diff -r "$TMP/chariot/donnee" "$TMP/baseline_menus/donnee" >/dev/null; then
    echo "$nom: chariot and the menu baseline save different files" >&2
    exit 1
  fi
  echo "   $nom: same $(wc -c <"$TMP/chariot.out") + $(wc -c <"$TMP/chariot.err") bytes, status $(cat "$TMP/chariot.statut")"
  rm -rf "$TMP/chariot" "$TMP/baseline_menus" "$TMP"/chariot.* "$TMP"/baseline_menus.*
}
pareil w2 "$TMP/donnees/resp" "$TMP/w2.in"
pareil w3 "$TMP/donnees/client" "$TMP/w3.in"
pareil w3r "$TMP/donnees/resp" "$TMP/w3r.in"
# Started on an empty standard input, the menu baseline prints the first screen, reads one number
# and finds the end of the input, as chariot does: the yardstick of the start-up.
pareil "start-up" "$TMP/donnees/client" /dev/null

# The lower bound writes what the 20 000-recap session prints, kept from one run of chariot.
read -r _ _ _ _ statut < <(lancer "$CHARIOT" "$TMP/donnees/client" "$TMP/w1_grand.in" "$TMP/w1_grand.out")
[ "$statut" = 0 ] || { echo "w1 ($NB_RECAPS_GRAND recaps) ended with status $statut" >&2; exit 1; }

echo "== checking the %.2f writer against printf"
"$BUILD/verif_reel"

mkdir -p "$ROOT/bench/resultats"
BRUT=$ROOT/bench/resultats/mesures.txt
: >"$BRUT"

# The timed jobs: "NOM PROG DONNEES ENTREE". Each gets one untimed warm-up run; then the timed runs
# go round all the jobs RUNS times, so that a change in the machine's load falls on every program
# alike rather than on one of them. Each line of the driver is kept in the raw file as
# "NOM wall user sys rss status".
TRAVAUX=(
  "w1-0-chariot $CHARIOT $TMP/donnees/client $TMP/w1_zero.in"
  "w1-0-baseline $BASELINE $TMP/donnees/client $TMP/w1_zero.in"
  "w1-2000-chariot $CHARIOT $TMP/donnees/client $TMP/w1_petit.in"
  "w1-2000-baseline $BASELINE $TMP/donnees/client $TMP/w1_petit.in"
  "w1-20000-chariot $CHARIOT $TMP/donnees/client $TMP/w1_grand.in"
  "w1-20000-baseline $BASELINE $TMP/donnees/client $TMP/w1_grand.in"
  "w1-20000-borne $BORNE $TMP/donnees/client $TMP/w1_grand.out"
  "w2-chariot $CHARIOT $TMP/donnees/resp $TMP/w2.in"
  "w2-baseline $BASELINE_MENUS $TMP/donnees/resp $TMP/w2.in"
  "w2-long-chariot $CHARIOT $TMP/donnees/resp $TMP/w2_long.in"
  "w3-chariot $CHARIOT $TMP/donnees/client $TMP/w3.in"
  "w3-baseline $BASELINE_MENUS $TMP/donnees/client $TMP/w3.in"
  "w3-long-chariot $CHARIOT $TMP/donnees/client $TMP/w3_long.in"
  "w3-zero-chariot $CHARIOT $TMP/donnees/client $TMP/client_zero.in"
  "w3r-chariot $CHARIOT $TMP/donnees/resp $TMP/w3r.in"
  "w3r-baseline $BASELINE_MENUS $TMP/donnees/resp $TMP/w3r.in"
  "w3r-long-chariot $CHARIOT $TMP/donnees/resp $TMP/w3r_long.in"
  "resp-zero-chariot $CHARIOT $TMP/donnees/resp $TMP/resp_zero.in"
)

echo "== timing ($RUNS runs of each workload)"
for travail in "${TRAVAUX[@]}"; do
  read -r nom prog donnees entree <<<"$travail"
  lancer "$prog" "$donnees" "$entree" /dev/null >/dev/null
done
for ((r = 1; r <= RUNS; r++)); do
  for travail in "${TRAVAUX[@]}"; do
    read -r nom prog donnees entree <<<"$travail"
    ligne=$(lancer "$prog" "$donnees" "$entree" /dev/null)
    statut=${ligne##* }
    if [ "$statut" != 0 ]; then
      echo "$nom: exit status $statut" >&2
      exit 1
    fi
    echo "$nom $ligne" >>"$BRUT"
  done
  echo "   round $r of $RUNS done"
done

# Start-up: the program started on an empty standard input prints its first screen, reads one
# number, finds the end of the input and stops; the menu baseline does the same. STARTS runs of
# each, in turn, in an empty directory.
echo "== start-up ($STARTS runs of each, alternating)"
mkdir -p "$TMP/vide"
for ((r = 1; r <= STARTS; r++)); do
  echo "demarrage-chariot $("$MESURE" "$TMP/vide" /dev/null /dev/null /dev/null "$CHARIOT")" >>"$BRUT"
  echo "demarrage-baseline $("$MESURE" "$TMP/vide" /dev/null /dev/null /dev/null "$BASELINE_MENUS")" >>"$BRUT"
done

# ---------------------------------------------------------------- table
TABLE=$ROOT/bench/resultats/table.txt
awk -v runs="$RUNS" -v starts="$STARTS" -v coeurs="$(nproc)" -v charge="$(cut -d' ' -f1-3 /proc/loadavg)" \
    -v octets="$(wc -c <"$TMP/w1_grand.out")" '
function mediane(v, n,   i, j, t) {
  for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
  return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
# net(LONG, COURT, ZERO): how many times the longer session costs the shorter one, less the fixed
# part of both (the session without the repeated operation), from the fastest runs.
function net(l, c, z) { return (mini[l] - mini[z]) / (mini[c] - mini[z]) }
{
  n[$1]++; mur[$1, n[$1]] = $2; cpu[$1, n[$1]] = $3 + $4
  if (!($1 in mini) || $2 < mini[$1]) mini[$1] = $2
  if ($5 > rss[$1]) rss[$1] = $5
  if (!($1 in vu)) { vu[$1] = 1; ordre[++nb] = $1 }
}
END {
  libelle["w1-0"] = "1. the 100 additions alone, no recap"
  libelle["w1-2000"] = "1. recap-heavy, 2 000 recaps"
  libelle["w1-20000"] = "1. recap-heavy, 20 000 recaps"
  libelle["w2"] = "2. manager churn, 50 000 add + 50 000 del"
  libelle["w2-long"] = "2. the same, ten times longer"
  libelle["w3"] = "3. 200 000 refusals, client menu"
  libelle["w3-long"] = "3. the same, ten times longer"
  libelle["w3-zero"] = "3. the client session without refusals"
  libelle["w3r"] = "3r. 200 000 refusals, manager menu"
  libelle["w3r-long"] = "3r. the same, ten times longer"
  libelle["resp-zero"] = "2, 3r. the manager session, login and quit"
  libelle["demarrage"] = "start-up, empty standard input"
  printf "%-42s %-9s %11s %10s %15s %15s\n", "workload", "program", "wall (ms)", "min (ms)", "user+sys (ms)", "peak RSS (KiB)"
  for (k = 1; k <= nb; k++) {
    w = ordre[k]; m = n[w]
    for (i = 1; i <= m; i++) { a[i] = mur[w, i]; b[i] = cpu[w, i] }
    M[w] = mediane(a, m); C[w] = mediane(b, m)
    prog = w; sub(/.*-/, "", prog)
    t = w; sub(/-[a-z]*$/, "", t)
    if (prog == "borne") prog = "floor"
    printf "%-42s %-9s %11.2f %10.2f %15.2f %15d\n", (t in libelle) ? libelle[t] : t, prog, M[w] * 1000, mini[w] * 1000,
           C[w] * 1000, rss[w]
  }
  printf "\nwall and CPU: medians of %d runs (start-up: of %d); min: fastest run; peak RSS: largest of the runs\n", runs, starts
  printf "machine: %d cores (nproc; the program is single-threaded), load average %s at the end\n", coeurs, charge

  printf "\nchariot / plain C doing the same, medians of interleaved runs:\n"
  pire = 0
  split("w1-0 w1-2000 w1-20000 w2 w3 w3r", cas, " ")
  for (k = 1; k in cas; k++) {
    w = cas[k]; r = M[w "-chariot"] / M[w "-baseline"]; c = C[w "-chariot"] / C[w "-baseline"]
    if (r > pire) pire = r
    if (c > pire) pire = c
    printf "  %-42s %5.2fx wall, %5.2fx CPU\n", libelle[w], r, c
  }
  # Start-up: the ratio of the medians, and the median of the ratios of the runs taken in turn.
  m = n["demarrage-chariot"]
  for (i = 1; i <= m; i++) { q[i] = mur["demarrage-chariot", i] / mur["demarrage-baseline", i] }
  rd = M["demarrage-chariot"] / M["demarrage-baseline"]; rp = mediane(q, m)
  printf "  %-42s %5.2fx wall (median of the %d pair ratios: %.2fx); %.3f ms against %.3f ms\n", libelle["demarrage"], rd, m, rp,
         M["demarrage-chariot"] * 1000, M["demarrage-baseline"] * 1000
  printf "lower bound: the 20 000-recap session against copying its %.1f MB of output out of memory: %.1f ms against %.1f ms, %.1fx\n",
         octets / 1e6, M["w1-20000-chariot"] * 1000, M["w1-20000-borne"] * 1000, M["w1-20000-chariot"] / M["w1-20000-borne"]

  # Scaling, from the fastest runs: a short run is the one most exposed to slow spells of the machine.
  s1 = net("w1-20000-chariot", "w1-2000-chariot", "w1-0-chariot"); s1b = net("w1-20000-baseline", "w1-2000-baseline", "w1-0-baseline")
  s2 = net("w2-long-chariot", "w2-chariot", "resp-zero-chariot")
  s3 = net("w3-long-chariot", "w3-chariot", "w3-zero-chariot")
  s3r = net("w3r-long-chariot", "w3r-chariot", "resp-zero-chariot")
  printf "scaling, ten times the operations, less the session without them (fastest runs):\n"
  printf "  1. recaps: chariot %.2fx (baseline %.2fx); one recap of 100 rows: chariot %.1f us, baseline %.1f us\n", s1, s1b,
         (mini["w1-20000-chariot"] - mini["w1-0-chariot"]) / 20000 * 1e6, (mini["w1-20000-baseline"] - mini["w1-0-baseline"]) / 20000 * 1e6
  printf "  2. churn: %.2fx; 3. refusals, client menu: %.2fx; 3r. refusals, manager menu: %.2fx\n", s2, s3, s3r
  # Linear: ten times the operations never cost more than eleven times as much. Less is no fault: a
  # short run still pays the warming of the caches that the run without the operations does not.
  lin = 1; split(s1 " " s2 " " s3 " " s3r, e, " "); for (k = 1; k in e; k++) if (e[k] > 11) lin = 0

  gros = 0; for (w in rss) if (w ~ /chariot/ && rss[w] > gros) gros = rss[w]
  borne = M["w1-20000-chariot"] / M["w1-20000-borne"]
  # 2.0 MB = 2 000 000 bytes = 1 953 KiB.
  printf "targets: every workload <= 0.6x its baseline: %s (largest %.2fx); start-up <= 1.1x: %s (%.2fx);\n", (pire <= 0.6) ? "met" : "MISSED",
         pire, (rd <= 1.1 && rp <= 1.1) ? "met" : "MISSED", (rd > rp) ? rd : rp
  printf "         peak RSS <= 2.0 MB (1 953 KiB): %s (largest %d KiB); linear scaling (at most 11x): %s;\n", (gros <= 1953) ? "met" : "MISSED",
         gros, lin ? "met" : "MISSED"
  printf "         the 20 000-recap session <= 10x its lower bound: %s (%.1fx)\n", (borne <= 10) ? "met" : "MISSED", borne
}' "$BRUT" | tee "$TABLE"
