// ToStoreForm: the converter, and the message as it came when the converter fails.
#include "mail_in_form.h"

#include <exception>
#include <new>

#include "mail_target.h"
#include "mime_store_charset.h"

namespace xrhost {
namespace {

// By now the converter's memory is given back, so these few bytes can be had.
std::string kept_as_it_came(std::string message, const char* why) {
  report_mail(MailStored, std::string("a message is stored as it came, as its conversion failed: ") + why);
  return message;
}

}  // namespace

std::string ToStoreForm(std::string message) {
  try {
    return to_store_charset(message);
  } catch (const std::bad_alloc&) {
    return kept_as_it_came(std::move(message), "out of memory");
  } catch (const std::exception& failure) {
    return kept_as_it_came(std::move(message), failure.what());
  }
}

}  // namespace xrhost
