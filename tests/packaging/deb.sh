#!/usr/bin/env bash
# `cpack -G DEB` of the build: the package's name and fields, the dependencies that
# dpkg-shlibdeps finds and those it cannot see (what Qt loads at run time), and its files
# under /usr, owned by root.
# Usage: deb.sh BUILD_DIR VERSION
. "$(dirname "$0")/checks.sh"
build=$1 version=$2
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

contents=$(dpkg-deb -c "$deb")
for f in usr/bin/pelorin usr/bin/pelorin-cli usr/bin/pelorin-start usr/share/pelorin/Words.txt \
  usr/share/pelorin/Words-full.txt \
  usr/share/applications/pelorin.desktop usr/share/man/man1/pelorin-cli.1.gz usr/share/man/man6/pelorin.6.gz; do
  grep -q " \./$f\( \|$\)" <<<"$contents" || fail "the package lacks /$f"
done
outside=$(awk '{print $6}' <<<"$contents" | grep -v '^\./usr/' | grep -vx '\./')
expect_eq "files outside /usr" "$outside" ""
expect_eq "owners" "$(awk '{print $2}' <<<"$contents" | sort -u)" "root/root"

finish
