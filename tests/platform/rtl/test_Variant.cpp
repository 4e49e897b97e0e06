// Variant: ownership of the VARIANT and the conversions the units rely on, including the kinds a
// conversion does not take.
#include "rtl/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "rtl/Exceptions.h"

namespace {

// An unknown that counts its references, to see copies and clears give them back.
class CountedUnknown : public IUnknown {
 public:
  // Never hands out an interface; only the reference count matters here.
  HRESULT COMCALL QueryInterface(const GUID&, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t COMCALL AddRef() override { return ++references; }
  uint32_t COMCALL Release() override { return --references; }
  // Starts at one for the reference the test itself holds. Release never deletes, because the
  // object lives on the stack.
  uint32_t references = 1;
};

TEST(Variant, KindsAndTests) {
  EXPECT_TRUE(Variant().IsEmpty());
  EXPECT_TRUE(Variant::Null().IsNull());
  EXPECT_TRUE(Variant().IsNullOrEmpty());
  EXPECT_TRUE(Variant::Null().IsNullOrEmpty());
  EXPECT_FALSE(Variant(0).IsNullOrEmpty());
  EXPECT_FALSE(Variant(u"").IsNullOrEmpty());
  EXPECT_EQ(Variant(5).Type(), VT_I4);
  EXPECT_EQ(Variant(int64_t{5}).Type(), VT_I8);
  // An unsigned 32-bit value may not fit VT_I4, so it is stored as 64-bit.
  EXPECT_EQ(Variant(uint32_t{5}).Type(), VT_I8);
  EXPECT_EQ(Variant(2.5).Type(), VT_R8);
  EXPECT_EQ(Variant(true).Type(), VT_BOOL);
  EXPECT_EQ(Variant(u"x").Type(), VT_BSTR);
  EXPECT_EQ(Variant::FromDate(1.5).Type(), VT_DATE);
  // A uint64 above the int64 range cannot be stored and is refused.
  EXPECT_THROW(Variant(std::numeric_limits<uint64_t>::max()), EVariantError);
}

TEST(Variant, ToString) {
  // Changes the global settings and puts them back on the last line. Dates follow ShortDateFormat,
  // with each '/' written as DateSeparator.
  const TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = u',';
  FormatSettings.ShortDateFormat = u"yyyy/mm/dd";
  FormatSettings.DateSeparator = u'-';
  struct Case {
    Variant value;
    const char16_t* text;
  };
  // Empty and Null both give an empty text, booleans give True or False, and doubles use the
  // decimal separator set above.
  const std::vector<Case> cases = {
      {Variant(), u""},
      {Variant::Null(), u""},
      {Variant(-42), u"-42"},
      {Variant(int64_t{1} << 40), u"1099511627776"},
      {Variant(2.5), u"2,5"},
      {Variant(true), u"True"},
      {Variant(false), u"False"},
      {Variant(u"\u017Dlu\u0165ou\u010Dk\u00FD"), u"\u017Dlu\u0165ou\u010Dk\u00FD"},
      {Variant::FromDate(45717), u"2025-03-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToString(), c.text);
  FormatSettings = saved;
}

TEST(Variant, ToIntTakesNumbersAndNumericText) {
  struct Case {
    Variant value;
    int32_t expected;
  };
  // Doubles round to the nearest value with halves to even, so 2.5 gives 2 and 3.5 gives 4. True
  // is -1. Text is trimmed, "$" marks hexadecimal so "$10" gives 16, text with decimals rounds the
  // same way, and a date's fraction of a day rounds too.
  const std::vector<Case> cases = {
      {Variant(), 0},           {Variant(17), 17},         {Variant(int64_t{-3}), -3},
      {Variant(2.5), 2},        {Variant(3.5), 4},         {Variant(-2.7), -3},
      {Variant(true), -1},      {Variant(u" 42 "), 42},    {Variant(u"$10"), 16},
      {Variant(u"7.5"), 8},     {Variant::FromDate(45717.75), 45718},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToInt(), c.expected) << ToUtf8(c.value.ToString());
  // ToInt64 accepts text beyond the 32-bit range.
  EXPECT_EQ(Variant(u"9000000000").ToInt64(), 9000000000);
}

TEST(Variant, ConversionsAValueDoesNotTakeRaiseClearErrors) {
  struct Case {
    Variant value;
    const char16_t* message;
  };
  // Each message names the source type and the target type and quotes the value; a double this
  // large already fails against Int64.
  const std::vector<Case> cases = {
      {Variant::Null(), u"Could not convert variant of type (Null) into type (Integer)"},
      {Variant(u"abc"), u"Could not convert variant of type (String) into type (Integer): 'abc'"},
      {Variant(int64_t{1} << 40), u"Could not convert variant of type (Int64) into type (Integer): '1099511627776'"},
      {Variant(1e300), u"Could not convert variant of type (Double) into type (Int64): '1E300'"},
  };
  for (const Case& c : cases) {
    try {
      c.value.ToInt();
      ADD_FAILURE() << "no error for " << ToUtf8(c.message);
    } catch (const EVariantError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  EXPECT_THROW(Variant::Null().ToDouble(), EVariantError);
  EXPECT_THROW(Variant::Null().ToDate(), EVariantError);
  EXPECT_THROW(Variant::Null().ToBool(), EVariantError);
  // Text becomes a boolean only in forms such as "true" or "0", so "yes" is refused.
  EXPECT_THROW(Variant(u"yes").ToBool(), EVariantError);
  // A day that does not exist fails instead of rolling over into the next month.
  EXPECT_THROW(Variant(u"2025-02-30").ToDate(), EVariantError);
  // NaN has no integer value.
  EXPECT_THROW(Variant(std::nan("")).ToInt(), EVariantError);
}

TEST(Variant, ToDateAndToBool) {
  // A date is a day number with the time of day as the fraction: .5 is noon and .25 is 06:00.
  EXPECT_DOUBLE_EQ(Variant::FromDate(45717.5).ToDate(), 45717.5);
  EXPECT_DOUBLE_EQ(Variant(45717).ToDate(), 45717);
  EXPECT_DOUBLE_EQ(Variant().ToDate(), 0);
  EXPECT_DOUBLE_EQ(Variant(u"2025-03-01").ToDate(), 45717);
  // Text dates are taken with dashes or as eight digits, optionally followed by a time.
  EXPECT_DOUBLE_EQ(Variant(u"20250301 12:00").ToDate(), 45717.5);
  EXPECT_DOUBLE_EQ(Variant(u"2025-03-01 06:00:00.000").ToDate(), 45717.25);
  EXPECT_TRUE(Variant(u"true").ToBool());
  EXPECT_FALSE(Variant(u"0").ToBool());
  // Any nonzero number is true.
  EXPECT_TRUE(Variant(-1).ToBool());
  EXPECT_FALSE(Variant().ToBool());
  EXPECT_DOUBLE_EQ(Variant(u"1.25").ToDouble(), 1.25);
}

TEST(Variant, CopiesAreDeepAndOutParametersAreCleared) {
  Variant original(u"text");
  Variant copy = original;
  // A copy allocates its own BSTR, so replacing the original leaves the copy as it was.
  EXPECT_NE(copy.Get().bstrVal, original.Get().bstrVal);
  original = Variant(1);
  EXPECT_EQ(copy.ToString(), u"text");

  Variant moved = std::move(copy);
  EXPECT_EQ(moved.ToString(), u"text");

  // An out parameter receives a value owned by this side afterwards.
  VARIANT* out = moved.Put();
  // Put clears the current value before handing out its VARIANT, so the callee writes into an
  // empty one, and what it writes is then owned by moved.
  EXPECT_EQ(out->vt, VT_EMPTY);
  out->vt = VT_BSTR;
  out->bstrVal = SysAllocString(u"from host");
  EXPECT_EQ(moved.ToString(), u"from host");

  // Detach hands ownership to the caller and leaves Empty behind; Attach then takes the value over
  // without copying it.
  VARIANT handed = moved.Detach();
  EXPECT_TRUE(moved.IsEmpty());
  Variant adopted;
  adopted.Attach(handed);
  EXPECT_EQ(adopted.ToString(), u"from host");

  VARIANT target;
  VariantInit(&target);
  // CopyTo writes a separate copy that the caller must clear, as VariantClear does below; a null
  // target gives E_POINTER.
  ASSERT_EQ(adopted.CopyTo(&target), S_OK);
  EXPECT_EQ(Variant::CopyOf(target).ToString(), u"from host");
  VariantClear(&target);
  EXPECT_EQ(adopted.CopyTo(nullptr), E_POINTER);
}

TEST(Variant, AnUnknownKeepsOneReferencePerCopy) {
  CountedUnknown unknown;
  {
    VARIANT raw;
    VariantInit(&raw);
    raw.vt = VT_UNKNOWN;
    raw.punkVal = &unknown;
    // CopyOf takes a reference of its own (1 to 2); each Variant copy adds one more and gives it
    // back when destroyed.
    const Variant first = Variant::CopyOf(raw);
    EXPECT_EQ(unknown.references, 2u);
    {
      const Variant second = first;
      EXPECT_EQ(unknown.references, 3u);
    }
    EXPECT_EQ(unknown.references, 2u);
    // Neither conversion is defined for an interface.
    EXPECT_THROW(first.ToString(), EVariantError);
    EXPECT_THROW(first.ToInt(), EVariantError);
  }
  // Leaving the scope releases the reference that first held.
  EXPECT_EQ(unknown.references, 1u);
}

TEST(Variant, AVariantOfAnUnknownTypeIsRefusedNotRead) {
  VARIANT raw;
  VariantInit(&raw);
  // 999 is not a known variant type.
  raw.vt = 999;
  raw.llVal = 0x1234;
  // Copying an unknown type is refused, while Attach takes it without reading it.
  EXPECT_THROW(Variant::CopyOf(raw), EVariantError);
  Variant strange;
  strange.Attach(raw);
  // TypeName falls back to the number.
  EXPECT_EQ(strange.TypeName(), u"type 999");
  EXPECT_THROW(strange.ToString(), EVariantError);
  EXPECT_THROW(strange.ToDate(), EVariantError);
  EXPECT_THROW(strange.ToBool(), EVariantError);
  // Copy construction throws as well.
  EXPECT_THROW(Variant{strange}, EVariantError);
  // CopyTo reports DISP_E_BADVARTYPE instead of throwing.
  EXPECT_EQ(strange.CopyTo(&raw), DISP_E_BADVARTYPE);
  strange.Put();  // clearing what cannot be cleared leaves an Empty value, without touching the payload
  EXPECT_TRUE(strange.IsEmpty());
}

TEST(Variant, ANullBstrIsTheEmptyText) {
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_BSTR;
  // In COM a null BSTR counts as an empty string.
  raw.bstrVal = nullptr;
  Variant value;
  value.Attach(raw);
  EXPECT_EQ(value.ToString(), u"");
  // An empty text is not numeric, so ToInt throws.
  EXPECT_THROW(value.ToInt(), EVariantError);
}

}  // namespace
