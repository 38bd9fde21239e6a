#!/usr/bin/env bash
# set-up.sh ROOT: scripts/deps.sh as a user whose sudo asks for a password (Debian's
# default), with and without a terminal to ask on, and scripts/run without a display. sudo,
# apt-get, dpkg-query, id, node and cmake are stand-ins that log what they were asked.
root=$1
. "$root/tests/packaging/checks.sh"
command -v script >/dev/null || { echo "script (bsdutils) is missing" >&2; exit 1; }

fake=$scratch/bin
log=$scratch/log
mkdir -p "$fake"
stub() {
  printf '#!/bin/sh\n%s\n' "$2" >"$fake/$1"
  chmod +x "$fake/$1"
}
stub id 'case $1 in -u) echo 1000 ;; -un) echo newcomer ;; *) exec /usr/bin/id "$@" ;; esac'
stub dpkg-query '[ -n "$PELORIN_FAKE_INSTALLED" ] && printf "install ok installed"; exit 0'
# Only a cached password (PELORIN_FAKE_SUDO=cached) lets sudo -n through; -v "asks".
stub sudo 'echo "sudo $*" >>"$PELORIN_FAKE_LOG"
case $1 in
  -n) [ "$PELORIN_FAKE_SUDO" = cached ] && exit 0; echo "sudo: a password is required" >&2; exit 1 ;;
  -v) exit 0 ;;
esac
exec "$@"'
stub apt-get 'echo "apt-get $*" >>"$PELORIN_FAKE_LOG"'
stub node 'exit 0'
stub cmake 'echo "cmake $*" >>"$PELORIN_FAKE_LOG"'
export PATH="$fake:$PATH" PELORIN_FAKE_LOG=$log PELORIN_FAKE_INSTALLED= PELORIN_FAKE_SUDO=

install() {
  bash -c '. "$1/scripts/deps.sh" && pelorin_install_packages test' _ "$root"
}

# No terminal (a pipe, CI): nothing is installed, and the message says what to run.
: >"$log"
out=$(setsid -w bash -c "$(declare -f install); root='$root'; install" </dev/null 2>&1)
expect_eq "exit status without a terminal" "$?" 1
grep -q "no terminal to ask for it on" <<<"$out" || fail "no word of the missing terminal: $out"
grep -q "sudo apt-get install --no-install-recommends .*g++.*libgtest-dev" <<<"$out" ||
  fail "no command to run by hand: $out"
grep -q '^apt-get' "$log" && fail "apt-get ran without a password: $(cat "$log")"

# On a terminal sudo asks for the password once, then installs.
: >"$log"
out=$(script -qec "bash -c '. \"$root/scripts/deps.sh\" && pelorin_install_packages test'" /dev/null 2>&1)
expect_eq "exit status on a terminal" "$?" 0
grep -q "sudo asks for your password" <<<"$out" || fail "the password is not announced: $out"
grep -q '^sudo -v' "$log" || fail "sudo was not asked for the password: $(cat "$log")"
grep -q '^apt-get .*install -y --no-install-recommends .*libgtest-dev' "$log" ||
  fail "nothing installed through sudo: $(cat "$log")"

# A password sudo remembers (or one not needed) asks nothing.
: >"$log"
PELORIN_FAKE_SUDO=cached setsid -w bash -c "$(declare -f install); root='$root'; install" \
  </dev/null >/dev/null 2>&1
expect_eq "exit status with sudo's password remembered" "$?" 0
grep -q '^sudo -v' "$log" && fail "asked for a password sudo did not need"
grep -q '^apt-get .*install' "$log" || fail "nothing installed: $(cat "$log")"

# scripts/run without a display: it builds, then says that the windows need a display and
# how to search with pelorin-cli instead, and ends with 1 before starting the program.
: >"$log"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PELORIN_FAKE_INSTALLED=1 \
  "$root/scripts/run" </dev/null 2>&1)
expect_eq "scripts/run's exit status without a display" "$?" 1
grep -q "no display" <<<"$out" || fail "no word of the display: $out"
grep -q "bin/pelorin-cli make " <<<"$out" || fail "no pelorin-cli command: $out"
grep -q '^cmake --build .*pelorin-cli' "$log" || fail "pelorin-cli was not built: $(cat "$log")"

finish
