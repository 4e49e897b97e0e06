// Exceptions: the message is kept twice, as String for the plug-in and as UTF-8 for what().
#include "rtl/Exceptions.h"

#include <utility>

Exception::Exception(String message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

void Exception::SetMessage(String message) {
  utf8_ = ToUtf8(message);
  message_ = std::move(message);
}
