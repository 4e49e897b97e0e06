// The stand-in's VARIANT (Linux) knows only the type codes the plug-in uses: the others, which a
// system's VARIANT would own or point through, are refused and memory is left alone. Null
// pointers are refused too, where a system's VARIANT need not check them.
#include "platform/sysrt/SysrtTestSupport.h"

namespace {

TEST(Variant, TypeCodesThePluginNeverUsesAreRefusedWithoutTouchingMemory) {
  // VT_DISPATCH, VT_ERROR, VT_VARIANT, by-reference text, an array of texts.
  for (const VARTYPE vt : {VARTYPE{9}, VARTYPE{10}, VARTYPE{12}, VARTYPE{0x4008}, VARTYPE{0x2008}})
    sysrt_test::ExpectRefusedUntouched(vt);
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
