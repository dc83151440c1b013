#!/usr/bin/env bash
# Sets up a shop as the manual pages' section SETTING UP A SHOP (MISE EN PLACE D'UN MAGASIN) says,
# with an installed chariot, and runs its sessions: the commands are looked up word for word in
# both pages and in the README, then run in a temporary folder, as root for the set-up and as
# unprivileged accounts of one group for the sessions (as yourself alone when not root): the
# tills' program on a terminal (scripts/pilote_caisse.py) and with an input that is none, the
# backup as root's crontab makes it, a restore after changes, a forgotten password put back. Run by
# scripts/installation.sh on its install, and by the package's own tests on the installed package.
#
#   bash scripts/verif_magasin.sh PROGRAMME EXEMPLE PAGE_ANGLAISE PAGE_FRANCAISE
#
# PROGRAMME is the installed chariot, EXEMPLE the installed sample's folder, the pages the
# installed manual pages (gzipped or not). Needs man, setpriv, flock, tar, GNU find, timeout and
# python3.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# = 4 ] || { echo "usage: $0 PROGRAMME EXEMPLE PAGE_ANGLAISE PAGE_FRANCAISE" >&2; exit 2; }
programme_installe=$1
exemple_installe=$2
page_installee=$3
page_installee_fr=$4

echec() {
  echo "verif_magasin: $*" >&2
  exit 1
}

