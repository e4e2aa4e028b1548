#!/usr/bin/env bash
# The Debian package is the same file, byte for byte, when another clone in another
# folder builds it: the sources are copied to a folder of another name and length, made
# group-writable as a clone under the umask 002 would be, and packed there by
# scripts/package; the two packages must be identical. Where they differ, the members
# and files that differ are named.
#   reproducible_package_test.sh PACKAGE.deb SOURCE_DIR
set -uo pipefail
package=$1
source=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clone=$work/another-clone-of-depeschenhaus

# The files a clone holds: the tracked ones and any new ones not ignored, as they are now.
mkdir -p "$clone"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents --no-dereference -t "$clone" 2>/dev/null)
else
  (cd "$source" && tar --exclude=./build --exclude=./.git -cf - .) | (cd "$clone" && tar -xf -)
fi
chmod -R g+w "$clone"

if ! again=$(bash "$clone/scripts/package" 2>"$work/package.err"); then
  echo "FAIL: scripts/package in $clone failed: $(cat "$work/package.err")" >&2
  exit 1
fi
if cmp -s "$package" "$again"; then
  echo "reproducible_package_test: a second clone in another folder packs $(basename "$package") byte for byte"
  exit 0
fi

echo "FAIL: the package built in $clone differs from $package" >&2
for deb in "$package" "$again"; do
  name=$([ "$deb" = "$package" ] && echo first || echo second)
  mkdir -p "$work/$name/ar" "$work/$name/root" "$work/$name/control"
  (cd "$work/$name/ar" && ar x "$deb")
  dpkg-deb -x "$deb" "$work/$name/root"
  dpkg-deb -e "$deb" "$work/$name/control"
  dpkg-deb -c "$deb" >"$work/$name/listing"
done
for member in "$work"/first/ar/*; do
  cmp -s "$member" "$work/second/ar/$(basename "$member")" || echo "  the member $(basename "$member") differs" >&2
done
diff "$work/first/listing" "$work/second/listing" >&2
diff -r "$work/first/control" "$work/second/control" >&2
diff -rq "$work/first/root" "$work/second/root" >&2
exit 1
