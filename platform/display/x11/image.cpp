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

// The direct copies in fill write whole 32-bit words in this machine's order; an image in the
// other order has to go through XPutPixel.
bool native_byte_order(const XImage* image) {
  int order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return image->byte_order == order;
}

// Surfaces hold 0x00RRGGBB; the common 24- and 32-bit visuals take those values as they are.
bool same_format(const XImage* image) {
  return image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
         image->blue_mask == 0xFF && native_byte_order(image);
}

// Fits an 8-bit value to the mask's width and moves it to the mask's lowest bit: 0x80 with mask
// 0xF800 (5 bits, shift 11) becomes 0x10, then 0x8000. A 10-bit mask widens it to 0x200 instead. A
// zero mask returns early because its shift would be the full width of the type.
unsigned long channel(uint32_t value8, unsigned long mask) {
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  unsigned long v = bits <= 8 ? value8 >> (8 - bits) : static_cast<unsigned long>(value8) << (bits - 8);
  return (v << shift) & mask;
}

unsigned long server_pixel(const XImage* image, uint32_t rgb) {
  return channel((rgb >> 16) & 0xFF, image->red_mask) | channel((rgb >> 8) & 0xFF, image->green_mask) |
         channel(rgb & 0xFF, image->blue_mask);
}

}  // namespace

void StagingImage::put(::Window window, GC gc, const Surface& surface, const RECT& area, POINT origin, SIZE size,
                       const Scale& scale) {
  // No overlap leaves this rectangle inverted; the emptiness test below catches that before an
  // image is made. The lower bounds keep fill from reading left of or above the surface.
  RECT r{std::max({area.left, origin.x, LONG{0}}), std::max({area.top, origin.y, LONG{0}}),
         std::min(area.right, static_cast<LONG>(surface.width)), std::min(area.bottom, static_cast<LONG>(surface.height))};
  if (surface.pixels.size() < static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height)) return;
  // Capped at the window's size, which is also the image's, so fill cannot write past its end.
  RECT shown{scale.out(r.left - origin.x), scale.out(r.top - origin.y),
             std::min(scale.out(r.right - origin.x), static_cast<int>(size.cx)),
             std::min(scale.out(r.bottom - origin.y), static_cast<int>(size.cy))};
  if (shown.right <= shown.left || shown.bottom <= shown.top || !ensure(size)) return;
  fill(surface, shown, origin, scale);
  int x = static_cast<int>(shown.left), y = static_cast<int>(shown.top);
  auto w = static_cast<unsigned>(shown.right - shown.left), h = static_cast<unsigned>(shown.bottom - shown.top);
  if (m_shared) {
    // The image is laid out like the window, so source and destination share x and y. False asks
    // for no completion event, which leaves the waiting to XSync.
    XShmPutImage(m_connection.dpy(), window, gc, m_image, x, y, x, y, w, h, False);
    // The server reads the segment later; it must be done before the next fill.
    XSync(m_connection.dpy(), False);
  } else {
    XPutImage(m_connection.dpy(), window, gc, m_image, x, y, x, y, w, h);
  }
}

// Reuses the image while the size stays the same. An empty size still drops the old image.
bool StagingImage::ensure(SIZE size) {
  if (m_image && m_image->width == size.cx && m_image->height == size.cy) return true;
  release();
  if (size.cx <= 0 || size.cy <= 0) return false;
  if (!(m_connection.shared_memory() && create_shared(size))) create_local(size);
  return m_image != nullptr;
}

// Xlib keeps the pointer to m_segment inside the image, so the member must stay in place as long
// as the image lives.
bool StagingImage::create_shared(SIZE size) {
  ::Display* dpy = m_connection.dpy();
  XImage* img = XShmCreateImage(dpy, m_connection.visual(), static_cast<unsigned>(m_connection.depth()), ZPixmap, nullptr, &m_segment,
                                static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy));
  if (!img) return false;
  // Sized from Xlib's padded row length: 100 x 50 at 32 bits gives 400 * 50 = 20000 bytes.
  m_segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * img->height, IPC_CREAT | 0600);
  // shmat reports failure as -1, not null; a failed shmget is given the same value, so one test
  // covers both.
  void* addr = m_segment.shmid >= 0 ? shmat(m_segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  bool attached = false;
  if (addr != reinterpret_cast<void*>(-1)) {
    m_segment.shmaddr = img->data = static_cast<char*>(addr);
    m_segment.readOnly = False;
    // XShmAttach has no reply, so only the sync in accepted shows a refusal. It also makes sure
    // the server has attached before the segment is marked for removal.
    attached = m_connection.accepted([&] { XShmAttach(dpy, &m_segment); });
  }
  // Marked for removal at once, so the segment goes away with the last user even when
  // the process ends abruptly.
  if (m_segment.shmid >= 0) shmctl(m_segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (addr != reinterpret_cast<void*>(-1)) shmdt(addr);
    img->data = nullptr;
    XDestroyImage(img);
    m_segment = XShmSegmentInfo{};
    m_connection.shared_memory_failed();
    return false;
  }
  m_image = img;
  m_shared = true;
  return true;
}

void StagingImage::create_local(SIZE size) {
  ::Display* dpy = m_connection.dpy();
  // Created without data first, because Xlib works out bytes_per_line: 5 pixels of 16 bits take 10
  // bytes, padded to 12.
  XImage* img = XCreateImage(dpy, m_connection.visual(), static_cast<unsigned>(m_connection.depth()), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy), 32, 0);
  if (!img) return;
  m_local.assign(static_cast<size_t>(img->bytes_per_line) * img->height, 0);
  img->data = m_local.data();
  m_image = img;
}

// Window pixel ix shows surface column origin.x + ix / n: with n = 2 and origin.x = 10, pixels 6
// and 7 both read column 13. Rows work alike.
void StagingImage::fill(const Surface& surface, const RECT& on_screen, POINT origin, const Scale& scale) {
  bool direct = same_format(m_image);
  const int n = scale.n;
  for (LONG iy = on_screen.top; iy < on_screen.bottom; ++iy) {
    const uint32_t* row = surface.pixels.data() + static_cast<size_t>(origin.y + iy / n) * surface.width + origin.x;
    if (direct && n == 1) {
      char* dst = m_image->data + static_cast<size_t>(iy) * m_image->bytes_per_line + static_cast<size_t>(on_screen.left) * 4;
      std::memcpy(dst, row + on_screen.left, static_cast<size_t>(on_screen.right - on_screen.left) * 4);
      continue;
    }
    if (direct) {
      auto* dst = reinterpret_cast<uint32_t*>(m_image->data + static_cast<size_t>(iy) * m_image->bytes_per_line);
      for (LONG ix = on_screen.left; ix < on_screen.right; ++ix) dst[ix] = row[ix / n];
      continue;
    }
    for (LONG ix = on_screen.left; ix < on_screen.right; ++ix)
      XPutPixel(m_image, static_cast<int>(ix), static_cast<int>(iy), server_pixel(m_image, row[ix / n]));
  }
}

void StagingImage::release() {
  if (!m_image) return;
  if (m_shared) {
    XShmDetach(m_connection.dpy(), &m_segment);
    shmdt(m_segment.shmaddr);
    m_segment = XShmSegmentInfo{};
  }
  m_image->data = nullptr;  // the memory is ours, not Xlib's
  XDestroyImage(m_image);
  m_image = nullptr;
  // create_local does not set this flag, so it has to be cleared here.
  m_shared = false;
  m_local.clear();
  m_local.shrink_to_fit();
}

}  // namespace platform::x11
