// The exception family of the runtime: every error is an exception carrying a String message.
#pragma once

#include <exception>
#include <string>

#include "rtl/String.h"

// Base of every error the plug-in raises or catches as "its own".
class Exception : public std::exception {
 public:
  explicit Exception(String message);
  const String& Message() const noexcept { return message_; }
  void SetMessage(String message);
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  String message_;
  std::string utf8_;
};

// Operating-system kind of failure (the "access violation and the like" family): the run
// operation reports these differently from ordinary errors.
class EOSError : public Exception {
 public:
  using Exception::Exception;
};

// A silent abort: unwinds without showing anything.
class EAbort : public Exception {
 public:
  using Exception::Exception;
};

// A text that is not the number or date it should be, or a format string that does not fit its
// arguments.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A Variant of a kind the asked conversion does not take (Null to integer, text to date, ...).
class EVariantError : public Exception {
 public:
  using Exception::Exception;
};

// A string list used against its rules: an index out of range, a duplicate where duplicates are
// errors, an insertion into a sorted list.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};
