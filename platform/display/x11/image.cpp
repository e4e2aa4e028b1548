// Staging images: creation (shared memory first, with a clean fall-back when the server
// cannot attach the segment), filling from a surface, and the transfer to the window.
#include "display/x11/image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::x11 {
namespace {

// The image has the server's byte order, which differs from ours when the server runs on a machine
// of the other endianness. Writing whole 32-bit values is right only when the two agree.
bool native_byte_order(const XImage* image) {
  int order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return image->byte_order == order;
}

// Surfaces hold 0x00RRGGBB; the common 24- and 32-bit visuals take those values as they are.
bool same_format(const XImage* image) {
  return image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
         image->blue_mask == 0xFF && native_byte_order(image);
}

// Fits an 8-bit value to the width of the mask and moves it into place. With the red mask 0xF800,
// shift is 11 and bits is 5, so 0xFF becomes 31 and then 0xF800. For a mask of 10 bits the value
// is shifted up by 2 instead.
unsigned long channel(uint32_t value8, unsigned long mask) {
  // An empty mask has no lowest bit: the shift would be the full width of the type, which is
  // undefined.
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  unsigned long v = bits <= 8 ? value8 >> (8 - bits) : static_cast<unsigned long>(value8) << (bits - 8);
  return (v << shift) & mask;
}

// With 5-6-5 masks, 0xFF8040 gives 0xF800 for red, 0x400 for green and 8 for blue, together
// 0xFC08.
unsigned long server_pixel(const XImage* image, uint32_t rgb) {
  return channel((rgb >> 16) & 0xFF, image->red_mask) | channel((rgb >> 8) & 0xFF, image->green_mask) |
         channel(rgb & 0xFF, image->blue_mask);
}

}  // namespace

// Clips in surface coordinates, converts to window pixels, then fills and sends just that
// rectangle. The image is as large as the window, so source and destination positions are the
// same.
void StagingImage::put(::Window window, GC gc, const Surface& surface, const RECT& area, POINT origin, SIZE size,
                       const Scale& scale) {
  RECT r{std::max({area.left, origin.x, LONG{0}}), std::max({area.top, origin.y, LONG{0}}),
         std::min(area.right, static_cast<LONG>(surface.width)), std::min(area.bottom, static_cast<LONG>(surface.height))};
  // fill indexes the pixels without checks, so a buffer too short for its stated size draws
  // nothing.
  if (surface.pixels.size() < static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height)) return;
  // The right and bottom edges are also cut at the window, which may end in the middle of a scaled
  // pixel.
  RECT shown{scale.out(r.left - origin.x), scale.out(r.top - origin.y),
             std::min(scale.out(r.right - origin.x), static_cast<int>(size.cx)),
             std::min(scale.out(r.bottom - origin.y), static_cast<int>(size.cy))};
  // The empty case is tested first, so a part outside the window does not cause an image to be
  // created.
  if (shown.right <= shown.left || shown.bottom <= shown.top || !ensure(size)) return;
  fill(surface, shown, origin, scale);
  int x = static_cast<int>(shown.left), y = static_cast<int>(shown.top);
  auto w = static_cast<unsigned>(shown.right - shown.left), h = static_cast<unsigned>(shown.bottom - shown.top);
  if (shared_) {
    // The last argument asks for no completion event; the round trip below takes its place.
    XShmPutImage(c_.dpy(), window, gc, image_, x, y, x, y, w, h, False);
    // The server reads the segment later; it must be done before the next fill.
    XSync(c_.dpy(), False);
  } else {
    // XPutImage has copied the pixels out of the image when it returns, so the next fill needs no
    // wait.
    XPutImage(c_.dpy(), window, gc, image_, x, y, x, y, w, h);
  }
}

// Keeps the image while the window size stays the same and rebuilds it on a change. An empty size
// frees the old image and reports failure. New contents need no clearing, since put sends only
// what fill has just written.
bool StagingImage::ensure(SIZE size) {
  if (image_ && image_->width == size.cx && image_->height == size.cy) return true;
  release();
  if (size.cx <= 0 || size.cy <= 0) return false;
  if (!(c_.shared_memory() && create_shared(size))) create_local(size);
  return image_ != nullptr;
}

