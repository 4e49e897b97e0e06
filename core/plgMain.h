// Common helpers shared by the framework and the dispensary: SQL literals, version texts, the
// plug-in's version record, the host journal, browse numbers, column-type groups, value
// conversions, combo-box filling and the module path. None of them keeps state.
//
// SQL literals never depend on the user's locale: numbers use "." as the decimal separator and
// dates are written as 'yyyymmdd', whatever FormatSettings says.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/String.h"
#include "rtl/StringList.h"

class Ostrel;
class TComboBox;
class TComponent;
class TCustomForm;
class TObject;
struct TMessage;

// ---- SQL literals --------------------------------------------------------------------------

// N'text' with every apostrophe doubled: the server reads back exactly the text given.
String plgNStr(StringView text);
// The same literal; the dispensary's name for it.
String SQLText(StringView text);
// NULL when the trimmed text is empty, else plgNStr (text).
String SQLTextNeboNULL(StringView text);
// The decimal digits of n when n > 0, else NULL.
String SQLCisloNeboNULL(int64_t n);
// 'yyyymmdd', or NULL for the zero date.
String plgSQLDatum(TDateTime date);
// yyyymmdd hh:nn:ss.zzz (a colon whatever the locale's time separator), in quotes when asked;
// NULL for the zero date.
String plgSQLDatumCas(bool quoted, TDateTime dateTime);
// Formats value with the format (e.g. "%.6f") using "." for decimals and "," for thousands, then
// drops every blank and comma; the process's separators play no part.
String plgSQLCislo(StringView format, double value);
// 0x followed by two upper-case hexadecimal digits per byte.
String plgBinarniLiteral(std::span<const uint8_t> bytes);
// The text without the characters of the set; characters above U+00FF are always kept.
String plgOdstranZnaky(StringView text, StringView znaky);
// A GUID's text without "-", "{" and "}": its 32 hexadecimal digits.
String plgGUIDBezZnaku(StringView text);

// ---- Versions ------------------------------------------------------------------------------
// A version value: high dword (major << 8) | minor, low dword a date written in hexadecimal
// digits YYYYMMDD.

inline constexpr uint64_t plgVerzePluginu = (uint64_t{0x200} << 32) | 0x20250301;

// Text of a version value by kind: 0 "Maj.Min", 1 Maj, 2 Min, 3 the date digits, 4
// "Maj.Min.YYYY.MMDD", 5 as 4 followed by " - UNICODE", 6 twelve hexadecimal digits; any other
// kind gives an empty text. Maj and Min are hexadecimal without a leading zero.
String plgVerzeText(int kind, uint64_t version);
// plgVerzeText of the plug-in's own version.
String plgVerzePluginuText(int kind);
// "MS SQL Server <name>" for a (major << 24) | (minor << 16) | build version number.
String plgVerzeSQLServeruText(int32_t number);

// ---- The plug-in's version record, database and journal --------------------------------------

struct TplgPluginInfo {
  bool ZmenyOK = false;  // the last installation completed all its changes
  String Verze;          // twelve hexadecimal digits; "000000000000" when never installed
};
// Reads the plug-in's row of TabPluginInfo.
TplgPluginInfo plgCtiPluginInfo(const Ostrel& session);
// Compares a stored version text with the plug-in's own: 0 the same (ignoring case), 1 the
// database is newer, 2 the database is older.
int plgPorovnejVerzi(StringView stored);
// Name of the session's current database.
String plgAktualniDatabaze(const Ostrel& session);
// Writes a line to the host journal: "<system name> - <text>", at most 255 characters.
void plgZapisDoZurnalu(const Ostrel& session, uint8_t kind, int32_t code, StringView text);

// ---- Browses -------------------------------------------------------------------------------

// The host numbers plug-in browses as TabObecnyPrehled.Cislo + this offset; lower numbers are
// the host's own browses.
inline constexpr int32_t plgPosunCislaPrehledu = 100000;

// True when the name starts with "hvw_" (any case).
bool plgJeView(StringView name);
// True for the host number of a plug-in browse.
bool plgJeCisloPrehleduPluginu(int32_t number);
// Host number of the plug-in browse with this view; 0 (without asking the host) when the view
// name is not a view. A browse the host does not know raises an error that names the view and
// the browse's name `jmeno` and asks for the installation.
int32_t plgCisloPrehledu(const Ostrel& session, StringView viewName, StringView jmeno);
// View name of a plug-in browse by its host number; empty for host browses. An unknown number
// raises an error that asks for the installation.
String plgNazevPrehledu(const Ostrel& session, int32_t number);

// ---- Column types and values ---------------------------------------------------------------

// Group of a column type (by the type's ordinal): 0 none, 1 integers and bit, 2 decimals and
// float, 3 character types, 4 date and time, 5 binary and image.
int plgSkupinaTypu(int typ);
// True for the types whose values may be summed: groups 1 and 2 without the bit type.
bool plgJeCiselnyTyp(int typ);
template <class T>
  requires std::is_enum_v<T>
