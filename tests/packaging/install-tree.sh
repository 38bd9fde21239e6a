#!/usr/bin/env bash
# `cmake --install` of the build into a temporary DESTDIR: every file where it belongs and
# nothing else (Debian's games layout), the desktop entry, the metainfo and the man pages
# valid where their tools are present (each page without a warning in its language), the
# bash completion, and the installed programs working from there: pelorin-cli finding the
# default dictionary for a new user, and the menu entry's command starting the program in
# that user's data folder. A second installation under another prefix works the same.
# Usage: install-tree.sh BUILD_DIR DEFAULT_WORDS VERSION ICON_SIZES
. "$(dirname "$0")/checks.sh"
build=$1 default_words=$2 version=$3 sizes=$4

dest=$scratch/dest
DESTDIR=$dest cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 || {
  cat "$scratch/install.log" >&2
  fail "cmake --install failed"
  finish
}
usr=$dest/usr

expected="games/pelorin
games/pelorin-cli
games/pelorin-start
share/applications/pelorin.desktop
share/bash-completion/completions/pelorin-cli
share/doc/pelorin/changelog.Debian.gz
share/doc/pelorin/copyright
share/icons/hicolor/scalable/apps/pelorin.svg
share/lintian/overrides/pelorin
share/man/man6/pelorin-cli.6.gz
share/man/man6/pelorin-start.6.gz
share/man/man6/pelorin.6.gz
share/man/ru/man6/pelorin-cli.6.gz
share/man/ru/man6/pelorin-start.6.gz
share/man/ru/man6/pelorin.6.gz
share/metainfo/org.example.pelorin.metainfo.xml
share/pelorin/Commonness.txt
share/pelorin/LICENSE-dictionary.txt
share/pelorin/Words-full.txt
share/pelorin/Words.txt"
for s in $sizes; do
  expected+=$'\n'"share/icons/hicolor/${s}x${s}/apps/pelorin.png"
done
expect_eq "installed files" "$(cd "$dest" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)" \
  "$(printf '%s\n' "$expected" | sed 's|^|usr/|' | LC_ALL=C sort)"

for p in pelorin pelorin-cli pelorin-start; do
  [ -x "$usr/games/$p" ] || fail "games/$p is not executable"
done
cmp -s "$usr/share/pelorin/Words.txt" "$default_words" || fail "the installed Words.txt differs from the built one"

# The desktop entry runs the installed launcher and names the installed icon.
desktop=$usr/share/applications/pelorin.desktop
expect_eq "Exec" "$(sed -n 's/^Exec=//p' "$desktop")" "/usr/games/pelorin-start"
expect_eq "Icon" "$(sed -n 's/^Icon=//p' "$desktop")" "pelorin"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
else
  echo "desktop-file-validate not found: not run"
fi

metainfo=$usr/share/metainfo/org.example.pelorin.metainfo.xml
grep -q '<launchable type="desktop-id">pelorin.desktop</launchable>' "$metainfo" || fail "the metainfo does not name pelorin.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -q "<project_license>GPL-3.0-or-later" "$metainfo" || fail "the metainfo names no project licence"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects the metainfo"
else
  echo "appstreamcli not found: not run"
fi

# Each PNG is as large as its folder says (the width and height in the IHDR chunk).
for s in $sizes; do
  png=$usr/share/icons/hicolor/${s}x${s}/apps/pelorin.png
  [ -f "$png" ] || continue
  expect_eq "size of $png" "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')" "${s}x${s}"
done

