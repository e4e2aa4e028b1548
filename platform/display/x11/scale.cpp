// Choosing the scale: the user's XR_SCALE, else the desktop's font resolution as the X
// resources (xrdb) state it; 144 dots per inch and more are a screen of twice the
// classic density.
#include "display/x11/scale.h"

#include <X11/Xresource.h>

#include <cstdlib>
#include <cstring>

namespace platform::x11 {
namespace {

constexpr int kLargestScale = 4;
constexpr double kDoubleDensityDpi = 144.0;

double resource_dpi(::Display* dpy) {
  const char* resources = XResourceManagerString(dpy);
  if (!resources) return 0;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (!db) return 0;
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) dpi = std::atof(value.addr);
  XrmDestroyDatabase(db);
  return dpi;
}

}  // namespace

int choose_scale(::Display* dpy, std::string* warning) {
  const char* asked = std::getenv("XR_SCALE");
  if (asked && *asked) {
    if (std::strlen(asked) == 1 && asked[0] >= '1' && asked[0] <= '0' + kLargestScale) return asked[0] - '0';
    if (warning) *warning = std::string("XR_SCALE=") + asked + " is not 1, 2, 3 or 4; it is ignored";
  }
  return resource_dpi(dpy) >= kDoubleDensityDpi ? 2 : 1;
}

}  // namespace platform::x11
