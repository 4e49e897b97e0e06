// wsTranslationPortal: the port's operations, their requests written and their answers read.
#include "soap/wsTranslationPortal.h"

#include <array>
#include <charconv>

#include "rtl/Base64.h"

namespace {

// The table is indexed by TypeOfFile's ordinal, so its entries must stay in the enumeration's
// order; PluginDll, ordinal 2, maps to the third entry here, and both TypeOfFileName and
// TypeOfFileFromName depend on that.
constexpr std::array<std::string_view, 8> kTypeOfFileNames = {
    "OstrelDll", "OstrelDllSource", "PluginDll", "PluginDllSource", "ResourceScript", "Xml", "PascalUnit", "CSharpClass",
};

// ---- Requests: elements in the request's (default) namespace, in the type's field order.

void AddString(pugi::xml_node parent, const char* name, StringView value) {
  parent.append_child(name).text().set(ToUtf8(value).c_str());
}

void AddInt(pugi::xml_node parent, const char* name, int32_t value) { parent.append_child(name).text().set(value); }

void AddBytes(pugi::xml_node parent, const char* name, const std::optional<TByteDynArray>& value) {
  if (value) parent.append_child(name).text().set(EncodeBase64(*value).c_str());
}

void AddStrings(pugi::xml_node parent, const char* name, const ArrayOfString& values) {
  // The wrapper element is appended even for an empty vector, so an empty list goes out as an
  // empty element and is never left out.
  pugi::xml_node array = parent.append_child(name);
  for (const String& value : values) AddString(array, "string", value);
}

// ---- Answers: values read by their types, every misfit an error of the operation.

class Reader {
 public:
  // The Reader holds the client by reference and the operation as a view, so it must not outlive
  // either; each operation below builds one from a string literal after its call returns.
  Reader(const SoapClient& client, std::string_view operation) : client_(client), operation_(operation) {}

  pugi::xml_node Child(pugi::xml_node parent, std::string_view name) const {
    const pugi::xml_node child = ChildElement(parent, kPortalNamespace, name);
    // An element marked nil reads the same as a missing one, as a null node.
    return child && !Nil(child) ? child : pugi::xml_node();
  }
  pugi::xml_node Required(pugi::xml_node parent, std::string_view name) const {
    const pugi::xml_node child = Child(parent, name);
    // Fail does not return, so callers may use the node without checking it.
    if (!child) Fail(u"the answer lacks " + FromUtf8(name));
    return child;
  }
  String Str(pugi::xml_node parent, std::string_view name) const {
    return FromUtf8(Required(parent, name).text().get());
  }
  int32_t Int(pugi::xml_node parent, std::string_view name) const {
    std::string_view text = Required(parent, name).text().get();
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars rejects a leading '+', so one is dropped after trimming; " +42\n" reads 42, while
    // "4 2" or "" fail.
    if (text.starts_with('+')) text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow and trailing characters both fail, e.g. "2147483648" or "12abc".
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
      Fail(FromUtf8(name) + u" is not a 32-bit integer");
    return value;
  }
  std::optional<TByteDynArray> Bytes(pugi::xml_node parent, std::string_view name) const {
    const pugi::xml_node child = Child(parent, name);
    // A missing or nil element is no error here; the caller decides whether the bytes were
    // required, as GetLanguageFile does.
    if (!child) return std::nullopt;
    std::optional<std::string> bytes = DecodeBase64(child.text().get());
    if (!bytes) Fail(FromUtf8(name) + u" is not base64");
    return bytes;
  }
  // The items of an array element; an array left out reads as empty.
  template <class Item, class ReadItem>
  std::vector<Item> Array(pugi::xml_node parent, std::string_view name, std::string_view itemName,
                          ReadItem readItem) const {
    std::vector<Item> items;
    // A missing array gives a null node whose first_child is null, so the loop never runs and the
    // result is empty.
    const pugi::xml_node array = Child(parent, name);
    for (pugi::xml_node item = array.first_child(); item; item = item.next_sibling()) {
      // Text, comments and other non-element nodes between items are skipped.
      if (item.type() != pugi::node_element) continue;
      // The item must carry the portal's namespace as well as the item name, so a "Language" in
      // another namespace fails the operation rather than being read.
      if (LocalName(item) != itemName || NamespaceOf(item) != kPortalNamespace)
        Fail(FromUtf8(name) + u" holds an item that is no " + FromUtf8(itemName));
      // Items are read in document order, so the vector keeps the answer's order; one bad item
      // fails the whole list.
      items.push_back(readItem(item));
    }
    return items;
  }
  [[noreturn]] void Fail(StringView why) const { client_.Fail(operation_, why); }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static bool Nil(pugi::xml_node element) {
    for (const pugi::xml_attribute attribute : element.attributes()) {
      const std::string_view name = attribute.name();
      // Any prefix ending in ":nil", or a bare "nil", counts without resolving its namespace, and
      // only a true value does: nil="false" leaves the element readable.
      if ((name == "nil" || name.ends_with(":nil")) && attribute.as_bool()) return true;
    }
    return false;
  }

  const SoapClient& client_;
  std::string_view operation_;
};

}  // namespace

// at() throws std::out_of_range for an ordinal past the table, such as a value cast from 8.
std::string_view TypeOfFileName(TypeOfFile value) { return kTypeOfFileNames.at(static_cast<size_t>(value)); }

