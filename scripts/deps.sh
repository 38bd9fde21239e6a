#!/usr/bin/env bash
# The Debian packages each job needs, installed when missing (as root, or through sudo, which
# may ask for the user's password on the terminal), and the sources of the word lists.
#
# Sourced by the scripts: `pelorin_install_packages [GROUP...]` installs the program's build
# and run-time packages and those of the groups named; `pelorin_install_dictionary` the
# sources of the word lists (for the test group). Run as a command,
# `scripts/deps.sh [GROUP...]` does both:
#   scripts/deps.sh            what building and running the program needs (scripts/run)
#   scripts/deps.sh package    and what making and checking the Debian package needs
#   scripts/deps.sh test       and the tests' tools and the word lists' sources
# Groups: test, bench, fuzz, screenshots, package.

# Building the program; its word lists are files of the tree. Qt Charts' CMake files need
# Qt OpenGL's, which Debian's qt6-charts-dev does not pull in.
PELORIN_PACKAGES_BUILD=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libicu-dev
  qt6-charts-dev libqt6opengl6-dev libsqlite3-dev
  librsvg2-bin
)
# What the program loads at run time beyond the libraries it links: the platform plugins,
# the Russian texts of Qt's dialogs, the fonts its windows ask for.
PELORIN_PACKAGES_RUN=(qt6-qpa-plugins qt6-translations-l10n fonts-liberation)

# The tests: GoogleTest, the virtual display and the tools that drive and watch the
# program, the validators of the installed files, a locale for the Russian man pages, and
# what makes the word lists again from their sources to check the ones in the tree
# (Node.js, and the spelling dictionaries with the tools that expand them), and the system
# thesaurus that the synonyms read (the package only recommends it).
PELORIN_PACKAGES_TEST=(
  libgtest-dev
  xvfb xauth xdotool imagemagick openbox x11-utils
  strace
  desktop-file-utils appstream man-db locales bash-completion
  sqlite3
  nodejs hunspell-ru hunspell-tools aspell aspell-ru
  mythes-ru
  # a screen reader's view of the program: the accessibility bus, its Python client and a
  # session bus of the test's own
  at-spi2-core python3-pyatspi dbus-daemon
)
# Debian's npm, only where no npm is found: a nodejs package that bundles its own npm (as
# NodeSource's does) conflicts with it.
command -v npm >/dev/null 2>&1 || PELORIN_PACKAGES_TEST+=(npm)
# The benchmark, its big list of word forms made from hunspell-ru, and an, the anagram
# finder that pelorin-cli anagram is measured beside.
PELORIN_PACKAGES_BENCH=(libbenchmark-dev hyperfine hunspell-ru hunspell-tools an)
PELORIN_PACKAGES_FUZZ=(clang libclang-rt-dev)
PELORIN_PACKAGES_SCREENSHOTS=(xvfb xauth imagemagick qt6ct)
# cpack's Debian generator (dpkg-shlibdeps, file) and the package's checker.
PELORIN_PACKAGES_PACKAGE=(dpkg-dev file lintian)

# The packages of the named groups, besides the program's own.
pelorin_packages_of() {
  local group
  printf '%s\n' "${PELORIN_PACKAGES_BUILD[@]}" "${PELORIN_PACKAGES_RUN[@]}"
  for group in "$@"; do
    case $group in
    test) printf '%s\n' "${PELORIN_PACKAGES_TEST[@]}" ;;
    bench) printf '%s\n' "${PELORIN_PACKAGES_BENCH[@]}" ;;
    fuzz) printf '%s\n' "${PELORIN_PACKAGES_FUZZ[@]}" ;;
    screenshots) printf '%s\n' "${PELORIN_PACKAGES_SCREENSHOTS[@]}" ;;
    package) printf '%s\n' "${PELORIN_PACKAGES_PACKAGE[@]}" ;;
    *)
      echo "scripts/deps.sh: unknown group '$group' (test, bench, fuzz, screenshots, package)" >&2
      return 2
      ;;
    esac
  done
}

pelorin_missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$p"
    fi
  done
}

pelorin_install_packages() {
  local wanted missing
  wanted=$(pelorin_packages_of "$@") || return
  mapfile -t missing < <(pelorin_missing_packages $(sort -u <<<"$wanted"))
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    local by_hand="apt-get install --no-install-recommends ${missing[*]}"
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      echo "Install them as root, then run this again: $by_hand" >&2
      return 1
    fi
    # Debian's sudo asks for the user's password. It asks on the terminal, when there is
    # one; without one (a pipe, a service) nothing can answer, so say what to run instead.
    if ! sudo -n true 2>/dev/null; then
      if ! (: </dev/tty) 2>/dev/null; then
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "Installing them needs sudo's password, and there is no terminal to ask for it on." >&2
        echo "Run this in a terminal, or install them first: sudo $by_hand" >&2
        return 1
      fi
      echo "sudo asks for your password to install them."
      if ! sudo -v; then
        echo "sudo did not let $(id -un) install packages; install them as root, then run this again: $by_hand" >&2
        return 1
      fi
    fi
    sudo=(sudo)
  fi
  # Another apt-get or dpkg (an update running in the background, a second set-up) holds
  # the lock for a while; wait for it instead of failing at once.
  local apt=(apt-get -q -o DPkg::Lock::Timeout=600)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" update </dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends \
    "${missing[@]}" </dev/null
}

pelorin_jobs() {
  local n
  n=$(nproc 2>/dev/null || echo 2)
  echo "$n"
}

# The sources of the word lists, the npm packages pinned by data/package-lock.json (with
# their integrity hashes), installed into data/node_modules by `npm ci`; only when the
# installed copies are missing or differ from the lock. Their install scripts never run; the
# check of the lists and their regeneration read only their data files.
pelorin_install_dictionary() {
  local data
  data="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)"
  if (cd "$data" && node -e '
    const fs = require("fs");
    const read = (f) => JSON.parse(fs.readFileSync(f, "utf8"));
    const locked = read("package-lock.json").packages;
    const installed = read("node_modules/.package-lock.json").packages;
    for (const [path, p] of Object.entries(locked)) {
      if (path === "") continue;
      const i = installed[path];
      if (!i || i.version !== p.version || i.integrity !== p.integrity ||
          read(path + "/package.json").version !== p.version)
        process.exit(1);
    }' >/dev/null 2>&1 </dev/null); then
    return 0
  fi
  echo "Installing the dictionary source (npm ci in $data)"
  (cd "$data" && npm ci --ignore-scripts --no-audit --no-fund </dev/null)
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case ${1-} in
  -h | --help)
    sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  esac
  pelorin_install_packages "$@"
  for group in "$@"; do
    [ "$group" = test ] && pelorin_install_dictionary
  done
  exit 0
fi
