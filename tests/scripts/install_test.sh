#!/usr/bin/env bash
# cmake --install of a build, as a user or a distribution runs it: into a DESTDIR under
# the prefix /usr, under a prefix of its own that is then moved elsewhere, and under a
# user's ~/.local. Each tree must hold exactly the program's files and run from where it
# lies, with the data home in a temporary folder.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
. "$source/tests/scripts/installed_tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")

if ! out=$(DESTDIR="$work/stage" cmake --install "$build" --prefix /usr 2>&1); then
  echo "FAIL: cmake --install into a DESTDIR: $out" >&2
  exit 1
fi
check_tree "$work/stage/usr" "$libdir"
check_desktop_entry "$work/stage/usr"
check_manual "$work/stage/usr" "$libdir" /usr
run_installed "$work/stage/usr" "$libdir" "$work/staged-run"

if ! out=$(cmake --install "$build" --prefix "$work/opt" 2>&1); then
  echo "FAIL: cmake --install into a prefix: $out" >&2
  exit 1
fi
check_manual "$work/opt" "$libdir" "$work/opt"
mv "$work/opt" "$work/moved"
check_tree "$work/moved" "$libdir"
run_installed "$work/moved" "$libdir" "$work/moved-run"

# Under ~/.local the installed demo store lies in the working copy's own folder: the copy
# is made around it, and the demo store stays as it was installed.
user=$work/user
if ! out=$(cmake --install "$build" --prefix "$user/.local" 2>&1); then
  echo "FAIL: cmake --install into ~/.local: $out" >&2
  exit 1
fi
if ! out=$(env -u DISPLAY -u XDG_DATA_HOME HOME="$user" XR_DISPLAY=headless "$user/.local/bin/depeschenhaus" 2>&1); then
  fail "depeschenhaus installed in ~/.local failed: $out"
fi
copy=$user/.local/share/depeschenhaus
grep -q $'^Status: Read\r$' "$copy/mail/Eingang/00000002" 2>/dev/null ||
  fail "installed in ~/.local, the working copy around the demo store was not made"
diff -r --exclude=make_demo.py "$source/demo" "$copy/demo" >&2 || fail "the demo store in ~/.local was changed"

[ "$failures" -eq 0 ] || exit 1
echo "install_test: the installed trees are complete, valid and run where they lie"