std::optional<TypeOfFile> TypeOfFileFromName(std::string_view name) {
  for (size_t i = 0; i < kTypeOfFileNames.size(); ++i) {
    // The comparison is exact and case-sensitive, so "pluginDll" yields nullopt.
    if (kTypeOfFileNames[i] == name) return static_cast<TypeOfFile>(i);
  }
  return std::nullopt;
}

void wsSoap::Login(const String& LoginName, const String& Password, int32_t ApiVer) {
  client_.Call(kPortalNamespace, "Login", [&](pugi::xml_node request) {
    AddString(request, "LoginName", LoginName);
    AddString(request, "Password", Password);
    AddInt(request, "ApiVer", ApiVer);
  });
}

void wsSoap::Logoff() { client_.Call(kPortalNamespace, "Logoff", nullptr); }

ArrayOfLanguage wsSoap::GetLanguages() {
  const SoapClient::Answer answer = client_.Call(kPortalNamespace, "GetLanguages", nullptr);
  const Reader read(client_, "GetLanguages");
  return read.Array<Language>(answer.Response(), "GetLanguagesResult", "Language", [&](pugi::xml_node item) {
    // ID, SysName and PubName are all required; one missing field in any item fails the whole
    // call.
    return Language{read.Int(item, "ID"), read.Str(item, "SysName"), read.Str(item, "PubName")};
  });
}

TByteDynArray wsSoap::GetLanguageFile(int32_t Language, TypeOfFile Typ) {
  const SoapClient::Answer answer = client_.Call(kPortalNamespace, "GetLanguageFile", [&](pugi::xml_node request) {
    AddInt(request, "Language", Language);
    // The enumeration travels as its wire name, TypeOfFile::PluginDll as the text "PluginDll";
    // copying into std::string gives c_str a terminated buffer, which a string_view does not
    // promise.
    request.append_child("Typ").text().set(std::string(TypeOfFileName(Typ)).c_str());
  });
  const Reader read(client_, "GetLanguageFile");
  std::optional<TByteDynArray> file = read.Bytes(answer.Response(), "GetLanguageFileResult");
  // The result is optional on the wire but required here, so its absence fails like any required
  // field.
  if (!file) read.Fail(u"the answer lacks GetLanguageFileResult");
  return std::move(*file);
}

void wsSoap::PutTexts(const ArrayOfText& Texts) {
  client_.Call(kPortalNamespace, "PutTexts", [&](pugi::xml_node request) {
    pugi::xml_node array = request.append_child("Texts");
    for (const Text& text : Texts) {
      pugi::xml_node item = array.append_child("Text");
      AddString(item, "ID", text.ID);
      // The languages are written in this fixed order; each pair points at the text's own
      // optional, so nothing is copied, and AddBytes leaves out the unset ones.
      for (const auto& [name, value] : {std::pair{"CZ", &text.CZ}, std::pair{"I", &text.I}, std::pair{"EN", &text.EN},
                                        std::pair{"DE", &text.DE}, std::pair{"SK", &text.SK}, std::pair{"PL", &text.PL},
                                        std::pair{"RO", &text.RO}})
        AddBytes(item, name, *value);
      if (text.A) AddString(item, "A", *text.A);
      if (text.C) AddString(item, "C", *text.C);
    }
  });
}

ArrayOfOldText wsSoap::CheckTexts() {
  const SoapClient::Answer answer = client_.Call(kPortalNamespace, "CheckTexts", nullptr);
  const Reader read(client_, "CheckTexts");
  return read.Array<OldText>(answer.Response(), "CheckTextsResult", "OldText", [&](pugi::xml_node item) {
    // Only ID is required; any language may be left out and reads as unset, and RU appears here
    // though Text has no such field.
    return OldText{read.Str(item, "ID"),    read.Bytes(item, "CZ"), read.Bytes(item, "SK"), read.Bytes(item, "EN"),
                   read.Bytes(item, "DE"), read.Bytes(item, "PL"), read.Bytes(item, "RO"), read.Bytes(item, "RU")};
  });
}

CommitResult wsSoap::Commit(const ArrayOfString& ResolveByDeleting, const ArrayOfString& ResolveByPreserving) {
  const SoapClient::Answer answer = client_.Call(kPortalNamespace, "Commit", [&](pugi::xml_node request) {
    AddStrings(request, "ResolveByDeleting", ResolveByDeleting);
    AddStrings(request, "ResolveByPreserving", ResolveByPreserving);
  });
  const Reader read(client_, "Commit");
  // The CommitResult element is required, and each of its seven counts is required too and must
  // fit a 32-bit integer.
  const pugi::xml_node result = read.Required(answer.Response(), "CommitResult");
  return CommitResult{read.Int(result, "New"),          read.Int(result, "Changed"),
                      read.Int(result, "Activated"),    read.Int(result, "Deactivated"),
                      read.Int(result, "InfosChanged"), read.Int(result, "AuthorsChanged"),
                      read.Int(result, "CategoriesChanged")};
}

ArrayOfTrText wsSoap::GetTexts(int32_t Language) {
  const SoapClient::Answer answer = client_.Call(kPortalNamespace, "GetTexts",
                                                 [&](pugi::xml_node request) { AddInt(request, "Language", Language); });
  const Reader read(client_, "GetTexts");
  return read.Array<TrText>(answer.Response(), "GetTextsResult", "TrText", [&](pugi::xml_node item) {
    return TrText{read.Str(item, "I"), read.Bytes(item, "T")};
  });
}
