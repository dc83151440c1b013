# Sourced by the scripts: installs from Debian's packages, when it is missing, a tool that only
# contributors and CI need (clang for fuzzing, ninja, lintian, ...). The README's prerequisites
# (compiler, CMake, make, GoogleTest) are never installed here.
#
#   installer_manquants COMMANDE:PAQUET ...    # "-:PAQUET" checks the package itself (a library)
installer_manquants() {
  local paire commande paquet manquants=()
  for paire in "$@"; do
    commande=${paire%%:*}
    paquet=${paire#*:}
    if [ "$commande" = - ]; then
      dpkg-query -W -f '${Status}' "$paquet" 2>/dev/null | grep -q ' installed$' || manquants+=("$paquet")
    else
      command -v "$commande" >/dev/null 2>&1 || manquants+=("$paquet")
    fi
  done
  [ ${#manquants[@]} -gt 0 ] || return 0
  if [ "$(id -u)" != 0 ]; then
    echo "missing: ${manquants[*]}; install them as root: apt-get install ${manquants[*]}" >&2
    return 1
  fi
  echo "== installing ${manquants[*]} (apt-get)"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${manquants[@]}" >/dev/null
}
