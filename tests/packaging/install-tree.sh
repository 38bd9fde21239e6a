#!/usr/bin/env bash
# `cmake --install` of the build into a temporary DESTDIR: every file where it belongs and
# nothing else, the desktop entry, the metainfo and the man pages valid where their tools
# are present, and the installed programs working from there: pelorin-cli on the default
# dictionary, and the menu entry's command starting the program in a new user's data
# folder.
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

expected="bin/pelorin
bin/pelorin-cli
bin/pelorin-start
share/applications/pelorin.desktop
share/icons/hicolor/scalable/apps/pelorin.svg
share/man/man1/pelorin-cli.1.gz
share/man/man6/pelorin-start.6.gz
share/man/man6/pelorin.6.gz
share/metainfo/org.example.pelorin.metainfo.xml
share/pelorin/LICENSE-dictionary.txt
share/pelorin/Words-full.txt
share/pelorin/Words.txt"
for s in $sizes; do
  expected+=$'\n'"share/icons/hicolor/${s}x${s}/apps/pelorin.png"
done
expect_eq "installed files" "$(cd "$dest" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)" \
  "$(printf '%s\n' "$expected" | sed 's|^|usr/|' | LC_ALL=C sort)"

for p in pelorin pelorin-cli pelorin-start; do
  [ -x "$usr/bin/$p" ] || fail "bin/$p is not executable"
done
cmp -s "$usr/share/pelorin/Words.txt" "$default_words" || fail "the installed Words.txt differs from the built one"

# The desktop entry runs the launcher and names the installed icon.
desktop=$usr/share/applications/pelorin.desktop
expect_eq "Exec" "$(sed -n 's/^Exec=//p' "$desktop")" "pelorin-start"
expect_eq "Icon" "$(sed -n 's/^Icon=//p' "$desktop")" "pelorin"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
else
  echo "desktop-file-validate not found: not run"
fi

metainfo=$usr/share/metainfo/org.example.pelorin.metainfo.xml
grep -q '<launchable type="desktop-id">pelorin.desktop</launchable>' "$metainfo" || fail "the metainfo does not name pelorin.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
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
if command -v man >/dev/null; then
  for page in man1/pelorin-cli.1.gz man6/pelorin.6.gz; do
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$usr/share/man/$page" 2>"$scratch/man.err")
    [ -s "$scratch/man.err" ] && fail "man warns about $page: $(cat "$scratch/man.err")"
    grep -q "Pelorin $version" <<<"$out" || fail "$page does not name version $version"
  done
else
  echo "man not found: not run"
fi

# The installed pelorin-cli, on the installed dictionary.
expect_eq "pelorin-cli --version" "$("$usr/bin/pelorin-cli" --version)" "pelorin-cli (Pelorin) $version"
found=$("$usr/bin/pelorin-cli" cross --dict="$usr/share/pelorin/Words.txt" '*')
expect_eq "words of the installed dictionary" "$(grep -c . <<<"$found")" \
  "$(tr -d '\r' <"$default_words" | LC_ALL=C grep -c .)"

# The menu entry's command for a new user: the program starts in the data folder with the
# default dictionary (it makes send.txt there at start-up) and leaves the home otherwise
# untouched. The program runs until it is ended.
home=$scratch/home
mkdir "$home"
(cd / && exec env HOME="$home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen "$usr/bin/pelorin-start" \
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

finish
