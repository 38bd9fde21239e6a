# Sourced by the set-up scripts: installs the Debian packages the build, the tests and the
# program need, and only those that are missing. Non-interactive; as root or through sudo.

PELORIN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libicu-dev libgtest-dev libbenchmark-dev
  hunspell-ru hunspell-tools aspell aspell-ru
  fonts-liberation
  xvfb xauth imagemagick
  nodejs
  librsvg2-bin
  desktop-file-utils appstream man-db dpkg-dev file
  strace
  xdotool
  clang libclang-rt-dev
  hyperfine
)
# Debian's npm, only where no npm is found: a nodejs package that bundles its own npm (as
# NodeSource's does) conflicts with it.
command -v npm >/dev/null 2>&1 || PELORIN_PACKAGES+=(npm)

pelorin_missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$p"
    fi
  done
}

pelorin_install_packages() {
  local missing
  mapfile -t missing < <(pelorin_missing_packages "${PELORIN_PACKAGES[@]}" "$@")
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
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q </dev/null
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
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
