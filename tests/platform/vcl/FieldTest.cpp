// Fields: values of each kind, their ranges, texts for showing and editing, typed texts, and the
// display formats of numbers and typed dates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "rtl/Convert.h"
#include "vcl/DB.h"
#include "vcl/DisplayFormat.h"
#include "vcl/MemData.h"

namespace {

// Czech number and date settings for the duration of a test.
class CzechSettings {
 public:
  // Copies the global FormatSettings, then sets comma decimals, blank thousands, a dot date
  // separator and day-first short dates. The destructor restores the copy, so the changes last
  // only while the object lives.
  CzechSettings() : saved_(FormatSettings) {
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u' ';
    FormatSettings.DateSeparator = u'.';
    FormatSettings.ShortDateFormat = u"d/m/yyyy";
  }
  ~CzechSettings() { FormatSettings = saved_; }

 private:
  TFormatSettings saved_;
};

class FieldTest : public ::testing::Test {
 protected:
  // Must be called before Begin, since an open data set refuses new fields.
  template <class F>
  F& Add(const String& name) {
    return NewField<F>(*data, name);
  }
  // Opens the data set with one new record to write into.
  void Begin() {
    // Open followed by Append leaves the data set in insert state, so fields can be written.
    data->Open();
    data->Append();
  }
  Owned<TMemData> data = Make<TMemData>(nullptr);
};

TEST_F(FieldTest, IntegerKindsRefuseValuesOutsideTheirRange) {
  TSmallintField& small = Add<TSmallintField>(u"S");
  TByteField& byte = Add<TByteField>(u"B");
  TIntegerField& integer = Add<TIntegerField>(u"I");
  TLargeintField& large = Add<TLargeintField>(u"L");
  Begin();
  // Byte allows 0 to 255, so both 256 and -1 must be refused.
  struct Case {
    TField* field;
    int64_t value;
    bool accepted;
  } cases[] = {
      {&small, 32767, true},          {&small, 32768, false},          {&small, -32768, true},
      {&byte, 255, true},             {&byte, 256, false},             {&byte, -1, false},
      {&integer, INT32_MAX, true},    {&integer, int64_t{INT32_MAX} + 1, false},
      {&large, INT64_MAX, true},
  };
  for (const Case& c : cases) {
    if (c.accepted) {
      // Accepted values are read back through AsLargeInt, which covers every kind's range. The
      // field name goes into any failure message.
      c.field->SetValue(Variant(c.value));
      EXPECT_EQ(c.field->AsLargeInt(), c.value) << ToUtf8(c.field->FieldName());
    } else {
      EXPECT_THROW(c.field->SetValue(Variant(c.value)), EDatabaseError) << ToUtf8(c.field->FieldName()) << c.value;
    }
  }
  try {
    small.SetAsInteger(40000);
  } catch (const EDatabaseError& e) {
    // The message names the value, the field and both limits of a smallint.
    EXPECT_EQ(e.Message(), u"40000 is not a valid value for field 'S'. The allowed range is -32768 to 32767");
  }
}

TEST_F(FieldTest, ANullFieldReadsAsTheEmptyValueOfEveryKind) {
  TField& f = Add<TFloatField>(u"F");
  Begin();
  // A null float reads as empty text, zero, false and date 0, while Value stays a Null variant.
  EXPECT_TRUE(f.IsNull());
  EXPECT_EQ(f.AsString(), u"");
  EXPECT_EQ(f.AsInteger(), 0);
  EXPECT_EQ(f.AsFloat(), 0.0);
  EXPECT_FALSE(f.AsBoolean());
  EXPECT_EQ(f.AsDateTime(), 0.0);
  EXPECT_EQ(f.DisplayText(), u"");
  EXPECT_TRUE(f.Value().IsNull());
}

TEST_F(FieldTest, ValuesAreKeptInTheFieldsOwnKind) {
  TIntegerField& i = Add<TIntegerField>(u"I");
  TFloatField& f = Add<TFloatField>(u"F");
  TBooleanField& b = Add<TBooleanField>(u"B");
  TDateTimeField& d = Add<TDateTimeField>(u"D");
  TTimeField& t = Add<TTimeField>(u"T");
  TStringField& s = Add<TStringField>(u"S");
  Begin();
  // Each value is converted into the field's own kind: "42" becomes an integer, 3 a double, 1
  // true, ISO text a date, and 12.5 the text "12.5", with a dot because no CzechSettings is
  // active.
  i.SetValue(Variant(u"42"));
  f.SetValue(Variant(int32_t{3}));
  b.SetValue(Variant(int32_t{1}));
  d.SetValue(Variant(u"2025-03-01"));
  t.SetAsDateTime(EncodeDate(2025, 3, 1) + 0.75);
  s.SetValue(Variant(12.5));
  EXPECT_EQ(i.Value().Type(), VT_I4);
  EXPECT_EQ(i.AsInteger(), 42);
  EXPECT_EQ(f.Value().Type(), VT_R8);
  EXPECT_EQ(b.Value().Type(), VT_BOOL);
  EXPECT_TRUE(b.AsBoolean());
  EXPECT_EQ(d.Value().Type(), VT_DATE);
  EXPECT_EQ(d.AsDateTime(), EncodeDate(2025, 3, 1));
  // EncodeDate plus 0.75 is 18:00 on that day; the time field keeps only the fraction 0.75.
  EXPECT_DOUBLE_EQ(t.AsDateTime(), 0.75);  // the date part is dropped
  EXPECT_EQ(s.AsString(), u"12.5");
  // Non-numeric text throws EVariantError from the conversion, not EDatabaseError.
  EXPECT_THROW(i.SetValue(Variant(u"abc")), EVariantError);
}

TEST_F(FieldTest, AStringFieldCutsValuesToItsSizeAndKeepsTheEmptyText) {
  TStringField& code = Add<TStringField>(u"Kod");
  code.SetSize(3);
  Begin();
  // Size 3 cuts ABCDE to ABC. Empty text leaves an empty string that is not null, unlike the float
  // field later, which blank text clears.
  code.SetAsString(u"ABCDE");
  EXPECT_EQ(code.AsString(), u"ABC");
  code.SetText(u"");
  EXPECT_FALSE(code.IsNull());
  EXPECT_EQ(code.AsString(), u"");
}

TEST_F(FieldTest, ABlobKeepsEveryByte) {
  TBlobField& blob = Add<TBlobField>(u"Obrazek");
  Begin();
  // The bytes include zero and both ends of the byte range, and all five must come back. A blob
  // shows (BLOB) instead of its content.
  const std::string bytes("\x00\x01\x7F\x80\xFF", 5);
  blob.SetAsBytes(bytes);
  EXPECT_EQ(blob.AsBytes(), bytes);
  EXPECT_EQ(blob.DisplayText(), u"(BLOB)");
  EXPECT_THROW(blob.SetAsString(u"\u0100"), EDatabaseError);
}

struct TextCase {
  const char* what;
  // Adds the one field to a data set that is not yet open.
  std::function<TField&(TMemData&)> make;
  Variant value;
  String display;
  String edit;
};

TEST(FieldTextTest, EachKindShowsAndEditsItsValueAsThePlatformDoes) {
  const TextCase cases[] = {
      {"integer", [](TMemData& d) -> TField& { return NewField<TIntegerField>(d, u"I"); }, Variant(-12), u"-12", u"-12"},
      {"float with display format",
       [](TMemData& d) -> TField& {
         auto& f = NewField<TFloatField>(d, u"F");
         f.SetDisplayFormat(u"#,##0.00");
         return f;
       },
       Variant(1234.5), u"1 234,50", u"1234,5"},
      {"float with precision",
       [](TMemData& d) -> TField& {
         auto& f = NewField<TFloatField>(d, u"F");
         // Precision 6 gives six significant digits: 2/3 shows as 0,666667.
         f.SetPrecision(6);
         return f;
       },
       Variant(2.0 / 3.0), u"0,666667", u"0,666667"},
      {"boolean A;N",
       [](TMemData& d) -> TField& {
         auto& f = NewField<TBooleanField>(d, u"B");
         // The part before the semicolon is shown for true, the part after it for false.
         f.SetDisplayValues(u"A;N");
         return f;
       },
       Variant(false), u"N", u"N"},
      {"date", [](TMemData& d) -> TField& { return NewField<TDateTimeField>(d, u"D"); },
       Variant::FromDate(EncodeDate(2025, 3, 1)), u"1.3.2025", u"1.3.2025"},
      {"date with display format",
       [](TMemData& d) -> TField& {
         auto& f = NewField<TDateTimeField>(d, u"D");
         // The display format changes only DisplayText: 1 March 2025 shows as 01.03.25, with the
         // settings' dot in place of each slash. Text keeps the short date.
         f.SetDisplayFormat(u"dd/mm/yy");
         return f;
       },
       Variant::FromDate(EncodeDate(2025, 3, 1)), u"01.03.25", u"1.3.2025"},
      {"memo", [](TMemData& d) -> TField& { return NewField<TWideMemoField>(d, u"M"); }, Variant(u"a\r\nb"),
       u"a\r\nb", u"a\r\nb"},
  };
  // Applies to the whole loop. Under #,##0.00, 1234.5 therefore shows as 1 234,50, while its edit
  // text ignores the display format and reads 1234,5.
  const CzechSettings czech;
  for (const TextCase& c : cases) {
    // A new data set per case, because fields can be added only before Open.
    Owned<TMemData> data = Make<TMemData>(nullptr);
    TField& field = c.make(*data);
    data->Open();
    data->Append();
    field.SetValue(c.value);
    EXPECT_EQ(field.DisplayText(), c.display) << c.what;
    EXPECT_EQ(field.Text(), c.edit) << c.what;
  }
}

TEST_F(FieldTest, TypedTextsAreReadByKindAndABlankTextClearsAllButStrings) {
  const CzechSettings czech;
  TFloatField& amount = Add<TFloatField>(u"Mnozstvi");
  TBooleanField& flag = Add<TBooleanField>(u"Vydano");
  flag.SetDisplayValues(u"A;N");
  TDateTimeField& date = Add<TDateTimeField>(u"Datum");
  TIntegerField& number = Add<TIntegerField>(u"Cislo");
  Begin();
  // Typed text follows the Czech settings, so 12,5 reads as 12.5; text of blanks only clears a
  // float to Null.
  amount.SetText(u"12,5");
  EXPECT_EQ(amount.AsFloat(), 12.5);
  amount.SetText(u"  ");
  EXPECT_TRUE(amount.IsNull());
  // Text is matched against the A;N display values without regard to case; anything else throws.
  flag.SetText(u"a");
  EXPECT_TRUE(flag.AsBoolean());
  flag.SetText(u"n");
  EXPECT_FALSE(flag.AsBoolean());
  EXPECT_THROW(flag.SetText(u"x"), EDatabaseError);
  date.SetText(u"1.3.2025 14:30");
  EXPECT_EQ(date.AsDateTime(), EncodeDate(2025, 3, 1) + EncodeTime(14, 30, 0, 0));
  EXPECT_THROW(date.SetText(u"31.2.2025"), EConvertError);
  // The 0x prefix reads as hex, so 0x10 is 16. Text with trailing letters throws and leaves 16 in
  // place.
  number.SetText(u"0x10");
  EXPECT_EQ(number.AsInteger(), 16);
  EXPECT_THROW(number.SetText(u"12a"), EConvertError);
  EXPECT_EQ(number.AsInteger(), 16);
}

TEST_F(FieldTest, DisplayAndInputHandlersReplaceTheFieldsOwnTexts) {
  TIntegerField& state = Add<TIntegerField>(u"Stav");
  // The display flag is true for DisplayText and false for Text, so 40 gives "stav 40" and "40",
  // and Null gives "(není)" for both.
  state.OnGetText = [](TField* f, String& text, bool display) {
    text = f->IsNull() ? u"(není)" : (display ? u"stav " : u"") + f->AsString();
  };
  // Replaces the field's own parsing: typing 4 stores 40.
  state.OnSetText = [](TField* f, const String& text) {
    if (text == u"(není)") {
      f->Clear();
    } else {
      f->SetAsInteger(StrToInt(text) * 10);
    }
  };
  Begin();
  EXPECT_EQ(state.DisplayText(), u"(není)");
  state.SetText(u"4");
  EXPECT_EQ(state.AsInteger(), 40);
  EXPECT_EQ(state.DisplayText(), u"stav 40");
  EXPECT_EQ(state.Text(), u"40");
  state.SetText(u"(není)");
  EXPECT_TRUE(state.IsNull());
}

TEST_F(FieldTest, EveryFieldCarriesItsOriginDefinitionAndMark) {
  TIntegerField& f = Add<TIntegerField>(u"ID");
  f.SetOrigin(u"KTabQDDoklady.ID");
  EXPECT_EQ(f.Origin(), u"KTabQDDoklady.ID");
  EXPECT_EQ(f.DisplayLabel(), u"ID");
  // RecId takes index 0, so the first added field is at 1. The label defaults to the field name.
  EXPECT_EQ(f.Index(), 1);  // after the record-number field
  EXPECT_FALSE(f.ChangeMark());
  f.SetChangeMark(true);
  EXPECT_TRUE(f.ChangeMark());
  EXPECT_EQ(f.Alignment(), TAlignment::taRightJustify);
}

struct FloatFormatCase {
  const char16_t* pattern;
  double value;
  const char16_t* expected;
};

TEST(FormatFloatTest, PatternsWriteDigitsSeparatorsSectionsAndLiterals) {
  // Invariant settings give a dot and a comma. Halves round away from zero, so -2.25 becomes 2.3
  // in the negative section, which brings its own brackets. A value that rounds to zero uses a
  // third section if there is one, so 0.04 gives nula; with no third section, -0.004 gives 0.00
  // without a sign. # prints only needed digits: 0.5 under #.## is .5.
  const FloatFormatCase cases[] = {
      {u"#,##0.00", 1234.5, u"1,234.50"},
      {u"#,##0.00", -1234.567, u"-1,234.57"},
      {u"#,##0.00", 0.005, u"0.01"},  // halves round away from zero
      {u"#,##0.00", -0.004, u"0.00"},
      {u"0.###", 2.5, u"2.5"},
      {u"0.###", 2.0, u"2"},
      {u"#.##", 0.5, u".5"},
      {u"000", 7, u"007"},
      {u"#,##0", 1234567.4, u"1,234,567"},
      {u"0.00 Kč", 3, u"3.00 Kč"},
      {u"\"Kč \"0", 3, u"Kč 3"},
      {u"0.0;(0.0)", -2.25, u"(2.3)"},
      {u"0.0;(0.0);nula", 0.04, u"nula"},
      {u"", 2.5, u"2.5"},
  };
  for (const FloatFormatCase& c : cases) {
    EXPECT_EQ(FormatFloat(c.pattern, c.value, InvariantFormatSettings()), c.expected) << ToUtf8(c.pattern) << " "
                                                                                      << c.value;
  }
}

TEST(FormatFloatTest, SeparatorsComeFromTheSettings) {
  TFormatSettings czech;
  czech.DecimalSeparator = u',';
  // U+00A0 is a no-break space, and it is written into the result as given.
  czech.ThousandSeparator = u'\u00A0';
  EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5, czech), u"1\u00A0234,50");
}

