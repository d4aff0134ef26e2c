#!/usr/bin/python3
"""Plays a whole deal from the keyboard with Orca listening, keys 0.3 s apart:
the table is read on the bus (names and which item has the focus) only to
choose the next key, and every key is written with its time to keys.txt so that
Orca's speech log can be set against it (orcareport.py). On the way: the
table's description three times (E), the time (T), F10 then Escape, and every
dialog opened from the menu and closed with its OK, play going on after each.
Usage: orcaplay.py MOVES OUTDIR (MOVES as deal2.moves)."""
import subprocess, sys, time

from tabletree import app, items

GAP = 0.3
out = open(sys.argv[2] + "/keys.txt", "w")


def key(k, what=""):
    now = time.time()  # one reading, or the seconds and milliseconds may disagree
    out.write(f"{time.strftime('%H:%M:%S', time.localtime(now))}.{int(now * 1000) % 1000:03d} {k} {what}\n")
    out.flush()
    subprocess.run(["xdotool", "key", "--delay", "0", k], check=True)
    time.sleep(GAP)


def focus_on(target):
    for _ in range(60):
        its = items()
        names = [n for n, f, _ in its]
        want = [i for i, n in enumerate(names) if n == target or n.startswith(target + ",")]
        if not want:
            raise SystemExit(f"{target!r} not on the table: {names}")
        now = [i for i, (n, f, _) in enumerate(its) if f]
        if now and now[0] == want[0]:
            return
        n = len(its)
        step = "Right" if not now or (want[0] - now[0]) % n <= n // 2 else "Left"
        key(step, "towards " + target)
    raise SystemExit(f"could not reach {target!r}")


def menu(keys, what):
    """A dialog (or just the menu) from F10; its OK closes it, then play goes on.
    "wait" is a player listening to the dialog as it opens."""
    for k in keys:
        if k == "wait":
            time.sleep(1.5)
        else:
            key(k, what)
    time.sleep(0.5)


def main():
    for _ in range(200):
        if app() is not None:
            break
        time.sleep(0.1)
    wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "trezelle"],
                         capture_output=True, text=True, timeout=20).stdout.split()[0]
    subprocess.run(["xdotool", "windowactivate", "--sync", wid], check=True)
    time.sleep(2)
    moves = [line.strip().split("|") for line in open(sys.argv[1]) if line[:1] in "PKD"]
    key("e", "description 1")
    key("F10", "menu")
    key("Escape", "menu closed")
    # Where along the deal each dialog is opened, by the move it comes after.
    dialogs = {3: (["F10", "Right", "Right", "r", "Return"], "Règles"),
               8: (["F10", "Right", "Right", "j", "Return"], "Le Jeu"),
               13: (["F10", "Right", "Right", "c", "Return"], "Clavier"),
               18: (["F10", "Right", "Right", "p", "Return"], "A Propos"),
               23: (["F10", "m", "Return"], "Meilleurs Temps"),
               28: (["F10", "s", "wait", "Tab", "Tab", "Tab", "shift+Tab", "shift+Tab",
                     "shift+Tab", "Return"], "Statistiques")}
    for step, move in enumerate(moves, 1):
        if move[0] == "D":
            stock = [n for n, f, _ in items() if n.startswith("Pioche")][0]
            focus_on(stock)
            key("space", f"{step} draw {move[1]}")
        elif move[0] == "K":
            focus_on(move[1])
            key("space", f"{step} King {move[1]}")
        else:
            focus_on(move[1])
            key("space", f"{step} select {move[1]}")
            focus_on(move[2])
            key("space", f"{step} pair {move[1]}|{move[2]}")
        if step in dialogs:
            menu(*dialogs[step])
        if step in (20, 40):
            key("e", f"description {2 if step == 20 else 3}")
        if step == 30:
            key("t", "time")
    # The winner's best times: a name, then Enter.
    time.sleep(1.5)
    for k in ["A", "n", "n", "e"]:
        key(k, "name")
    key("Return", "best times closed")
    time.sleep(2)


main()
