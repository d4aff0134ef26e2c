#!/usr/bin/python3
"""A small screen-reader client on the AT-SPI bus: plays a whole deal with
xdotool keys and checks, for each key, what a screen reader receives: a focus
on the item's own object with its name, a notification shown with what the
move did, children added and removed as cards come and go.
Usage: listen.py MOVES NUMBER (the moves, lines P|card|card, K|card, D|card
drawn, of deal NUMBER, the program's first deal)."""
import subprocess, sys, time

import pyatspi
from gi.repository import GLib

from tabletree import app, find, items, path

RANKS = ["As", "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept", "Huit", "Neuf", "Dix",
         "Valet", "Dame", "Roi"]
events = []   # (type, detail1, role, name, path) as they come
failures = 0


def fail(message):
    global failures
    failures += 1
    print("FAIL!  :", message, flush=True)


def on_event(event):
    try:
        if event.source.getApplication().name != "trezelle":
            return
        role, name = event.source.getRoleName(), event.source.name
    except Exception:
        role, name = "?", "?"
    events.append((event.type, event.detail1, role, name, path(event.source)))


def pump(seconds, until=None):
    """Lets the bus deliver events for up to `seconds`, or until `until()` holds."""
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while time.time() < deadline:
        while context.pending():
            context.iteration(False)
        if until and until():
            return True
        time.sleep(0.02)
    return bool(until and until())


def description():
    """The table's description, read fresh."""
    a = app()
    a.clear_cache()
    table = find(a, "panel", "Table de jeu")
    table.clear_cache()
    return table.description


def expect_number(number, what):
    if not pump(5, lambda: description().startswith(f"Donne numéro {number} ; ")):
        fail(f"{what}: the table's description is {description()!r}")


def key(k):
    start = len(events)
    subprocess.run(["xdotool", "key", "--delay", "0", k], check=True)
    return start


def focus_events(start):
    return [e for e in events[start:] if e[0].startswith("object:state-changed:focused") and e[1] == 1]


def said(start):
    return [e[3] for e in events[start:]
            if e[0].startswith("object:state-changed:showing") and e[1] == 1 and e[2] == "notification"]


def expect_said(start, words, what):
    if not pump(5, lambda: words in said(start)):
        fail(f"{what}: expected {words!r} spoken, heard {said(start)!r}")


def focus_on(target):
    """Arrows to the item named `target` (or starting with `target + ','`);
    each arrow must bring a focus event on the item's own object with its name."""
    for _ in range(40):
        its = items()
        names = [n for n, f, p in its]
        want = [i for i, n in enumerate(names) if n == target or n.startswith(target + ",")]
        if not want:
            fail(f"{target!r} not on the table: {names}")
            return None
        now = [i for i, (n, f, p) in enumerate(its) if f]
        if now and now[0] == want[0]:
            return its[now[0]]
        if not now:
            step = "Right"
        else:
            n = len(its)
            step = "Right" if (want[0] - now[0]) % n <= n // 2 else "Left"
        start = key(step)
        if not pump(5, lambda: focus_events(start)):
            fail(f"no focus event after {step} towards {target!r}")
            return None
        got = focus_events(start)[-1]
        fresh = [(n, p) for n, f, p in items() if f]
        if not fresh or got[3] != fresh[0][0] or got[4] != fresh[0][1]:
            fail(f"focus event on {got[3]!r} {got[4]}, the focused item is {fresh}")
    fail(f"could not reach {target!r}")
    return None


def removal(first, words, gone):
    """Space on `first` (focused) removes `gone`; checks the words, the
    children removed, and a spoken focus on another object when the focused
    card left, whose name the notification says again after the result, so
    that the result comes first and the focus's speech does not cut it."""
    before = [p for n, f, p in items() if f][0]
    start = key("space")
    if not pump(5, lambda: any(w.startswith(words + ". ") for w in said(start))):
        fail(f"Space on {first}: expected {words!r} and the new focus spoken, heard {said(start)!r}")
        return
    pump(0.3)
    removed = [e for e in events[start:] if e[0].startswith("object:children-changed:remove")]
    if len(removed) < len(gone):
        fail(f"{words}: {len(removed)} children-changed:remove for {len(gone)} cards gone")
    if not pump(5, lambda: focus_events(start)):
        fail(f"{words}: the focus moved in silence")
        return
    landed = focus_events(start)[-1]
    if landed[4] == before or any(landed[3].startswith(g + ",") for g in gone):
        fail(f"{words}: the focus landed on {landed[3]!r} {landed[4]}, the card that left")
    spoken = [w for w in said(start) if w.startswith(words)][-1]
    if spoken != f"{words}. {landed[3]}":
        fail(f"{words}: the notification said {spoken!r}, the focus is on {landed[3]!r}")
    # The notification comes after the focus, so nothing of ours speaks over it.
    order = [e for e in events[start:] if e[0].startswith(("object:state-changed:focused",
                                                            "object:state-changed:showing"))
             and e[1] == 1]
    if order[-1][2] != "notification":
        fail(f"{words}: the last thing said was {order[-1][3]!r}, not the result")


