#!/usr/bin/env bash
# The Debian package from scripts/package: its file list, its dependencies on the
# runtime packages, and the program unpacked from it running on the headless display.
#   package_test.sh PACKAGE.deb SOURCE_DIR
set -uo pipefail
package=$1
source=$2
. "$source/tests/scripts/installed_tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The file list as dpkg-deb shows it: links as "name -> target".
listed=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { sub(/^[^.]*\.\//, ""); print }' | LC_ALL=C sort)
libdir=$(sed -n 's|^usr/\(.*\)/depeschenhaus/libxr.so$|\1|p' <<<"$listed")
[ -n "$libdir" ] || fail "the package holds no libxr.so in a folder depeschenhaus"
wanted=$(expected_files "$libdir" | sed 's|^|usr/|' | sed 's|^usr/bin/depeschenhaus$|& -> xr-host|;
  s|^usr/share/man/man1/depeschenhaus.1.gz$|& -> xr-host.1.gz|' | LC_ALL=C sort)
if [ "$listed" != "$wanted" ]; then
  fail "the package's files differ from the expected ones (< expected, > packed):"
  diff <(echo "$wanted") <(echo "$listed") >&2
fi

depends=$(dpkg-deb -f "$package" Depends)
for runtime in libfreetype6 libfontconfig1 libpng16-16 libx11-6 libxext6 fonts-dejavu-core; do
  grep -qE "(^|, )$runtime" <<<"$depends" || fail "the package does not depend on $runtime: $depends"
done
[ "$(dpkg-deb -f "$package" Package)" = depeschenhaus ] || fail "the package is not named depeschenhaus"
[ "$(dpkg-deb -f "$package" Version)" = "$(project_version)" ] || fail "the package's version is not the project's"

dpkg-deb -x "$package" "$work/root"
check_tree "$work/root/usr" "$libdir"
check_desktop_entry "$work/root/usr"
check_manual "$work/root/usr"
run_installed "$work/root/usr" "$libdir" "$work/run"

[ "$failures" -eq 0 ] || exit 1
echo "package_test: $(basename "$package") holds the program, depends on its runtime and runs unpacked"
