// GUID text: the one shape the registry and every peer write, read back exactly.
#include <iterator>
#include <string>

#include "SysrtTestSupport.h"

namespace {

std::u16string TextOf(const GUID& guid) {
  char16_t buffer[kGuidTextSize];
  EXPECT_EQ(StringFromGUID2(guid, buffer, kGuidTextSize), kGuidTextSize);
  return buffer;
}

TEST(GuidText, WritesTheUsualFormInUpperCase) {
  EXPECT_EQ(TextOf(IID_IErrorInfo), u"{1CF2B120-547D-101B-8E65-08002B2BD119}");
  EXPECT_EQ(TextOf(IID_IUnknown), u"{00000000-0000-0000-C000-000000000046}");
  EXPECT_EQ(TextOf(GUID{}), u"{00000000-0000-0000-0000-000000000000}");
}

TEST(GuidText, RoundTrips) {
  const GUID cases[] = {IID_IUnknown,
                        IID_IErrorInfo,
                        IID_IClassFactory,
                        GUID{},
                        GUID{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                        GUID{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}}};
  for (const GUID& guid : cases) {
    const std::u16string text = TextOf(guid);
    GUID parsed{};
    EXPECT_EQ(CLSIDFromString(text.c_str(), &parsed), S_OK);
    EXPECT_EQ(parsed, guid);
  }
}

TEST(GuidText, ReadsLowerCase) {
  GUID parsed{};
  ASSERT_EQ(CLSIDFromString(u"{1cf2b120-547d-101b-8e65-08002b2bd119}", &parsed), S_OK);
  EXPECT_EQ(parsed, IID_IErrorInfo);
}

TEST(GuidText, RejectsMalformedText) {
  const char16_t* const cases[] = {
      u"",
      u"{}",
      u"1CF2B120-547D-101B-8E65-08002B2BD119",      // no braces
      u"{1CF2B120-547D-101B-8E65-08002B2BD119",     // no closing brace
      u"1CF2B120-547D-101B-8E65-08002B2BD119}",     // no opening brace
      u"{1CF2B120-547D-101B-8E65-08002B2BD119}x",   // something after
      u"{1CF2B120-547D-101B-8E65-08002B2BD11}",     // a digit short
      u"{1CF2B120-547D-101B-8E65-08002B2BD1199}",   // a digit more
      u"{1CF2B12G-547D-101B-8E65-08002B2BD119}",    // not hex
      u"{1CF2B120 547D-101B-8E65-08002B2BD119}",    // space for a hyphen
      u"{1CF2B120-547D1-01B-8E65-08002B2BD119}",    // hyphen moved
      u"{1CF2B120-547D-101B-8E6508-002B2BD119}",    // hyphen moved in the last group
      u"{ 1CF2B120-547D-101B-8E65-08002B2BD119}",   // padding
      u"{1CF2B120-547D-101B-8E65-08002B2BD119}\n",  // trailing line break
      u"{+CF2B120-547D-101B-8E65-08002B2BD119}",    // a sign
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const char16_t* const text = cases[i];
    GUID parsed{};
    EXPECT_EQ(CLSIDFromString(text, &parsed), CO_E_CLASSSTRING);
  }
}

}  // namespace