travail=$(mktemp -d /tmp/chariot-magasin-XXXXXX)
# The unprivileged accounts of the shop's sessions reach the programs and the folders in here.
chmod 755 "$travail"
trap 'rm -rf "$travail"' EXIT
# ---------------------------------------------------------------- the shop's set-up
# The set-up of the manual pages' section SETTING UP A SHOP (in French, MISE EN PLACE D'UN
# MAGASIN). Each command below is looked up, word for word (leading blanks aside), among the
# lines of both rendered pages and of the README's "Setting up a shop", then run with the names
# of this machine replaced: the shop's folder /srv/boutique, the terminals' program
# /usr/local/bin/boutique, the backups' folder and the sample's folder go into the temporary
# folder; the group magasin and the accounts gerant and caisse1 become numbers that no account or
# group of this machine has, so nothing is added to /etc: the accounts' commands, sshd's, ssh's and
# getty's are only looked up.
lignes_page=""
lignes_page_fr=""
lignes_readme=""
documente() {
  local ligne
  while IFS= read -r ligne; do
    ligne=${ligne#"${ligne%%[! ]*}"}
    grep -qxF -- "$ligne" <<<"$lignes_page" || echec "not in the English manual page (SETTING UP A SHOP): $ligne"
    grep -qxF -- "$ligne" <<<"$lignes_page_fr" || echec "not in the French manual page (MISE EN PLACE D'UN MAGASIN): $ligne"
    grep -qxF -- "$ligne" <<<"$lignes_readme" || echec "not in the README (Setting up a shop): $ligne"
  done <<<"$1"
}
# section PAGE TITLE: the lines of a section of a rendered page, leading blanks removed.
section() {
  MANWIDTH=250 man -l "$1" 2>/dev/null | awk -v titre="$2" '/^[^ ]/ { p = ($0 == titre) } p { sub(/^ +/, ""); print }'
}
# A number that names no account and no group here, from 61000 up.
libre() {
  local n=$1
  while getent passwd "$n" >/dev/null || getent group "$n" >/dev/null; do n=$((n + 1)); done
  echo "$n"
}

magasin() {
  local programme=$1 exemple=$2 ici
  ici=$(mktemp -d "$travail/atelier-XXXXXX")
  chmod 755 "$ici"
  local bindir
  bindir=$(dirname "$programme")
  lignes_page=$(section "$page_installee" "SETTING UP A SHOP")
  lignes_page_fr=$(section "$page_installee_fr" "MISE EN PLACE D'UN MAGASIN")
  lignes_readme=$(awk '/^## / { p = ($0 == "## Setting up a shop") } p { sub(/^ +/, ""); print }' README.md)
  [ -n "$lignes_page" ] || echec "the English manual page has no section SETTING UP A SHOP"
  [ -n "$lignes_page_fr" ] || echec "the French manual page has no section MISE EN PLACE D'UN MAGASIN"
  [ -n "$lignes_readme" ] || echec "the README has no section Setting up a shop"

  local gid uid_gerant uid_caisse uid_autre
  gid=$(libre 61000)
  uid_gerant=$(libre $((gid + 1)))
  uid_caisse=$(libre $((uid_gerant + 1)))
  uid_autre=$(libre $((uid_caisse + 1)))
  # The names first, then the folders, so that no folder of this machine is taken for a name.
  adapter() {
    sed -e "s|\\bmagasin\\b|$gid|g" -e "s|\\bgerant\\b|$uid_gerant|g" \
        -e "s|/srv/boutique|$ici/srv/boutique|g" -e "s|/usr/local/bin/boutique|$ici/bin/boutique|g" \
        -e "s|/var/backups|$ici/sauvegardes|g" -e "s|/usr/share/chariot/exemple|$exemple|g" <<<"$1"
  }
  # en COMPTE GROUPES COMMANDES: runs the commands as COMPTE (a number, or "root"), member of the
  # GROUPES only, its primary group the first of them; the program's folder first on the PATH.
  en() {
    local compte=$1 groupes=$2 commandes=$3
    if [ "$compte" = root ]; then
      (cd "$ici" && PATH="$bindir:$PATH" HOME="$ici/maison" sh -ec "$commandes")
    else
      (cd "$ici" && PATH="$bindir:$PATH" HOME="$ici/maison" setpriv --reuid "$compte" --regid "${groupes%%,*}" \
        --groups "$groupes" sh -ec "$commandes")
    fi
  }
  # mode_de FILE: "MODE UID GID" of a file.
  mode_de() { stat -c '%a %u %g' "$1"; }

  # One terminal: the manager's account alone, in a group of its own (or yourself, when not root).
  local etape session seul
  if [ "$(id -u)" != 0 ]; then
    echo "   not root: the one-terminal set-up only, as $(id -un)"
    seul="$(id -u) $(id -g)"
    en_gerant_seul() { (cd "$ici" && PATH="$bindir:$PATH" HOME="$ici/maison" sh -ec "$1"); }
  else
    seul="$uid_gerant $uid_gerant"
    en_gerant_seul() { en "$uid_gerant" "$uid_gerant" "$1"; }
  fi
  mkdir -p "$ici/maison" "$ici/sauvegardes" "$ici/bin"
  [ "$(id -u)" != 0 ] || chown "$uid_gerant:$uid_gerant" "$ici/maison"

  # One terminal, as the manager's account: only the password file, mode 600; the first session
  # logs in with the sample password, changes it at once, adds an article and a client, quits.
  etape='mkdir -p ~/boutique/donnee
cd ~/boutique
install -m 600 /usr/share/chariot/exemple/mdp.txt donnee/'
  documente "$etape"
  documente "chariot"
  en_gerant_seul "$(adapter "$etape")"
  [ "$(mode_de "$ici/maison/boutique/donnee/mdp.txt")" = "600 $seul" ] ||
    echec "one terminal: donnee/mdp.txt is $(mode_de "$ici/maison/boutique/donnee/mdp.txt"), not mode 600 of the manager"
  [ "$(ls "$ici/maison/boutique/donnee")" = mdp.txt ] || echec "one terminal: donnee/ holds more than the password file"
  session=$(en_gerant_seul 'cd ~/boutique && printf "1\npanier2026\n11\n0\nBoutique\nBoutique\n7\n5\n201\n2.5\n3\n4.99\n8\n1\n12\n" | chariot 2>&1') ||
    echec "one terminal: the first session failed:"$'\n'"$session"
  case "$session" in
    *"Mot de passe modifié !"*"Sauvegarde des articles effectuée."*"Sauvegarde des clients effectuée."*"Au revoir !") ;;
    *) echec "one terminal: unexpected first session:"$'\n'"$session" ;;
  esac
  [ -f "$ici/maison/boutique/donnee/articles.txt" ] && [ -f "$ici/maison/boutique/donnee/client.txt" ] ||
    echec "one terminal: the first quit did not create the tables"
  [ "$(mode_de "$ici/maison/boutique/donnee/mdp.txt")" = "600 $seul" ] ||
    echec "one terminal: after the change donnee/mdp.txt is $(mode_de "$ici/maison/boutique/donnee/mdp.txt")"
  session=$(en_gerant_seul 'cd ~/boutique && printf "1\npanier2026\n" | chariot 2>&1') || true
  case "$session" in *"Mot de passe incorrect"*) ;; *) echec "one terminal: the sample password still opens:"$'\n'"$session" ;; esac
  session=$(en_gerant_seul 'cd ~/boutique && printf "1\nBoutique\n4\n12\n" | chariot 2>&1') || echec "one terminal: the new password"
  case "$session" in *"Au revoir !") ;; *) echec "one terminal: the new password does not open:"$'\n'"$session" ;; esac
  echo "   one terminal: password file alone (600), changed at once, tables created at the first quit"

  if [ "$(id -u)" != 0 ]; then
    return 0
  fi

  # Several terminals: the set-up as root, the terminals' program, then the sessions of the
  # manager and of a client, each as its account, members of the shop's group only.
  documente 'groupadd magasin
