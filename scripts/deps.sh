# Sourced by the set-up scripts: installs the Debian packages the build, the tests and the
# program need, and only those that are missing. Non-interactive; as root or through sudo.

PELORIN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libicu-dev libgtest-dev libbenchmark-dev
  hunspell-ru hunspell-tools
  fonts-liberation
  xvfb xauth imagemagick
  hyperfine
)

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
