// The composer window: a modal dialog over the message centre with the sender, the
// address, the subject and the text, and the buttons to send, to put the message into the
// outbox, or to cancel. Resizable; the text field takes the room; its placement is kept.
//
// Sections: state and texts | filling | layout and placement | storing and sending | procedure
#include "editor/composer_window.h"

#include <cstdlib>
#include <cstring>

#include "mailstore/store_message.h"

namespace editor {
namespace {

// ---------------------------------------------------------------- state and texts

constexpr size_t OriginalLimit = 4u << 20;  // more of a message is not quoted or forwarded
constexpr DWORD CommandPatience = 120000;   // how long the mail command may take
constexpr char Caption[] = "Editor";

struct Composer {
  HostRecord* host = nullptr;
  std::string settingsFile;
  Request request;
  Settings settings;
  Original original;
  HFONT font = nullptr;
  WNDPROC textProc = nullptr;
  bool stored = false;  // the message lies in the outbox
};

Composer* ComposerOf(HWND dialog) { return reinterpret_cast<Composer*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

std::string FieldText(HWND dialog, int id) {
  HWND field = GetDlgItem(dialog, id);
  int length = GetWindowTextLengthA(field);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int got = GetWindowTextA(field, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

std::string Trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool Changed(HWND dialog) {
  for (int id : {IDC_EDITOR_TO, IDC_EDITOR_SUBJECT, IDC_EDITOR_TEXT})
    if (SendDlgItemMessageA(dialog, id, EM_GETMODIFY, 0, 0)) return true;
  return false;
}

void Tell(HWND dialog, const std::string& text, UINT icon) { MessageBoxA(dialog, text.c_str(), Caption, MB_OK | icon); }

// ---------------------------------------------------------------- filling

// The message centre's font: the face and size it keeps in its own section.
HFONT CentreFont(const std::string& settingsFile) {
  LOGFONTA lf{};
  GetObjectA(GetStockObject(ANSI_VAR_FONT), sizeof lf, &lf);
  char face[LF_FACESIZE] = {}, size[16] = {};
  GetPrivateProfileStringA("XR", "F", "", face, sizeof face, settingsFile.c_str());
  GetPrivateProfileStringA("XR", "G", "10", size, sizeof size, settingsFile.c_str());
  if (face[0]) std::memcpy(lf.lfFaceName, face, sizeof face);
  int height = static_cast<int>(std::strtol(size, nullptr, 10));
  lf.lfHeight = height > 0 ? height : 10;
  return CreateFontIndirectA(&lf);
}

std::string StartingText(const Composer& c) {
  if (c.request.reply()) return QuotedReply(c.original, c.request.quotePrefix);
  if (c.request.forward()) return ForwardedText(c.original);
  return {};
}

void Fill(HWND dialog, Composer& c) {
  std::string sender = c.settings.sender.empty() ? DefaultSender() : c.settings.sender;
  SetWindowTextA(GetDlgItem(dialog, IDC_EDITOR_FROM), sender.c_str());
  SetWindowTextA(GetDlgItem(dialog, IDC_EDITOR_TO), c.request.address.c_str());
  SetWindowTextA(GetDlgItem(dialog, IDC_EDITOR_SUBJECT), c.request.subject.c_str());
  HWND text = GetDlgItem(dialog, IDC_EDITOR_TEXT);
  SendMessageA(text, EM_SETLIMITTEXT, 0, 0);
  SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
  SetWindowTextA(text, StartingText(c).c_str());
  for (int id : {IDC_EDITOR_FROM, IDC_EDITOR_TO, IDC_EDITOR_SUBJECT, IDC_EDITOR_TEXT})
    SendDlgItemMessageA(dialog, id, EM_SETMODIFY, FALSE, 0);
}

// The caret goes where the user writes first: the address while it is empty, else the
// line above the quote.
void PlaceCaret(HWND dialog, const Composer& c) {
  int id = c.request.address.empty() ? IDC_EDITOR_TO : IDC_EDITOR_TEXT;
  HWND field = GetDlgItem(dialog, id);
  SetFocus(field);
  SendMessageA(field, EM_SETSEL, 0, 0);
}

// ---------------------------------------------------------------- layout and placement

constexpr int Margin = 8, Gap = 6, LabelWidth = 64, FieldHeight = 22, ButtonHeight = 26;

void Place(HWND dialog, int id, int x, int y, int cx, int cy) {
  MoveWindow(GetDlgItem(dialog, id), x, y, cx > 0 ? cx : 0, cy > 0 ? cy : 0, TRUE);
}

void Layout(HWND dialog, int width, int height) {
  int fieldX = Margin + LabelWidth, fieldWidth = width - fieldX - Margin;
  const int rows[][2] = {{IDC_EDITOR_FROM_LABEL, IDC_EDITOR_FROM},
                         {IDC_EDITOR_TO_LABEL, IDC_EDITOR_TO},
                         {IDC_EDITOR_SUBJECT_LABEL, IDC_EDITOR_SUBJECT}};
  int y = Margin;
  for (const auto& row : rows) {
    Place(dialog, row[0], Margin, y + 3, LabelWidth - Gap, FieldHeight - 3);
    Place(dialog, row[1], fieldX, y, fieldWidth, FieldHeight);
    y += FieldHeight + Gap;
  }
  int buttonsY = height - Margin - ButtonHeight;
  Place(dialog, IDC_EDITOR_TEXT, Margin, y, width - 2 * Margin, buttonsY - Gap - y);
  const struct {
    int id, width;
  } buttons[] = {{IDC_EDITOR_SEND, 90}, {IDC_EDITOR_OUTBOX, 130}, {IDCANCEL, 90}};
  int x = width - Margin;
  for (int i = 2; i >= 0; --i) {
    x -= buttons[i].width;
    Place(dialog, buttons[i].id, x, buttonsY, buttons[i].width, ButtonHeight);
    x -= Gap;
  }
}

const char* const PlacementKeys[] = {"L", "T", "R", "B", "S"};

void SavePlacement(HWND dialog, const Composer& c) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(dialog, &wp)) return;
  const LONG values[] = {wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right,
                         wp.rcNormalPosition.bottom, static_cast<LONG>(wp.showCmd)};
  for (int i = 0; i < 5; ++i)
    WritePrivateProfileStringA(Section, PlacementKeys[i], std::to_string(values[i]).c_str(), c.settingsFile.c_str());
}

// A kept rectangle is taken when the caption is on the screen, so that the window can be
// reached; one left from a larger screen is not.
bool Reachable(const RECT& r) {
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT caption{r.left, r.top, r.right, r.top + 20}, seen{};
  return IntersectRect(&seen, &caption, &screen) && seen.right - seen.left >= 100 && seen.bottom - seen.top >= 10;
}

// The placement kept from the last time, or the window centred on the message centre.
void RestorePlacement(HWND dialog, HWND owner, const Composer& c) {
  LONG v[5];
  for (int i = 0; i < 5; ++i)
    v[i] = static_cast<LONG>(GetPrivateProfileIntA(Section, PlacementKeys[i], -1, c.settingsFile.c_str()));
  RECT kept{v[0], v[1], v[2], v[3]};
  if (v[2] - v[0] >= 200 && v[3] - v[1] >= 150 && Reachable(kept)) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = kept;
    SetWindowPlacement(dialog, &wp);
    // Maximised once the dialog is shown, since showing it restores the normal size.
    if (v[4] == SW_SHOWMAXIMIZED) PostMessageA(dialog, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return;
  }
  RECT o{}, d{};
  GetWindowRect(owner, &o);
  GetWindowRect(dialog, &d);
  int w = d.right - d.left, h = d.bottom - d.top;
  int x = o.left + ((o.right - o.left) - w) / 2, y = o.top + ((o.bottom - o.top) - h) / 2;
  SetWindowPos(dialog, nullptr, x > 0 ? x : 0, y > 0 ? y : 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- storing and sending

Draft DraftOf(HWND dialog, const Composer& c) {
  Draft d;
  d.from = Trimmed(FieldText(dialog, IDC_EDITOR_FROM));
  d.to = Trimmed(FieldText(dialog, IDC_EDITOR_TO));
  d.subject = FieldText(dialog, IDC_EDITOR_SUBJECT);
  d.text = FieldText(dialog, IDC_EDITOR_TEXT);
  if (c.request.reply() && c.original.found) {
    size_t open = c.original.messageId.find('<'), close = c.original.messageId.find('>');
    if (open != std::string::npos && close != std::string::npos && close > open)
      d.inReplyTo = c.original.messageId.substr(open, close - open + 1);
    d.references = ReplyReferences(c.original);
  }
  return d;
}

bool Complete(HWND dialog, const Draft& d, bool send) {
  if (d.from.empty()) {
    Tell(dialog, "Bitte einen Absender unter \x84Von\x93 angeben.", MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, IDC_EDITOR_FROM));
    return false;
  }
  if (send && d.to.empty()) {
    Tell(dialog, "Bitte eine Adresse unter \x84" "An\x93 angeben.", MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, IDC_EDITOR_TO));
    return false;
  }
  return true;
}

std::string InFolder(const std::string& folder) { return "im Ordner \x84" + folder + "\x93"; }

// Sends the stored message; the result for MailDlg.
int Send(HWND dialog, const Composer& c, const std::string& message, const std::string& outbox,
         const std::string& stored) {
  if (c.settings.command.empty()) {
    Tell(dialog, "Gesendet wurde nichts: kein Versandbefehl ist eingestellt. Die Nachricht liegt " +
                     InFolder(c.settings.outbox) + ".", MB_ICONINFORMATION);
    return 1;
  }
  HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  HandOver handOver = HandToCommand(c.settings.command, message, outbox, CommandPatience);
  SetCursor(old);
  if (!handOver.sent()) {
    Tell(dialog, "Nicht gesendet: " + handOver.reason + ". Die Nachricht liegt " + InFolder(c.settings.outbox) + ".",
         MB_ICONSTOP);
    return 1;
  }
  std::string sent = MailFolder(c.host, c.settings.sent);
  if (sent.empty() || StoreMessage(stored.c_str(), sent.c_str(), TRUE).kind != OutcomeDone)
    Tell(dialog, "Gesendet; die Nachricht liegt aber noch " + InFolder(c.settings.outbox) + ".", MB_ICONEXCLAMATION);
  return 2;
}

// A sender the user wrote is kept; the account's own is taken afresh each time.
void RememberWrittenSender(const Composer& c, const Draft& draft) {
  if (!c.settings.sender.empty() || draft.from != DefaultSender()) RememberSender(c.settingsFile, draft.from);
}

struct Stored {
  std::string message, outbox;
  std::string path;  // empty when it could not be stored, the reason the last error
};

Stored StoreDraft(Composer& c, const Draft& draft) {
  Stored s;
  s.message = ComposeMessage(draft, DateNow(), NewMessageId());
  s.outbox = MailFolder(c.host, c.settings.outbox);
  s.path = StoreNew(s.outbox, s.message);
  if (!s.path.empty()) c.stored = true;
  return s;
}

void Finish(HWND dialog, Composer& c, bool send) {
  Draft draft = DraftOf(dialog, c);
  if (!Complete(dialog, draft, send)) return;
  RememberWrittenSender(c, draft);
  Stored stored = StoreDraft(c, draft);
  if (stored.path.empty()) {
    // The window stays open: nothing the user wrote is lost.
    Tell(dialog, "Die Nachricht konnte nicht " + InFolder(c.settings.outbox) + " abgelegt werden (Fehler " +
                     std::to_string(GetLastError()) + ").", MB_ICONSTOP);
    return;
  }
  int result = send ? Send(dialog, c, stored.message, stored.outbox, stored.path) : 1;
  SavePlacement(dialog, c);
  EndDialog(dialog, result);
}

// The program must close (its session ends): a changed message goes into the outbox as
// it stands, without a question, unless it lies there already. When it cannot be stored
// the window stays, so that nothing written is lost unnoticed.
void EndSession(HWND dialog, Composer& c) {
  bool keep = !c.stored && Changed(dialog);
  if (keep) {
    Draft draft = DraftOf(dialog, c);
    if (StoreDraft(c, draft).path.empty()) return;
    RememberWrittenSender(c, draft);
  }
  SavePlacement(dialog, c);
  EndDialog(dialog, keep ? 1 : 0);
}

void Cancel(HWND dialog, Composer& c) {
  if (Changed(dialog) && MessageBoxA(dialog, "Die Nachricht ist ge\xE4ndert. Verwerfen?", Caption,
                                     MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  SavePlacement(dialog, c);
  EndDialog(dialog, 0);
}

// Enter in a one-line field goes on to the next field; with Ctrl it sends.
void NextField(HWND dialog, Composer& c) {
  if (GetKeyState(VK_CONTROL) < 0) return Finish(dialog, c, true);
  HWND focus = GetFocus();
  int order[] = {IDC_EDITOR_FROM, IDC_EDITOR_TO, IDC_EDITOR_SUBJECT, IDC_EDITOR_TEXT};
  for (int i = 0; i < 3; ++i)
    if (focus == GetDlgItem(dialog, order[i])) SetFocus(GetDlgItem(dialog, order[i + 1]));
}

// ---------------------------------------------------------------- procedure

// The text field's own procedure first sees Ctrl+Enter, which sends instead of breaking
// the line.
LRESULT CALLBACK TextProc(HWND text, UINT msg, WPARAM wp, LPARAM lp) {
  HWND dialog = GetParent(text);
  Composer* c = ComposerOf(dialog);
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (msg == WM_KEYDOWN && wp == VK_RETURN && ctrl) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_EDITOR_SEND, BN_CLICKED), 0);
    return 0;
  }
  if (msg == WM_CHAR && (wp == '\n' || (wp == '\r' && ctrl))) return 0;
  return CallWindowProcA(c->textProc, text, msg, wp, lp);
}

BOOL Init(HWND dialog, Composer* c) {
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(c));
  HWND text = GetDlgItem(dialog, IDC_EDITOR_TEXT);
  c->textProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextProc)));
  Fill(dialog, *c);
  RECT client{};
  GetClientRect(dialog, &client);
  Layout(dialog, client.right, client.bottom);
  RestorePlacement(dialog, GetWindow(dialog, GW_OWNER), *c);
  PlaceCaret(dialog, *c);
  return FALSE;  // the focus is set
}