def main():
    if not pump(20, lambda: app() is not None):
        fail("the program never reached the bus")
        return
    for t in ["object:state-changed:focused", "object:state-changed:showing",
              "object:children-changed"]:
        pyatspi.Registry.registerEventListener(on_event, t)
    wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "trezelle"],
                         capture_output=True, text=True, timeout=20).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)
    pump(1)

    moves = [line.strip().split("|") for line in open(sys.argv[1]) if line[:1] in "PKD"]
    number = int(sys.argv[2])
    expect_number(number, "the first deal")

    # A selection dropped: the first card with a following one it does not pair with.
    its = items()
    cards = [n.split(",")[0] for n, f, p in its if ", pyramide" in n or ", rangée" in n]
    rank = lambda name: RANKS.index(name.split(" ")[0]) + 1
    a, b = next((x, y) for x in cards for y in cards
                if x != y and rank(x) + rank(y) != 13 and 13 not in (rank(x), rank(y)))
    focus_on(a)
    expect_said(key("space"), f"Carte sélectionnée : {a}", "select")
    focus_on(b)
    expect_said(key("space"), "Pas de paire : sélection annulée", "no pair")

    start = key("t")
    if not pump(5, lambda: any(s.startswith("Temps : ") for s in said(start))):
        fail("T did not speak the time")
    start = key("e")
    if not pump(5, lambda: any(s.startswith("Donne numéro 2 ; 52 cartes restantes ; Pyramide : 15 cartes face cachée ; ")
                               for s in said(start))):
        fail(f"E did not speak the table: {said(start)!r}")

    # After a menu, and after a dialog chosen in it, the arrows play on the
    # table again: F10 then Escape; F10, Aide, Clavier..., its OK.
    for way, keys in [("F10 then Escape", ["F10", "Escape"]),
                      ("the keys dialog", ["F10", "Right", "c", "Return"])]:
        for k in keys:
            key(k)
            pump(0.4)
        # Without a window manager nobody gives the window back its X focus
        # after a dialog (giving it back after the menu alone would hide the
        # fault: the menu bar leaves its keyboard mode when the window loses
        # the focus).
        if way != "F10 then Escape":
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)
        pump(0.3)
        start = key("Right")
        on_table = lambda: [e for e in focus_events(start)
                            if e[4] in [p for n, f, p in items()]]
        if not pump(5, on_table):
            fail(f"after {way}, Right moved no focus on the table: {focus_events(start)}")
        key("Left")
        pump(0.3)

    for step, move in enumerate(moves, 1):
        last = step == len(moves)
        if move[0] == "D":
            stock = [n for n, f, p in items() if n.startswith("Pioche")][0]
            focus_on(stock)
            expect_said(key("space"), f"Carte tirée : {move[1]}", f"draw {step}")
        elif move[0] == "K":
            focus_on(move[1])
            removal(move[1], f"Roi retiré : {move[1]}", [move[1]])
        else:
            focus_on(move[1])
            expect_said(key("space"), f"Carte sélectionnée : {move[1]}", f"select {step}")
            focus_on(move[2])
            if last:
                # The win is said before the best-times dialog comes up.
                start = key("space")
                if not pump(5, lambda: any(s.startswith("Partie gagnée en ") for s in said(start))):
                    fail(f"the win was not spoken: {said(start)}")
            else:
                removal(move[2], f"Paire retirée : {move[1]} et {move[2]}", move[1:])
        if failures:
            return

    # The best-times dialog: its name field says the rank and the time.
    pump(5, lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Meilleurs Temps"],
                                   capture_output=True).returncode == 0)
    a = app()
    a.clear_cache()
    fields = [a]
    named = []
    while fields:
        acc = fields.pop()
        if acc is None:
            continue
        if acc.getRoleName() == "text" and acc.name.startswith("Nom, 1er, "):
            named.append(acc.name)
        fields.extend(acc.getChildAtIndex(i) for i in range(acc.childCount))
    if not named:
        fail("no best-times name field named with its rank and time")
    dialog = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Meilleurs Temps"],
                            capture_output=True, text=True).stdout.split()
    start = len(events)
    subprocess.run(["xdotool", "windowfocus", "--sync", dialog[0], "key", "Return"], check=True)
    if not pump(10, lambda: any("Partie gagnée en" in s for s in said(start))):
        fail(f"the winning pair was not spoken after the dialog: {said(start)}")
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)
    pump(0.5)
    expect_said(key("ctrl+z"), f"Coup annulé : {moves[-1][1]} et {moves[-1][2]} reviennent", "undo")
    # The deal played again from the menu, then a new one.
    start = len(events)
    subprocess.run(["xdotool", "key", "--delay", "300", "alt+f", "r"], check=True)
    expect_said(start, "Donne rejouée", "Rejouer la donne")
    expect_number(number, "the deal played again")
    if not pump(5, lambda: items() and not any(", rangée," in n for n, f, p in items())):
        fail(f"the deal played again has cards in the row: {[n for n, f, p in items()]}")
    start = key("F2")
    expect_said(start, "Nouvelle donne", "a new deal")
    expect_number(number + 1, "the next deal")
    pump(0.5, lambda: False)
    added = [e for e in events[start:] if e[0].startswith("object:children-changed:add")]
    if not added:
        fail("a new deal added no children")

    # The kept deal back from the menu: "Partie reprise", then the table's description.
    start = len(events)
    subprocess.run(["xdotool", "key", "--delay", "300", "alt+f", "p"], check=True)
    heard = lambda: [s for s in said(start) if s.startswith("Partie reprise. Donne numéro 3 ; 45 cartes restantes ; Pyramide : ")]
    if not pump(5, heard):
        fail(f"Reprendre la partie: expected Partie reprise and the table's description, heard {said(start)!r}")
    expect_number(3, "the kept deal")


main()
print(f"{'FAIL' if failures else 'PASS'}: {failures} failures, {len(events)} events", flush=True)
sys.exit(1 if failures else 0)
