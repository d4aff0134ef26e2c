#!/usr/bin/python3
"""Sets Orca's speech log against the keys that orcaplay.py pressed: prints
each key with what was said after it (and how many milliseconds after), then
the counts: keys without a result, results that came only after the next key
(a real voice would have been cut there, as Orca stops speaking at each key),
and results whose words were not the move's.
Usage: orcareport.py KEYS SPOKEN"""
import sys


def stamp(text):
    h, m, s = text.split(":")
    return (int(h) * 60 + int(m)) * 60 + float(s)


def lines(path):
    out = []
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if len(line) > 13 and line[2] == ":" and line[12] == " ":
            out.append((stamp(line[:12]), line[13:]))
    return out


keys = []
for t, rest in lines(sys.argv[1]):
    k, _, what = rest.partition(" ")
    keys.append((t, k, what))
spoken = lines(sys.argv[2])
ECHO = {"space", "Return", "Escape", "F10", "e", "t", "r", "j", "c", "p", "m", "s", "A", "n",
        "a", "return", "escape", "f10", "F 10", "espace", "entrée", "échappement"}


def expected(k, what):
    """The words the key's result must hold, or None for any words."""
    parts = what.split(" ")
    if k == "space" and len(parts) >= 3:
        kind, rest = parts[1], " ".join(parts[2:])
        if kind == "select":
            return "Carte sélectionnée : " + rest
        if kind == "draw":
            return "Carte tirée : " + rest
        if kind == "King":
            return "Roi retiré : " + rest
    if what.startswith("description"):
        return "cartes restantes ;"
    if k == "t":
        return "Temps : "
    return None


without, cut, wrong, results = [], [], [], 0
for i, (t, k, what) in enumerate(keys):
    end = keys[i + 1][0] if i + 1 < len(keys) else t + 5
    heard = [(s, w) for s, w in spoken if t <= s < end]
    later = [(s, w) for s, w in spoken if end <= s < end + 2]
    words = [w for s, w in heard if w.strip().lower() not in {e.lower() for e in ECHO}]
    print(f"=== {k} {what}")
    for s, w in heard:
        print(f"   +{int((s - t) * 1000):4d} ms  {w}")
    want = expected(k, what)
    if " pair " in f" {what} ":
        a, b = what.split(" ", 2)[2].split("|")
        want = f"Paire retirée : {a} et {b}"
    if want:
        results += 1
        if not any(want in w for w in words):
            if " pair " in f" {what} " and any("Partie gagnée" in w for w in words):
                pass  # the winning pair is said as the win, before the best times
            elif any(want in w for s, w in later):
                cut.append(what)
            else:
                wrong.append(f"{what}: heard {words!r}")
    if not words and what != "name":
        without.append(f"{k} {what}")
print()
print(f"{len(keys)} keys, {results} with a result to check, {len(spoken)} utterances")
print(f"keys without a result: {len(without)}", *without, sep="\n  ")
print(f"results cut (heard only after the next key): {len(cut)}", *cut, sep="\n  ")
print(f"wrong words: {len(wrong)}", *wrong, sep="\n  ")
