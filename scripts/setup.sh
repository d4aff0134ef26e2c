#!/usr/bin/env bash
# Installs the Debian packages Trézelle needs, and nothing when they are all there.
#   scripts/setup.sh play      what building and running the game needs
#   scripts/setup.sh test      that, plus what the tests, benchmarks and fuzzer need
#   scripts/setup.sh package   what building the Debian package (debian/control's
#                              Build-Depends) and testing the installed program need
#   scripts/setup.sh debian13  what making the Debian 13 chroot needs (debootstrap)
# As root it installs with apt-get; otherwise through sudo, when sudo can ask or
# needs no password. When it can do neither it says why, names the missing
# packages and the command that installs them, and exits with status 2.
# Before installing it says how many packages and how many megabytes; apt's own
# output goes to a log (build-setup/apt.log), the terminal shows one progress line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

what="${1:-test}"

play_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxcb1-dev
  fonts-dejavu-core fonts-liberation2 x11-utils
)
test_packages=(
  libbenchmark-dev
  xvfb xdotool imagemagick x11-utils openbox
  clang clang-format
  at-spi2-core python3-pyatspi dbus-daemon
  sway grim wayvnc qt6-wayland
)

# Names that differ between Debian releases: clang's sanitizer and fuzzer
# runtimes carry clang's version (Debian 12 has clang 14, Debian 13 clang 19).
# From Qt 6.8 on (Debian 13) the program also speaks through the screen
# reader's announcements, which the tests hear with Orca itself.
codename=$( (. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}") || true)
case "$codename" in
  bookworm) test_packages+=(libclang-rt-14-dev) ;;
  trixie) test_packages+=(libclang-rt-19-dev orca speech-dispatcher) ;;
  *)
    # Another release: the runtime of the clang that `clang` stands for.
    clang_version=$(apt-cache depends clang 2>/dev/null | sed -nE 's/^ *Depends: clang-([0-9]+)$/\1/p' | head -n1)
    [ -z "$clang_version" ] || test_packages+=("libclang-rt-$clang_version-dev")
    ;;
esac
# Besides the package's Build-Depends (read from debian/control below).
package_packages=(
  build-essential dpkg-dev lintian devscripts autopkgtest
  xvfb xdotool imagemagick desktop-file-utils appstream libglib2.0-bin
)

# The packages named in debian/control's Build-Depends: versions, architecture
# and profile restrictions dropped, the first of alternatives kept.
build_depends() {
  awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
       on && /^[ \t]/ { print; next }
       { on = 0 }' "$root/debian/control" |
    tr ',' '\n' | sed -E 's/\|.*//; s/\([^)]*\)//g; s/\[[^]]*\]//g; s/<[^>]*>//g; s/[[:space:]]//g' |
    sed -E 's/^debhelper-compat$/debhelper/' | grep -v '^$'
}

case "$what" in
  play)
    packages=("${play_packages[@]}")
    # Qt reaches a Wayland session without X11 only through its Wayland plugin.
    if [ -z "${DISPLAY:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then packages+=(qt6-wayland); fi
    ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  package)
    mapfile -t build_deps < <(build_depends)
    packages=("${build_deps[@]}" "${package_packages[@]}")
    ;;
  debian13) packages=(debootstrap) ;;
  *)
    echo "usage: scripts/setup.sh play|test|package|debian13" >&2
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
    case " ${missing[*]} " in *" $p "*) ;; *) missing+=("$p") ;; esac
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# apt-get as root, with the non-interactive front end also through sudo
# (which would drop an exported DEBIAN_FRONTEND).
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  why=
  if ! command -v sudo >/dev/null; then
    why="you are not root and sudo is not installed"
  elif ! sudo -n true 2>/dev/null && ! [ -t 0 ]; then
    why="sudo needs a password and there is no terminal to ask for it"
  fi
  if [ -n "$why" ]; then
    echo "Missing packages: ${missing[*]}." >&2
    echo "They were not installed because $why. Install them as root with:" \
      "apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 2
  fi
  # Ask for the password now, before the progress line takes the terminal.
  if ! sudo -n true 2>/dev/null; then
    echo "Installing the missing packages needs root: sudo asks for your password."
    if ! sudo -v; then
      echo "sudo refused; install as root with: apt-get update &&" \
        "apt-get install -y --no-install-recommends ${missing[*]}" >&2
      exit 2
    fi
  fi
  as_root=(sudo "${as_root[@]}")
