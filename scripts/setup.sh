#!/usr/bin/env bash
# Installs the Debian packages Trézelle needs, and nothing when they are all there.
#   scripts/setup.sh play   what building and running the game needs
#   scripts/setup.sh test   that, plus what the tests, benchmarks, fuzzer and package test need
# As root it installs with apt-get; otherwise through sudo, when sudo can ask or
# needs no password. When it can do neither it names the missing packages and the
# command that installs them, and exits with status 2.
set -euo pipefail

what="${1:-test}"

play_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxcb1-dev
  fonts-dejavu-core fonts-liberation2
)
test_packages=(
  libbenchmark-dev
  xvfb xdotool imagemagick x11-utils openbox
  clang clang-format libclang-rt-14-dev
  dpkg-dev file desktop-file-utils appstream libglib2.0-bin
  at-spi2-core python3-pyatspi dbus-daemon
)

case "$what" in
  play)
    packages=("${play_packages[@]}")
    # Qt reaches a Wayland session without X11 only through its Wayland plugin.
    if [ -z "${DISPLAY:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then packages+=(qt6-wayland); fi
    ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: scripts/setup.sh play|test" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "This needs a Debian-like system with apt-get; install by other means: ${packages[*]}" >&2
  exit 2
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# apt-get as root, with the non-interactive front end also through sudo
# (which would drop an exported DEBIAN_FRONTEND).
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  # sudo can run when it needs no password or has a terminal to ask for one.
  if command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    as_root=(sudo "${as_root[@]}")
  else
    echo "Missing packages: ${missing[*]}. Install them as root with:" \
      "apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 2
  fi
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
