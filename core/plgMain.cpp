// Common helpers: SQL literals, version texts, the version record, journal, browse numbers,
// column-type groups and the module path.
#include "core/plgMain.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/plgHlasky.h"
#include "core/plgKonfig.h"
#include "ostrel/Ostrel.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/Variant.h"
#include "sysrt/sysrt.h"

// ---- SQL literals --------------------------------------------------------------------------

String plgNStr(StringView text) { return u"N" + QuotedStr(text, u'\''); }

// Identical to plgNStr: a Unicode literal with embedded quotes doubled.
String SQLText(StringView text) { return plgNStr(text); }

// Only the blank test trims; non-blank text is quoted untrimmed, spaces included.
String SQLTextNeboNULL(StringView text) { return Trim(text).empty() ? String(u"NULL") : plgNStr(text); }

// Zero and negative numbers become NULL: 5 gives "5", 0 gives "NULL".
String SQLCisloNeboNULL(int64_t n) { return n > 0 ? Format(u"%d", {n}) : String(u"NULL"); }

String plgSQLCislo(StringView format, double value) {
  // Invariant formatting keeps the full stop as the decimal separator; removing spaces and commas
  // then drops any thousands grouping, so the result is a plain SQL number.
  return plgOdstranZnaky(Format(InvariantFormatSettings(), format, {value}), u" ,");
}

// Two uppercase hex digits per byte, high nibble first: {0x0A, 0xFF} gives "0x0AFF"; no bytes give
// "0x".
String plgBinarniLiteral(std::span<const uint8_t> bytes) {
  static constexpr char16_t kCislice[] = u"0123456789ABCDEF";
  String result = u"0x";
  result.reserve(2 + bytes.size() * 2);
  for (const uint8_t b : bytes) {
    result.push_back(kCislice[b >> 4]);
    result.push_back(kCislice[b & 0x0F]);
  }
  return result;
}

String plgOdstranZnaky(StringView text, StringView znaky) {
  String result;
  result.reserve(text.size());
  for (const char16_t c : text)
    if (c > 0xFF || znaky.find(c) == StringView::npos) result.push_back(c);
  return result;
}

String plgGUIDBezZnaku(StringView text) { return plgOdstranZnaky(text, u"-{}"); }

// ---- Versions ------------------------------------------------------------------------------

namespace {

// A version byte as "%.2x" with one leading zero removed: 0x02 -> "2", 0x0A -> "A", 0 -> "0".
String CastVerze(uint32_t value) {
  String text = Format(u"%.2x", {value & 0xFF});
  // Only one leading zero goes, and only from two digits: 0x10 stays "10".
  if (text.size() > 1 && text[0] == u'0') text.erase(0, 1);
  return text;
}

struct TplgNazevSQLServeru {
  int32_t Od;  // the first version number with this name
  StringView Nazev;
};

// Highest first: the first row whose threshold the number reaches names it.
constexpr std::array<TplgNazevSQLServeru, 26> kNazvySQLServeru = {{
    {0x0C000000, u"2014"},        {0x0B0013C2, u"2012 SP2"},    {0x0B000BB8, u"2012 SP1"},
    {0x0B000000, u"2012"},        {0x0A321770, u"2008 R2 SP3"}, {0x0A320FA0, u"2008 R2 SP2"},
    {0x0A3209C4, u"2008 R2 SP1"}, {0x0A320000, u"2008 R2"},     {0x0A001770, u"2008 SP4"},
    {0x0A00157C, u"2008 SP3"},    {0x0A000FA0, u"2008 SP2"},    {0x0A0009E3, u"2008 SP1"},
    {0x0A000000, u"2008"},        {0x09000FC3, u"2005 SP3"},    {0x09000BE2, u"2005 SP2"},
    {0x090007FF, u"2005 SP1"},    {0x09000000, u"2005"},        {0x080007F7, u"2000 SP4"},
    {0x080002F8, u"2000 SP3"},    {0x08000216, u"2000 SP2"},    {0x08000180, u"2000 SP1"},
    {0x07320000, u"2000"},        {0x07000427, u"7.00 SP4"},    {0x070003C1, u"7.00 SP3"},
    {0x0700034A, u"7.00 SP2"},    {0x070002BB, u"7.00 SP1"},
}};

// Linear scan of the table sorted highest first: 0x0A0009E3 is below every 2008 SP2+ row and first
// reaches "2008 SP1"; anything below the last row gives "7.00".
StringView NazevSQLServeru(int32_t number) {
  for (const TplgNazevSQLServeru& radek : kNazvySQLServeru)
    if (number >= radek.Od) return radek.Nazev;
  return u"7.00";
}

}  // namespace