expect_eq "man link" "$(readlink "$usr/share/man/man6/pelorin-start.6.gz")" "pelorin.6.gz"
expect_eq "Russian man link" "$(readlink "$usr/share/man/ru/man6/pelorin-start.6.gz")" "pelorin.6.gz"
# man_warns WHAT PAGE [VAR=VALUE...]: the page renders in the given environment, naming the
# version, and troff says nothing.
man_warns() {
  local what=$1 page=$2 out
  shift 2
  out=$(env -u LANG -u LC_ALL -u LANGUAGE "$@" MANWIDTH=80 man --warnings=all -l "$page" 2>"$scratch/man.err")
  [ -s "$scratch/man.err" ] && fail "man warns about $what: $(cat "$scratch/man.err")"
  grep -q "Pelorin $version" <<<"$out" || fail "$what does not name version $version"
  printf '%s\n' "$out"
}
if command -v man >/dev/null; then
  # The English pages as a minimal system shows them, LANG unset: plain ASCII.
  for page in pelorin-cli pelorin; do
    out=$(man_warns "$page(6)" "$usr/share/man/man6/$page.6.gz")
    LC_ALL=C grep -q '[^ -~]' <<<"$out" && fail "$page(6) shows characters beyond ASCII with LANG unset"
    # Where the Russian words are left out, the sentence still reads: no gap before a
    # punctuation mark, no empty brackets, no paragraph break in a sentence.
    gaps=$(grep -nE ' [;:,.]( |$)|\(\)' <<<"$out"
      awk 'blank && open && /^ +[a-z]/ { print NR ": " $0 }
           { blank = !NF } NF { open = /[a-z,]$/ }' <<<"$out")
    [ -n "$gaps" ] && fail "$page(6) leaves gaps where the Russian words are left out: $gaps"
    # A path is never broken at a hyphen, whatever the width.
    for width in $(seq 60 100); do
      broken=$(env -u LANG -u LC_ALL -u LANGUAGE MANWIDTH=$width man -l "$usr/share/man/man6/$page.6.gz" 2>/dev/null |
        grep -E '[/.][^ ]*-$')
      [ -n "$broken" ] && fail "$page(6) breaks a path at $width columns: $broken"
    done
  done
  # The Russian pages in a Russian UTF-8 locale, made here when the system has none.
  locales=$scratch/locales
  mkdir -p "$locales"
  if localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" >/dev/null 2>&1 ||
    locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8'; then
    for page in pelorin-cli pelorin; do
      out=$(man_warns "the Russian $page(6)" "$usr/share/man/ru/man6/$page.6.gz" \
        LOCPATH="$locales" LANG=ru_RU.UTF-8)
      grep -q "СЛОВАРЬ\|ОПИСАНИЕ" <<<"$out" || fail "the Russian $page(6) shows no Russian heading"
    done
  else
    echo "no ru_RU.UTF-8 locale and localedef cannot make one (package locales): Russian pages not checked"
  fi
else
  echo "man not found: not run"
fi

# Bash completion: the commands, a command's options, the numbers of --exact.
completion=$usr/share/bash-completion/completions/pelorin-cli
if [ -f /usr/share/bash-completion/bash_completion ]; then
  complete_words() {
    bash -c '. /usr/share/bash-completion/bash_completion && . "$1" && shift &&
      compopt() { :; } && COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)) COMP_LINE="$*" COMP_POINT=${#COMP_LINE} &&
      _pelorin_cli pelorin-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}" &&
      printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$completion" "$@"
  }
  expect_eq "completion of the command" "$(complete_words pelorin-cli '')" "--help --version add anagram cross history import make synonyms "
  expect_eq "completion of make's options" "$(complete_words pelorin-cli make --)" "--anagram --common --dict --exact --full --help --max --min --sort "
  expect_eq "completion of cross's options" "$(complete_words pelorin-cli cross --)" "--common --dict --full --help --max --min --sort --with --without "
  expect_eq "completion of --exact" "$(complete_words pelorin-cli make --exact 1)" "10 11 12 13 14 15 "
  # The numbers are shown as given, in numeric order (bash sorts them as text otherwise).
  numbers=$(bash -c '. /usr/share/bash-completion/bash_completion && . "$1" &&
    compopt() { echo "compopt $*"; } &&
    COMP_WORDS=(pelorin-cli make --max "") COMP_CWORD=3 COMP_LINE="pelorin-cli make --max " &&
    COMP_POINT=${#COMP_LINE} && _pelorin_cli pelorin-cli "" --max && echo "${COMPREPLY[*]}"' \
    _ "$completion")
  expect_eq "the numbers of --max, unsorted" "$numbers" "compopt -o nosort
3 4 5 6 7 8 9 10 11 12 13 14 15"
else
  bash -n "$completion" || fail "the bash completion does not parse"
  echo "bash-completion not installed: completion checked for syntax only"
fi

# The installed pelorin-cli for a new user in /: it finds the installed dictionary, reads it
# whole, and refuses to add to it.
expect_eq "pelorin-cli --version" "$("$usr/games/pelorin-cli" --version)" "pelorin-cli (Pelorin) $version"
newuser() { (cd / && env -i PATH=/usr/bin:/bin HOME="$scratch/newuser" "$@"); }
found=$(newuser "$usr/games/pelorin-cli" cross '*')
expect_eq "words of the installed dictionary" "$(grep -c . <<<"$found")" \
  "$(tr -d '\r' <"$default_words" | LC_ALL=C grep -c .)"
grep -qx "КОЛЕСО" <<<"$(newuser "$usr/games/pelorin-cli" make колесо)" || fail "make колесо does not find КОЛЕСО"
newuser "$usr/games/pelorin-cli" add ёжик 2>"$scratch/add.err"
expect_eq "status of add to the installed dictionary" "$?" "1"
grep -q "только для чтения" "$scratch/add.err" || fail "add to the installed dictionary says: $(cat "$scratch/add.err")"
cmp -s "$usr/share/pelorin/Words.txt" "$default_words" || fail "add changed the installed dictionary"
# --full is the wider list installed beside the default, which add leaves alone as well.
grep -qx "АМФИТРИОН" <<<"$(newuser "$usr/games/pelorin-cli" cross --full 'амф*он')" ||
  fail "cross --full does not find АМФИТРИОН"
newuser "$usr/games/pelorin-cli" add --full ёжик 2>/dev/null
expect_eq "status of add to the installed wider list" "$?" "1"

# The menu entry's command for a new user: the program starts in the data folder with the
# default dictionary (it makes send.txt there at start-up) and leaves the home otherwise
# untouched. The program runs until it is ended.
home=$scratch/home
mkdir "$home"
(cd / && exec env HOME="$home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen "$usr/games/pelorin-start" \
  >"$scratch/program.log" 2>&1) &
pid=$!
data=$home/.local/share/pelorin
for _ in $(seq 100); do
  [ -e "$data/send.txt" ] && break
  sleep 0.2
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
expect_file "$data/send.txt"
cmp -s "$data/Words.txt" "$default_words" || fail "the new user's data folder has no copy of the default dictionary"
expect_eq "the new user's home" "$(ls -A "$home")" ".local"

# Another prefix: the same tree under it, the menu entry naming its launcher, pelorin-cli
# finding its own default dictionary.
other=$scratch/other
DESTDIR=$other cmake --install "$build" --prefix /opt/pelorin >"$scratch/install.log" 2>&1 || {
  cat "$scratch/install.log" >&2
  fail "cmake --install --prefix /opt/pelorin failed"
  finish
}
expect_eq "files under another prefix" "$(cd "$other/opt/pelorin" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)" \
  "$(printf '%s\n' "$expected" | LC_ALL=C sort)"
expect_eq "Exec under another prefix" "$(sed -n 's/^Exec=//p' "$other/opt/pelorin/share/applications/pelorin.desktop")" \
  "/opt/pelorin/games/pelorin-start"
grep -qx "КОЛЕСО" <<<"$(newuser "$other/opt/pelorin/games/pelorin-cli" make колесо)" ||
  fail "pelorin-cli under another prefix does not find its dictionary"

finish
