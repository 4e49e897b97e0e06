// wsTranslationPortal: the translation portal's web service, the port wsSoap, as its clients
// call it: the wire types and the operations in the port's order, document style over SOAP 1.2.
//
// Every type and the port live in the portal's namespace (kPortalNamespace); an operation's
// action is that namespace followed by its name, its request element is named after it, and its
// result, when it has one, is the element "<operation>Result" of "<operation>Response". Byte
// arrays travel base64-encoded. An optional field that is not set is left out of the request,
// never sent empty; a field left out of an answer (or marked xsi:nil) reads as not set. Arrays are
// elements whose items are named after the item type ("Text", "Language", "string", ...).
//
// The portal keeps the session that Login begins in a cookie, which the port's client keeps for
// the later calls. Errors are those of SoapClient; an answer whose values do not fit their types
// (a number that is no 32-bit integer, bytes that are no base64, an enumeration value the type
// lacks, a missing required field) raises ESoapError naming the operation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/String.h"
#include "soap/SoapClient.h"

// The portal's XML namespace and the path of its service on the portal's host.
inline constexpr std::string_view kPortalNamespace = "http://preklady.ostrel.example/preklady/";
inline constexpr StringView kPortalPath = u"/preklady/wsTranslationPortal.asmx";

// Bytes of a byte array.
using TByteDynArray = std::string;

struct Text {
  String ID;
  std::optional<TByteDynArray> CZ, I, EN, DE, SK, PL, RO;
  std::optional<String> A, C;
};

struct Language {
  int32_t ID = 0;
  String SysName;
  String PubName;
};

struct TrText {
  String I;
  std::optional<TByteDynArray> T;
};

struct CommitResult {
  int32_t New = 0;
  int32_t Changed = 0;
  int32_t Activated = 0;
  int32_t Deactivated = 0;
  int32_t InfosChanged = 0;
  int32_t AuthorsChanged = 0;
  int32_t CategoriesChanged = 0;
};

struct OldText {
  String ID;
  std::optional<TByteDynArray> CZ, SK, EN, DE, PL, RO, RU;
};

// The files the portal builds: language libraries and their sources, for the host and for the
// host's plug-ins, a resource script, an XML file and two source-code units. Ordinal 2 is what a
// plug-in downloads.
enum class TypeOfFile : uint8_t {
  OstrelDll,
  OstrelDllSource,
  PluginDll,
  PluginDllSource,
  ResourceScript,
  Xml,
  PascalUnit,
  CSharpClass,
};
// The value's name on the wire ("PluginDll"); the value of a name, or nullopt.
std::string_view TypeOfFileName(TypeOfFile value);
std::optional<TypeOfFile> TypeOfFileFromName(std::string_view name);

using ArrayOfText = std::vector<Text>;
using ArrayOfLanguage = std::vector<Language>;
using ArrayOfOldText = std::vector<OldText>;
using ArrayOfTrText = std::vector<TrText>;
using ArrayOfString = std::vector<String>;

// The port: one client of the service at an address (the portal's origin + kPortalPath).
class wsSoap {
 public:
  explicit wsSoap(SoapClient::Settings settings) : client_(std::move(settings)) {}

  void Login(const String& LoginName, const String& Password, int32_t ApiVer);
  void Logoff();
  ArrayOfLanguage GetLanguages();
  TByteDynArray GetLanguageFile(int32_t Language, TypeOfFile Typ);
  void PutTexts(const ArrayOfText& Texts);
  ArrayOfOldText CheckTexts();
  CommitResult Commit(const ArrayOfString& ResolveByDeleting, const ArrayOfString& ResolveByPreserving);
  ArrayOfTrText GetTexts(int32_t Language);

  const String& Address() const { return client_.Address(); }

 private:
  SoapClient client_;
};
