#!/usr/bin/env bash
# pelorin-start as the menu entry runs it, for a user with a home of their own: the
# installed script in a layout like an installation's, with a stand-in for the program that
# reports where it was started and with which arguments.
# Usage: launcher.sh INSTALLED_PELORIN_START
. "$(dirname "$0")/checks.sh"
launcher=$1

prefix=$scratch/usr
mkdir -p "$prefix/games" "$prefix/share/pelorin"
cp "$launcher" "$prefix/games/pelorin-start"
printf 'default\r\n' >"$prefix/share/pelorin/Words.txt"
cat >"$prefix/games/pelorin" <<'STUB'
#!/bin/sh
printf 'started in %s with [%s]\n' "$(pwd)" "$*"
STUB
chmod +x "$prefix/games/pelorin"

# start HOME [VAR=VALUE...]: runs the launcher with only the given environment.
start() {
  local home=$1
  shift
  env -i PATH=/usr/bin:/bin HOME="$home" "$@" "$prefix/games/pelorin-start" one "two words" 2>"$scratch/stderr"
}

# A first start makes the folder, copies the dictionary and starts the program there.
home=$scratch/home1
mkdir "$home"
data=$home/.local/share/pelorin
expect_eq "first start" "$(start "$home")" "started in $data with [one two words]"
cmp -s "$data/Words.txt" "$prefix/share/pelorin/Words.txt" || fail "the first start did not copy the dictionary"
expect_eq "files after the first start" "$(ls -A "$data")" "Words.txt"
expect_eq "the data folder's mode" "$(stat -c %a "$data")" "700"
expect_eq "home after the first start" "$(ls -A "$home")" ".local"

# A second start keeps the dictionary the user has edited.
printf 'edited\r\n' >"$data/Words.txt"
expect_eq "second start" "$(start "$home")" "started in $data with [one two words]"
expect_eq "the edited dictionary" "$(cat "$data/Words.txt")" $'edited\r'

# A dictionary under another case of the name is the user's: kept, and nothing added.
for name in words.txt WORDS.TXT; do
  home=$scratch/home-$name
  mkdir -p "$home/.local/share/pelorin"
  printf 'mine\r\n' >"$home/.local/share/pelorin/$name"
  expect_eq "start with $name" "$(start "$home")" "started in $home/.local/share/pelorin with [one two words]"
  expect_eq "files beside $name" "$(ls -A "$home/.local/share/pelorin")" "$name"
  expect_eq "the dictionary $name" "$(cat "$home/.local/share/pelorin/$name")" $'mine\r'
done

# An absolute XDG_DATA_HOME is used; a relative or empty one is ignored.
home=$scratch/home2
mkdir "$home"
expect_eq "absolute XDG_DATA_HOME" "$(start "$home" XDG_DATA_HOME="$scratch/xdg")" "started in $scratch/xdg/pelorin with [one two words]"
expect_file "$scratch/xdg/pelorin/Words.txt"
for value in relative ""; do
  expect_eq "XDG_DATA_HOME=[$value]" "$(cd "$scratch" && start "$home" XDG_DATA_HOME="$value")" \
    "started in $home/.local/share/pelorin with [one two words]"
done
[ -e "$scratch/relative" ] && fail "a relative XDG_DATA_HOME made a folder"

# Started through a link, as from another folder on PATH, it still finds its files.
mkdir "$scratch/elsewhere"
ln -s "$prefix/games/pelorin-start" "$scratch/elsewhere/pelorin-start"
home=$scratch/home3
mkdir "$home"
expect_eq "start through a link" "$(env -i HOME="$home" "$scratch/elsewhere/pelorin-start")" \
  "started in $home/.local/share/pelorin with []"
expect_file "$home/.local/share/pelorin/Words.txt"

# Without a default dictionary the program still starts (it reports the missing dictionary
# itself); no half-copied file is left.
mv "$prefix/share/pelorin/Words.txt" "$scratch/Words.txt.away"
home=$scratch/home4
mkdir "$home"
expect_eq "start without a default dictionary" "$(start "$home")" "started in $home/.local/share/pelorin with [one two words]"
expect_eq "files without a default dictionary" "$(ls -A "$home/.local/share/pelorin")" ""
grep -q "cannot copy the default dictionary" "$scratch/stderr" || fail "no message about the missing default dictionary"
mv "$scratch/Words.txt.away" "$prefix/share/pelorin/Words.txt"

# No place for the data folder: a message and status 1, and the program is not started in
# some other folder.
printf 'a file\n' >"$scratch/not-a-folder"
for case in "HOME=$scratch/not-a-folder" "HOME="; do
  out=$(env -i PATH=/usr/bin:/bin "$case" "$prefix/games/pelorin-start" 2>"$scratch/stderr")
  expect_eq "status with $case" "$?" "1"
  expect_eq "output with $case" "$out" ""
  grep -q "^pelorin-start: " "$scratch/stderr" || fail "no message with $case"
done

finish
