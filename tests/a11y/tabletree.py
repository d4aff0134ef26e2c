"""The game's table as a screen reader finds it on the AT-SPI bus: the
program, an object by role and name, and the table's items in reading order."""
import pyatspi


def path(acc):
    try:
        return acc.path
    except Exception:
        return None


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "trezelle":
            return a
    return None


def find(acc, role, name):
    if acc.getRoleName() == role and acc.name == name:
        return acc
    for i in range(acc.childCount):
        c = acc.getChildAtIndex(i)
        found = c is not None and find(c, role, name)
        if found:
            return found
    return None


def items():
    """[(name, focused, path)] of the table's items in reading order, read fresh."""
    a = app()
    a.clear_cache()
    table = find(a, "panel", "Table de jeu")
    table.clear_cache()
    out = []
    for i in range(table.childCount):
        c = table.getChildAtIndex(i)
        c.clear_cache()
        if c.getRoleName() == "notification":
            continue
        out.append((c.name, c.getState().contains(pyatspi.STATE_FOCUSED), path(c)))
    return out
