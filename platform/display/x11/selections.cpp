// The X selections. Owned through a window of our own that is never shown; text leaves
// as UTF-8 (UTF8_STRING, TEXT) or Latin-1 (STRING) with LF line ends and arrives as
// Windows-1252 with CR LF, "?" for what the code page lacks. Text larger than a piece
// (at most the server's request size) goes by INCR.
//
// Sections: set-up | offering | answering | reading | handing over
#include "display/x11/selections.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <climits>

#include "core/clipboard_text.h"

namespace platform::x11 {
namespace {

// In bytes, 262144. The piece size set in the constructor may be smaller, where the server's
// largest request could not carry this much.
constexpr size_t kLargestPiece = 256 * 1024;
constexpr int kReadTimeout = 2000;      // milliseconds another owner has to answer
constexpr int kHandOverTimeout = 3000;  // ... and a clipboard manager to save the text

// With False for only_if_exists the atom is created when no client has named it yet, so the result
// can be compared and sent right away.
Atom intern(::Display* d, const char* name) { return XInternAtom(d, name, False); }

}  // namespace

// ---------------------------------------------------------------- set-up

Selections::Selections(Connection& c) : c_(c) {
  ::Display* d = c.dpy();
  XSetWindowAttributes a{};
  // Property changes on this window have to be reported to us: foreign() waits for PropertyNotify
  // to learn that the next piece of an INCR transfer has arrived.
  a.event_mask = PropertyChangeMask;
  window_ = XCreateWindow(d, c.root(), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
  clipboard_ = intern(d, "CLIPBOARD");
  primary_ = XA_PRIMARY;
  targets_ = intern(d, "TARGETS");
  text_ = intern(d, "TEXT");
  incr_ = intern(d, "INCR");
  save_targets_ = intern(d, "SAVE_TARGETS");
  manager_ = intern(d, "CLIPBOARD_MANAGER");
  multiple_ = intern(d, "MULTIPLE");
  timestamp_ = intern(d, "TIMESTAMP");
  property_ = intern(d, "_XR_SELECTION");
  null_ = intern(d, "NULL");
  // Returns 0 where the server lacks the extension for big requests; the plain limit holds then.
  long units = XExtendedMaxRequestSize(d);
  if (units == 0) units = XMaxRequestSize(d);
  // Request sizes count units of 4 bytes, and 1024 bytes are kept back for the request's own
  // header. A limit of 65535 units gives 262140 - 1024 = 261116 bytes; a larger one is cut to
  // 262144.
  piece_ = std::min(kLargestPiece, static_cast<size_t>(units) * 4 - 1024);
}

// The server drops the ownership of a selection when its owner window is destroyed, so
// hand_over_clipboard() can only work before this.
Selections::~Selections() {
  if (window_) XDestroyWindow(c_.dpy(), window_);
}

// The offer that may still answer requests: null when nothing was offered, when it was withdrawn,
// or when another client has taken the selection since.
Selections::Offer* Selections::offer_for(Atom selection) {
  auto it = offers_.find(selection);
  return it == offers_.end() || !it->second.text || it->second.taken ? nullptr : &it->second;
}

// ---------------------------------------------------------------- offering

void Selections::offer(Selection which, const std::optional<std::string>& cp1252) {
  ::Display* d = c_.dpy();
  Atom s = atom_of(which);
  Offer& o = offers_[s];
  Time now = c_.last_time;
  if (!cp1252) {
    bool ours = o.text && !o.taken;
    o = Offer{};
    // Ownership is given up only while the server still names our window; otherwise the call could
    // clear a selection another client holds by now.
    if (ours && XGetSelectionOwner(d, s) == window_) XSetSelectionOwner(d, s, None, now);
    return;
  }
  o.text = cp1252;
  o.since = now;
  XSetSelectionOwner(d, s, window_, now);
  // The server ignores a claim whose time is older than the selection's last change and reports no
  // error, so the owner is read back to learn whether the claim held.
  o.taken = XGetSelectionOwner(d, s) != window_;
}

bool Selections::taken(Selection which) const {
  auto it = offers_.find(atom_of(which));
  return it != offers_.end() && it->second.taken;
}

// ---------------------------------------------------------------- answering

bool Selections::handle(XEvent& e) {
  switch (e.type) {
    case SelectionRequest: answer(e.xselectionrequest); return true;
    case SelectionClear: {
      auto it = offers_.find(e.xselectionclear.selection);
      if (it != offers_.end() && e.xselectionclear.window == window_) {
        // The entry stays, without its text, so that taken() can tell a lost selection from one
        // that was never offered.
        it->second.taken = true;
        it->second.text.reset();
      }
      return true;
    }
    case PropertyNotify:
      for (const Transfer& t : transfers_)
        if (t.requestor == e.xproperty.window && t.property == e.xproperty.atom) {
          // This may erase from transfers_, which ends the validity of the loop's iterators; the
          // return has to follow at once.
          continue_transfer(e.xproperty);
          return true;
        }
      return e.xproperty.window == window_;
    default: return false;
  }
}

// Writes the answer into the requestor's property and returns false for a target it does not know.
// It sends no notification: answer() does that afterwards, since the requestor reads the property
// once notified. The offer must hold text, as those from offer_for() do.
bool Selections::convert(const Offer& offer, Atom target, ::Window requestor, Atom property) {
  ::Display* d = c_.dpy();
  const Atoms& a = c_.atoms();
  if (target == targets_) {
    // Format 32 means an array of long on the client side whatever the width of long, and Atom has
    // that width. The count passed below has to match this list.
    Atom list[] = {targets_, a.utf8_string, XA_STRING, text_, timestamp_};
    XChangeProperty(d, requestor, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(list), 5);
    return true;
  }
  if (target == timestamp_) {
    long t = static_cast<long>(offer.since);
    XChangeProperty(d, requestor, property, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&t), 1);
    return true;
  }
  Atom type = None;
  std::string data;
  if (target == a.utf8_string || target == text_) {
    type = a.utf8_string;
    data = clip::to_utf8_lf(*offer.text);
  } else if (target == XA_STRING) {
    type = XA_STRING;
    data = clip::to_latin1_lf(*offer.text);
  } else {
    return false;
  }
  if (data.size() > piece_) {
    // Selected before the announcement is written, so that the requestor's deletion of it cannot
    // go unnoticed; that deletion starts the first piece.
    XSelectInput(d, requestor, PropertyChangeMask);
    long size = static_cast<long>(data.size());
    XChangeProperty(d, requestor, property, incr_, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
    // Only the announcement with the total size has gone out so far, hence 0 bytes sent. The
    // transfer keeps its own copy of the data, so a later offer does not change a text half read.
    transfers_.push_back(Transfer{requestor, property, type, std::move(data), 0});
    return true;
  }
  XChangeProperty(d, requestor, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  return true;
}

// Clients of old that name no property get the answer in the target's name.
void Selections::answer(const XSelectionRequestEvent& r) {
  Atom property = r.property == None ? r.target : r.property;
  const Offer* o = r.owner == window_ ? offer_for(r.selection) : nullptr;
  bool converted = false;
  // The requestor's window can vanish at any moment, so the writes run inside accepted(); a
  // success needs both its result and a known target.
  bool done = o && c_.accepted([&] { converted = convert(*o, r.target, r.requestor, property); }) && converted;
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = r.display;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  // None tells the requestor that the request was refused; a reply goes out in either case, so it
  // need not wait for a timeout.
  reply.xselection.property = done ? property : None;
  reply.xselection.time = r.time;
  c_.accepted([&] { XSendEvent(c_.dpy(), r.requestor, False, 0, &reply); });
}

// The reader deleted the latest piece: the next one, then one of no bytes that ends it.
void Selections::continue_transfer(const XPropertyEvent& p) {
  // Our own writes to the property are reported here as well, as PropertyNewValue; answering those
  // would overwrite a piece before it is read.
  if (p.state != PropertyDelete) return;
  auto it = std::find_if(transfers_.begin(), transfers_.end(),
                         [&](const Transfer& t) { return t.requestor == p.window && t.property == p.atom; });
  if (it == transfers_.end()) return;
  ::Display* d = c_.dpy();
  // With pieces of 261116 bytes, a text of 600000 goes out as 261116, 261116, 77768 and then 0
  // bytes, one for each deletion.
  size_t n = std::min(piece_, it->data.size() - it->sent);
  bool ok = c_.accepted([&] {
    XChangeProperty(d, it->requestor, it->property, it->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(it->data.data() + it->sent), static_cast<int>(n));
  });
  it->sent += n;
  if (n == 0 || !ok) transfers_.erase(it);  // the closing piece of no bytes went out, or the reader is gone
}

// ---------------------------------------------------------------- reading

// Waits for an event `done` takes, answering requests for our own selections meanwhile,
// as a clipboard manager asks for them while we wait for it.
bool Selections::wait_for(const std::function<bool(const XEvent&)>& done, int milliseconds, XEvent* out) {
  ::Display* d = c_.dpy();
  // XCheckIfEvent takes a plain function pointer, so the predicate cannot capture anything and
  // gets the object through its argument.
  struct Match {
    Selections* self;
  } match{this};
  auto ours = [](::Display*, XEvent* e, XPointer arg) -> Bool {
    auto* self = reinterpret_cast<Match*>(arg)->self;
    switch (e->type) {
      case SelectionNotify:
      case SelectionRequest:
      case SelectionClear: return True;
      case PropertyNotify:
        // This also removes older property events of our window from the queue. The one for an
        // INCR announcement comes before its SelectionNotify and so is used up before foreign()
        // waits for the first piece.
        if (e->xproperty.window == self->window_) return True;
        // Keeps large transfers to other clients moving during the wait; a clipboard manager may
        // need one to fetch the text.
        for (const Transfer& t : self->transfers_)
          if (t.requestor == e->xproperty.window) return True;
        return False;
      default: return False;
    }
  };
  for (int waited = 0; waited <= milliseconds;) {
    XEvent e;
    // Events the predicate declines stay queued in order for the main loop. When nothing matches,
    // the call has also flushed our requests, so the poll below does not wait for an answer to
    // something unsent.
    while (XCheckIfEvent(d, &e, ours, reinterpret_cast<XPointer>(&match))) {
      if (done(e)) {
        *out = e;
        return true;
      }
      if (e.type != SelectionNotify) handle(e);
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, 20);
    // Each round counts as 20 ms, so a limit of 2000 allows at most 101 rounds.
    waited += 20;
  }
  return false;
}

// Reads the whole property and deletes it, which during an INCR transfer is the signal for the
// owner to send more. An absent property gives nullopt; one that is not of format 8, such as the
// INCR announcement, gives an empty string, and the caller goes by `type`.
std::optional<std::string> Selections::read_property(Atom* type) {
  ::Display* d = c_.dpy();
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, window_, property_, 0, LONG_MAX / 4, True, AnyPropertyType, &actual, &format, &count,
                         &after, &data) != Success)
    return std::nullopt;
  *type = actual;
  std::string bytes;
  if (data && format == 8) bytes.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  if (actual == None) return std::nullopt;
  return bytes;
}

std::optional<std::string> Selections::foreign(Selection which) {
  ::Display* d = c_.dpy();
  Atom s = atom_of(which);
  ::Window owner = XGetSelectionOwner(d, s);
  // Our own text is not fetched through the server; the caller gets nullopt just as for a
  // selection without an owner.
  if (owner == None || owner == window_) return std::nullopt;
  for (Atom target : {c_.atoms().utf8_string, static_cast<Atom>(XA_STRING)}) {
    // Whatever an earlier exchange left in the property must not pass for this answer.
    XDeleteProperty(d, window_, property_);
    XConvertSelection(d, s, target, property_, window_, c_.last_time);
    XEvent e;
    auto notified = [&](const XEvent& x) { return x.type == SelectionNotify && x.xselection.requestor == window_; };
    // An owner that stays silent is not asked for the second target, which would double the wait;
    // one that refuses UTF-8 is asked for Latin-1 next.
    if (!wait_for(notified, kReadTimeout, &e)) return std::nullopt;
    if (e.xselection.property == None) continue;
    Atom type = None;
    std::optional<std::string> bytes = read_property(&type);
    if (!bytes) continue;
    if (type == incr_) {
      std::string all;
      auto new_piece = [&](const XEvent& x) {
        return x.type == PropertyNotify && x.xproperty.window == window_ && x.xproperty.atom == property_ &&
               x.xproperty.state == PropertyNewValue;
      };
      for (;;) {
        // The time limit starts anew for each piece, so a long text may take longer in all.
        if (!wait_for(new_piece, kReadTimeout, &e)) return std::nullopt;
        std::optional<std::string> piece = read_property(&type);
        if (!piece || piece->empty()) break;
        all += *piece;
      }
      bytes = all;
    }
    // Decoded by the target asked for, because `type` was overwritten by the pieces of an INCR
    // transfer.
    return target == XA_STRING ? clip::from_latin1_lf(*bytes) : clip::from_utf8_lf(*bytes);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- handing over

// The clipboard's text outlives the program in a clipboard manager, where one runs: it
// is asked to save our targets and reads them from us before it answers.
void Selections::hand_over_clipboard() {
  ::Display* d = c_.dpy();
  if (!offer_for(clipboard_) || XGetSelectionOwner(d, clipboard_) != window_) return;
  if (XGetSelectionOwner(d, manager_) == None) return;
  Atom saved[] = {c_.atoms().utf8_string, XA_STRING};
  // The list of targets worth saving has to be in place before the request that names this
  // property.
  XChangeProperty(d, window_, property_, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(saved), 2);
  XConvertSelection(d, manager_, save_targets_, property_, window_, c_.last_time);
  XEvent e;
  auto answered = [&](const XEvent& x) {
    // The selection is compared too, so that an answer about the clipboard itself does not end the
    // wait.
    return x.type == SelectionNotify && x.xselection.requestor == window_ && x.xselection.selection == manager_;
  };
  // The result is not needed: the wait serves to keep answering the manager's requests until it is
  // finished or the time is up.
  wait_for(answered, kHandOverTimeout, &e);
}

}  // namespace platform::x11
