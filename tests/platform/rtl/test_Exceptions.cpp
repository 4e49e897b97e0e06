// Exceptions: the String message and its UTF-8 form for what() stay in step.
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(Exceptions, MessageAndWhatAgree) {
  Exception error(u"Z\u00E1znam je blokov\u00E1n");
  EXPECT_EQ(error.Message(), u"Z\u00E1znam je blokov\u00E1n");
  // what() holds the UTF-8 bytes of the UTF-16 message, so each non-ASCII letter here takes two
  // bytes.
  EXPECT_STREQ(error.what(), "Z\xC3\xA1znam je blokov\xC3\xA1n");
  // Changing the message must refresh what() as well as Message().
  error.SetMessage(u"5050037");
  EXPECT_EQ(error.Message(), u"5050037");
  EXPECT_STREQ(error.what(), "5050037");
}

TEST(Exceptions, TheFamilyIsCaughtAsItsBase) {
  const auto raise = [](int kind) {
    switch (kind) {
      case 0: throw EConvertError(u"convert");
      case 1: throw EVariantError(u"variant");
      case 2: throw EStringListError(u"list");
      case 3: throw EOSError(u"os");
      default: throw EAbort(u"");
    }
  };
  for (int kind = 0; kind < 5; ++kind) {
    try {
      raise(kind);
      ADD_FAILURE();
    } catch (const Exception& e) {
      // Only kind 4, EAbort, is built with an empty message; reaching this handler for every kind
      // shows that each type is caught as an Exception.
      EXPECT_EQ(e.Message().empty(), kind == 4);
    }
  }
}

}  // namespace
