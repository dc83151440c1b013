#!/usr/bin/env bash
# Benchmark of whole chariot sessions, beside a plain C baseline.
#
#   bash bench/run.sh            # 7 timed runs of each workload (after one untimed warm-up run)
#   RUNS=9 bash bench/run.sh     # more runs
#
# Builds chariot in Release mode in build-bench/ (no tests), builds the C baseline and the
# measuring driver there too, writes the data files and the answers of every workload into a
# temporary directory (on /dev/shm when there is one, so that the client file's fsync at checkout
# costs no disk time), and runs each workload with standard output and standard error sent to
# /dev/null. It prints one table: median wall time, median user+system CPU time and the largest
# peak resident set over the runs. The table is also kept in bench/resultats/ (not versioned).
#
# Before timing, it checks that chariot and the baseline print the same recap rows and totals
# for workload 1, and that every session ends with exit status 0.
set -euo pipefail

RUNS=${RUNS:-7}
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build-bench}
NB_RECAPS_PETIT=2000
NB_RECAPS_GRAND=20000
NB_CHURN=50000
NB_REFUS=200000

echo "== build (Release) in $BUILD"
# Warnings stay warnings here: the tests' builds make them errors, and a measurement should not
# stop on a warning that only the optimiser of one compiler version raises.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCHARIOT_TESTS=OFF -DCHARIOT_WERROR=OFF >/dev/null
cmake --build "$BUILD" --target chariot >/dev/null
cc -std=c11 -O2 -ffp-contract=off -Wall -Wextra -Werror -o "$BUILD/baseline" "$ROOT/bench/baseline.c" -lm
cc -std=c11 -O2 -Wall -Wextra -Werror -o "$BUILD/mesure" "$ROOT/bench/mesure.c"
c++ -std=c++20 -O3 -ffp-contract=off -Wall -Wextra -Werror -I"$ROOT/src" -o "$BUILD/verif_reel" \
  "$ROOT/bench/verif_reel.cc" "$ROOT/src/app/core_logic/commun/format.cc"
CHARIOT=$BUILD/chariot
BASELINE=$BUILD/baseline
MESURE=$BUILD/mesure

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
# row moves up), NB_CHURN times each; the table stays at 90 rows; then quits (both files saved).
awk -v n="$NB_CHURN" 'BEGIN {
  print 1; print "secret"
  for (i = 1; i <= n; i++) { print 5; print 90 + i; print 1.5; print 2.25; print 3.75; print 6; print i }
  print 12
}' >"$TMP/w2.in"

# Workload 3: NB_REFUS refused answers at the client menu (each one a red message on standard
# error), then checkout of the empty cart; 3r: the same number of refused answers at the manager
# menu (each one the whole menu again on standard output), then quit.
awk -v n="$NB_REFUS" 'BEGIN {
  split("7 8 -1 x 10 abc", refus, " ")
  print 2; print 7; print 0; print 100; print 100
  for (i = 0; i < n; i++) print refus[i % 6 + 1]
  print 9; print 0
}' >"$TMP/w3.in"
awk -v n="$NB_REFUS" 'BEGIN {
  split("13 -1 x 99", refus, " ")
  print 1; print "secret"
  for (i = 0; i < n; i++) print refus[i % 4 + 1]
  print 12
}' >"$TMP/w3r.in"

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
  "w2-chariot $CHARIOT $TMP/donnees/resp $TMP/w2.in"
  "w3-chariot $CHARIOT $TMP/donnees/client $TMP/w3.in"
  "w3r-chariot $CHARIOT $TMP/donnees/resp $TMP/w3r.in"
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

