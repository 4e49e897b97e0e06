// VARIANT life cycle: what a value owns is given back exactly once, copies are deep, and a type
// code this layer does not know leaves memory alone.
#include <cstring>

#include "SysrtTestSupport.h"

using sysrt_test::Take;

namespace {

// An unknown that counts its references and never frees itself, so a test can read the count.
class CountedUnknown final : public IUnknown {
 public:
  HRESULT COMCALL QueryInterface(const GUID&, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t COMCALL AddRef() override { return ++references; }
  uint32_t COMCALL Release() override { return --references; }
  uint32_t references = 1;
};

VARIANT Bstr(const char16_t* text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(text);
  return value;
}

VARIANT Unknown(IUnknown* unknown) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_UNKNOWN;
  value.punkVal = unknown;
  return value;
}

TEST(Variant, InitIsEmpty) {
  VARIANT value;
  std::memset(&value, 0xAB, sizeof value);
  VariantInit(&value);
  EXPECT_EQ(value.vt, VT_EMPTY);
}

TEST(Variant, ClearFreesTheTextAndLeavesEmpty) {
  VARIANT value = Bstr(u"owned");
  EXPECT_EQ(VariantClear(&value), S_OK);
  EXPECT_EQ(value.vt, VT_EMPTY);
  EXPECT_EQ(VariantClear(&value), S_OK);  // a second clear has nothing to free
}

TEST(Variant, ClearReleasesTheUnknownOnce) {
  CountedUnknown unknown;
  unknown.AddRef();
  VARIANT value = Unknown(&unknown);
  EXPECT_EQ(VariantClear(&value), S_OK);
  EXPECT_EQ(unknown.references, 1u);
  EXPECT_EQ(VariantClear(&value), S_OK);
  EXPECT_EQ(unknown.references, 1u);
}

TEST(Variant, ClearOfANullUnknownIsFine) {
  VARIANT value = Unknown(nullptr);
  EXPECT_EQ(VariantClear(&value), S_OK);
  EXPECT_EQ(value.vt, VT_EMPTY);
}

TEST(Variant, CopyOfTextIsIndependent) {
  VARIANT source = Bstr(u"original");
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  ASSERT_EQ(copy.vt, VT_BSTR);
  EXPECT_NE(copy.bstrVal, source.bstrVal);
  source.bstrVal[0] = u'O';
  EXPECT_EQ(std::u16string(copy.bstrVal), u"original");
  VariantClear(&source);
  VariantClear(&copy);
}

TEST(Variant, CopyGivesBackWhatTheDestinationHeld) {
  CountedUnknown held;
  held.AddRef();
  VARIANT destination = Unknown(&held);
  VARIANT source = Bstr(u"new");
  ASSERT_EQ(VariantCopy(&destination, &source), S_OK);
  EXPECT_EQ(held.references, 1u);
  EXPECT_EQ(Take(destination.bstrVal), u"new");
  VariantClear(&source);
}

TEST(Variant, CopyOfAnUnknownAddsAReference) {
  CountedUnknown unknown;
  unknown.AddRef();
  VARIANT source = Unknown(&unknown);
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  EXPECT_EQ(copy.punkVal, &unknown);
  EXPECT_EQ(unknown.references, 3u);
  // Copying over a value that holds the same object keeps the object alive throughout.
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  EXPECT_EQ(unknown.references, 3u);
  VariantClear(&copy);
  VariantClear(&source);
  EXPECT_EQ(unknown.references, 1u);
}

TEST(Variant, CopyOntoItselfChangesNothing) {
  VARIANT value = Bstr(u"same");
  const BSTR text = value.bstrVal;
  EXPECT_EQ(VariantCopy(&value, &value), S_OK);
  EXPECT_EQ(value.bstrVal, text);
  VariantClear(&value);
}

TEST(Variant, CopiesPlainValuesBitForBit) {
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_CY;
  source.cyVal.int64 = 1234567;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  EXPECT_EQ(copy.vt, VT_CY);
  EXPECT_EQ(copy.cyVal.int64, 1234567);
}

TEST(Variant, UnknownTypeCodesAreRefusedWithoutTouchingMemory) {
  // A type code no system knows. (The stand-in of posix/ also refuses the codes the plug-in never
  // uses; the system's own VARIANT knows those.)
  for (const VARTYPE vt : {VARTYPE{0x7FFF}, VARTYPE{0x0FFF}}) sysrt_test::ExpectRefusedUntouched(vt);
}

}  // namespace
