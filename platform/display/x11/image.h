// The staging image a window's pixels pass through on their way to the server: a
// shared-memory segment while MIT-SHM works, else client memory sent with XPutImage.
// Each surface pixel becomes a square of the scale's size, with sharp edges.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

#include "display/x11/connection.h"
#include "display/x11/scale.h"
#include "gdi/surface.h"

namespace platform::x11 {

class StagingImage {
 public:
  explicit StagingImage(Connection& c) : m_connection(c) {}
  ~StagingImage() { release(); }
  StagingImage(const StagingImage&) = delete;
  StagingImage& operator=(const StagingImage&) = delete;

  // Copies `area` of the surface (surface coordinates) into the window, whose origin
  // shows the surface point `origin`; the window is `size` screen pixels large.
  void put(::Window window, GC gc, const Surface& surface, const RECT& area, POINT origin, SIZE size,
           const Scale& scale);

 private:
  bool ensure(SIZE size);
  bool create_shared(SIZE size);
  void create_local(SIZE size);
  // Fills the image's pixels of `on_screen` (window coordinates) from the surface.
  void fill(const Surface& surface, const RECT& on_screen, POINT origin, const Scale& scale);
  void release();

  Connection& m_connection;
  XImage* m_image = nullptr;
  bool m_shared = false;
  XShmSegmentInfo m_segment{};
  std::vector<char> m_local;
};

}  // namespace platform::x11
