#!/usr/bin/python3
"""Keys and pointer events for a Wayland compositor, through wayvnc.

wayvnc gives the compositor's seat one virtual keyboard (with a whole keymap)
and one virtual pointer that stay for as long as it runs (newer versions: as
long as a client stays connected), so every key and
press reaches the focused window as a real device's would. (A tool that makes
a keyboard of its own for each call, such as wtype, adds the seat's keyboard
anew each time, and a client may miss the keys that come before it has
caught up.) This speaks just enough of the RFB protocol to send them.

Usage: vncinput.py SOCKET [COMMAND...]
Without commands it reads them from standard input, a line at a time, and
answers each line with "done"; the connection (and with some versions of
wayvnc, the seat's keyboard and pointer) stays until standard input ends.
  key NAME[+NAME...]   press the keys (X keysym names: Right, Return, alt+f,
                       F2, h), then release them in reverse order
  move X Y             the pointer to output pixel (X, Y)
  click                a press and a release of the left button where it is
  sleep SECONDS
"""
import ctypes
import socket
import struct
import sys
import time

MODIFIERS = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L"}
xkb = ctypes.CDLL("libxkbcommon.so.0")
xkb.xkb_keysym_from_name.restype = ctypes.c_uint32
xkb.xkb_keysym_from_name.argtypes = [ctypes.c_char_p, ctypes.c_int]


def keysym(name):
    sym = xkb.xkb_keysym_from_name(MODIFIERS.get(name, name).encode(), 0)
    if not sym:
        sys.exit(f"vncinput: no key named {name!r}")
    return sym


class Connection:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX)
        self.sock.connect(path)
        self.buttons = 0
        self.at = (0, 0)
        # Version, security "none", a shared session; the server's picture is
        # never asked for.
        if not self.read(12).startswith(b"RFB 003."):
            sys.exit("vncinput: not an RFB server")
        self.sock.sendall(b"RFB 003.008\n")
        types = self.read(self.read(1)[0])
        if 1 not in types:
            sys.exit(f"vncinput: the server asks for authentication ({list(types)})")
        self.sock.sendall(bytes([1]))
        if struct.unpack(">I", self.read(4))[0] != 0:
            sys.exit("vncinput: refused")
        self.sock.sendall(bytes([1]))
        self.read(20)
        self.read(struct.unpack(">I", self.read(4))[0])

    def read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                sys.exit("vncinput: the server closed the connection")
            data += chunk
        return data

    def key(self, sym, down):
        self.sock.sendall(struct.pack(">BBxxI", 4, int(down), sym))
        time.sleep(0.03)

    def pointer(self):
        self.sock.sendall(struct.pack(">BBHH", 5, self.buttons, *self.at))
        time.sleep(0.03)


def run(vnc, args):
    while args:
        command = args.pop(0)
        if command == "key":
            syms = [keysym(name) for name in args.pop(0).split("+")]
            for sym in syms:
                vnc.key(sym, True)
            for sym in reversed(syms):
                vnc.key(sym, False)
        elif command == "move":
            vnc.at = (int(args.pop(0)), int(args.pop(0)))
            vnc.pointer()
        elif command == "click":
            vnc.buttons |= 1
            vnc.pointer()
            vnc.buttons &= ~1
            vnc.pointer()
        elif command == "sleep":
            time.sleep(float(args.pop(0)))
        else:
            sys.exit(f"vncinput: unknown command {command!r}")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    vnc = Connection(sys.argv[1])
    if len(sys.argv) > 2:
        run(vnc, sys.argv[2:])
        # The server reads the last events before the connection goes.
        time.sleep(0.1)
        return
    # Without commands: one line of commands at a time from standard input,
    # each answered with "done" once sent, on one connection throughout.
    print("ready", flush=True)
    for line in sys.stdin:
        run(vnc, line.split())
        print("done", flush=True)


main()