useradd -m -s /bin/bash -G magasin gerant
passwd gerant
useradd -m -G magasin -s /usr/local/bin/boutique caisse1
passwd caisse1'
  etape='mkdir -p /srv/boutique/donnee
cd /srv/boutique
chgrp magasin . donnee
chmod 750 .
chmod g+rws,o-rwx donnee
install -m 600 -o gerant -g magasin /usr/share/chariot/exemple/mdp.txt donnee/'
  documente "$etape"
  en root "" "$(adapter "$etape")"
  etape="cat >/usr/local/bin/boutique <<'FIN'
#!/bin/sh
dossier=/srv/boutique
umask 007
trap '' INT QUIT TSTP
cd \"\$dossier\" || exit 1
while :; do
  chariot
  [ -t 0 ] || exit
  sleep 1
done
FIN
chmod 755 /usr/local/bin/boutique"
  documente "$etape"
  en root "" "$(adapter "$etape")"
  # What sshd and getty are told: only looked up, no sshd nor getty runs here.
  documente 'Match User caisse*
    ForceCommand /usr/local/bin/boutique
    DisableForwarding yes
sshd -t && systemctl reload ssh
install -d -m 700 -o caisse1 -g caisse1 /home/caisse1/.ssh
install -m 600 -o caisse1 -g caisse1 caisse1.pub /home/caisse1/.ssh/authorized_keys
ssh -i ~/.ssh/caisse1 caisse1@serveur'
  documente "ssh-keygen -t ed25519 -N '' -f ~/.ssh/caisse1"
  documente '[Service]
