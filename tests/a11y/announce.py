#!/usr/bin/python3
"""What a screen reader says of the program's announcements (Qt 6.8 and later):
plays a few keys with xdotool and checks, for each, that the words reach the
AT-SPI bus as an announcement event from the program, and that Orca says them
(its speech goes to the file SPOKEN, one text a line).
Usage: announce.py SPOKEN"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib

spoken_file = sys.argv[1]
announced = []  # the words of each announcement event from the program
failures = 0


def fail(message):
    global failures
    failures += 1
    print("FAIL!  :", message, flush=True)


def on_announcement(event):
    try:
        if event.source.get_application().get_name() != "trezelle":
            return
    except Exception:
        return
    announced.append(str(event.any_data))


def pump(seconds, until):
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while time.time() < deadline:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.05)
    return until()


def spoken():
    # speech-dispatcher's generic module recodes the text for the voice's
    # language, to Latin-1 where it knows none: each line as it came.
    try:
        with open(spoken_file, "rb") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return []
    out = []
    for line in lines:
        try:
            out.append(line.decode("utf-8"))
        except UnicodeDecodeError:
            out.append(line.decode("latin-1"))
    return out


def key(k):
    subprocess.run(["xdotool", "key", "--delay", "0", k], check=True)


def heard(what, keys, starts):
    """Keys, then an announcement whose words start with `starts`, on the bus
    and in Orca's speech."""
    bus_before, said_before = len(announced), len(spoken())
    for k in keys:
        key(k)
    if not pump(10, lambda: any(a.startswith(starts) for a in announced[bus_before:])):
        fail(f"{what}: no announcement {starts!r} on the bus (got {announced[bus_before:]!r})")
        return
    words = next(a for a in announced[bus_before:] if a.startswith(starts))
    # What the module wrote in Latin-1 has lost the letters Latin-1 lacks (œ).
    as_written = words.encode("latin-1", "replace").decode("latin-1")
    # Orca speaks each sentence of an announcement as an utterance of its own.
    def said_in_order():
        heard_since = " ".join(" ".join(u.split()) for u in spoken()[said_before:])
        return words in heard_since or as_written in heard_since

    if not pump(10, said_in_order):
        fail(f"{what}: Orca did not say {words!r} (it said {spoken()[said_before:]!r})")
        return
    print(f"PASS   : {what}: announced and said by Orca: {words!r}", flush=True)


def main():
    listener = Atspi.EventListener.new(on_announcement)
    listener.register("object:announcement")
    wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "trezelle"],
                         capture_output=True, text=True, timeout=20).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)
    # Orca is up once it has said something (it greets the user).
    if not pump(30, lambda: spoken()):
        fail("Orca said nothing at all")
        return
    pump(1, lambda: False)
    # The first arrow shows the frame on the first card; Space selects it.
    heard("a card selected", ["Right", "space"], "Carte sélectionnée : ")
    heard("the time asked for", ["t"], "Temps : ")
    heard("a new deal", ["F2"], "Nouvelle donne")


main()
print(f"{'FAIL' if failures else 'PASS'}: {failures} failures, {len(announced)} announcements",
      flush=True)
sys.exit(1 if failures else 0)
