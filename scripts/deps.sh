#!/usr/bin/env bash
# The Debian packages each job needs, installed when missing (non-interactive; as root or
# through sudo), and the source of the default dictionary.
#
# Sourced by the scripts: `pelorin_install_packages [GROUP...]` installs the program's build
# and run-time packages and those of the groups named; `pelorin_install_dictionary` the
# dictionary's source. Run as a command, `scripts/deps.sh [GROUP...]` does both:
#   scripts/deps.sh            what building and running the program needs (scripts/run)
#   scripts/deps.sh package    and what making and checking the Debian package needs
# Groups: test, bench, fuzz, screenshots, package.

# Building the program and its default dictionary (and the dictionaries made from
# hunspell-ru and aspell-ru at build time).
PELORIN_PACKAGES_BUILD=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libicu-dev
  nodejs
  hunspell-ru hunspell-tools aspell aspell-ru
  librsvg2-bin
)
# Debian's npm, only where no npm is found: a nodejs package that bundles its own npm (as
# NodeSource's does) conflicts with it.
command -v npm >/dev/null 2>&1 || PELORIN_PACKAGES_BUILD+=(npm)
# What the program loads at run time beyond the libraries it links: the platform plugins,
# the Russian texts of Qt's dialogs, the fonts its windows ask for.
PELORIN_PACKAGES_RUN=(qt6-qpa-plugins qt6-translations-l10n fonts-liberation)

# The tests: GoogleTest, the virtual display and the tools that drive and watch the
# program, the validators of the installed files, a locale for the Russian man pages, and
# the system thesaurus that the synonyms read (the package only recommends it).
PELORIN_PACKAGES_TEST=(
  libgtest-dev
  xvfb xauth xdotool imagemagick openbox x11-utils
  strace
  desktop-file-utils appstream man-db locales bash-completion
  mythes-ru
)
# The benchmark, hyperfine for the command-line figures, and an, the anagram finder that
# pelorin-cli anagram is measured beside.
PELORIN_PACKAGES_BENCH=(libbenchmark-dev hyperfine an)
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
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo -n)
    else
      echo "These Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      return 1
    fi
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

# The sources of the default dictionary, the npm packages pinned by data/package-lock.json
# (with their integrity hashes), installed into data/node_modules by `npm ci`; only when the
# installed copies are missing or differ from the lock. Their install scripts never run; the
# build reads only their data files.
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
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  esac
  pelorin_install_packages "$@"
  pelorin_install_dictionary
fi
