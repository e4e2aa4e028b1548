// The clipboard and global memory: who may open, empty and set it, data that belongs to
// the clipboard once set, the text formats made from each other with their conversions,
// the owner told when its data goes, and the primary selection the layer offers.
#include <cstring>
#include <string>

#include "support/window_fixture.h"

using xrtest::Recorder;
namespace t = platform::testing;

namespace {

class Clipboard : public xrtest::WindowTest {};

// Copies the text with its terminating zero, by which readers find its end. The caller owns the
// block until the clipboard accepts it.
HGLOBAL text_memory(const std::string& text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
  GlobalUnlock(h);
  return h;
}

// Sizes count bytes, two for each UTF-16 unit, the zero unit included.
HGLOBAL unicode_memory(const std::u16string& text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
  std::memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * 2);
  GlobalUnlock(h);
  return h;
}

// Emptying comes between opening and setting because it makes the window the owner. If the
// clipboard cannot be opened, the data stays with the caller.
bool put_text(HWND owner, UINT format, HGLOBAL data) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  bool ok = SetClipboardData(format, data) == data;
  // CloseClipboard stands first so that it runs even when setting failed.
  return CloseClipboard() && ok;
}

// The format's bytes up to (not including) the terminating zero unit.
std::string read_format(HWND who, UINT format) {
  if (!OpenClipboard(who)) return "<not opened>";
  HANDLE h = GetClipboardData(format);
  // The two bracketed answers tell a missing format and a closed clipboard apart from empty text.
  std::string out = "<none>";
  if (h) {
    auto* p = static_cast<const char*>(GlobalLock(h));
    size_t size = GlobalSize(h), n = 0;
    // A UTF-16 text ends at a pair of zero bytes: "a" is 61 00, so a search for a single zero
    // would stop after its first byte. Both loops also stop at the block's size.
    if (format == CF_UNICODETEXT)
      while (n + 1 < size && (p[n] || p[n + 1])) n += 2;
    else
      while (n < size && p[n]) ++n;
    // The bytes are copied while the block is locked and the clipboard open, as it belongs to the
    // clipboard.
    out.assign(p, n);
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

// Writes the low byte first; a surrogate pair simply passes as two units.
std::string utf16_bytes(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

TEST(GlobalMemory, MoveableBlocksCountTheirLocksFixedOnesAreTheirAddress) {
  HGLOBAL m = GlobalAlloc(GHND, 10);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GlobalSize(m), 10u);
  auto* p = static_cast<unsigned char*>(GlobalLock(m));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), m) << "a moveable block's handle is not its address";
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p[i], 0) << "GMEM_ZEROINIT";
  EXPECT_EQ(GlobalLock(m), p);
  EXPECT_TRUE(GlobalUnlock(m)) << "still locked once";
  // Sets a nonzero error beforehand, so that ERROR_SUCCESS below must come from GlobalUnlock.
  // FALSE alone is ambiguous: it is returned both when the last lock goes and when there was none.
  SetLastError(ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(GlobalUnlock(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "unlocked now";
  EXPECT_FALSE(GlobalUnlock(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_EQ(GlobalFree(m), nullptr);
  EXPECT_EQ(GlobalFree(m), m) << "a freed handle is handed back";
  EXPECT_EQ(GlobalLock(m), nullptr);

  HGLOBAL f = GlobalAlloc(GPTR, 4);
  // A fixed block needs no lock to get at its bytes, as its handle is already the pointer.
  EXPECT_EQ(GlobalLock(f), f);
  EXPECT_EQ(GlobalFree(f), nullptr);
  EXPECT_EQ(GlobalAlloc(0x8000, 4), nullptr) << "flags the layer does not know";
}

TEST_F(Clipboard, OnlyOneWindowHasItOpenAndOnlyTheOpenClipboardTakesData) {
  HWND a = top(), b = top();
  HGLOBAL early = text_memory("zu früh");
  SetLastError(0);
  EXPECT_EQ(SetClipboardData(CF_TEXT, early), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_FALSE(CloseClipboard());
  // The refused block never passed to the clipboard, so the test frees it.
  GlobalFree(early);

  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_TRUE(OpenClipboard(a)) << "the same window again";
  EXPECT_FALSE(OpenClipboard(b));
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_EQ(GetOpenClipboardWindow(), a);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), a);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
  EXPECT_TRUE(OpenClipboard(b));
  EXPECT_TRUE(CloseClipboard());
}

// Ownership comes from the window that had the clipboard open when it was emptied. With none there
// is no owner, and setting data fails although the clipboard is open.
TEST_F(Clipboard, OpenedForTheTaskAnEmptiedClipboardHasNoOwnerAndTakesNoData) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  HGLOBAL h = text_memory("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, h), nullptr);
  GlobalFree(h);
  CloseClipboard();
}

TEST_F(Clipboard, DataSetBelongsToTheClipboardAndIsFreedWhenEmptied) {
  HWND a = top();
  HGLOBAL h = text_memory("Gruß");
  ASSERT_TRUE(put_text(a, CF_TEXT, h));
  EXPECT_EQ(t::clipboard_text(), std::string("Gruß"));
  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_EQ(GetClipboardData(CF_TEXT), h) << "the very block, lent for reading";
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
  EXPECT_EQ(GlobalLock(h), nullptr) << "emptying freed the block";
  EXPECT_EQ(t::clipboard_text(), std::nullopt);
}

TEST_F(Clipboard, TheOwnerIsToldWhenAnotherEmptiesItOrAnotherProgramTakesIt) {
  HWND a = top(), b = top();
  ASSERT_TRUE(put_text(a, CF_TEXT, text_memory("eins")));
  // Drops what setting the text recorded, so the count below covers only the loss of ownership.
  Recorder::clear();
  ASSERT_TRUE(OpenClipboard(b));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(Recorder::messages(a, {WM_DESTROYCLIPBOARD}).size(), 1u);
  EXPECT_EQ(GetClipboardOwner(), b);

  ASSERT_TRUE(put_text(a, CF_TEXT, text_memory("zwei")));
  Recorder::clear();
  // Takes the clipboard in the role of another program, which leaves no window here as its owner.
  EXPECT_TRUE(t::set_clipboard_text("von draußen"));
  EXPECT_EQ(Recorder::messages(a, {WM_DESTROYCLIPBOARD}).size(), 1u);
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_EQ(read_format(a, CF_TEXT), "von draußen");

  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_FALSE(t::set_clipboard_text("während offen")) << "another program waits while it is open";
  CloseClipboard();
}

// Were the opening not ended with its window, no one could close the clipboard and b would stay
// locked out.
TEST_F(Clipboard, ADestroyedOpenerNoLongerHoldsItOpen) {
  HWND a = top(), b = top();
  ASSERT_TRUE(OpenClipboard(a));
  DestroyWindow(a);
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
  EXPECT_TRUE(OpenClipboard(b));
  CloseClipboard();
}

// One conversion: set_format chooses which of the two texts is put in, and the other stays empty.
struct FormatCase {
  const char* what;
  UINT set_format;
  std::string set_cp1252;  // the text set, for CF_TEXT and CF_OEMTEXT; UTF-16 below otherwise
  std::u16string set_utf16;
  UINT get_format;
  std::string expected;    // bytes; UTF-16 as little-endian pairs
};

TEST_F(Clipboard, TextFormatsAreMadeFromEachOther) {
  const FormatCase cases[] = {
      {"1252 to UTF-16", CF_TEXT, "\xC4\x80\r\n", u"", CF_UNICODETEXT, utf16_bytes(u"Ä€\r\n")},
      {"UTF-16 to 1252", CF_UNICODETEXT, "", u"Grüße €", CF_TEXT, "Gr\xFC\xDF" "e \x80"},
      {"UTF-16 the code page lacks", CF_UNICODETEXT, "", u"a\u03A9b\U0001F600c", CF_TEXT, "a?b?c"},
      {"1252 to OEM 850", CF_TEXT, "\xE4\xF6\xFC\xDF\xA7", u"", CF_OEMTEXT, "\x84\x94\x81\xE1\xF5"},
      {"OEM 850 to 1252", CF_OEMTEXT, "\x8E\x99\x9A", u"", CF_TEXT, "\xC4\xD6\xDC"},
      {"OEM box drawing has no 1252 character", CF_OEMTEXT, "\xC9", u"", CF_TEXT, "?"},
      {"the format that was set is given as set", CF_TEXT, "\x81x", u"", CF_TEXT, "\x81x"},
  };
  HWND a = top();
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.what);
    HGLOBAL data = c.set_format == CF_UNICODETEXT ? unicode_memory(c.set_utf16) : text_memory(c.set_cp1252);
    // put_text empties the clipboard first, so no format of the previous row can answer for this
    // one.
    ASSERT_TRUE(put_text(a, c.set_format, data));
    EXPECT_TRUE(IsClipboardFormatAvailable(c.get_format));
    EXPECT_EQ(read_format(a, c.get_format), c.expected);
  }
  ASSERT_TRUE(OpenClipboard(a));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST_F(Clipboard, PrimarySelectionIsOfferedForItsOwnerUntilTakenBackOrTheOwnerGoes) {
  HWND a = top();
  char buffer[16];
  EXPECT_EQ(XrGetPrimaryText(buffer, sizeof buffer), 0u);
  // The length counts, not the terminating zero: 10 of the 15 characters are offered.
  ASSERT_TRUE(XrSetPrimaryText(a, "markierter Text", 10));
  EXPECT_EQ(XrGetPrimaryText(buffer, sizeof buffer), 10u);
  EXPECT_STREQ(buffer, "markierter");
  // A buffer of 5 takes four characters and the zero; the returned 10 tells the caller how much
  // there is.
  EXPECT_EQ(XrGetPrimaryText(buffer, 5), 10u) << "the whole length, whatever fits";
  EXPECT_STREQ(buffer, "mark");
  // A null text of length 0 takes the offer back.
  EXPECT_TRUE(XrSetPrimaryText(a, nullptr, 0));
  EXPECT_EQ(XrGetPrimaryText(buffer, sizeof buffer), 0u);
  ASSERT_TRUE(XrSetPrimaryText(a, "weg", 3));
  DestroyWindow(a);
  EXPECT_EQ(XrGetPrimaryText(buffer, sizeof buffer), 0u) << "gone with its window";
  EXPECT_FALSE(XrSetPrimaryText(a, "x", 1));
}

}  // namespace
