// Decoding encoded words: the kinds of fields, free text, address lists with their
// display names and comments, and folding a field that has grown too long for a line.
#include "mime_header_words.h"

#include <vector>

#include "mime_charset.h"
#include "mime_message.h"
#include "mime_transfer.h"

namespace xrhost::mime {
namespace {

// Fields whose values are never decoded: decode_field_value refuses them even when they hold "=?",
// because programs parse their tokens, ids, dates and signatures.
constexpr std::string_view kStructured[] = {
    "content-type", "content-transfer-encoding", "content-disposition", "content-id", "content-location",
    "content-md5", "content-language", "mime-version", "message-id", "resent-message-id", "in-reply-to",
    "references", "date", "resent-date", "received", "return-path", "dkim-signature", "arc-seal",
    "arc-message-signature", "arc-authentication-results", "authentication-results", "received-spf",
    "x-envelope-from", "status", "x-status"};
constexpr std::string_view kAddress[] = {
    "from", "sender", "reply-to", "to", "cc", "bcc", "resent-from", "resent-sender", "resent-reply-to",
    "resent-to", "resent-cc", "resent-bcc", "mail-followup-to", "mail-reply-to", "disposition-notification-to"};

// Each of these becomes a token of its own in lex_address. The openers of quotes, comments and
// literals are absent because they start longer tokens; ")" and "]" get here only when nothing
// opened them.
constexpr std::string_view kAddressSpecials = "<>@,;:.\\])";

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool has_encoded_start(std::string_view s) { return s.find("=?") != std::string_view::npos; }

// Nothing a header line may not hold, and nothing a reader would decode again.
bool clean_text(std::string_view s) {
  // A decoded CR or LF would end the field and start another header line, so control characters
  // other than tab are refused. Bytes from 0x80 up pass, being Windows-1252 text.
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return !has_encoded_start(s);
}

bool usable_language(std::string_view language) {
  if (language.empty()) return false;
  for (char c : language)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

// A run of words and blanks: encoded words that stand as whole words are decoded, the
// blanks between two of them dropped. `escape` backslash-escapes these characters of the
// decoded texts. False for a word that holds "=?" but is no encoded word.
bool decode_words(std::string_view s, std::string_view escape, bool* decoded_any, std::string* out) {
  // Blanks are held back until the next word shows whether they count: "a =?utf-8?Q?b?=
  // =?utf-8?Q?c?= d" becomes "a bc d", losing only the blank between the two encoded words.
  bool last_encoded = false;
  std::string_view blanks;
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    if (is_blank(s[i])) {
      while (i < s.size() && is_blank(s[i])) ++i;
      blanks = s.substr(start, i - start);
      continue;
    }
    while (i < s.size() && !is_blank(s[i])) ++i;
    std::string_view word = s.substr(start, i - start);
    if (has_encoded_start(word)) {
      size_t end = 0;
      std::string text;
      // The encoded word must fill the whole word: with a letter before it or a comma right after
      // it, the field is refused.
      if (!decode_encoded_word(s, start, &end, &text) || end != i) return false;
      if (!last_encoded) *out += blanks;
      for (char c : text) {
        if (escape.find(c) != std::string_view::npos) *out += '\\';
        *out += c;
      }
      last_encoded = *decoded_any = true;
    } else {
      *out += blanks;
      *out += word;
      last_encoded = false;
    }
    blanks = {};
  }
  *out += blanks;
  return true;
}

// Offsets into the value. Tokens follow each other without gaps, blanks included, so copying them
// all gives the value back unchanged.
struct Token {
  enum Kind { blank, atom, quoted, comment, literal, special } kind;
  size_t begin, end;
};

// Skips a bracketed run from `*i` (at `open`) to its `close`, with backslash escapes;
// comments nest. False when it does not close.
bool skip_bracketed(std::string_view v, size_t* i, char open, char close, bool nests) {
  // The opening character itself raises the depth to 1. "(a(b)c)" goes 1, 2, 1, 0 and ends at the
  // last bracket; in a literal an inner "[" does not count.
  int depth = 0;
  while (*i < v.size()) {
    char c = v[*i];
    if (c == '\\') {
      if (*i + 1 >= v.size()) return false;
      *i += 2;
      continue;
    }
    ++*i;
    if (c == close && (depth -= 1) == 0) return true;
    if (c == open && (depth == 0 || nests)) ++depth;
  }
  return false;
}

// Fails for a quote, comment or literal that does not close; decode_address_list then refuses the
// whole field.
bool lex_address(std::string_view v, std::vector<Token>* tokens) {
  size_t i = 0;
  while (i < v.size()) {
    size_t start = i;
    char c = v[i];
    Token::Kind kind;
    if (is_blank(c)) {
      while (i < v.size() && is_blank(v[i])) ++i;
      kind = Token::blank;
    } else if (c == '"' || c == '(' || c == '[') {
      char close = c == '"' ? '"' : c == '(' ? ')' : ']';
      if (c == '"') {
        ++i;
        while (i < v.size() && v[i] != '"') i += v[i] == '\\' ? 2 : 1;
        // Skipping an escaped pair may step past the end, so this also catches a backslash as the
        // last character.
        if (i >= v.size()) return false;
        ++i;
      } else if (!skip_bracketed(v, &i, c, close, c == '(')) {
        return false;
      }
      kind = c == '"' ? Token::quoted : c == '(' ? Token::comment : Token::literal;
    } else if (kAddressSpecials.find(c) != std::string_view::npos) {
      ++i;
      kind = Token::special;
    } else {
      // Every character in this stop set must be taken by a branch above. One that is not would
      // give an empty atom and a loop that never advances.
      while (i < v.size() && !is_blank(v[i]) && std::string_view("\"()[]<>@,;:.\\").find(v[i]) == std::string_view::npos)
        ++i;
      kind = Token::atom;
    }
    tokens->push_back({kind, start, i});
  }
  return true;
}

// A comment's words: encoded words decoded, the comment's own characters escaped.
bool decode_comment(std::string_view comment, std::string* out) {
  std::string_view inner = comment.substr(1, comment.size() - 2);
  // Nested comments and escapes are refused rather than rewritten. Brackets that come out of an
  // encoded word are escaped instead: "(=?utf-8?Q?a=28b?=)" becomes "(a\(b)".
  if (inner.find_first_of("()\\") != std::string_view::npos) return false;
  bool decoded_any = false;
  *out += '(';
  if (!decode_words(inner, "()\\", &decoded_any, out)) return false;
  *out += ')';
  return true;
}

std::string unquote(std::string_view quoted) {
  std::string text;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    // The bound keeps a backslash from taking the closing quote as its escaped character.
    if (quoted[i] == '\\' && i + 2 < quoted.size()) ++i;
    text += quoted[i];
  }
  return text;
}

// Besides the special characters, spaces at either end or in a row call for quotes, since a reader
// may drop or merge them outside quotes.
bool needs_quotes(std::string_view phrase) {
  if (phrase.empty() || phrase.front() == ' ' || phrase.back() == ' ') return true;
  if (phrase.find("  ") != std::string_view::npos) return true;
  return phrase.find_first_of("()<>[]:;@\\,.\"\t") != std::string_view::npos;
}

// The display name written by the words tokens[first, last): the encoded words decoded,
// quoted when it needs quotes.
bool rebuild_phrase(std::string_view v, const std::vector<Token>& tokens, size_t first, size_t last, std::string* out) {
  // The phrase is first gathered as plain text, with quotes and escapes removed, and quoted again
  // only at the end. "=?utf-8?Q?Doe=2C?= John" gives the text Doe, John, whose comma then forces
  // quotes around the whole name.
  std::string phrase;
  bool last_encoded = false, blank_before = false, any = false;
  for (size_t t = first; t < last; ++t) {
    const Token& token = tokens[t];
    std::string_view text = v.substr(token.begin, token.end - token.begin);
    if (token.kind == Token::blank) {
      blank_before = true;
      continue;
    }
    bool encoded = token.kind == Token::atom && has_encoded_start(text);
    std::string word;
    if (encoded) {
      size_t end = 0;
      if (!decode_encoded_word(v, token.begin, &end, &word) || end != token.end) return false;
    } else {
      word = token.kind == Token::quoted ? unquote(text) : std::string(text);
    }
    // A run of blanks shrinks to one space, and to none between two encoded words. Words that
    // touch in the source stay joined.
    if (any && blank_before && !(encoded && last_encoded)) phrase += ' ';
    phrase += word;
    any = true;
    last_encoded = encoded;
    blank_before = false;
  }
  if (!needs_quotes(phrase)) {
    *out += phrase;
    return true;
  }
  *out += '"';
  for (char c : phrase) {
    if (c == '"' || c == '\\') *out += '\\';
    *out += c;
  }
  *out += '"';
  return true;
}

bool decode_address_list(std::string_view v, std::string* out) {
  std::vector<Token> tokens;
  if (!lex_address(v, &tokens)) return false;
  // Above 0 inside "<...>", where words belong to the address and are not a display name.
  int angle = 0;
  bool decoded_any = false;
  for (size_t t = 0; t < tokens.size();) {
    const Token& token = tokens[t];
    std::string_view text = v.substr(token.begin, token.end - token.begin);
    bool word = token.kind == Token::atom || token.kind == Token::quoted;
    if (word && angle == 0) {
      // A phrase: words and the blanks between them, up to the next other token.
      size_t last = t;
      bool encoded = false;
      for (size_t u = t; u < tokens.size(); ++u) {
        const Token& next = tokens[u];
        if (next.kind != Token::blank && next.kind != Token::atom && next.kind != Token::quoted) break;
        // Ends the phrase after its last word. Blanks behind it go through the main loop, so the
        // space before "<" is kept.
        if (next.kind != Token::blank) last = u + 1;
        bool holds_start = has_encoded_start(v.substr(next.begin, next.end - next.begin));
        // A reader may decode an encoded word inside quotes, or may not.
        if (next.kind == Token::quoted && holds_start) return false;
        if (next.kind == Token::atom && holds_start) encoded = true;
      }
      if (encoded) {
        size_t after = last;
        while (after < tokens.size() && tokens[after].kind == Token::blank) ++after;
        // An encoded word may only stand in a name before "<" or in a group's name before ":". At
        // the end of the list, or before "@" or ".", it would be part of an address, so the field
        // is refused.
        if (after == tokens.size() || tokens[after].kind != Token::special) return false;
        char follower = v[tokens[after].begin];
        if (follower != '<' && follower != ':') return false;
        if (!rebuild_phrase(v, tokens, t, last, out)) return false;
        decoded_any = true;
      } else {
        *out += v.substr(tokens[t].begin, tokens[last - 1].end - tokens[t].begin);
      }
      t = last;
      continue;
    }
    if (token.kind == Token::comment && has_encoded_start(text)) {
      if (!decode_comment(text, out)) return false;
      decoded_any = true;
    } else {
      // An encoded word inside "<...>" or in a literal has no agreed meaning, so the field is
      // refused.
      if (has_encoded_start(text)) return false;
      if (token.kind == Token::special && text == "<") ++angle;
      if (token.kind == Token::special && text == ">" && angle > 0) --angle;
      *out += text;
    }
    ++t;
  }
  return decoded_any;
}

// Where a line may be folded: before a blank that follows a non-blank and has a
// non-blank after it, outside quotes and comments when `address`.
std::vector<size_t> fold_points(std::string_view line, size_t from, bool address) {
  std::vector<size_t> points;
  bool quoted = false;
  int comment = 0;
  // A fold after the last content would leave a continuation line of blanks only.
  size_t last_content = line.find_last_not_of(" \t");
  for (size_t i = from; i < line.size(); ++i) {
    char c = line[i];
    // The escaped character is passed over, so that \" or \( does not change the quote or comment
    // state.
    if (address && c == '\\') {
      ++i;
      continue;
    }
    if (address && c == '"' && comment == 0) quoted = !quoted;
    if (address && !quoted && c == '(') ++comment;
    if (address && !quoted && c == ')' && comment > 0) --comment;
    // Looking at line[i - 1] needs `from` to be at least 1; write_field starts just after the
    // colon.
    if (is_blank(c) && !is_blank(line[i - 1]) && !quoted && comment == 0 && i < last_content) points.push_back(i);
  }
  return points;
}

}  // namespace