fi

# apt's output goes to a log; the terminal gets one line that says where it is.
log_dir="$root/build-setup"
{ mkdir -p "$log_dir" && [ -w "$log_dir" ]; } 2>/dev/null || log_dir=$(mktemp -d)
log="$log_dir/apt.log"
# Each run appends, so the log keeps what every run installed.
echo "==== $(date -u '+%F %T UTC'): scripts/setup.sh $what" >>"$log"
tty=false
[ -t 1 ] && tty=true

# Another apt run (an automatic upgrade, a software centre) may hold the dpkg
# lock: wait for it up to ten minutes rather than fail.
apt_options=(-o DPkg::Lock::Timeout=600 -o Dpkg::Use-Pty=0 -o APT::Color=0)

# progress TOTAL: reads apt's output, appends it to the log and keeps one line
# on the terminal up to date.
progress() {
  local total=$1 line got=0 unpacked=0 set_up=0 status=
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    case "$line" in
      Get:*)
        got=$((got + 1))
        if [ "$total" = 0 ]; then status="reading package lists ($got)"; else status="downloading $got of $total"; fi ;;
      Unpacking\ *) unpacked=$((unpacked + 1)); status="unpacking $unpacked of $total" ;;
      Setting\ up\ *) set_up=$((set_up + 1)); status="setting up $set_up of $total" ;;
      *"Waiting for cache lock"* | *"Could not get lock"*)
        status="waiting for another apt or dpkg run to finish (up to 10 minutes)" ;;
      *) continue ;;
    esac
    $tty && printf '\r\033[K  %s' "$status"
  done
  $tty && printf '\r\033[K'
  return 0
}

failed() {
  $tty && printf '\r\033[K'
  tail -n 5 "$log" >&2
  echo "$1; apt's whole output is in $log" >&2
  exit 1
}

echo "Reading the package lists (apt-get update)..."
"${as_root[@]}" apt-get "${apt_options[@]}" update 2>&1 | progress 0 ||
  failed "apt-get update failed"

# What the install will bring, from apt's own summary (it answers no to its question).
# (It may wait for the lock too, so it goes through the progress line as well.)
before=$(wc -l <"$log")
"${as_root[@]}" apt-get "${apt_options[@]}" install --assume-no \
  --no-install-recommends "${missing[@]}" 2>&1 | progress 0 || true
summary=$(tail -n +"$((before + 1))" "$log")
new=$(sed -nE 's/.* ([0-9]+) newly installed.*/\1/p' <<<"$summary")
upgraded=$(sed -nE 's/^([0-9]+) upgraded, .*/\1/p' <<<"$summary")
download=$(sed -nE 's/^Need to get ([^ ]+ [kMG]?B)( of archives|\/).*/\1/p' <<<"$summary")
disk=$(sed -nE 's/^After this operation, ([^ ]+ [kMG]?B) of additional.*/\1/p' <<<"$summary")
if [ -z "$new" ]; then
  printf '%s\n' "$summary" | tail -n 5 >&2
  echo "apt cannot install ${missing[*]}; its answer is in $log" >&2
  exit 1
fi
count=$((new + ${upgraded:-0}))
also=
[ "${upgraded:-0}" = 0 ] || also=" (and $upgraded upgraded)"
echo "Installing ${missing[*]}: $new packages with what they need$also," \
  "${download:-nothing} to download, ${disk:-no more} on disk." | tee -a "$log"

"${as_root[@]}" apt-get "${apt_options[@]}" install -y --no-install-recommends \
  "${missing[@]}" 2>&1 | progress "$count" || failed "Installing the packages failed"
echo "Installed $count packages (apt's output: $log)."
