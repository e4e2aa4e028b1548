// ToStoreForm: the bytes as they came.
#include "mail_in_form.h"

namespace xrhost {

std::string ToStoreForm(std::string message) { return message; }

}  // namespace xrhost
