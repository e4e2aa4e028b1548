// Parsing the key script: modifiers, key names and characters, the mouse tokens with
// their coordinates, shot:FILE and wait. Unknown tokens are refused before anything runs.
#include "host_script.h"

#include <array>
#include <charconv>
#include <climits>
#include <optional>

namespace xrhost {
namespace {

// Pairs a script name with its virtual key. Parsing goes from name to code and describe() from
// code to name, so each code should keep a single row.
struct NamedKey {
  std::string_view name;
  UINT vk;
};

// The size must equal the number of rows. A larger size would leave rows with an empty name, and a
// token such as "Ctrl+", empty once its modifier is taken off, would match one and become key 0.
constexpr std::array<NamedKey, 30> named_keys{{
    {"F1", VK_F1},         {"F2", VK_F2},          {"F3", VK_F3},           {"F4", VK_F4},
    {"F5", VK_F5},         {"F6", VK_F6},          {"F7", VK_F7},           {"F8", VK_F8},
    {"F9", VK_F9},         {"F10", VK_F10},        {"F11", VK_F11},         {"F12", VK_F12},
    {"Up", VK_UP},         {"Down", VK_DOWN},      {"Left", VK_LEFT},       {"Right", VK_RIGHT},
    {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT},  {"Home", VK_HOME},       {"End", VK_END},
    {"Tab", VK_TAB},       {"Enter", VK_RETURN},   {"Escape", VK_ESCAPE},   {"Delete", VK_DELETE},
    {"Insert", VK_INSERT}, {"Space", VK_SPACE},    {"Add", VK_ADD},         {"Subtract", VK_SUBTRACT},
    {"Multiply", VK_MULTIPLY}, {"Divide", VK_DIVIDE},
}};

struct NamedModifier {
  std::string_view prefix;
  unsigned bit;
};

// The plus sign belongs to the prefix, so a bare "Shift" is no modifier. Row order is also the
// order in which describe() writes modifiers.
constexpr std::array<NamedModifier, 3> named_modifiers{{{"Shift+", ShiftBit}, {"Ctrl+", CtrlBit}, {"Alt+", AltBit}}};

// Folds ASCII letters only, whatever the locale: 'A' (65) becomes 'a' (97).
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool same_folded(std::string_view a, std::string_view b) {
  // Equal lengths keep the index valid for both views.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool starts_folded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && same_folded(text.substr(0, prefix.size()), prefix);
}

bool typable(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Ignores case, so "pageup" finds PageUp.
std::optional<UINT> key_named(std::string_view name) {
  for (const NamedKey& k : named_keys)
    if (same_folded(k.name, name)) return k.vk;
  return std::nullopt;
}

// A key or character with its modifiers, each modifier at most once, in any order.
std::optional<Step> parse_key(std::string_view token) {
  Step step;
  // Passes repeat until one strips nothing, which is what allows any order. With "Alt+Shift+a" the
  // first pass strips only "Alt+", as Shift was tested before it; the second strips "Shift+" and
  // the third ends the loop with "a" left.
  for (bool more = true; more;) {
    more = false;
    for (const NamedModifier& m : named_modifiers) {
      if (!starts_folded(token, m.prefix)) continue;
      // Refuses a repeat such as "Ctrl+ctrl+a".
      if (step.modifiers & m.bit) return std::nullopt;
      step.modifiers |= m.bit;
      token.remove_prefix(m.prefix.size());
      more = true;
    }
  }
  // The character keeps its case, unlike key names: "a" and "A" give different steps. Punctuation
  // is not accepted here and can only come in through a named key such as Add.
  if (token.size() == 1 && typable(token[0])) {
    step.kind = Step::Kind::character;
    step.ch = token[0];
    return step;
  }
  std::optional<UINT> vk = key_named(token);
  if (!vk) return std::nullopt;
  step.kind = Step::Kind::key;
  step.vk = *vk;
  return step;
}

// Mouse coordinates travel as 16-bit values in the mouse messages.
constexpr int least_coordinate = -32768;
constexpr int most_coordinate = 32767;
// The wheel's delta is a 16-bit value too, WHEEL_DELTA a notch.
constexpr int most_notches = most_coordinate / WHEEL_DELTA;

// Exactly `count` comma-separated whole numbers; none when the form is wrong. Numbers of
// any size are numbers, so that one too large is reported as out of range.
std::optional<std::vector<long long>> parse_numbers(std::string_view text, size_t count) {
  std::vector<long long> numbers;
  for (;;) {
    size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    long long value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part has to be a number, which refuses "12x", "+5" and the empty part in "1,,2" or
    // after a trailing comma. A number too large still passes, because from_chars moves past all
    // its digits even when it reports overflow.
    if (part.empty() || end != part.data() + part.size()) return std::nullopt;
    // On overflow from_chars leaves value at 0, which would pass as a valid coordinate; the
    // extreme of the right sign fails the later range check instead.
    if (ec == std::errc::result_out_of_range) value = part.starts_with('-') ? LLONG_MIN : LLONG_MAX;
    else if (ec != std::errc()) return std::nullopt;
    // Stops at the first surplus number, so the vector never grows beyond count.
    if (numbers.size() == count) return std::nullopt;
    numbers.push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (numbers.size() != count) return std::nullopt;
  return numbers;
}

// The first `count` numbers are coordinates; false, with the reason, when one is out of
// their range.
bool coordinates_in_range(const std::vector<long long>& n, size_t count, std::string* reason) {
  for (size_t i = 0; i < count; ++i) {
    // Compared as long long, before point() narrows to int.
    if (n[i] >= least_coordinate && n[i] <= most_coordinate) continue;
    *reason = "the coordinate " + std::to_string(n[i]) + " is out of range (" + std::to_string(least_coordinate) +
              " to " + std::to_string(most_coordinate) + ")";
    return false;
  }
  return true;
}

// Coordinates checked to be in range.
Point point(const std::vector<long long>& n, size_t at) {
  return Point{static_cast<int>(n[at]), static_cast<int>(n[at + 1])};
}

std::optional<Step> parse_mouse(Step::Kind kind, std::string_view arguments, size_t count, std::string* reason) {
  std::optional<std::vector<long long>> n = parse_numbers(arguments, count);
  // A wrong form leaves reason empty, and parse_script then reports an unknown token; an
  // out-of-range value fills it.
  if (!n || !coordinates_in_range(*n, count, reason)) return std::nullopt;
  Step step;
  step.kind = kind;
  step.from = point(*n, 0);
  // Only a drag passes 4; with 2 numbers, reading from index 2 would run past the end.
  if (count == 4) step.to = point(*n, 2);
  return step;
}

// wheel:X,Y,N - N notches, not 0, few enough that the wheel's 16-bit delta holds them.
std::optional<Step> parse_wheel(std::string_view arguments, std::string* reason) {
  std::optional<std::vector<long long>> n = parse_numbers(arguments, 3);
  if (!n || !coordinates_in_range(*n, 2, reason)) return std::nullopt;
  long long notches = (*n)[2];
  // With WHEEL_DELTA at 120 the limit is 32767 / 120 = 273 notches: 273 give a delta of 32760,
  // while 274 would give 32880 and overflow 16 bits.
  if (notches == 0 || notches < -most_notches || notches > most_notches) {
    *reason = "the notches " + std::to_string(notches) + " are out of range (-" + std::to_string(most_notches) +
              " to " + std::to_string(most_notches) + ", not 0)";
    return std::nullopt;
  }
  Step step;
  step.kind = Step::Kind::wheel;
  step.from = point(*n, 0);
  step.notches = static_cast<int>(notches);
  return step;
}

// A token's step; none when it is not understood, with `reason` set when its form is
// known but a value is out of range.
std::optional<Step> parse_token(std::string_view token, std::string* reason) {
  // A default Step is already a wait. This word and the prefixes below are matched with their
  // case, so "Wait" falls through to parse_key and is refused.
  if (token == "wait") return Step{};
  if (token.starts_with("click:")) return parse_mouse(Step::Kind::click, token.substr(6), 2, reason);
  if (token.starts_with("dblclick:")) return parse_mouse(Step::Kind::double_click, token.substr(9), 2, reason);
  if (token.starts_with("drag:")) return parse_mouse(Step::Kind::drag, token.substr(5), 4, reason);
  if (token.starts_with("wheel:")) return parse_wheel(token.substr(6), reason);
  if (token.starts_with("shot:")) {
    if (token.size() == 5) return std::nullopt;
    Step step;
    step.kind = Step::Kind::shot;
    // The name ends at the first blank, since the script is split before this, so it cannot
    // contain spaces.
    step.file = std::string(token.substr(5));
    return step;
  }
  return parse_key(token);
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string coordinates(const Point& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

}  // namespace

// Steps gather in a local list that replaces the caller's only when every token parses. An empty
// or blank script succeeds with no steps.
bool parse_script(std::string_view script, std::vector<Step>* steps, std::string* error) {
  std::vector<Step> parsed;
  size_t i = 0;
  while (i < script.size()) {
    if (blank(script[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < script.size() && !blank(script[end])) ++end;
    std::string_view token = script.substr(i, end - i);
    std::string reason;
    std::optional<Step> step = parse_token(token, &reason);
    if (!step) {
      // The caller may pass a null error to learn only whether the script parses.
      if (error)
        *error = reason.empty() ? "unknown token \"" + std::string(token) + "\""
                                : "\"" + std::string(token) + "\": " + reason;
      steps->clear();
      return false;
    }
    parsed.push_back(std::move(*step));
    i = end;
  }
  *steps = std::move(parsed);
  return true;
}

// Gives the canonical spelling, not the text typed: "alt+shift+f4" comes back as "Shift+Alt+F4".
std::string describe(const Step& step) {
  std::string mods;
  for (const NamedModifier& m : named_modifiers)
    if (step.modifiers & m.bit) mods += m.prefix;
  switch (step.kind) {
    case Step::Kind::key:
      for (const NamedKey& k : named_keys)
        if (k.vk == step.vk) return mods + std::string(k.name);
      // For a step built with a code outside the table; parse_script does not read this form back.
      return mods + "key" + std::to_string(step.vk);
    case Step::Kind::character: return mods + std::string(1, step.ch);
    case Step::Kind::click: return "click:" + coordinates(step.from);
    case Step::Kind::double_click: return "dblclick:" + coordinates(step.from);
    case Step::Kind::drag: return "drag:" + coordinates(step.from) + "," + coordinates(step.to);
    case Step::Kind::wheel: return "wheel:" + coordinates(step.from) + "," + std::to_string(step.notches);
    case Step::Kind::shot: return (step.screenshot ? "--screenshot " : "shot:") + step.file;
    case Step::Kind::wait: return "wait";
  }
  return "?";
}

}  // namespace xrhost
