// Messages and languages: lookups in the message table, the translation sources and the choice
// of the user's languages.
#include "core/plgHlasky.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/plgKonfig.h"
#include "core/plgMain.h"
#include "ostrel/Ostrel.h"
#include "rtl/Convert.h"
#include "rtl/FileSystem.h"
#include "rtl/Format.h"
#include "rtl/Variant.h"
#include "sysrt/sysrt.h"

namespace {

// Process-wide translation state (see the header). With no sources the lookup is direct.
std::vector<TplgZdrojPrekladu>& Zdroje() {
  // The order of the sources is the lookup priority: the first language's source, then the
  // second's.
  static std::vector<TplgZdrojPrekladu> zdroje;
  return zdroje;
}
// This is true only while plgNastavJazyk has loaded at least one source; otherwise plgHlaska reads
// the table directly.
bool gPrekladat = false;
// The last language pair chosen by plgVyberJazykUzivatele; plgUvolniJazyky puts it back to {-1,
// -1}.
std::pair<int32_t, int32_t> gCache{-1, -1};

// The table's rows run from 1 to plgPosledniHlaska; 0 is not a row.
bool JeRadekTabulky(TplgTxt index) { return index >= 1 && index <= plgPosledniHlaska; }

String PrimyText(TplgTxt index) { return String(GplgHlasky[index].H); }

// The first source that returns non-empty text wins; when none does, the table's own text H is
// used.
String PrekladanyText(TplgTxt index) {
  for (const TplgZdrojPrekladu& zdroj : Zdroje()) {
    String text = zdroj.Jazyk->CtiOznam(index);
    if (!text.empty()) return text;
  }
  return PrimyText(index);
}

// True when every surrogate of the text stands in a proper pair.
bool JePlatneUtf16(StringView text) {
  // A high surrogate needs a low one right after it, and a lone low surrogate fails: D83D DE00
  // passes, DE00 alone does not.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

String plgHlaska(TplgTxt index) {
  // An index outside the table gives empty text, not some row's text.
  if (!JeRadekTabulky(index)) return {};
  return gPrekladat ? PrekladanyText(index) : PrimyText(index);
}

String plgPrelozChybu(StringView message) {
  const int32_t cislo = StrToIntDef(message, -1);  // not a number: -1
  // Only numbers at or above plgPrvniCisloHlasky are looked up, by a linear search over W, and the
  // first matching row wins. Text such as "abc" parses to -1 and comes back unchanged.
  if (cislo >= static_cast<int32_t>(plgPrvniCisloHlasky)) {
    for (TplgTxt index = 1; index <= plgPosledniHlaska; ++index)
      if (GplgHlasky[index].W == static_cast<uint32_t>(cislo)) return plgHlaska(index);
  }
  return String(message);
}

// ---- Sources -------------------------------------------------------------------------------

String plgTextZKodoveStranky(const char* text, uint16_t codePage) {
  // Code page 0 would be the system's default; a library that names none has no usable text.
  if (text == nullptr || *text == '\0' || codePage == 0) return {};
  const auto length = static_cast<int32_t>(std::char_traits<char>::length(text));
  // The first call, with no buffer, only measures the result in UTF-16 units; the second call
  // fills a string of exactly that size.
  const int32_t units = SysMultiByteToWideChar(codePage, text, length, nullptr, 0);
  if (units <= 0) return {};
  String result(static_cast<size_t>(units), u'\0');
  SysMultiByteToWideChar(codePage, text, length, result.data(), units);
  return result;
}

String TplgJazykPrekladHlasekA::CtiOznam(TplgTxt index) const {
  if (!JeRadekTabulky(index)) return {};
  // This export gives no code page, so its text is always read as 1250.
  return plgTextZKodoveStranky(FPreklad(GplgHlasky[index].W), 1250);
}

String TplgJazykPrekladHlasekCP::CtiOznam(TplgTxt index) const {
  if (!JeRadekTabulky(index)) return {};
  uint16_t codePage = 0;
  // The code page comes back through the out parameter. If the export leaves it at 0, the text is
  // dropped and the next source is asked.
  const char* text = FPreklad(GplgHlasky[index].W, &codePage);
  return plgTextZKodoveStranky(text, codePage);
}

String TplgJazykPrekladHlasekW::CtiOznam(TplgTxt index) const {
  if (!JeRadekTabulky(index)) return {};
  const char16_t* text = FPreklad(GplgHlasky[index].W);
  if (text == nullptr) return {};
  String result(text);
  // Ill-formed UTF-16 counts as no translation, so the lookup falls through to the next source.
  if (!JePlatneUtf16(result)) return {};
  return result;
}

String TplgJazykPrekladHlasek04::CtiOznam(TplgTxt index) const {
  if (!JeRadekTabulky(index)) return {};
  // Language 4 without a library reads the table's SK column, so no library is needed.
  return String(GplgHlasky[index].SK);
}

const std::vector<TplgZdrojPrekladu>& plgZdrojePrekladu() { return Zdroje(); }

// ---- Language selection --------------------------------------------------------------------

TplgJazykoveDLL::~TplgJazykoveDLL() {
  // Only a handle that was loaded is freed.
  if (handle_ != nullptr) SysFreeLibrary(handle_);
}

namespace {

struct TplgNactenyZdroj {
  std::unique_ptr<TplgAktivniJazyk> zdroj;  // null when the library offers none of the exports
  String chyba;                             // the loader's explanation otherwise
};

String ChybaZavadece() {
  const char* text = SysLastLoadError();
  return text != nullptr ? FromUtf8(text) : String();
}

template <class Funkce>
Funkce Export(void* handle, const char* name) {
  return reinterpret_cast<Funkce>(SysGetProcAddress(handle, name));
}

// Loads a language library and wraps it in the source of the first export it offers.
TplgNactenyZdroj NactiKnihovnu(const String& soubor) {
  // knihovna owns the handle; when no export is found it goes out of scope here, and its
  // destructor frees the library.
  TplgJazykoveDLL knihovna(SysLoadLibrary(ToUtf8(soubor).c_str()));
  void* const handle = knihovna.Handle();
  if (handle == nullptr) return {nullptr, ChybaZavadece()};
  // The exports are tried in a fixed order, CtiOznamID, TranslateCP, CtiOznamIDW, then TranslateW,
  // and the first one present decides the source type.
  if (auto a = Export<TplgPrekladHlasekA>(handle, "CtiOznamID"))
    return {std::make_unique<TplgJazykPrekladHlasekA>(std::move(knihovna), a), {}};
  if (auto cp = Export<TplgPrekladHlasekCP>(handle, "TranslateCP"))
    return {std::make_unique<TplgJazykPrekladHlasekCP>(std::move(knihovna), cp), {}};
  if (auto w = Export<TplgPrekladHlasekW>(handle, "CtiOznamIDW"))
    return {std::make_unique<TplgJazykPrekladHlasekW>(std::move(knihovna), w), {}};
  if (auto w = Export<TplgPrekladHlasekW>(handle, "TranslateW"))
    return {std::make_unique<TplgJazykPrekladHlasekW>(std::move(knihovna), w), {}};
  return {nullptr, ChybaZavadece()};
}

// The error_code overload throws nothing; a path that cannot be checked counts as absent.
bool SouborExistuje(const String& soubor) {
  std::error_code chyba;
  return std::filesystem::is_regular_file(ToPath(soubor), chyba);
}

String AdresarModulu() {
  const String cesta = plgCestaModulu();
  // The trailing separator is kept: "C:\x\p.dll" gives "C:\x\". A path without any separator gives
  // empty, which leaves the file name relative.
  const size_t lomitko = cesta.find_last_of(u"/\\");
  return lomitko == String::npos ? String() : cesta.substr(0, lomitko + 1);
}

String KlicJazyka(int32_t jazyk) { return Format(u"%d", {jazyk}); }

}  // namespace

void plgNactiJazykoveDLL(const Ostrel& session, int32_t jazyk) {
  const String nazev = PluginKonfig().PluginJazykoveDLL_Ext(jazyk);
  const String soubor = nazev.empty() ? String() : AdresarModulu() + nazev;
  // Once the file exists, the function returns even when loading fails, so language 4 then gets no
  // fallback to the table's SK column.
  if (!soubor.empty() && SouborExistuje(soubor)) {
    TplgNactenyZdroj nacteny = NactiKnihovnu(soubor);
    if (nacteny.zdroj) {
      Zdroje().push_back({KlicJazyka(jazyk), std::move(nacteny.zdroj)});
    } else {
      session.ShowError(plgText(u"\001Chyba při načítání jazykového DLL\001\r") + soubor + u"\r\r" + nacteny.chyba);
    }
    return;
  }
  if (jazyk == 4) Zdroje().push_back({KlicJazyka(jazyk), std::make_unique<TplgJazykPrekladHlasek04>()});
}

bool plgNastavJazyk(const Ostrel& session, int32_t jazyk, int32_t jazyk2) {
  // plgJazykZCache asks for the language remembered by the last plgVyberJazykUzivatele.
  if (jazyk == plgJazykZCache) jazyk = gCache.first;
  if (jazyk2 == plgJazykZCache) jazyk2 = gCache.second;
  // The old sources go first. For languages 0 and 1, translation stays off and the call reports
  // success with the table's own texts.
  Zdroje().clear();
  gPrekladat = false;
  if (jazyk == 0 || jazyk == 1) return true;

  plgNactiJazykoveDLL(session, jazyk);
  // A second language is loaded only when it differs and is not plgJazykZadny. Its source comes
  // after the first, so it only fills gaps.
  if (jazyk2 != jazyk && jazyk2 != plgJazykZadny) plgNactiJazykoveDLL(session, jazyk2);
  gPrekladat = !Zdroje().empty();
  return gPrekladat;
}

bool plgVyberJazykUzivatele(const Ostrel& session) {
  // Without a row for the login the defaults {1, plgJazykZadny} hold, and a NULL column keeps its
  // own default.
  const OxQuery radek = session.OpenSql(u"SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()");
  std::pair<int32_t, int32_t> jazyky{1, plgJazykZadny};
  if (!radek.Eof()) {
    const Variant jazyk = radek.GetField(0);
    const Variant jazyk2 = radek.GetField(1);
    if (!jazyk.IsNullOrEmpty()) jazyky.first = jazyk.ToInt();
    if (!jazyk2.IsNullOrEmpty()) jazyky.second = jazyk2.ToInt();
  }
  // An unchanged pair reloads nothing. Otherwise the cache is updated first and true is returned
  // even when plgNastavJazyk loads no source.
  if (jazyky == gCache) return false;
  gCache = jazyky;
  plgNastavJazyk(session, jazyky.first, jazyky.second);
  return true;
}

std::pair<int32_t, int32_t> plgJazykCache() { return gCache; }

void plgUvolniJazyky() {
  Zdroje().clear();
  gPrekladat = false;
  // With the cache reset, the next plgVyberJazykUzivatele compares against {-1, -1} rather than
  // the last pair.
  gCache = {-1, -1};
}