bool StagingImage::create_shared(SIZE size) {
  ::Display* dpy = c_.dpy();
  XImage* img = XShmCreateImage(dpy, c_.visual(), static_cast<unsigned>(c_.depth()), ZPixmap, nullptr, &segment_,
                                static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy));
  if (!img) return false;
  // Sized from bytes_per_line, which Xlib has computed with padding, so the image header must
  // exist before the segment.
  segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * img->height, IPC_CREAT | 0600);
  // shmat reports failure as -1, not null, and a failed shmget is given the same mark so that one
  // test covers both.
  void* addr = segment_.shmid >= 0 ? shmat(segment_.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  bool attached = false;
  if (addr != reinterpret_cast<void*>(-1)) {
    segment_.shmaddr = img->data = static_cast<char*>(addr);
    segment_.readOnly = False;
    // A refused attach arrives as an X error, not as a return value. The sync in accepted() also
    // makes sure the server has attached before the segment is marked for removal below.
    attached = c_.accepted([&] { XShmAttach(dpy, &segment_); });
  }
  // Marked for removal at once, so the segment goes away with the last user even when
  // the process ends abruptly.
  if (segment_.shmid >= 0) shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (addr != reinterpret_cast<void*>(-1)) shmdt(addr);
    img->data = nullptr;
    XDestroyImage(img);
    segment_ = XShmSegmentInfo{};
    c_.shared_memory_failed();
    return false;
  }
  image_ = img;
  shared_ = true;
  return true;
}

void StagingImage::create_local(SIZE size) {
  ::Display* dpy = c_.dpy();
  // Rows are padded to 32 bits, and the final 0 lets Xlib compute their length: 3 pixels of 16
  // bits take 8 bytes, not 6.
  XImage* img = XCreateImage(dpy, c_.visual(), static_cast<unsigned>(c_.depth()), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy), 32, 0);
  if (!img) return;
  local_.assign(static_cast<size_t>(img->bytes_per_line) * img->height, 0);
  img->data = local_.data();
  image_ = img;
}

// Each window pixel takes the surface pixel at origin plus its position divided by n. With n = 2
// and origin (10, 4), window pixel (5, 3) shows surface pixel (12, 5). The clipping in put keeps
// these indexes inside the surface.
void StagingImage::fill(const Surface& surface, const RECT& on_screen, POINT origin, const Scale& scale) {
  bool direct = same_format(image_);
  const int n = scale.n;
  for (LONG iy = on_screen.top; iy < on_screen.bottom; ++iy) {
    const uint32_t* row = surface.pixels.data() + static_cast<size_t>(origin.y + iy / n) * surface.width + origin.x;
    // Unscaled and in the same format, a row is one contiguous run of 4-byte pixels.
    if (direct && n == 1) {
      char* dst = image_->data + static_cast<size_t>(iy) * image_->bytes_per_line + static_cast<size_t>(on_screen.left) * 4;
      std::memcpy(dst, row + on_screen.left, static_cast<size_t>(on_screen.right - on_screen.left) * 4);
      continue;
    }
    if (direct) {
      auto* dst = reinterpret_cast<uint32_t*>(image_->data + static_cast<size_t>(iy) * image_->bytes_per_line);
      for (LONG ix = on_screen.left; ix < on_screen.right; ++ix) dst[ix] = row[ix / n];
      continue;
    }
    // XPutPixel is slower but handles the image's depth and byte order.
    for (LONG ix = on_screen.left; ix < on_screen.right; ++ix)
      XPutPixel(image_, static_cast<int>(ix), static_cast<int>(iy), server_pixel(image_, row[ix / n]));
  }
}

// Does nothing without an image, so ensure and the destructor can both call it. It talks to the
// server, so the Connection must outlive this object.
void StagingImage::release() {
  if (!image_) return;
  if (shared_) {
    XShmDetach(c_.dpy(), &segment_);
    shmdt(segment_.shmaddr);
    segment_ = XShmSegmentInfo{};
  }
  image_->data = nullptr;  // the memory is ours, not Xlib's
  // For an image from XCreateImage this call also frees data; had the pointer not been cleared,
  // storage owned by local_ would be freed twice.
  XDestroyImage(image_);
  image_ = nullptr;
  shared_ = false;
  local_.clear();
  local_.shrink_to_fit();
}

}  // namespace platform::x11
