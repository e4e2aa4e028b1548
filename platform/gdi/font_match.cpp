// Font matching and listing through fontconfig (in the fonts module, font_library.h).
#include "gdi/font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "core/codepage.h"
#include "gdi/font_library.h"

namespace platform::gdi {
namespace {

// Loaded once for the process (fontconfig's own caches make that cheap) and closed at
// exit, which also hands back fontconfig's one-time allocations to leak checkers.
class Session {
 public:
  Session() : m_config(FcInitLoadConfigAndFonts()) {}
  ~Session() {
    // The load may have failed and left no configuration, but FcFini runs either way, and after
    // the configuration is destroyed.
    if (m_config) FcConfigDestroy(m_config);
    FcFini();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  FcConfig* config() const { return m_config; }

 private:
  FcConfig* m_config;
};

// The session is built on the first call and shared by matching and listing. Null means the load
// failed; it is not tried again, so both callers check for it.
FcConfig* config() {
  static Session session;
  return session.config();
}

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetFree {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// Copies the n-th value out, because fontconfig's string belongs to the pattern and goes with it.
// A missing value and an empty one both come back as an empty string.
std::string get_string(FcPattern* p, const char* object, int n = 0) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, n, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

int get_int(FcPattern* p, const char* object, int fallback) {
  int value = 0;
  return FcPatternGetInteger(p, object, 0, &value) == FcResultMatch ? value : fallback;
}

// Samples the ends of the three ASCII ranges instead of testing each character; a font without a
// character set counts as not covering them.
bool covers_latin(FcPattern* p) {
  FcCharSet* set = nullptr;
  if (FcPatternGetCharSet(p, FC_CHARSET, 0, &set) != FcResultMatch || !set) return false;
  for (FcChar32 c : {U'A', U'Z', U'a', U'z', U'0', U'9'})
    if (!FcCharSetHasChar(set, c)) return false;
  return true;
}

// How far a face is from the plain upright face of its family: the family's
// representative in the enumeration is the face with the lowest distance.
int distance_from_regular(FcPattern* p) {
  // The slant penalty outweighs ordinary weight differences: an upright bold face of normal width
  // is 200 - 80 = 120 away, an italic regular one 1000, so the upright bold represents the family.
  int slant = get_int(p, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN ? 1000 : 0;
  return slant + std::abs(get_int(p, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR) +
         std::abs(get_int(p, FC_WIDTH, FC_WIDTH_NORMAL) - FC_WIDTH_NORMAL);
}

// Folds ASCII letters only, so names differing just in ASCII case share one map entry. Comparing
// as unsigned char sorts code page bytes from 0x80 up after ASCII.
struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      auto lx = static_cast<unsigned char>(x), ly = static_cast<unsigned char>(y);
      if (lx >= 'A' && lx <= 'Z') lx += 32;
      if (ly >= 'A' && ly <= 'Z') ly += 32;
      return lx < ly;
    });
  }
};

struct Candidate {
  FamilyEntry entry;
  int distance = 0;
};

// Enters one face under each of its usable family names, replacing an earlier face only when
// strictly closer to regular; on a tie the first one listed stays.
void add_families(FcPattern* font, std::map<std::string, Candidate, CaseLess>& families) {
  std::string path = get_string(font, FC_FILE);
  if (path.empty() || !covers_latin(font)) return;
  Candidate c;
  c.entry.file.path = path;
  c.entry.file.index = get_int(font, FC_INDEX, 0);
  c.entry.style = utf8_to_cp1252(get_string(font, FC_STYLE)).value_or("Regular");
  c.distance = distance_from_regular(font);
  for (int n = 0;; ++n) {
    std::string family = get_string(font, FC_FAMILY, n);
    if (family.empty()) break;
    // Name n and language n belong together. Names tagged with a language other than English are
    // passed over, untagged ones kept.
    std::string lang = get_string(font, FC_FAMILYLANG, n);
    if (!lang.empty() && lang.rfind("en", 0) != 0) continue;
    std::optional<std::string> name = utf8_to_cp1252(family);
    // The name must fit LF_FACESIZE bytes with its terminating zero; a longer one would be cut
    // when copied into a LOGFONTA and no longer match its family.
    if (!name || name->empty() || name->size() >= LF_FACESIZE) continue;
    auto it = families.find(*name);
    if (it != families.end() && it->second.distance <= c.distance) continue;
    c.entry.name = *name;
    families[*name] = c;
  }
}

}  // namespace

std::optional<FaceFile> match_face_with_fontconfig(const FaceRequest& request) {
  FcConfig* cfg = config();
  if (!cfg) return std::nullopt;
  Pattern pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  std::string family = cp1252_to_utf8(request.family);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Converts from the 1-1000 weight scale to fontconfig's own: 400 becomes 80, 700 becomes 200.
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(request.weight, 1, 1000)));
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Both substitutions must precede FcFontMatch: first the configuration's rules, such as aliases,
  // then defaults for whatever is still unset.
  FcConfigSubstitute(cfg, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(cfg, pattern.get(), &result));
  if (!match) return std::nullopt;
  FaceFile file;
  file.path = get_string(match.get(), FC_FILE);
  if (file.path.empty()) return std::nullopt;
  file.index = get_int(match.get(), FC_INDEX, 0);
  FcBool embolden = FcFalse;
  file.embolden = FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden;
  FcMatrix* matrix = nullptr;
  // Only a horizontal shear counts as oblique; a matrix that merely scales does not. The matrix
  // itself is not passed on.
  file.oblique = FcPatternGetMatrix(match.get(), FC_MATRIX, 0, &matrix) == FcResultMatch && matrix &&
                 matrix->xy != 0;
  return file;
}

std::vector<FamilyEntry> list_families_with_fontconfig() {
  std::vector<FamilyEntry> out;
  FcConfig* cfg = config();
  if (!cfg) return out;
  Pattern pattern(FcPatternCreate());
  // The listed patterns carry only these properties, so whatever add_families reads must be named
  // here; without FC_CHARSET, for instance, covers_latin would reject every font.
  std::unique_ptr<FcObjectSet, ObjectSetFree> objects(FcObjectSetBuild(
      FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_FILE, FC_INDEX, FC_CHARSET, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr));
  if (!pattern || !objects) return out;
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  std::unique_ptr<FcFontSet, FontSetFree> fonts(FcFontList(cfg, pattern.get(), objects.get()));
  if (!fonts) return out;
  std::map<std::string, Candidate, CaseLess> families;
  for (int i = 0; i < fonts->nfont; ++i) add_families(fonts->fonts[i], families);
  out.reserve(families.size());
  // The map's order makes the result sorted by name, regardless of ASCII case.
  for (auto& [name, c] : families) out.push_back(std::move(c.entry));
  return out;
}

}  // namespace platform::gdi