ExecStart=
ExecStart=-/sbin/agetty --autologin caisse1 --keep-baud 115200,57600,38400,9600 %I $TERM'
  # The manager, from his own shell.
  local gerant='(cd /srv/boutique && umask 007 && chariot)'
  documente "$gerant"
  gerant=$(adapter "$gerant")
  local d=$ici/srv/boutique/donnee
  [ "$(stat -c '%a %g' "$d")" = "2770 $gid" ] || echec "several terminals: donnee/ is $(stat -c '%a %g' "$d")"
  [ "$(mode_de "$d/mdp.txt")" = "600 $uid_gerant $gid" ] || echec "several terminals: donnee/mdp.txt is $(mode_de "$d/mdp.txt")"

  # The manager's first session.
  session=$(en "$uid_gerant" "$gid" "printf '1\npanier2026\n11\n0\nBoutique\nBoutique\n7\n5\n201\n2.5\n3\n4.99\n8\n1\n12\n' | $gerant 2>&1") ||
    echec "several terminals: the manager's first session failed:"$'\n'"$session"
  case "$session" in *"Mot de passe modifié !"*"Au revoir !") ;; *) echec "several terminals: manager:"$'\n'"$session" ;; esac
  for f in articles.txt client.txt; do
    [ "$(mode_de "$d/$f")" = "660 $uid_gerant $gid" ] || echec "several terminals: donnee/$f is $(mode_de "$d/$f"), not 660 of the group"
  done
  [ "$(mode_de "$d/mdp.txt")" = "600 $uid_gerant $gid" ] || echec "several terminals: after the change donnee/mdp.txt is $(mode_de "$d/mdp.txt")"

  # A client at another terminal, with the program as his login shell: a command given to ssh
  # (sh -c ...) is ignored. He fills a cart and checks out; the client file is his now, still 660
  # of the group. Its standard input is no terminal: the terminals' program ends after that one
  # session, instead of starting the next one on an input that has ended.
  local statut=0
  session=$(en "$uid_caisse" "$gid" "printf '2\n1\n0\n300\n150\n3\n201\n2\n9\n0\n' | timeout 60 '$ici/bin/boutique' -c 'cat donnee/mdp.txt' 2>&1") ||
    statut=$?
  case "$session" in
    *"Au revoir !") ;;
    *) echec "several terminals: client, his input no terminal:"$'\n'"$session" ;;
  esac
  [ "$(grep -c "Choix de l'interface" <<<"$session")" = 1 ] ||
    echec "several terminals: the terminals' program started another session on an input that is no terminal:"$'\n'"$session"
  [ "$statut" = 1 ] || echec "several terminals: the terminals' program ended with status $statut, not 1 for an input that is no terminal"
  [ "$(cat "$d/client.txt")" = "1 1.00 0" ] || echec "several terminals: client file after checkout: $(cat "$d/client.txt")"
  [ "$(mode_de "$d/client.txt")" = "660 $uid_caisse $gid" ] || echec "several terminals: donnee/client.txt is $(mode_de "$d/client.txt")"
  # The password file stays the manager's alone; an account outside the group gets nowhere.
  if en "$uid_caisse" "$gid" "cat '$d/mdp.txt'" >/dev/null 2>&1; then echec "several terminals: a client reads donnee/mdp.txt"; fi
  if en "$uid_autre" "$uid_autre" "ls '$ici/srv/boutique'" >/dev/null 2>&1; then echec "several terminals: another account enters the shop"; fi
  # At a till, on a terminal: no key ends the till's program; Ctrl-D starts the next client's
  # session, and a terminal that closes ends it.
  python3 scripts/pilote_caisse.py --compte "$uid_caisse" --groupe "$gid" --path "$bindir:/usr/bin:/bin" "$ici/bin/boutique" ||
    echec "several terminals: the till's program on a terminal"
  # The manager again, with his new password: he sees the client's kitty and saves over the
  # client's file.
  session=$(en "$uid_gerant" "$gid" "printf '1\nBoutique\n4\n12\n' | $gerant 2>&1") ||
    echec "several terminals: the manager's second session failed:"$'\n'"$session"
  case "$session" in *"1.00"*"Sauvegarde des clients effectuée."*"Au revoir !") ;; *) echec "several terminals: manager, again:"$'\n'"$session" ;; esac
  echo "   several terminals: group $gid, setgid 2770 folder, manager $uid_gerant and client $uid_caisse (umask 007),"
  echo "   password file 600 of the manager, tables 660 of the group, a client's ssh command ignored, one session"
  echo "   when the till's input is no terminal; on a terminal no key ends the till's program"

  sauvegardes "$d"
  mot_de_passe_oublie "$d"
}

