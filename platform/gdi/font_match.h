// Fontconfig: the font file for a requested family, weight and slant (a substitute when
// the family is not installed), and the list of installed families for enumeration.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gdi/font_face.h"

namespace platform::gdi {

struct FaceRequest {
  std::string family;  // Windows-1252
  int weight = FW_NORMAL;
  bool italic = false;
};

std::optional<FaceFile> match_face(const FaceRequest& request);

struct FamilyEntry {
  std::string name;   // Windows-1252, at most LF_FACESIZE - 1 bytes
  std::string style;  // of the face that represents the family, Windows-1252
  FaceFile file;      // its most regular face
};

// Every installed scalable family that covers Latin text, sorted by name without regard
// to case.
std::vector<FamilyEntry> list_families();

}  // namespace platform::gdi
