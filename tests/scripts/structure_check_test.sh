#!/usr/bin/env bash
# cmake/CheckStructure.cmake on small trees of the message centre's folders, or of the
# platform layer's: each row adds one include to one file and says whether the check lets
# it pass, and with which rule it fails; then the real tree passes, and a copy of it with
# a crossing include planted fails.
#   structure_check_test.sh SOURCE_DIR [centre|platform]
set -uo pipefail
source=$1
tree_kind=${2:-centre}
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree with every folder of the centre and its face, each face including common's.
make_centre_tree() {
  local tree=$1 folder
  rm -rf "$tree"
  for folder in common resources viewer mailstore composer panels mainwin entry; do
    mkdir -p "$tree/$folder"
    printf '#pragma once\n' >"$tree/$folder/$folder.h"
    [ "$folder" = common ] || printf '#include "common/common.h"\n' >>"$tree/$folder/$folder.h"
  done
}

# A tree with every folder of the layer and the faces its description lists.
make_platform_tree() {
  local tree=$1 folder face
  rm -rf "$tree"
  mkdir -p "$tree/platform/display/x11" "$tree/platform/display/headless"
  while read -r folder face; do
    mkdir -p "$tree/platform/$folder"
    [ -n "$face" ] && printf '#pragma once\n' >"$tree/platform/$folder/$face"
  done < <(platform_faces)
}

# "FOLDER FACE" lines from cmake/PlatformLayers.cmake; a folder without faces on its own.
platform_faces() {
  cat >"$work/faces.cmake" <<'SCRIPT'
include(${LAYERS})
foreach(layer IN LISTS XR_PLATFORM_LAYERS)
  if(XR_PLATFORM_FACES_${layer})
    foreach(face IN LISTS XR_PLATFORM_FACES_${layer})
      message("${layer} ${face}")
    endforeach()
  else()
    message("${layer}")
  endif()
endforeach()
SCRIPT
  cmake -DLAYERS="$source/cmake/PlatformLayers.cmake" -P "$work/faces.cmake" 2>&1
}

make_tree() { "make_${tree_kind}_tree" "$@"; }

check() {
  cmake -DSOURCE_DIR="$1" -DTREE="$tree_kind" -P "$source/cmake/CheckStructure.cmake" 2>&1
}

# file | the include line | expected: "pass" or a piece of the report
centre_rows=(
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
# The layer's folders lie under platform/; its contract headers under platform/include/.
platform_rows=(
  'platform/kernel/file_io.cpp|#include "kernel/errors.h"|pass'
  'platform/kernel/file_io.cpp|#include "core/handle_table.h"|pass'
  'platform/kernel/file_io.cpp|#include "platform/win32.h"|pass'
  'platform/kernel/file_io.cpp|#include <unistd.h>|pass'
  'platform/gdi/dc.cpp|#include "kernel/fault_hooks.h"|pass'
  'platform/display/headless/headless_display.cpp|#include "kernel/clock.h"|pass'
  'platform/display/x11/events.cpp|#include "display/input_event.h"|pass'
  'platform/display/x11/events.cpp|#include "display/x11/x11_display.h"|pass'
  'platform/display/x11/events.cpp|#include <X11/Xlib.h>|pass'
  'platform/user/paint.cpp|#include "gdi/dc.h"|pass'
  'platform/user/queue.cpp|#include "display/display.h"|pass'
  'platform/gdi/font_face.cpp|#include <ft2build.h>|pass'
  'platform/gdi/font_face.cpp|#include FT_FREETYPE_H|pass'
  'platform/testing/loops.cpp|#include "user/queue.h"|pass'
  'platform/testing/loops.cpp|#include "platform/testing.h"|pass'
  'platform/kernel/file_io.cpp|#include "testing/file_faults.h"|platform/kernel/file_io.cpp:2: #include "testing/file_faults.h": testing/ is not in a layer below kernel/'
  'platform/display/x11/events.cpp|#include "user/input.h"|user/ is not in a layer below display/'
  'platform/gdi/dc.cpp|#include "display/display.h"|display/ is not in a layer below gdi/'
  'platform/core/codepage.cpp|#include "kernel/clock.h"|kernel/ is not in a layer below core/'
  'platform/user/window.cpp|#include "kernel/errors.h"|crosses into kernel/ other than through its faces kernel/'
  'platform/testing/loops.cpp|#include "user/menu.h"|crosses into user/ other than through its faces'
  'platform/user/window.cpp|#include "platform/testing.h"|user/ sees only platform/win32.h of the contract'
  'platform/display/display.cpp|#include "display/x11/connection.h"|display/x11/ is private to its own files'
  'platform/display/headless/headless_display.cpp|#include "display/x11/image.h"|display/x11/ is private to its own files'
  'platform/user/window.cpp|#include <X11/Xlib.h>|#include <X11/Xlib.h>: <X11/Xlib.h> is included in display/x11/ alone'
  'platform/display/x11/image.cpp|#include FT_FREETYPE_H|FT_FREETYPE_H is included in gdi/ alone'
  'platform/user/edit.cpp|#include <fontconfig/fontconfig.h>|is included in gdi/ alone'
  'platform/user/window.cpp|#include WINDOW_HEADER|#include WINDOW_HEADER: not a quoted or angled header name'
  'platform/kernel/files.cpp|#include "mainwin/mainwin.h"|mainwin/ is not part of the layer'
  'platform/kernel/files.cpp|#include "kernel/../testing/loops.h"|a path with ".."'
)
rows_name="${tree_kind}_rows[@]"
for row in "${!rows_name}"; do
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
if [ "$tree_kind" = centre ]; then
  missing=panels/panels.h named='panels/: has no face panels/panels.h'
else
  missing=platform/kernel/clock.h named='platform/kernel/: has no face kernel/clock.h'
fi
rm "$work/tree/$missing"
out=$(check "$work/tree") && fail "a folder without its face passes"
grep -qF "$named" <<<"$out" || fail "a missing face is not named: $out"

out=$(check "$source") || fail "the real $tree_kind tree fails: $out"

# The real tree with one crossing include planted in a copy: the fault injection's old
# circle through the kernel, or the x11 display reaching up into the window system.
if [ "$tree_kind" = centre ]; then
  plants=('mailstore/mailstore.h|#include "mainwin/mainwin.h"|mainwin/ is not in a layer below mailstore/')
  folders=(common resources viewer mailstore composer panels mainwin entry)
else
  plants=('platform/kernel/file_io.cpp|#include "testing/loops.h"|testing/ is not in a layer below kernel/'
          'platform/display/x11/events.cpp|#include "user/input.h"|user/ is not in a layer below display/')
  folders=(platform)
fi
for plant in "${plants[@]}"; do
  IFS='|' read -r file line expected <<<"$plant"
  rm -rf "$work/copy" && mkdir -p "$work/copy"
  for folder in "${folders[@]}"; do cp -r "$source/$folder" "$work/copy/"; done
  printf '%s\n' "$line" >>"$work/copy/$file"
  out=$(check "$work/copy") && fail "the real tree with '$line' in $file passes"
  grep -qF -- "$file:" <<<"$out" && grep -qF -- "$expected" <<<"$out" || fail "'$line' in $file: no '$expected' in: $out"
done

[ "$failures" -eq 0 ] || exit 1
