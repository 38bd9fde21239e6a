#!/usr/bin/env bash
# `cpack -G DEB` of the build: the package's name and fields, the dependencies that
# dpkg-shlibdeps finds and those it cannot see (what Qt loads at run time), its files under
# /usr in Debian's games layout, owned by root, with the copyright file naming every
# licence; pelorin-cli using the system's ICU; and, where lintian is installed, nothing
# above information from it.
# Usage: deb.sh BUILD_DIR VERSION [MAX_INSTALLED_KB]   (the size is checked when given)
. "$(dirname "$0")/checks.sh"
build=$1 version=$2 max_size=${3-}
if ! command -v dpkg-shlibdeps >/dev/null || ! command -v dpkg-deb >/dev/null; then
  echo "dpkg-shlibdeps or dpkg-deb not found (package dpkg-dev): not run"
  exit 77
fi

(cd "$build" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log" >&2
  fail "cpack failed"
  finish
}
deb=$scratch/out/pelorin_${version}-1_$(dpkg --print-architecture).deb
expect_file "$deb"
[ -f "$deb" ] || finish

field() { dpkg-deb -f "$deb" "$1"; }
expect_eq "Package" "$(field Package)" "pelorin"
expect_eq "Version" "$(field Version)" "${version}-1"
expect_eq "Section" "$(field Section)" "games"
depends=$(field Depends)
for dep in 'libqt6widgets6 (>=' 'libqt6gui6 (>=' 'libicu[0-9]* (>=' 'libstdc++6 (>=' \
  'qt6-qpa-plugins' 'qt6-translations-l10n' 'fonts-liberation | fonts-liberation2'; do
  # Each entry is a glob, matched at the start of a dependency.
  case ", $depends" in
  *", "$dep*) ;;
  *) fail "Depends lacks $dep: $depends" ;;
  esac
done

expect_eq "Recommends" "$(field Recommends)" "qt6-wayland, xdg-utils, mythes-ru"

contents=$(dpkg-deb -c "$deb")
for f in usr/games/pelorin usr/games/pelorin-cli usr/games/pelorin-start usr/share/pelorin/Words.txt \
  usr/share/pelorin/Words-full.txt usr/share/pelorin/Commonness.txt \
  usr/share/applications/pelorin.desktop usr/share/man/man6/pelorin-cli.6.gz usr/share/man/man6/pelorin.6.gz \
  usr/share/man/ru/man6/pelorin-cli.6.gz usr/share/doc/pelorin/copyright usr/share/doc/pelorin/changelog.Debian.gz; do
  grep -q " \./$f\( \|$\)" <<<"$contents" || fail "the package lacks /$f"
done
outside=$(awk '{print $6}' <<<"$contents" | grep -v '^\./usr/' | grep -vx '\./')
expect_eq "files outside /usr" "$outside" ""
expect_eq "owners" "$(awk '{print $2}' <<<"$contents" | sort -u)" "root/root"

# What the package installs stays small (an optimised build's): pelorin-cli carries no copy
# of ICU.
size=$(field Installed-Size)
[ -z "$max_size" ] || [ "$size" -lt "$max_size" ] || fail "Installed-Size is $size KB, over $max_size KB"
unpacked=$scratch/unpacked
dpkg-deb -x "$deb" "$unpacked"
objdump -p "$unpacked/usr/games/pelorin-cli" | grep -q 'NEEDED *libicuuc\.so' ||
  fail "pelorin-cli does not link the system's ICU"

# The copyright file is machine-readable and names each licence it uses.
copyright=$unpacked/usr/share/doc/pelorin/copyright
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
named=$(sed -n 's/^License: //p' "$copyright" | sed 's/ and /\n/g; s/ or /\n/g' | sort -u)
for licence in GPL-3+ CC-BY-SA-3.0 MIT FSFAP $named; do
  grep -q "^License: $licence\$" "$copyright" || fail "the copyright file has no licence text for $licence"
done
# Debian keeps no copy of CC BY-SA 3.0 in /usr/share/common-licenses: the file holds its
# legal code, from the start to the last section.
sed -n '/^License: CC-BY-SA-3.0$/,/^License: /p' "$copyright" |
  grep -q 'THE WORK (AS DEFINED BELOW) IS PROVIDED UNDER THE TERMS OF THIS CREATIVE' ||
  fail "the copyright file lacks the legal code of CC BY-SA 3.0"
grep -q '8\. Miscellaneous' "$copyright" || fail "the legal code of CC BY-SA 3.0 is cut short"
# The files of /usr/share/pelorin are not the program's: each has a stanza of its own.
for f in $(awk '{print $6}' <<<"$contents" | sed -n 's|^\./usr/share/pelorin/\([^/][^/]*\)$|\1|p'); do
  grep -Eq "^Files:(.* )?usr/share/pelorin/${f//./\\.}( |\$)" "$copyright" ||
    fail "the copyright file gives /usr/share/pelorin/$f no stanza of its own"
done
expect_eq "changelog version" "$(zcat "$unpacked/usr/share/doc/pelorin/changelog.Debian.gz" | head -1 | sed 's/.*(\(.*\)).*/\1/')" "${version}-1"

if command -v lintian >/dev/null; then
  lintian -E --pedantic "$deb" >"$scratch/lintian.log" 2>&1
  above_info=$(grep -E '^[EWX]:' "$scratch/lintian.log")
  expect_eq "lintian errors and warnings" "$above_info" ""
else
  echo "lintian not found: not run"
fi

finish
