#!/usr/bin/env bash
# cmake/CheckStructure.cmake on small trees of the message centre's folders: each row adds
# one include to one file and says whether the check lets it pass, and with which rule
# it fails; then the real tree passes.
#   structure_check_test.sh SOURCE_DIR
set -uo pipefail
source=$1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree with every folder and its face, each face including common's.
make_tree() {
  local tree=$1 folder
  rm -rf "$tree"
  for folder in common resources viewer mailstore composer panels mainwin entry; do
    mkdir -p "$tree/$folder"
    printf '#pragma once\n' >"$tree/$folder/$folder.h"
    [ "$folder" = common ] || printf '#include "common/common.h"\n' >>"$tree/$folder/$folder.h"
  done
}

check() {
  cmake -DSOURCE_DIR="$1" -P "$source/cmake/CheckStructure.cmake" 2>&1
}

# file | the include line | expected: "pass" or a piece of the report
rows=(
  'mailstore/list.cpp|#include "mailstore/seq.h"|pass'
  'mailstore/list.cpp|#include "common/common.h"|pass'
  'mainwin/commands.cpp|#include "mailstore/mailstore.h"|pass'
  'entry/start.cpp|#include "mainwin/mainwin.h"|pass'
  'viewer/paint.cpp|#include "platform/win32.h"|pass'
  'viewer/paint.cpp|#include <string_view>|pass'
  'viewer/paint.cpp|  #  include <cstring>|pass'
  'mainwin/commands.cpp|#include "mailstore/seq.h"|mainwin/commands.cpp:2: #include "mailstore/seq.h": crosses into mailstore/ other than through its face mailstore/mailstore.h'
  'mailstore/list.cpp|#include "mainwin/mainwin.h"|mailstore/list.cpp:2: #include "mainwin/mainwin.h": mainwin/ is not in a layer below mailstore/'
  'viewer/paint.cpp|#include "mailstore/mailstore.h"|mailstore/ is not in a layer below viewer/'
  'common/x.h|#include "resources/resources.h"|resources/ is not in a layer below common/'
  'viewer/paint.cpp|#include "platform/testing.h"|the message centre sees only platform/win32.h of the layer'
  'viewer/paint.cpp|#include "platform/user/window.h"|the message centre sees only platform/win32.h of the layer'
  'viewer/paint.cpp|#include "host/host_program.h"|host/ is not part of the message centre'
  'viewer/paint.cpp|#include "paint.h"|#include "paint.h": names no folder'
  'viewer/paint.cpp|#include "viewer/../mainwin/mainwin.h"|a path with ".."'
  'viewer/paint.cpp|#include <unistd.h>|#include <unistd.h>: not a standard C++ header'
  'viewer/paint.cpp|  #  include <unistd.h>|#include <unistd.h>: not a standard C++ header'
  'viewer/paint.cpp|#include <X11/Xlib.h>|#include <X11/Xlib.h>: not a standard C++ header'
  'viewer/paint.cpp|#include <ft2build.h>|not a standard C++ header'
  'viewer/paint.cpp|#include PAINT_HEADER|#include PAINT_HEADER: not a quoted or angled header name'
)
for row in "${rows[@]}"; do
  IFS='|' read -r file line expected <<<"$row"
  make_tree "$work/tree"
  # The include is the file's second line, after a line with an unbalanced bracket.
  printf '// a [ bracket\n%s\nint x;\n' "$line" >"$work/tree/$file"
  out=$(check "$work/tree")
  status=$?
  if [ "$expected" = pass ]; then
    [ "$status" -eq 0 ] || fail "$file with '$line' fails: $out"
  else
    [ "$status" -ne 0 ] || fail "$file with '$line' passes"
    grep -qF -- "$expected" <<<"$out" || fail "$file with '$line': no '$expected' in: $out"
  fi
done

make_tree "$work/tree"
rm "$work/tree/panels/panels.h"
out=$(check "$work/tree") && fail "a folder without its face passes"
grep -qF 'panels/: has no face panels/panels.h' <<<"$out" || fail "a missing face is not named: $out"

out=$(check "$source") || fail "the message centre's own tree fails: $out"

[ "$failures" -eq 0 ] || exit 1
