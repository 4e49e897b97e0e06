// BSTR memory: the layout every peer relies on, and ownership across libraries.
#include <cstring>

#include "SysrtTestSupport.h"

using sysrt_test::PeerFunction;
using sysrt_test::Take;

namespace {

uint32_t PrefixOf(BSTR text) {
  uint32_t prefix = 0;
  // The 32-bit length sits just before the first character; memcpy reads it without relying on its
  // alignment.
  std::memcpy(&prefix, reinterpret_cast<const char*>(text) - sizeof prefix, sizeof prefix);
  return prefix;
}

TEST(Bstr, IsByteLengthThenTextThenZero) {
  // The last text holds a character beyond U+FFFF, which takes two UTF-16 units, so the lengths
  // count units, not characters.
  for (const std::u16string text : {u"", u"a", u"Příliš žluťoučký kůň", u"\U0001F600 two units"}) {
    BSTR value = SysAllocString(text.c_str());
    ASSERT_NE(value, nullptr);
    // The prefix counts bytes, not units: "a" gives 2.
    EXPECT_EQ(PrefixOf(value), text.size() * 2);
    EXPECT_EQ(SysStringLen(value), text.size());
    EXPECT_EQ(SysStringByteLen(value), text.size() * 2);
    EXPECT_EQ(std::u16string(value, text.size()), text);
    EXPECT_EQ(value[text.size()], u'\0');
    SysFreeString(value);
  }
}

TEST(Bstr, KeepsEmbeddedZerosByLength) {
  const char16_t text[] = {u'a', u'\0', u'b'};
  BSTR value = SysAllocStringLen(text, 3);
  EXPECT_EQ(SysStringLen(value), 3u);
  EXPECT_EQ(Take(value), std::u16string(text, 3));
}

TEST(Bstr, AllocatedWithoutTextIsZeroed) {
  // A null source with length 5 yields five zero units.
  BSTR value = SysAllocStringLen(nullptr, 5);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(Take(value), std::u16string(5, u'\0'));
}

TEST(Bstr, NullIsTheEmptyText) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(Bstr, LengthBeyondThePrefixIsRefused) {
  // Both lengths need more bytes than a 32-bit prefix holds: 0x80000000 units is 2^32 bytes.
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
}

TEST(Bstr, AllocatedHereIsFreedByAnotherLibrary) {
  const auto peerFree = PeerFunction<PeerFreeFunction>("PeerFree");
  ASSERT_NE(peerFree, nullptr);
  // 11 is the unit count of "handed over". The peer frees the string, so this test frees nothing.
  EXPECT_EQ(peerFree(SysAllocString(u"handed over")), 11u);
}

TEST(Bstr, AllocatedByAnotherLibraryIsFreedHere) {
  const auto peerAllocate = PeerFunction<PeerAllocateFunction>("PeerAllocate");
  ASSERT_NE(peerAllocate, nullptr);
  BSTR value = peerAllocate(u"from the peer");
  // 13 units times 2 bytes gives 26.
  EXPECT_EQ(PrefixOf(value), 26u);
  EXPECT_EQ(Take(value), u"from the peer");
}

}  // namespace
