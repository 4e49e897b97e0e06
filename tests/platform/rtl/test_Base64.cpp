// Base64: the standard alphabet with padding, white space skipped, and every other misfit refused.
#include "rtl/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
  // The bytes 0xFB 0xFF split into the 6-bit groups 62, 63 and 60, so the last pair checks '+' and
  // '/' of the alphabet and one '=' of padding.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xFB\xFF", 2), "+/8="},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(EncodeBase64(bytes), text);
    // DecodeBase64 returns an optional, so the comparison passes only when a value is present and
    // equals the bytes.
    EXPECT_EQ(DecodeBase64(text), bytes) << text;
  }
}

TEST(Base64, EveryByteValueSurvivesTheRoundTrip) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes);
}

TEST(Base64, WhiteSpaceIsSkippedAsXmlWrapsIt) {
  EXPECT_EQ(DecodeBase64(" Zm9v\r\n YmFy\t"), "foobar");
}

TEST(Base64, TextThatIsNotBase64IsRefused) {
  // Refused in turn: lengths 3 and 5, '=' in the middle, three pads, a character outside the
  // alphabet, data after padding, a leading pad, and '-'.
  for (const char* text : {"Zm9", "Zm9vY", "Zm=v", "Z===", "Zm9v!mFy", "Zg==Zg==", "=Zg=", "Zm9-"})
    EXPECT_EQ(DecodeBase64(text), std::nullopt) << text;
}

}  // namespace
