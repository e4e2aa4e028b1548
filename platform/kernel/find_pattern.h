// File name patterns and the listing order of directory searches.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::kernel {

bool has_wildcards(std::string_view pattern);

// The platform's matching of a name against a pattern of '*' (any run) and '?' (any one
// character), letters a-z without regard to case. Two old rules hold as on the platform:
// a pattern ending in ".*" also matches the names its part before ".*" matches (so "*.*"
// matches every name), and a pattern ending in "." matches only names without a dot
// ("." and ".." count as such), so "*." lists the names without an extension.
bool name_matches(std::string_view pattern, std::string_view name);

// Listing order: by name with a-z folded, ties in byte order.
bool listed_before(std::string_view a, std::string_view b);
// The first eight characters of the name, folded, as a number: names whose keys differ
// are in the order of their keys, so a sort compares most names as numbers and asks
// listed_before only for those that agree in their first eight characters.
uint64_t listing_key(std::string_view name);

}  // namespace platform::kernel
