#!/usr/bin/env python3
"""Drives a till's program (boutique) on a pseudo-terminal, as a client at the till meets it.

    python3 scripts/pilote_caisse.py [--compte UID --groupe GID] [--path PATH] BOUTIQUE

The program is the session leader of a new pty, the terminal its controlling one, run as the
account UID in the group GID only (when given; the driver then runs as root). Checks, each wait
with a time limit, never a pause:
- Ctrl-C, Ctrl-\\ and Ctrl-Z at a prompt change nothing: the same session answers the next line
  (at the interface choice, at the hidden password entry and at a client's question);
- a session that ends (a refused login, or Ctrl-D at a question) is followed by the next
  session's first screen, without a new login;
- when the terminal closes (a hung-up line), the program ends within a few seconds.
Prints one line per check and exits 0, or names what did not come and exits 1.
"""
import argparse
import fcntl
import os
import pty
import select
import sys
import termios
import time

DELAI = 10.0  # seconds for any awaited text
FIN = 5.0  # seconds for the program to end once the terminal is closed

PREMIER_ECRAN = b"Vous choisissez l'interface n\xc2\xb0: "
MOT_DE_PASSE = b"Entrer le mot de passe responsable : "
NUMERO = "Veuillez saisir votre numéro de client : ".encode()
BUDGET = b"Voulez-vous d\xc3\xa9finir un budget"
FIN_DE_SAISIE = "Fin de l'entrée standard".encode()
TOUCHES = b"\x03\x1c\x1a"  # Ctrl-C, Ctrl-\, Ctrl-Z


class Echec(Exception):
    pass


class Caisse:
    def __init__(self, programme, compte, groupe, chemin):
        maitre, esclave = pty.openpty()
        pid = os.fork()
        if pid == 0:
            try:
                os.close(maitre)
                os.setsid()
                fcntl.ioctl(esclave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(esclave, fd)
                if esclave > 2:
                    os.close(esclave)
                if groupe is not None:
                    os.setgroups([groupe])
                    os.setgid(groupe)
                if compte is not None:
                    os.setuid(compte)
                env = {"PATH": chemin, "HOME": "/", "TERM": "vt100", "LANG": "C.UTF-8"}
                # As sshd runs a login shell under ForceCommand: "-c COMMAND", which it ignores.
                os.execve(programme, [programme, "-c", "cat donnee/mdp.txt"], env)
            finally:
                os._exit(127)
        os.close(esclave)
        self.pid = pid
        self.maitre = maitre
        self.recu = b""
        self.lu = 0  # what the checks have gone through

    def envoyer(self, octets):
        os.write(self.maitre, octets)

    def attendre(self, texte, quoi):
        """Waits for `texte` after what was already gone through; returns what came before it."""
        limite = time.monotonic() + DELAI
        while True:
            k = self.recu.find(texte, self.lu)
            if k >= 0:
                avant = self.recu[self.lu:k]
                self.lu = k + len(texte)
                return avant
            reste = limite - time.monotonic()
            if reste <= 0:
                raise Echec(f"{quoi}: {texte!r} did not come; the terminal shows:\n"
                            f"{self.recu[self.lu:].decode(errors='replace')}")
            prets, _, _ = select.select([self.maitre], [], [], reste)
            if prets:
                try:
                    morceau = os.read(self.maitre, 65536)
                except OSError:
                    morceau = b""
                if not morceau:
                    raise Echec(f"{quoi}: the terminal closed before {texte!r}; it showed:\n"
                                f"{self.recu[self.lu:].decode(errors='replace')}")
                self.recu += morceau

    def fermer_et_attendre_fin(self):
        """Closes the terminal (its master side, as a hung-up line); True when the program ends in time."""
        pidfd = os.pidfd_open(self.pid)
        os.close(self.maitre)
        prets, _, _ = select.select([pidfd], [], [], FIN)
        os.close(pidfd)
        if not prets:
            return False
        os.waitpid(self.pid, 0)
        return True

    def tuer(self):
        try:
            os.killpg(self.pid, 9)
        except OSError:
            pass


def verifier(caisse):
    nouvel_ecran = "the next session's first screen"
    caisse.attendre(PREMIER_ECRAN, "the first screen")
    caisse.envoyer(TOUCHES)
    caisse.envoyer(b"1\n")
    if PREMIER_ECRAN in caisse.attendre(MOT_DE_PASSE, "the interface choice after Ctrl-C, Ctrl-\\, Ctrl-Z"):
        raise Echec("a key at the interface choice started a new session")
    caisse.envoyer(TOUCHES)
    caisse.envoyer(b"motdepasse\n")
    # The till's account may not read the password file: the login says why, then the next
    # client's session starts.
    avant = caisse.attendre(b"Probl\xc3\xa8me ouverture fichier !", "the login after the keys at the hidden entry")
    if PREMIER_ECRAN in avant:
        raise Echec("a key at the hidden password entry started a new session")
    if b"donnee/mdp.txt" not in avant:
        raise Echec("the login does not say why the password file cannot be opened:\n" + avant.decode(errors="replace"))
    caisse.attendre(PREMIER_ECRAN, nouvel_ecran + ", after the refused login")
    print("ok: Ctrl-C, Ctrl-\\ and Ctrl-Z at the interface choice and at the hidden password entry change nothing;"
          " the login says why; the next session follows")
    caisse.envoyer(b"2\n")
    caisse.attendre(NUMERO, "the client's number question")
    caisse.envoyer(TOUCHES)
    caisse.envoyer(b"1\n")
    if PREMIER_ECRAN in caisse.attendre(BUDGET, "the budget question after Ctrl-C, Ctrl-\\, Ctrl-Z"):
        raise Echec("a key at the client's number started a new session")
    caisse.envoyer(b"\x04")
    caisse.attendre(FIN_DE_SAISIE, "the end of the session at Ctrl-D")
    caisse.attendre(PREMIER_ECRAN, nouvel_ecran + ", after Ctrl-D")
    print("ok: the same at a client's question; Ctrl-D ends the session and the next one's first screen follows")
    if not caisse.fermer_et_attendre_fin():
        raise Echec(f"the till's program still runs {FIN:.0f} s after its terminal closed")
    print(f"ok: the terminal closed, the till's program ended within {FIN:.0f} s")


def main():
    parametres = argparse.ArgumentParser()
    parametres.add_argument("--compte", type=int)
    parametres.add_argument("--groupe", type=int)
    parametres.add_argument("--path", default=os.environ.get("PATH", "/usr/bin:/bin"))
    parametres.add_argument("programme")
    a = parametres.parse_args()
    caisse = Caisse(a.programme, a.compte, a.groupe, a.path)
    try:
        verifier(caisse)
    except Echec as e:
        print(f"pilote_caisse: {e}", file=sys.stderr)
        caisse.tuer()
        return 1
    finally:
        caisse.tuer()
    return 0


if __name__ == "__main__":
    sys.exit(main())
