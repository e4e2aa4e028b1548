# The platform layer's folders (under platform/) in layers, lowest first, and the faces
# each shows to the folders above it; cmake/CheckStructure.cmake enforces them (TREE=platform).
#   core     what every folder shares: handle tables, the Windows-1252 code page and the
#            clipboard's text conversions
#   kernel   files, profiles, modules, memory, processes; its seam for fault injection
#   gdi      device contexts, fonts, text and fills on surfaces
#   display  the headless and x11 displays behind display.h; they hand input up through
#            input_event.h to the queue the window system registers there
#   shell    item identifier lists and change notifications of watched folders, which the
#            queue posts as it looks for input
#   user     windows, messages, input, controls, dialogs, menus, the clipboard
#   testing  the testing API (platform/testing.h): injected input, loops, pictures, and
#            fault plans installed into the kernel's seam
set(XR_PLATFORM_LAYERS
  "core"
  "kernel"
  "gdi"
  "display"
  "shell"
  "user"
  "testing")

set(XR_PLATFORM_FACES_core clipboard_text.h codepage.h handle_table.h)
set(XR_PLATFORM_FACES_kernel clock.h fault_hooks.h modules.h replace_file.h text_fold.h unique_fd.h)
set(XR_PLATFORM_FACES_gdi dc.h png.h surface.h)
set(XR_PLATFORM_FACES_display display.h input_event.h)
set(XR_PLATFORM_FACES_shell change_notify.h)
set(XR_PLATFORM_FACES_user clipboard.h defwindow.h geometry.h input.h modal.h paint.h queue.h reset.h window.h)
# testing/ is on top: nothing of the layer includes it; tests see it as platform/testing.h.
set(XR_PLATFORM_FACES_testing "")

set(XR_PLATFORM_ROOT platform)
set(XR_PLATFORM_NAME "the layer")
# Every folder sees the contract; the testing API's header is the testing folder's own.
set(XR_PLATFORM_CONTRACT "platform/win32.h")
set(XR_PLATFORM_CONTRACT_testing "platform/testing.h")
set(XR_PLATFORM_CONTRACT_OF "the contract")
# X11 and FreeType (with fontconfig and libpng, the other drawing libraries) each live in
# one place: angled names and include macros, as regular expressions, and their folders.
set(XR_PLATFORM_HOMES
  "^X11/=display/x11"
  "^ft2build\\.h$=gdi"
  "^FT_[A-Z0-9_]+_H$=gdi"
  "^freetype/=gdi"
  "^fontconfig/=gdi"
  "^png\\.h$=gdi")
