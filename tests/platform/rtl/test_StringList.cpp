// StringList: sorted look-ups, duplicates, attached objects, name=value lines and the text forms.
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Copies only the texts and leaves out the attached objects, so lists compare as plain vectors.
std::vector<String> Lines(const TStringList& list) {
  std::vector<String> lines;
  for (const auto& item : list.Items()) lines.push_back(item.text);
  return lines;
}

// Sorted and the duplicates policy are set before adding, so each Add goes through the policy. Two
// of the four names differ only in case.
TStringList SortedNames(TDuplicates duplicates) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(duplicates);
  for (const char16_t* name : {u"KTabQDPohyby", u"ktabqddoklady", u"KTabQDRady", u"KTabQDDoklady"}) list.Add(name);
  return list;
}

TEST(StringList, UnsortedKeepsOrderAndFindsWithoutRegardToCase) {
  TStringList list;
  list.Add(u"b");
  list.Add(u"\u010Cesko");
  list.Insert(0, u"a");
  // Inserting at 0 shifts the earlier items down.
  EXPECT_EQ(Lines(list), (std::vector<String>{u"a", u"b", u"\u010Cesko"}));
  // By default look-ups fold case, non-ASCII letters included.
  EXPECT_EQ(list.IndexOf(u"\u010DESKO"), 2);
  EXPECT_EQ(list.IndexOf(u"c"), -1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf(u"\u010DESKO"), -1);
  list.Delete(1);
  // After "b" is deleted, Exchange swaps the two items that are left.
  list.Exchange(0, 1);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"\u010Cesko", u"a"}));
}

TEST(StringList, SortedListsApplyTheirDuplicatesPolicy) {
  const TStringList ignoring = SortedNames(TDuplicates::Ignore);
  // Ignore keeps the first of two texts that are equal without case and drops the later
  // "KTabQDDoklady".
  EXPECT_EQ(Lines(ignoring), (std::vector<String>{u"ktabqddoklady", u"KTabQDPohyby", u"KTabQDRady"}));

  const TStringList accepting = SortedNames(TDuplicates::Accept);
  // Accept keeps both, with the earlier-added one first.
  EXPECT_EQ(Lines(accepting), (std::vector<String>{u"ktabqddoklady", u"KTabQDDoklady", u"KTabQDPohyby", u"KTabQDRady"}));

  // Error throws when the fourth name meets the second one.
  EXPECT_THROW(SortedNames(TDuplicates::Error), EStringListError);

  TStringList caseSensitive;
  caseSensitive.SetCaseSensitive(true);
  // With case sensitivity on, "abc" and "ABC" differ, so Error stays quiet, and the ordinal order
  // puts the capitals first.
  caseSensitive.SetSorted(true);
  caseSensitive.SetDuplicates(TDuplicates::Error);
  caseSensitive.Add(u"abc");
  EXPECT_NO_THROW(caseSensitive.Add(u"ABC"));
  EXPECT_EQ(Lines(caseSensitive), (std::vector<String>{u"ABC", u"abc"}));
}

TEST(StringList, FindIsABinarySearchGivingThePlaceOfAMissingText) {
  TStringList list;
  list.SetSorted(true);
  // Adds fifty items, "k00", "k02" up to "k98", padding below 10 so that text order follows number
  // order.
  for (int i = 0; i < 100; i += 2) list.Add(u"k" + String(i < 10 ? u"0" : u"") + FromUtf8(std::to_string(i)));
  int index = -1;
  // Find ignores case and sets index to the match; "k42" is the 22nd item, at index 21.
  EXPECT_TRUE(list.Find(u"K42", index));
  EXPECT_EQ(index, 21);
  // For a missing text, index is where it would be inserted: after "k42" at 22, 0 before all items
  // and Count, 50, after all of them.
  EXPECT_FALSE(list.Find(u"k43", index));
  EXPECT_EQ(index, 22);
  EXPECT_FALSE(list.Find(u"a", index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(list.Find(u"z", index));
  EXPECT_EQ(index, 50);
  EXPECT_EQ(list.IndexOf(u"K98"), 49);
}

TEST(StringList, SortedListsRefusePositionalChanges) {
  TStringList list;
  list.Add(u"b");
  list.Add(u"a");
  // Turning Sorted on sorts the items that are already there.
  list.SetSorted(true);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"a", u"b"}));
  // Changes that set a position would break the order, so a sorted list raises.
  EXPECT_THROW(list.Insert(0, u"c"), EStringListError);
  EXPECT_THROW(list.SetString(0, u"c"), EStringListError);
  EXPECT_THROW(list.Exchange(0, 1), EStringListError);
}

