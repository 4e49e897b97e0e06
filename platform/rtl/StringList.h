// StringList: an ordered list of texts, each with an attached object, and the text forms the units
// read and write through it: name=value lines, comma text, delimited text and multi-line text.
//
// Contract:
// - Unsorted, the list keeps the order of Add and Insert. Sorted, Add puts each text at its place
//   (after equal texts), Find is a binary search, and Insert or changing a text in place raise
//   EStringListError. The duplicates policy applies to sorted lists only: Ignore keeps the first
//   and Add returns its index, Error raises, Accept keeps both.
// - Texts compare case-insensitively (AnsiCompareText) unless CaseSensitive is set, then ordinally
//   (CompareStr). The same rule serves IndexOf, IndexOfName, Values and sorting.
// - Indexes are 0-based; an index out of range raises EStringListError.
// - The attached object is of the list's Object type: BasicStringList<std::unique_ptr<T>> owns its
//   objects (deleting a line frees its object); TStringList attaches any copyable value (an
//   integer key, a pointer to a constant definition) as std::any.
// - Text splits on CR LF, CR or LF; a final line break adds no empty line. It is joined with
//   LineBreak (CR LF by default) after every line, the last too unless TrailingLineBreak is off.
// - Delimited text: items are separated by Delimiter and, unless StrictDelimiter, by blanks too (so
//   "1, 2" is two items). An item in QuoteChar may hold anything, doubled quotes standing for one.
//   Writing quotes the items that need it: those holding the delimiter, the quote or, unless
//   StrictDelimiter, a blank; and a sole empty item. CommaText is delimited text with "," and '"'.
#pragma once

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/String.h"

enum class TDuplicates { Ignore, Accept, Error };

namespace stringlist_detail {

int Compare(StringView a, StringView b, bool caseSensitive);
std::vector<String> SplitLines(StringView text);
std::vector<String> SplitDelimited(StringView text, char16_t delimiter, char16_t quote, bool strict);
// One item as delimited text writes it; `onlyItem` tells that it is the list's sole item.
String QuoteItem(StringView item, char16_t delimiter, char16_t quote, bool strict, bool onlyItem);
[[noreturn]] void IndexError(int index, int count);
[[noreturn]] void SortedError();
[[noreturn]] void DuplicateError(StringView text);

}  // namespace stringlist_detail

template <typename Object>
class BasicStringList {
 public:
  struct Item {
    String text;
    Object object{};
  };

  BasicStringList() = default;

  // --- Lines and objects.
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  const String& operator[](int index) const { return At(index).text; }
  const String& Strings(int index) const { return At(index).text; }
  void SetString(int index, String text) {
    if (sorted_) stringlist_detail::SortedError();
    At(index).text = std::move(text);
  }
  Object& Objects(int index) { return At(index).object; }
  const Object& Objects(int index) const { return At(index).object; }
  void SetObject(int index, Object object) { At(index).object = std::move(object); }
  const std::vector<Item>& Items() const { return items_; }

  int Add(String text) { return AddObject(std::move(text), Object{}); }
  // Returns the line's index; in a sorted list that ignores duplicates, the existing line's.
  int AddObject(String text, Object object) {
    if (!sorted_) {
      items_.push_back(Item{std::move(text), std::move(object)});
      return Count() - 1;
    }
    int index = 0;
    if (Find(text, index)) {
      if (duplicates_ == TDuplicates::Ignore) return index;
      if (duplicates_ == TDuplicates::Error) stringlist_detail::DuplicateError(text);
      while (index < Count() && Compare(items_[static_cast<size_t>(index)].text, text) == 0) ++index;
    }
    InsertItem(index, Item{std::move(text), std::move(object)});
    return index;
  }
  void Insert(int index, String text) { InsertObject(index, std::move(text), Object{}); }
  void InsertObject(int index, String text, Object object) {
    if (sorted_) stringlist_detail::SortedError();
    if (index < 0 || index > Count()) stringlist_detail::IndexError(index, Count());
    InsertItem(index, Item{std::move(text), std::move(object)});
  }
  void Delete(int index) {
    At(index);
    items_.erase(items_.begin() + index);
  }
  void Clear() { items_.clear(); }
  void Exchange(int a, int b) {
    if (sorted_) stringlist_detail::SortedError();
    std::swap(At(a), At(b));
  }
  // Appends the other list's lines (and copies of their objects).
  void AddStrings(const BasicStringList& other) {
    for (const Item& item : other.items_) AddObject(item.text, item.object);
  }

