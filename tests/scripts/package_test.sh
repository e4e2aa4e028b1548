#!/usr/bin/env bash
# The Debian package from scripts/package: its file list, its dependencies on the
# runtime packages, lintian with every check it has finding nothing, its changelog
# naming the project's version, and the program unpacked from it running on the
# headless display.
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

# Every tag lintian shows at its most pedantic - errors, warnings, informational,
# pedantic and experimental ones - fails, each in a line of its own.
if command -v lintian >/dev/null; then
  tags=$(lintian --pedantic --display-info --display-experimental --tag-display-limit 0 \
    --fail-on error,warning,info,pedantic,experimental "$package" 2>&1)
  status=$?
  tags=$(grep -v '^running with root privileges' <<<"$tags")
  [ "$status" -eq 0 ] && [ -z "$tags" ] || fail "lintian (status $status) reports:"$'\n'"$tags"
else
  fail "lintian is missing (scripts/deps --test installs it)"
fi

dpkg-deb -x "$package" "$work/root"
# The installed program reads nothing of the tree it was built in, so no file names it.
built_in=$(grep -rlF -- "$(realpath "$source")" "$work/root")
[ -z "$built_in" ] || fail "the package's files name the source folder: $built_in"
changelog=$work/root/usr/share/doc/depeschenhaus/changelog.gz
[ "$(gzip -dc "$changelog" | dpkg-parsechangelog -l - -SVersion 2>&1)" = "$(project_version)" ] ||
  fail "the changelog's latest entry is not for version $(project_version): $(gzip -dc "$changelog" | head -n 1)"
check_tree "$work/root/usr" "$libdir"
check_desktop_entry "$work/root/usr"
check_manual "$work/root/usr" "$libdir" /usr
run_installed "$work/root/usr" "$libdir" "$work/run"

[ "$failures" -eq 0 ] || exit 1
echo "package_test: $(basename "$package") holds the program, depends on its runtime and runs unpacked"