TEST(StringList, IndexesOutOfRangeRaise) {
  TStringList list;
  list.Add(u"only");
  // Reading needs an index from 0 to Count-1; Insert also accepts Count itself and then appends.
  EXPECT_THROW(list[1], EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
  EXPECT_THROW(list.Insert(2, u"x"), EStringListError);
  EXPECT_THROW(list.Objects(3), EStringListError);
  EXPECT_NO_THROW(list.Insert(1, u"end"));
}

TEST(StringList, ObjectsTravelWithTheirLinesWhenSorting) {
  struct Column {
    const char16_t* name;
  };
  static constexpr Column kColumns[] = {{u"Zmenil"}, {u"ID"}, {u"Autor"}};
  TStringList list;
  // The objects point to static items, so they outlive the list.
  for (const Column& column : kColumns) list.AddObject(column.name, &column);
  list.SetSorted(true);
  EXPECT_EQ(Lines(list), (std::vector<String>{u"Autor", u"ID", u"Zmenil"}));
  // Each line's object still names its line after sorting, so lines and objects moved as pairs.
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_EQ(std::any_cast<const Column*>(list.Objects(i))->name, list[i]);
}

TEST(StringList, AnOwningListFreesWhatItDeletes) {
  struct Tracked {
    explicit Tracked(int& alive) : alive_(alive) { ++alive_; }
    ~Tracked() { --alive_; }
    int& alive_;
  };
  int alive = 0;
  {
    // With unique_ptr as the object type, the list owns what it holds.
    BasicStringList<std::unique_ptr<Tracked>> list;
    list.AddObject(u"{A}", std::make_unique<Tracked>(alive));
    list.AddObject(u"{B}", std::make_unique<Tracked>(alive));
    list.AddObject(u"{C}", std::make_unique<Tracked>(alive));
    EXPECT_EQ(alive, 3);
    // Deleting a line destroys its object.
    list.Delete(1);
    EXPECT_EQ(alive, 2);
    // Replacing an object destroys the old one.
    list.SetObject(0, nullptr);
    EXPECT_EQ(alive, 1);
  }
  // Leaving the scope destroys the last object.
  EXPECT_EQ(alive, 0);
}

TEST(StringList, NameValueLines) {
  TStringList list;
  list.SetText(u"NULL=(none)\r\n1=Yes\r\n0=No\r\nplain\r\nkey==x");
  // Values finds names without regard to case and returns an empty text for a missing name.
  EXPECT_EQ(list.Values(u"null"), u"(none)");
  EXPECT_EQ(list.Values(u"1"), u"Yes");
  EXPECT_EQ(list.Values(u"2"), u"");
  // A line without '=' has an empty name and an empty value.
  EXPECT_EQ(list.Names(3), u"");
  EXPECT_EQ(list.ValueFromIndex(3), u"");
  EXPECT_EQ(list.Names(4), u"key");
  EXPECT_EQ(list.ValueFromIndex(4), u"=x");  // split at the first "="
  EXPECT_EQ(list.IndexOfName(u"0"), 2);

  // SetValue replaces an existing value and appends a line for a missing name; with an empty value
  // it deletes the line, here "0=No".
  list.SetValue(u"1", u"Ano");
  list.SetValue(u"7", u"Sedm");
  list.SetValue(u"0", u"");
  EXPECT_EQ(Lines(list), (std::vector<String>{u"NULL=(none)", u"1=Ano", u"plain", u"key==x", u"7=Sedm"}));
}

TEST(StringList, TextSplitsOnEveryLineBreakAndJoinsWithTheChosenOne) {
  struct Case {
    const char16_t* text;
    std::vector<String> lines;
  };
  const std::vector<Case> cases = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\r\n", {u"a"}},
      {u"a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"\r\n\r\n", {u"", u""}},
      {u"a\r\n\r\nb\r\n", {u"a", u"", u"b"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    // CR, LF and CR LF each end a line. "\n\r" is two breaks with an empty line between them, and
    // a final break adds no empty line.
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << ToUtf8(c.text);
  }
  TStringList list;
  list.SetText(u"x\ny\rz");
  // By default Text joins with CR LF and ends with a break.
  EXPECT_EQ(list.Text(), u"x\r\ny\r\nz\r\n");
  list.SetLineBreak(u"\r");
  list.SetTrailingLineBreak(false);
  // The chosen break is used between lines, and with the trailing break off nothing follows the
  // last one.
  EXPECT_EQ(list.Text(), u"x\ry\rz");
}

TEST(StringList, CommaTextReadsTheForms) {
  struct Case {
    const char16_t* text;
    std::vector<String> items;
  };
  // An unquoted item ends at a comma or a blank, and blanks around it are dropped. A quoted item
  // keeps its blanks and commas and has its doubled quotes undone, and an unclosed quote runs to
  // the end. An empty text gives no items, while "" gives one empty item.
  const std::vector<Case> cases = {
      {u"", {}},
      {u"12,15,20", {u"12", u"15", u"20"}},
      {u" 12, 15 ,20 ", {u"12", u"15", u"20"}},
      {u"a b,c", {u"a", u"b", u"c"}},  // a blank separates too
      {u"\"a b\",\"say \"\"hi\"\"\",c", {u"a b", u"say \"hi\"", u"c"}},
      {u"a,,b", {u"a", u"", u"b"}},
      {u"a,", {u"a", u""}},
      {u",a", {u"", u"a"}},
      {u"\"\"", {u""}},
      {u"\"open, quote", {u"open, quote"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(Lines(list), c.items) << ToUtf8(c.text);
  }
}

TEST(StringList, CommaTextQuotesWhatNeedsItAndRoundTrips) {
  const std::vector<std::vector<String>> lists = {
      {u"12", u"15"},
      {u"a b", u"c,d", u"say \"hi\"", u"plain"},
      {u"", u"x", u""},
      {u""},
      {u"tab\there", u"\u010Desk\u00FD"},
  };
  // Items holding a blank, a comma, a quote or a control character are quoted, with inner quotes
  // doubled. A single empty item becomes "" so that it is not read back as no items; empty items
  // among others stay bare.
  const std::vector<String> expected = {
      u"12,15",
      u"\"a b\",\"c,d\",\"say \"\"hi\"\"\",plain",
      u",x,",
      u"\"\"",
      u"\"tab\there\",\u010Desk\u00FD",
  };
  for (size_t i = 0; i < lists.size(); ++i) {
    TStringList list;
    for (const String& item : lists[i]) list.Add(item);
    EXPECT_EQ(list.CommaText(), expected[i]);
    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(Lines(back), lists[i]) << ToUtf8(expected[i]);
  }
}

TEST(StringList, DelimitedTextWithStrictDelimiterKeepsBlanks) {
  TStringList list;
  list.SetDelimiter(u';');
  list.SetQuoteChar(u'\'');
  list.SetStrictDelimiter(true);
  // With a strict delimiter only ';' separates, so the blanks of " a b " stay, and the quote
  // character hides the ';' in 'c;d'.
  list.SetDelimitedText(u" a b ;'c;d';'it''s'");
  EXPECT_EQ(Lines(list), (std::vector<String>{u" a b ", u"c;d", u"it's"}));
  // Written back, only items holding the delimiter or the quote are quoted, so the first item
  // stays bare with its blanks.
  EXPECT_EQ(list.DelimitedText(), u" a b ;'c;d';'it''s'");
}

TEST(StringList, TextFormsAddThroughTheSortingRules) {
  TStringList list;
  list.SetSorted(true);
  // Each item goes through the sorted Add, and the default policy drops "a" as equal to the
  // earlier "A".
  list.SetCommaText(u"c,A,b,a");
  EXPECT_EQ(list.CommaText(), u"A,b,c");
  TStringList copy;
  copy.Add(u"z");
  // AddStrings appends to the unsorted list in the source's order.
  copy.AddStrings(list);
  EXPECT_EQ(copy.CommaText(), u"z,A,b,c");
}

}  // namespace