struct DateTextCase {
  const char16_t* text;
  bool valid;
  // Read only when valid is true.
  int year, month, day, hour, minute;
};

TEST(DateTextTest, TypedDatesFollowTheShortDateOrder) {
  TFormatSettings czech;
  czech.ShortDateFormat = u"d/m/yyyy";
  // d/m/yyyy puts the day first. Dots, padding blanks, ISO order and a trailing time are accepted.
  // The two-digit year 25 gives 2025 and 75 gives 1975. 29.2.2025 fails, since 2025 is no leap
  // year.
  const DateTextCase cases[] = {
      {u"1.3.2025", true, 2025, 3, 1, 0, 0},
      {u" 01.03.2025 ", true, 2025, 3, 1, 0, 0},
      {u"1.3.25", true, 2025, 3, 1, 0, 0},
      {u"1.3.75", true, 1975, 3, 1, 0, 0},
      {u"2025-03-01", true, 2025, 3, 1, 0, 0},
      {u"1.3.2025 8:05", true, 2025, 3, 1, 8, 5},
      {u"29.2.2025", false, 0, 0, 0, 0, 0},
      {u"1.3.2025 25:00", false, 0, 0, 0, 0, 0},
      {u"abc", false, 0, 0, 0, 0, 0},
      {u"", false, 0, 0, 0, 0, 0},
  };
  for (const DateTextCase& c : cases) {
    // Starting at -1, a value left unwritten cannot pass as a date.
    TDateTime value = -1;
    ASSERT_EQ(TryStrToDateText(c.text, value, czech), c.valid) << ToUtf8(c.text);
    if (!c.valid) continue;
    EXPECT_EQ(value, EncodeDate(c.year, c.month, c.day) + EncodeTime(c.hour, c.minute, 0, 0)) << ToUtf8(c.text);
  }
  TFormatSettings american;
  // m/d/yyyy reads 3/1/2025 as 1 March.
  american.ShortDateFormat = u"m/d/yyyy";
  TDateTime value = 0;
  ASSERT_TRUE(TryStrToDateText(u"3/1/2025", value, american));
  EXPECT_EQ(value, EncodeDate(2025, 3, 1));
}

}  // namespace