# ---------------------------------------------------------------- table
TABLE=$ROOT/bench/resultats/table.txt
awk -v runs="$RUNS" -v coeurs="$(nproc)" '
function mediane(v, n,   i, j, t) {
  for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
  return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
{
  n[$1]++; mur[$1, n[$1]] = $2; cpu[$1, n[$1]] = $3 + $4
  if (!($1 in mini) || $2 < mini[$1]) mini[$1] = $2
  if ($5 > rss[$1]) rss[$1] = $5
  if (!($1 in vu)) { vu[$1] = 1; ordre[++nb] = $1 }
}
END {
  libelle["w1-0-chariot"] = "1. the 100 additions alone, no recap";   libelle["w1-0-baseline"] = libelle["w1-0-chariot"]
  libelle["w1-2000-chariot"] = "1. recap-heavy, 2 000 recaps";   libelle["w1-2000-baseline"] = "1. recap-heavy, 2 000 recaps"
  libelle["w1-20000-chariot"] = "1. recap-heavy, 20 000 recaps"; libelle["w1-20000-baseline"] = "1. recap-heavy, 20 000 recaps"
  libelle["w2-chariot"] = "2. manager churn, 50 000 add + 50 000 del"
  libelle["w3-chariot"] = "3. 200 000 refusals, client menu"
  libelle["w3r-chariot"] = "3r. 200 000 refusals, manager menu"
  printf "%-42s %-9s %11s %10s %15s %15s\n", "workload", "program", "wall (ms)", "min (ms)", "user+sys (ms)", "peak RSS (KiB)"
  for (k = 1; k <= nb; k++) {
    w = ordre[k]; m = n[w]
    for (i = 1; i <= m; i++) { a[i] = mur[w, i]; b[i] = cpu[w, i] }
    M[w] = mediane(a, m); C[w] = mediane(b, m)
    prog = w; sub(/.*-/, "", prog)
    printf "%-42s %-9s %11.1f %10.1f %15.1f %15d\n", libelle[w], prog, M[w] * 1000, mini[w] * 1000, C[w] * 1000, rss[w]
  }
  printf "\nwall and CPU: medians of %d runs; min: fastest run; peak RSS: largest of the runs; %d cores (nproc)\n", runs, coeurs
  r1 = M["w1-2000-chariot"] / M["w1-2000-baseline"]; r2 = M["w1-20000-chariot"] / M["w1-20000-baseline"]
  c1 = C["w1-2000-chariot"] / C["w1-2000-baseline"]; c2 = C["w1-20000-chariot"] / C["w1-20000-baseline"]
  printf "workload 1, chariot/baseline: %.2fx wall, %.2fx CPU (2 000 recaps); %.2fx wall, %.2fx CPU (20 000 recaps)\n", r1, c1, r2, c2
  # Scaling from the fastest runs: a short run is the one most exposed to slow spells of the machine.
  z = mini["w1-0-chariot"]; zb = mini["w1-0-baseline"]
  s = mini["w1-20000-chariot"] / mini["w1-2000-chariot"]; sb = mini["w1-20000-baseline"] / mini["w1-2000-baseline"]
  sn = (mini["w1-20000-chariot"] - z) / (mini["w1-2000-chariot"] - z)
  snb = (mini["w1-20000-baseline"] - zb) / (mini["w1-2000-baseline"] - zb)
  printf "scaling 20 000 / 2 000 recaps (10x the recaps), fastest runs: chariot %.2fx, baseline %.2fx (whole runs)\n", s, sb
  printf "  less the run without recaps: chariot %.2fx, baseline %.2fx; one recap of 100 rows: chariot %.1f us, baseline %.1f us\n",
         sn, snb, (mini["w1-20000-chariot"] - z) / 20000 * 1e6, (mini["w1-20000-baseline"] - zb) / 20000 * 1e6
  pire = 0; for (w in rss) if (w ~ /chariot/ && rss[w] > pire) pire = rss[w]
  printf "targets: ratio <= 1.0x: %s; peak RSS < 4096 KiB: %s (largest %d KiB); linear scaling (net 9x to 11x): %s\n",
         (r1 <= 1.0 && r2 <= 1.0) ? "met" : "MISSED", pire < 4096 ? "met" : "MISSED", pire, (sn >= 9 && sn <= 11) ? "met" : "MISSED"
}' "$BRUT" | tee "$TABLE"