// The high 32 bits carry the major byte (bits 8-15) and the minor byte (bits 0-7), the low 32 bits
// a date as hex digits. For (0x200 << 32) | 0x20130501: maj "2", min "0", datum "20130501"; kind 4
// gives "2.0.2013.0501" and kind 6 "020020130501".
String plgVerzeText(int kind, uint64_t version) {
  const auto high = static_cast<uint32_t>(version >> 32);
  const auto low = static_cast<uint32_t>(version);
  // CastVerze masks with 0xFF, so bits above the major byte are ignored.
  const String maj = CastVerze(high >> 8);
  const String min = CastVerze(high);
  const String datum = Format(u"%.8x", {low});
  switch (kind) {
    case 0: return Format(u"%s.%s", {maj, min});
    case 1: return maj;
    case 2: return min;
    case 3: return datum;
    // The eight date digits are split 4 + 4: "20130501" becomes "2013.0501".
    case 4: return Format(u"%s.%s.%s.%s", {maj, min, Copy(datum, 0, 4), Copy(datum, 4)});
    case 5: return plgVerzeText(4, version) + u" - UNICODE";
    case 6: return Format(u"%.12x", {version});
    default: return {};
  }
}

String plgVerzePluginuText(int kind) { return plgVerzeText(kind, plgVerzePluginu); }

String plgVerzeSQLServeruText(int32_t number) { return Format(u"MS SQL Server %s", {NazevSQLServeru(number)}); }

// ---- Column types --------------------------------------------------------------------------

int plgSkupinaTypu(int typ) {
  // Type codes map to groups 1 to 5; any code outside these ranges falls to 0.
  if (typ >= 1 && typ <= 7) return 1;    // integers and bit
  if (typ >= 8 && typ <= 13) return 3;   // character types
  if (typ == 14 || typ == 16) return 5;  // binary and image
  if (typ == 17 || typ == 18) return 4;  // date and time
  if (typ >= 19 && typ <= 28) return 2;  // decimals and float
  return 0;                              // not given, varbinary, out of range
}

bool plgJeCiselnyTyp(int typ) {
  constexpr int kBit = 7;
  const int skupina = plgSkupinaTypu(typ);
  // Bit sits in group 1 but is excluded, so only integers, decimals and floats count as numeric.
  return (skupina == 1 || skupina == 2) && typ != kBit;
}

// ---- The plug-in's version record, database and journal --------------------------------------

namespace {

// The first row of a query, or nothing when it returned none.
String PrvniHodnota(const OxQuery& dotaz) { return dotaz.Eof() ? String() : dotaz.GetField(0).ToString(); }

// The first `count` UTF-16 units of a text, one fewer when the cut would split a surrogate pair.
String Zacatek(StringView text, size_t count) {
  // A text that fits is returned whole; only longer texts are cut.
  if (text.size() <= count) return String(text);
  // Backing off one unit keeps a high surrogate from ending the text without its pair.
  if (count > 0 && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) --count;
  return String(text.substr(0, count));
}

}  // namespace

TplgPluginInfo plgCtiPluginInfo(const Ostrel& session) {
  const OxQuery dotaz = session.OpenSql(Format(
      u"IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=%s)\r"
      u"SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE NazevSys=%0:s\r"
      u"ELSE\r"
      u"SELECT %s, CAST(0 AS INT)",
      {plgNStr(PluginKonfig().PluginSystemoveJmeno()), plgNStr(u"000000000000")}));
  // The defaults stand when the query returns no row.
  TplgPluginInfo info{.ZmenyOK = false, .Verze = u"000000000000"};
  if (dotaz.Eof()) return info;
  info.Verze = dotaz.GetField(0).ToString();
  const Variant zmenyOK = dotaz.GetField(1);
  // A NULL or empty ZmenyOK counts as false; only the integer 1 counts as true.
  info.ZmenyOK = !zmenyOK.IsNullOrEmpty() && zmenyOK.ToInt() == 1;
  return info;
}

// Case-insensitive equality gives 0, otherwise an ordinal compare: greater stored text gives 1,
// anything else 2. Both sides are 12 zero-padded hex digits, so text order follows numeric order.
int plgPorovnejVerzi(StringView stored) {
  const String vlastni = plgVerzePluginuText(6);
  if (SameText(stored, vlastni)) return 0;
  return CompareStr(stored, vlastni) > 0 ? 1 : 2;
}

String plgAktualniDatabaze(const Ostrel& session) { return PrvniHodnota(session.OpenSql(u"SELECT DB_NAME()")); }

void plgZapisDoZurnalu(const Ostrel& session, uint8_t kind, int32_t code, StringView text) {
  constexpr size_t kDelkaZaznamu = 255;
  // The system-name prefix is added before the cut, so the 255-unit limit includes it.
  const String zaznam = Zacatek(PluginKonfig().PluginSystemoveJmeno() + u" - " + String(text), kDelkaZaznamu);
  session.ExecSql(Format(u"EXEC dbo.hp_ZapisDoZurnalu %d,%d,%s", {kind, code, plgNStr(zaznam)}));
}

// ---- Browses -------------------------------------------------------------------------------

bool plgJeView(StringView name) { return SameText(LeftStr(name, 4), u"hvw_"); }

// Numbers at or above plgPosunCislaPrehledu belong to the plug-in's browses.
bool plgJeCisloPrehleduPluginu(int32_t number) { return number > plgPosunCislaPrehledu - 1; }