# sauvegardes DONNEE: the backups of the shop, as root's cron makes them, and a restore.
sauvegardes() {
  local d=$1 etape cron nettoyage archive avant session
  etape='install -d -m 700 /var/backups/boutique'
  documente "$etape"
  en root "" "$(adapter "$etape")"
  # The cron line's command, its \% written % as cron hands it to the shell.
  cron='30 23 * * * cd /srv/boutique && umask 077 && flock donnee tar czf /var/backups/boutique/boutique-$(date +\%F).tgz donnee'
  nettoyage="45 23 * * * find /var/backups/boutique -name 'boutique-*.tgz' -mtime +30 -delete"
  documente "$cron"
  documente "$nettoyage"
  documente 'cd /srv/boutique && umask 077 && flock donnee tar czf /var/backups/boutique/boutique-$(date +%F).tgz donnee'
  en root "" "umask 022; $(adapter "$(cut -d' ' -f6- <<<"$cron" | sed 's/\\%/%/g')")"
  archive=$(ls "$ici"/sauvegardes/boutique/boutique-*.tgz)
  [ "$(stat -c %a "$ici/sauvegardes/boutique")" = 700 ] || echec "backups: their folder is $(stat -c %a "$ici/sauvegardes/boutique"), not 700"
  [ $((0$(stat -c %a "$archive") & 077)) = 0 ] || echec "backups: the archive is mode $(stat -c %a "$archive"): the group or others may read it"
  [ "$(tar tzf "$archive" | LC_ALL=C sort | tr '\n' ' ')" = "donnee/ donnee/articles.txt donnee/client.txt donnee/mdp.txt " ] ||
    echec "backups: the archive does not hold donnee/"
  # An older archive goes, today's stays.
  touch -d '40 days ago' "$ici/sauvegardes/boutique/boutique-ancienne.tgz"
  en root "" "$(adapter "$(cut -d' ' -f6- <<<"$nettoyage")")"
  [ ! -e "$ici/sauvegardes/boutique/boutique-ancienne.tgz" ] && [ -e "$archive" ] ||
    echec "backups: the clean-up line does not keep today's archive alone"

  # What the folder holds: each file's name, mode, owner, group and contents.
  etat_donnee() { (cd "$d/.." && find donnee -printf '%p %m %U %G\n' | LC_ALL=C sort && cat donnee/*); }
  avant=$(etat_donnee)
  # Changes after the backup: a client's checkout (the client file his now), a file of one's own,
  # a mode, the folder's setgid bit.
  session=$(en "$uid_caisse" "$gid" "printf '2\n1\n0\n300\n150\n3\n201\n2\n9\n0\n' | timeout 60 '$ici/bin/boutique' 2>&1") || true
  case "$session" in *"Au revoir !") ;; *) echec "backups: the client's session after the backup:"$'\n'"$session" ;; esac
  touch "$d/.client.txt.backup"
  chmod 640 "$d/articles.txt"
  chmod g-s "$d"
  [ "$(etat_donnee)" != "$avant" ] || echec "backups: the changes after the backup changed nothing"
  etape='archive=/var/backups/boutique/boutique-$(date +%F).tgz
cd /srv/boutique && flock donnee -c "tar tzf $archive >/dev/null && find donnee -mindepth 1 -delete && tar xzpf $archive"'
  documente "$etape"
  en root "" "$(adapter "$etape")"
  [ "$(etat_donnee)" = "$avant" ] ||
    echec "backups: after the restore donnee/ is not as at the backup:"$'\n'"$(etat_donnee)"$'\n'"expected:"$'\n'"$avant"
  [ "$(stat -c '%a %g' "$d")" = "2770 $gid" ] || echec "backups: after the restore donnee/ is $(stat -c '%a %g' "$d")"
  # A restore from an archive that cannot be read changes nothing.
  if en root "" "$(adapter "${etape/boutique-\$(date +%F).tgz/absente.tgz}")" 2>/dev/null; then
    echec "backups: a restore from a missing archive succeeded"
  fi
  [ "$(etat_donnee)" = "$avant" ] || echec "backups: a restore from a missing archive changed donnee/"
  # The till works on the restored shop: a session that saves.
  session=$(en "$uid_caisse" "$gid" "printf '2\n1\n0\n300\n150\n3\n201\n2\n9\n0\n' | timeout 60 '$ici/bin/boutique' 2>&1") || true
  case "$session" in *"Au revoir !") ;; *) echec "backups: the client's session after the restore:"$'\n'"$session" ;; esac
  [ "$(cat "$d/client.txt")" = "1 2.00 0" ] || echec "backups: after the restore a till's checkout saved $(cat "$d/client.txt")"
  echo "   backups: archive $(stat -c %a "$archive") in a folder 700, the old ones cleared; the restore gives back the files,"
  echo "   their modes, owners and group, the setgid folder; a till's session then saves"
}

# mot_de_passe_oublie DONNEE: root puts the sample's password back, under the lock; the manager
# logs in with it and changes it at once.
mot_de_passe_oublie() {
  local d=$1 etape session
  etape='cd /srv/boutique && flock donnee install -m 600 -o gerant -g magasin /usr/share/chariot/exemple/mdp.txt donnee/'
  documente "$etape"
  en root "" "$(adapter "$etape")"
  [ "$(mode_de "$d/mdp.txt")" = "600 $uid_gerant $gid" ] || echec "forgotten password: donnee/mdp.txt is $(mode_de "$d/mdp.txt")"
  session=$(en "$uid_gerant" "$gid" "printf '1\npanier2026\n11\n0\nNouveau\nNouveau\n3\n12\n' | $(adapter '(cd /srv/boutique && umask 007 && chariot)') 2>&1") ||
    echec "forgotten password: the manager's session failed:"$'\n'"$session"
  case "$session" in *"Mot de passe modifié !"*"Au revoir !") ;; *) echec "forgotten password:"$'\n'"$session" ;; esac
  echo "   forgotten password: the sample's put back under the lock, changed at once"
}

magasin "$programme_installe" "$exemple_installe"
echo "verif_magasin: ok"
