// The layer's cursors as X cursors: the system cursors are the server's font cursors,
// no cursor is an invisible one. Created on first use and kept for the connection.
#pragma once

#include <X11/Xlib.h>

#include <map>

#include "display/x11/connection.h"
#include "platform/win32.h"

namespace platform::x11 {

class Cursors {
 public:
  explicit Cursors(Connection& c) : m_connection(c) {}
  ~Cursors();
  Cursors(const Cursors&) = delete;
  Cursors& operator=(const Cursors&) = delete;

  // None (the parent's cursor) for handles that name no cursor the layer knows.
  Cursor get(HCURSOR cursor);

 private:
  Cursor blank();

  Connection& m_connection;
  std::map<unsigned, Cursor> m_made;
};

}  // namespace platform::x11