namespace {

// The error of a browse the host does not know: its own text, then the request to install.
[[noreturn]] void ChybiPrehled(TplgTxt hlaska, std::initializer_list<FormatArg> args) {
  // The install request is appended as the last argument, so the row's own pattern fills first and
  // this text fills the trailing "%s".
  std::vector<FormatArg> vsechny(args);
  const String instalace = plgHlaska(61);  // "Je třeba spustit instalaci pluginu!"
  vsechny.emplace_back(instalace);
  // The U+0001 marks around the request emphasise it when the host shows the message.
  throw Exception(FormatList(FormatSettings, plgHlaska(hlaska) + u"\r\r\001%s\001", vsechny));
}

}  // namespace

int32_t plgCisloPrehledu(const Ostrel& session, StringView viewName, StringView jmeno) {
  // A name not starting with "hvw_" gives 0 without a query.
  if (!plgJeView(viewName)) return 0;
  const OxQuery dotaz =
      session.OpenSql(Format(u"SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=%s", {plgNStr(viewName)}));
  if (dotaz.Eof()) ChybiPrehled(86, {viewName, jmeno});  // "Nebyl nalezen def.přehled %s (%s)!"
  // The offset separates plug-in browse numbers from the host's; plgNazevPrehledu subtracts it
  // again.
  return dotaz.GetField(0).ToInt() + plgPosunCislaPrehledu;
}

String plgNazevPrehledu(const Ostrel& session, int32_t number) {
  if (!plgJeCisloPrehleduPluginu(number)) return {};
  // Removing the offset gives the host's own number, which the query and the error message use.
  const int32_t cislo = number - plgPosunCislaPrehledu;
  const OxQuery dotaz = session.OpenSql(Format(u"SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=%d", {cislo}));
  if (dotaz.Eof()) ChybiPrehled(87, {IntToStr(cislo)});  // "Nebyl nalezen def.přehled číslo %s!"
  return dotaz.GetField(0).ToString();
}

// ---- Files ---------------------------------------------------------------------------------

String plgCestaModulu() {
  // Any function of the plug-in names the module that holds its code.
  const auto* adresa = reinterpret_cast<const void*>(&plgCestaModulu);
  // The first try uses 512 bytes; a length that fills the buffer is taken as truncated and read
  // again with delka + 1 bytes.
  std::string cesta(512, '\0');
  int32_t delka = SysGetModuleFileName(adresa, cesta.data(), static_cast<int32_t>(cesta.size()));
  if (delka >= static_cast<int32_t>(cesta.size())) {
    cesta.assign(static_cast<size_t>(delka) + 1, '\0');
    delka = SysGetModuleFileName(adresa, cesta.data(), static_cast<int32_t>(cesta.size()));
  }
  // A negative length, a failure, yields an empty path.
  cesta.resize(static_cast<size_t>(std::max(delka, 0)));
  return FromUtf8(cesta);
}

// ---- Dates ---------------------------------------------------------------------------------

String plgSQLDatum(TDateTime date) {
  // A zero date is "no date" and becomes NULL; otherwise the quoted yyyymmdd form, which SQL
  // Server reads the same under every language setting.
  if (date == 0) return u"NULL";
  const DateTimeParts d = DecodeDateTime(date);
  return QuotedStr(Format(u"%.4d%.2d%.2d", {d.year, d.month, d.day}));
}

String plgSQLDatumCas(bool quoted, TDateTime dateTime) {
  if (dateTime == 0) return u"NULL";
  const DateTimeParts d = DecodeDateTime(dateTime);
  // Milliseconds are three zero-padded digits after the point; unquoted output lets the caller
  // embed the text in a larger literal.
  const String text = Format(u"%.4d%.2d%.2d %.2d:%.2d:%.2d.%.3d",
                             {d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond});
  return quoted ? QuotedStr(text) : text;
}

// ---- Values and lists ----------------------------------------------------------------------

String plgKonverzeHodnoty(bool isNull, StringView value, const TStringList& list) {
  // A NULL value uses the list's "NULL" entry when present, else row 7 of the message table.
  if (isNull) {
    const int radek = list.IndexOfName(u"NULL");
    return radek >= 0 ? list.ValueFromIndex(radek) : plgHlaska(7);  // "(není)"
  }
  const int radek = list.IndexOfName(value);
  // A value with no entry in the list is returned unchanged.
  return radek >= 0 ? list.ValueFromIndex(radek) : String(value);
}

TStringList plgProhodNazevHodnotu(StringView text) {
  TStringList vstup;
  vstup.SetText(text);
  TStringList vysledek;
  for (int i = 0; i < vstup.Count(); ++i) {
    const String& radek = vstup[i];
    const size_t rovnitko = radek.find(u'=');
    // Lines without "=" are dropped rather than kept as names with no value.
    if (rovnitko == String::npos) continue;  // not a name=value line
    // Split at the first "=": "a=b" becomes "b=a", and "a=b=c" becomes "b=c=a".
    vysledek.Add(radek.substr(rovnitko + 1) + u"=" + radek.substr(0, rovnitko));
  }
  return vysledek;
}
