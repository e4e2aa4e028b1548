// The selections the layer shares with other X clients: CLIPBOARD and PRIMARY owned while
// the layer offers text, answered for TARGETS, UTF8_STRING, STRING and TEXT (INCR for
// large text), given up when another client takes them; another owner's text read on
// request; the clipboard handed to a clipboard manager (SAVE_TARGETS) at the end.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/x11/connection.h"

namespace platform::x11 {

class Selections {
 public:
  explicit Selections(Connection& c);
  ~Selections();
  Selections(const Selections&) = delete;
  Selections& operator=(const Selections&) = delete;

  void offer(Selection which, const std::optional<std::string>& cp1252);
  bool taken(Selection which) const;
  std::optional<std::string> foreign(Selection which);
  void hand_over_clipboard();
  // Selection events and the property changes of transfers; true when it was one.
  bool handle(XEvent& e);

 private:
  struct Offer {
    std::optional<std::string> text;  // Windows-1252, CR LF
    bool taken = false;
    Time since = CurrentTime;
  };
  // Large text handed over in pieces, one for each deletion of the property by its reader.
  struct Transfer {
    ::Window requestor;
    Atom property;
    Atom type;
    std::string data;
    size_t sent = 0;
  };

  Atom atom_of(Selection which) const { return which == Selection::clipboard ? clipboard_ : primary_; }
  Offer* offer_for(Atom selection);
  void answer(const XSelectionRequestEvent& r);
  bool convert(const Offer& offer, Atom target, ::Window requestor, Atom property);
  void continue_transfer(const XPropertyEvent& p);
  bool wait_for(const std::function<bool(const XEvent&)>& done, int milliseconds, XEvent* out);
  std::optional<std::string> read_property(Atom* type);

  Connection& c_;
  ::Window window_ = 0;
  Atom clipboard_, primary_, targets_, text_, incr_, save_targets_, manager_, multiple_, timestamp_,
      property_, null_;
  std::map<Atom, Offer> offers_;
  std::vector<Transfer> transfers_;
  size_t piece_ = 0;  // bytes above which text goes by INCR
};

}  // namespace platform::x11
