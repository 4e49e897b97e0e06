// The stand-in's VARIANT (Linux) knows only the type codes the plug-in uses: the others, which a
// system's VARIANT would own or point through, are refused and memory is left alone. Null
// pointers are refused too, where a system's VARIANT need not check them.
#include <cstring>

#include "platform/sysrt/SysrtTestSupport.h"

namespace {

VARIANT Bstr(const char16_t* text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(text);
  return value;
}

TEST(Variant, TypeCodesThePluginNeverUsesAreRefusedWithoutTouchingMemory) {
  // VT_DISPATCH, VT_ERROR, VT_VARIANT, by-reference text, an array of texts.
  for (const VARTYPE vt : {VARTYPE{9}, VARTYPE{10}, VARTYPE{12}, VARTYPE{0x4008}, VARTYPE{0x2008}}) {
    SCOPED_TRACE(vt);
    VARIANT strange;
    std::memset(&strange, 0x5A, sizeof strange);
    strange.vt = vt;
    const VARIANT before = strange;
    EXPECT_EQ(VariantClear(&strange), DISP_E_BADVARTYPE);
    EXPECT_EQ(std::memcmp(&strange, &before, sizeof strange), 0);

    VARIANT good = Bstr(u"kept");
    const VARIANT goodBefore = good;
    EXPECT_EQ(VariantCopy(&good, &strange), DISP_E_BADVARTYPE);
    EXPECT_EQ(std::memcmp(&good, &goodBefore, sizeof good), 0);
    EXPECT_EQ(VariantCopy(&strange, &good), DISP_E_BADVARTYPE);
    EXPECT_EQ(std::memcmp(&strange, &before, sizeof strange), 0);
    VariantClear(&good);
  }
}

TEST(Variant, NullPointersAreRefused) {
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
  EXPECT_EQ(VariantCopy(nullptr, &value), E_POINTER);
  EXPECT_EQ(VariantCopy(&value, nullptr), E_POINTER);
  VariantInit(nullptr);
}

}  // namespace