FieldKind field_kind(std::string_view name) {
  for (std::string_view structured : kStructured)
    if (same_text(name, structured)) return FieldKind::structured;
  for (std::string_view address : kAddress)
    if (same_text(name, address)) return FieldKind::address;
  return FieldKind::unstructured;
}

// Takes "=?charset?Q or B?text?=" at `at`. In "=?utf-8?Q?J=C3=B6rg?=" at 0, `mark` is 7, the
// encoding is at 8, the text runs from 10 to 19 and `*end` becomes 21; the result is 4 bytes, ö
// being 0xF6. `*end` is set only on success.
bool decode_encoded_word(std::string_view s, size_t at, size_t* end, std::string* decoded) {
  if (s.substr(at, 2) != "=?") return false;
  size_t mark = s.find('?', at + 2);
  if (mark == std::string_view::npos || mark + 2 >= s.size() || s[mark + 2] != '?') return false;
  std::string_view charset = s.substr(at + 2, mark - at - 2);
  // A language may follow the charset, as in "utf-8*en"; it is checked and then dropped.
  if (size_t star = charset.find('*'); star != std::string_view::npos) {
    if (!usable_language(charset.substr(star + 1))) return false;
    charset = charset.substr(0, star);
  }
  char encoding = s[mark + 1];
  size_t text_begin = mark + 3;
  size_t close = s.find("?=", text_begin);
  if (close == std::string_view::npos || close == text_begin) return false;
  std::string_view encoded = s.substr(text_begin, close - text_begin);
  for (char c : encoded)
    if (c <= ' ' || c >= 127 || c == '?') return false;
  std::string bytes;
  bool ok = (encoding == 'Q' || encoding == 'q')   ? decode_q(encoded, &bytes)
            : (encoding == 'B' || encoding == 'b') ? decode_base64(encoded, &bytes)
                                                   : false;
  // A character without a place in Windows-1252 fails the word, and with it the whole field, so no
  // text is lost in part.
  if (!ok || !to_windows_1252(charset, bytes, decoded)) return false;
  *end = close + 2;
  return true;
}