int plgSkupinaTypu(T typ) {
  return plgSkupinaTypu(static_cast<int>(typ));
}
template <class T>
  requires std::is_enum_v<T>
bool plgJeCiselnyTyp(T typ) {
  return plgJeCiselnyTyp(static_cast<int>(typ));
}

// Display text of a value under a conversion list of value=text lines: a null value shows the
// list's NULL line or "(není)"; any other value its line's text, or itself when it has no line.
String plgKonverzeHodnoty(bool isNull, StringView value, const TStringList& list);
// The text's name=value lines as value=name lines (split at the first "="); other lines are left
// out.
TStringList plgProhodNazevHodnotu(StringView text);

// ---- Components ----------------------------------------------------------------------------

// One value for plgSetPropertiesOfObjectRTTI. Its kind carries the platform's numbering of
// open-array values, which the error texts quote.
class TplgHodnotaVlastnosti {
 public:
  enum Druh : int {
    vtInteger = 0,
    vtBoolean = 1,
    vtString = 4,
    vtPointer = 5,
    vtObject = 7,
    vtAnsiString = 11,
    vtWideString = 15,
    vtUnicodeString = 17,
  };

  TplgHodnotaVlastnosti(int32_t value) : druh_(vtInteger), cislo_(value) {}       // NOLINT(implicit)
  TplgHodnotaVlastnosti(bool value) : druh_(vtBoolean), cislo_(value ? 1 : 0) {}  // NOLINT(implicit)
  TplgHodnotaVlastnosti(StringView text) : druh_(vtUnicodeString), text_(text) {}  // NOLINT(implicit)
  TplgHodnotaVlastnosti(const char16_t* text) : TplgHodnotaVlastnosti(StringView(text)) {}  // NOLINT
  TplgHodnotaVlastnosti(const String& text) : TplgHodnotaVlastnosti(StringView(text)) {}  // NOLINT
  TplgHodnotaVlastnosti(TObject* object) : druh_(vtObject), objekt_(object) {}    // NOLINT(implicit)
  TplgHodnotaVlastnosti(const char*) = delete;
  // The other kinds of text and a plain pointer, for callers that hold them.
  static TplgHodnotaVlastnosti Text(Druh druh, StringView text);
  static TplgHodnotaVlastnosti Ukazatel(TObject* object);

  Druh Kind() const { return druh_; }
  int64_t Cislo() const { return cislo_; }
  const String& TextHodnoty() const { return text_; }
  TObject* Objekt() const { return objekt_; }
  bool JeText() const {
    return druh_ == vtString || druh_ == vtAnsiString || druh_ == vtWideString || druh_ == vtUnicodeString;
  }

 private:
  TplgHodnotaVlastnosti(Druh druh) : druh_(druh) {}
  Druh druh_;
  int64_t cislo_ = 0;
  String text_;
  TObject* objekt_ = nullptr;
};

// Sets published properties by name: names[i] := values[i]. Nothing happens for a null component;
// a name the component does not publish is skipped. A value of a kind the property does not take,
// or a property kind that is not supported, raises an Exception; so do lists of unequal length.
void plgSetPropertiesOfObjectRTTI(TComponent* component, const std::vector<String>& names,
                                  const std::vector<TplgHodnotaVlastnosti>& values);

// Reads a published text property: found false when the component has no text property of
// that name.
struct TplgTextovaVlastnost {
  bool Nalezena = false;
  String Text;
};
TplgTextovaVlastnost plgCtiTextovouVlastnost(const TComponent& component, StringView name);

// ---- Lists, windows and fonts --------------------------------------------------------------

// Replaces the items by the parts after the first "=" of the text's key=value lines; with keys,
// each item carries its key as an int32_t (-1 when not numeric) and the items are sorted. A blank
// text changes nothing. Returns true.
bool plgNaplnPolozky(TStringList& items, StringView text, bool withKeys);
bool plgNaplnPolozky(TComboBox& combo, StringView text, bool withKeys);
// Fills a combo bound to a field: plgNaplnPolozky without keys, then, when no item is selected,
// selects the item equal to the field's display text (absent: the combo is not bound).
void plgNaplnDBComboBox(TComboBox& combo, StringView text, const std::optional<String>& zobrazenyText = std::nullopt);

// Centres the form in the work area of its monitor (the whole screen without one). A form larger
// than the work area is first made as small as the area, but no smaller than its size limits let
// it be; one that is still larger keeps its top left corner (its caption) on the area.
void plgVycentrujFormular(TCustomForm& form);
// For the system command "minimise": minimises the host's application together with the plug-in's
// window (message result 0) and returns true; other commands return false.
bool plgMinimalizujAplikaci(TCustomForm& form, TMessage& message);
// True when a font of that face name is installed.
bool plgFontExistuje(StringView name);
// "MS Sans Serif" becomes "Microsoft Sans Serif" or else "Tahoma" when installed; other names stay.
String plgNahradniFont(StringView name);

// ---- Files ---------------------------------------------------------------------------------

// Full path of the plug-in's own library file (not of the host program).
String plgCestaModulu();
