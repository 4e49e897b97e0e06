// What the stand-ins of the system's COM helpers (Linux) check beyond what a system's own do:
// missing arguments, too little room for a GUID's text, and a malformed text leaving nothing of
// itself behind. Callers never rely on more than the result codes the system gives too.

#include "platform/sysrt/SysrtTestSupport.h"

namespace {

// The reference count, read by adding and dropping one.
uint32_t References(IUnknown& object) {
  object.AddRef();
  return object.Release();
}

TEST(GuidText, RejectsMissingArguments) {
  GUID parsed{};
  EXPECT_EQ(CLSIDFromString(nullptr, &parsed), E_INVALIDARG);
  EXPECT_EQ(CLSIDFromString(u"{00000000-0000-0000-0000-000000000000}", nullptr), E_POINTER);
}

TEST(GuidText, NeedsRoomForTheWholeText) {
  char16_t buffer[kGuidTextSize] = {u'#'};
  EXPECT_EQ(StringFromGUID2(IID_IUnknown, buffer, kGuidTextSize - 1), 0);
  EXPECT_EQ(buffer[0], u'#');
  EXPECT_EQ(StringFromGUID2(IID_IUnknown, nullptr, 100), 0);
}

TEST(GuidText, AMalformedTextLeavesAnEmptyGuid) {
  for (const char16_t* text :
       {u"", u"{1CF2B120-547D-101B-8E65-08002B2BD11}", u"{1CF2B120-547D-101B-8E6508-002B2BD119}"}) {
    GUID parsed{1, 1, 1, {1}};
    EXPECT_EQ(CLSIDFromString(text, &parsed), CO_E_CLASSSTRING);
    EXPECT_EQ(parsed, GUID{});
  }
}

TEST(StandInErrorInfo, BadArgumentsAreRefused) {
  IErrorInfo* info = nullptr;
  ASSERT_EQ(CreateErrorInfo(u"test", u"kept", nullptr, &info), S_OK);
  EXPECT_EQ(SetErrorInfo(1, info), E_INVALIDARG);
  EXPECT_EQ(References(*info), 1u);
  EXPECT_EQ(GetErrorInfo(0, nullptr), E_POINTER);
  EXPECT_EQ(info->GetDescription(nullptr), E_POINTER);
  info->Release();
  SetErrorInfo(0, nullptr);
}

}  // namespace