// `unfolded` must hold no line breaks, since clean_text refuses them. On false `out` may hold a
// partial result and must not be used.
bool decode_field_value(FieldKind kind, std::string_view unfolded, std::string* out) {
  out->clear();
  if (kind == FieldKind::structured || !has_encoded_start(unfolded)) return false;
  bool decoded_any = false;
  bool ok = kind == FieldKind::address ? decode_address_list(unfolded, out)
                                       : decode_words(unfolded, {}, &decoded_any, out) && decoded_any;
  return ok && clean_text(*out);
}

bool write_field(std::string_view name, std::string_view value, FieldKind kind, std::string* out) {
  // No blank is added after the colon; the value brings its own.
  std::string line = std::string(name) + ":" + std::string(value);
  out->clear();
  // 998 characters is the mail standard's limit for a line without its CRLF. A line within it
  // stays whole, even beyond the 78 that folding aims at.
  if (line.size() <= 998) {
    *out = line + "\r\n";
    return true;
  }
  std::vector<size_t> points = fold_points(line, name.size() + 1, kind == FieldKind::address);
  // `candidate` is the last fold point passed. With points at 40, 75, 90 and 130, the point 90
  // lies more than 78 from the start, so the line is cut at 75 and the next one begins there. The
  // blank at the cut opens the new line, so unfolding restores the value.
  size_t line_start = 0, candidate = 0;
  for (size_t point : points) {
    if (point - line_start > 78 && candidate > line_start) {
      *out += line.substr(line_start, candidate - line_start) + "\r\n";
      line_start = candidate;
    }
    candidate = point;
  }
  // The loop measures only up to fold points; this does the same for the text after the last one.
  if (line.size() - line_start > 78 && candidate > line_start) {
    *out += line.substr(line_start, candidate - line_start) + "\r\n";
    line_start = candidate;
  }
  *out += line.substr(line_start) + "\r\n";
  // A long run without a fold point can still exceed the limit, and then the field cannot be
  // written. The text ends in CRLF, so the search finds one each time.
  size_t at = 0;
  while (at < out->size()) {
    size_t next = out->find("\r\n", at);
    if (next - at > 998) return false;
    at = next + 2;
  }
  return true;
}

}  // namespace xrhost::mime
