#!/usr/bin/env bash
# Installs what building and running need, builds Trézelle and starts it.
# The game is built without its tests and benchmarks, in a build folder of its own.
# It first makes sure a display answers: without one, nothing is installed or built.
set -euo pipefail
cd "$(dirname "$0")/.."

how="run scripts/play.sh in a terminal of your desktop session, or log in with X forwarding (ssh -X) and run it there"

# display_answers: a connection to the display's socket succeeds, within two
# seconds. It needs nothing but the perl of the base system; once x11-utils is
# installed, xdpyinfo also checks that the display lets this user in.
display_answers() {
  timeout 2 perl -MSocket=:all -e '
    sub attempt {
      my ($family, $address) = @_;
      socket(my $sock, $family, SOCK_STREAM, 0) or return;
      connect($sock, $address) and exit 0;
    }
    if (defined $ENV{DISPLAY} && $ENV{DISPLAY} ne "") {
      my ($host, $n) = $ENV{DISPLAY} =~ /^(.*):(\d+)(?:\.\d+)?$/ or exit 1;
      if ($host eq "" || $host eq "unix") {
        # The X server listens on an abstract socket and on the file.
        attempt(AF_UNIX, pack_sockaddr_un("\0/tmp/.X11-unix/X$n"));
        attempt(AF_UNIX, pack_sockaddr_un("/tmp/.X11-unix/X$n"));
        exit 1;
      }
      my ($err, @found) = getaddrinfo($host, 6000 + $n, { socktype => SOCK_STREAM });
      attempt($_->{family}, $_->{addr}) for @found;
      exit 1;
    }
    my $w = $ENV{WAYLAND_DISPLAY};
    $w = ($ENV{XDG_RUNTIME_DIR} // "") . "/$w" unless $w =~ m{^/};
    attempt(AF_UNIX, pack_sockaddr_un($w));
    exit 1;' 2>/dev/null
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: DISPLAY and WAYLAND_DISPLAY are unset. The game opens a window: $how." >&2
  exit 2
fi
if [ -n "${DISPLAY:-}" ]; then where="DISPLAY=$DISPLAY"; else where="WAYLAND_DISPLAY=$WAYLAND_DISPLAY"; fi
if ! display_answers; then
  echo "The display $where does not answer, so the game could not open its window: $how." >&2
  exit 2
fi

scripts/setup.sh play

# An X display that answers may still refuse this user (another user's session,
# a missing cookie): xdpyinfo (from x11-utils) says so before the build.
if [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null &&
  ! timeout 5 xdpyinfo >/dev/null 2>&1; then
  echo "The display $where answers but does not let this user in (xdpyinfo fails):" \
    "run the game as the user of the desktop session, or over ssh -X." >&2
  exit 2
fi

cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DTREZELLE_BENCH=OFF >/dev/null
cmake --build build-play --target trezelle
exec build-play/window/trezelle