intptr_t CALLBACK ComposerProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  Composer* c = ComposerOf(dialog);
  switch (msg) {
    case WM_INITDIALOG: return Init(dialog, reinterpret_cast<Composer*>(lp));
    case WM_SIZE: Layout(dialog, LOWORD(lp), HIWORD(lp)); return TRUE;
    case WM_ENDSESSION:
      if (c && wp) EndSession(dialog, *c);
      return TRUE;
    case WM_COMMAND:
      if (!c) return FALSE;
      switch (LOWORD(wp)) {
        case IDC_EDITOR_SEND: Finish(dialog, *c, true); return TRUE;
        case IDC_EDITOR_OUTBOX: Finish(dialog, *c, false); return TRUE;
        case IDOK: NextField(dialog, *c); return TRUE;
        case IDCANCEL: Cancel(dialog, *c); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

std::string SettingsFileOf(const HostRecord* host) { return std::string(host->settingsFile.view()); }

}  // namespace

int RunComposer(HINSTANCE instance, HWND owner, HostRecord* host) {
  Composer c;
  c.host = host;
  c.settingsFile = SettingsFileOf(host);
  c.request = ReadRequest(c.settingsFile);
  c.settings = ReadSettings(c.settingsFile);
  if (c.request.reply() || c.request.forward()) c.original = ReadOriginal(c.request.file, OriginalLimit);
  c.font = CentreFont(c.settingsFile);
  intptr_t result = DialogBoxParamA(instance, ComposerDialogName, owner, ComposerProc, reinterpret_cast<LPARAM>(&c));
  if (c.font) DeleteObject(c.font);
  return result > 0 ? static_cast<int>(result) : 0;
}

}  // namespace editor