  // --- Searching.
  int IndexOf(StringView text) const {
    if (sorted_) {
      int index = 0;
      return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
      if (Compare(items_[static_cast<size_t>(i)].text, text) == 0) return i;
    return -1;
  }
  // Binary search of a sorted list: true when found, `index` = the first equal line or the place
  // where the text would go. An unsorted list is searched line by line (`index` = Count() when
  // the text is not there).
  bool Find(StringView text, int& index) const {
    if (!sorted_) {
      index = IndexOf(text);
      if (index >= 0) return true;
      index = Count();
      return false;
    }
    const auto found = std::lower_bound(items_.begin(), items_.end(), text, [this](const Item& item, StringView t) {
      return Compare(item.text, t) < 0;
    });
    index = static_cast<int>(found - items_.begin());
    return found != items_.end() && Compare(found->text, text) == 0;
  }

  // --- Rules.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted) {
    if (sorted && !sorted_) Sort();
    sorted_ = sorted;
  }
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive) {
    caseSensitive_ = caseSensitive;
    if (sorted_) Sort();
  }
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  // Orders the lines (stable: equal lines keep their order).
  void Sort() {
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& a, const Item& b) { return Compare(a.text, b.text) < 0; });
  }

  // --- name=value lines.
  char16_t NameValueSeparator() const { return nameValueSeparator_; }
  void SetNameValueSeparator(char16_t separator) { nameValueSeparator_ = separator; }
  // The part before the first separator; empty when the line has none.
  String Names(int index) const {
    const String& line = At(index).text;
    const size_t at = line.find(nameValueSeparator_);
    return at == String::npos ? String() : line.substr(0, at);
  }
  // The part after the first separator; empty when the line has none.
  String ValueFromIndex(int index) const {
    const String& line = At(index).text;
    const size_t at = line.find(nameValueSeparator_);
    return at == String::npos ? String() : line.substr(at + 1);
  }
  int IndexOfName(StringView name) const {
    for (int i = 0; i < Count(); ++i) {
      const String& line = items_[static_cast<size_t>(i)].text;
      const size_t at = line.find(nameValueSeparator_);
      if (at != String::npos && Compare(StringView(line).substr(0, at), name) == 0) return i;
    }
    return -1;
  }
  // The value of the first line named `name`; empty when there is none.
  String Values(StringView name) const {
    const int index = IndexOfName(name);
    return index < 0 ? String() : ValueFromIndex(index);
  }
  // Replaces the value of the line named `name`, adds the line when missing, and deletes it when
  // the value is empty.
  void SetValue(StringView name, StringView value) {
    const int index = IndexOfName(name);
    if (value.empty()) {
      if (index >= 0) Delete(index);
      return;
    }
    String line = String(name) + nameValueSeparator_ + String(value);
    if (index < 0) {
      Add(std::move(line));
    } else if (sorted_) {
      Delete(index);
      Add(std::move(line));
    } else {
      items_[static_cast<size_t>(index)].text = std::move(line);
    }
  }

  // --- Whole-list text forms. Setting one replaces every line (objects are dropped) and adds the new
  // lines by Add, so a sorted list sorts them and applies its duplicates policy.
  const String& LineBreak() const { return lineBreak_; }
  void SetLineBreak(String lineBreak) { lineBreak_ = std::move(lineBreak); }
  bool TrailingLineBreak() const { return trailingLineBreak_; }
  void SetTrailingLineBreak(bool trailing) { trailingLineBreak_ = trailing; }
  String Text() const {
    String text;
    for (size_t i = 0; i < items_.size(); ++i) {
      text += items_[i].text;
      if (trailingLineBreak_ || i + 1 < items_.size()) text += lineBreak_;
    }
    return text;
  }
  void SetText(StringView text) { Replace(stringlist_detail::SplitLines(text)); }

  char16_t Delimiter() const { return delimiter_; }
  void SetDelimiter(char16_t delimiter) { delimiter_ = delimiter; }
  char16_t QuoteChar() const { return quoteChar_; }
  void SetQuoteChar(char16_t quote) { quoteChar_ = quote; }
  bool StrictDelimiter() const { return strictDelimiter_; }
  void SetStrictDelimiter(bool strict) { strictDelimiter_ = strict; }
  String DelimitedText() const { return Joined(delimiter_, quoteChar_); }
  void SetDelimitedText(StringView text) {
    Replace(stringlist_detail::SplitDelimited(text, delimiter_, quoteChar_, strictDelimiter_));
  }
  String CommaText() const { return Joined(u',', u'"'); }
  void SetCommaText(StringView text) { Replace(stringlist_detail::SplitDelimited(text, u',', u'"', strictDelimiter_)); }

 private:
  int Compare(StringView a, StringView b) const { return stringlist_detail::Compare(a, b, caseSensitive_); }
  Item& At(int index) {
    if (index < 0 || index >= Count()) stringlist_detail::IndexError(index, Count());
    return items_[static_cast<size_t>(index)];
  }
  const Item& At(int index) const {
    if (index < 0 || index >= Count()) stringlist_detail::IndexError(index, Count());
    return items_[static_cast<size_t>(index)];
  }
  void InsertItem(int index, Item item) { items_.insert(items_.begin() + index, std::move(item)); }
  void Replace(std::vector<String> lines) {
    Clear();
    for (String& line : lines) Add(std::move(line));
  }
  String Joined(char16_t delimiter, char16_t quote) const {
    String text;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (i > 0) text += delimiter;
      text += stringlist_detail::QuoteItem(items_[i].text, delimiter, quote, strictDelimiter_, items_.size() == 1);
    }
    return text;
  }

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = TDuplicates::Ignore;
  char16_t nameValueSeparator_ = u'=';
  String lineBreak_ = u"\r\n";
  bool trailingLineBreak_ = true;
  char16_t delimiter_ = u',';
  char16_t quoteChar_ = u'"';
  bool strictDelimiter_ = false;
};

// The everyday list: any copyable value may ride along with a line.
using TStringList = BasicStringList<std::any>;
