// The way up from the displays to the queue the window system registered.
#include "display/input_event.h"

namespace platform::input {
namespace {

// Constant-initialised, so the queue's registration at start-up holds whatever order
// the start-up code of the layer's files runs in.
constinit Sink g_sink = nullptr;

}  // namespace

// Before the queue has registered there is no window to take input.
void push(const Event& event) {
  if (g_sink) g_sink(event);
}

void set_sink(Sink sink) { g_sink = sink; }

}  // namespace platform::input
