// Common helpers, the part that works on components: published properties by name, item lists,
// window placement and fonts.
#include <algorithm>
#include <utility>

#include "core/plgMain.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "vcl/Classes.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"
#include "rtl/Convert.h"

// Builds a value of any text kind through the private constructor, since the public text
// constructors always give vtUnicodeString; a caller holding an ANSI or wide string property needs
// the matching kind here.
TplgHodnotaVlastnosti TplgHodnotaVlastnosti::Text(Druh druh, StringView text) {
  TplgHodnotaVlastnosti hodnota(druh);
  hodnota.text_ = String(text);
  return hodnota;
}

// vtPointer is taken by class properties just as vtObject is.
TplgHodnotaVlastnosti TplgHodnotaVlastnosti::Ukazatel(TObject* object) {
  TplgHodnotaVlastnosti hodnota(vtPointer);
  hodnota.objekt_ = object;
  return hodnota;
}

namespace {

// The message quotes the property kind's name and the value kind's number: a vtAnsiString value
// gives 11.
[[noreturn]] void NezapojenyVariant(StringView druhVlastnosti, const TplgHodnotaVlastnosti& hodnota) {
  throw Exception(Format(u"plgMain.plgSetPropertiesOfObjectRTTI: nezapojeny typ variantu (%s,%d)",
                         {druhVlastnosti, static_cast<int>(hodnota.Kind())}));
}

// The value kind that each kind of string property takes.
TplgHodnotaVlastnosti::Druh TextovyDruh(TTypeKind kind) {
  // Only the four string property kinds reach here, so the default stands for tkUString.
  switch (kind) {
    case TTypeKind::tkString: return TplgHodnotaVlastnosti::vtString;
    case TTypeKind::tkLString: return TplgHodnotaVlastnosti::vtAnsiString;
    case TTypeKind::tkWString: return TplgHodnotaVlastnosti::vtWideString;
    default: return TplgHodnotaVlastnosti::vtUnicodeString;
  }
}

StringView NazevTextovehoDruhu(TTypeKind kind) {
  switch (kind) {
    case TTypeKind::tkString: return u"tkString";
    case TTypeKind::tkLString: return u"tkLString";
    case TTypeKind::tkWString: return u"tkWString";
    default: return u"tkUString";
  }
}

// Each property kind takes its own value kinds. Integers take only vtInteger. Enumerations take a
// boolean as the element "True" or "False", or any text kind as the element's name. Class
// properties take an object or a pointer.
void NastavVlastnost(TComponent& component, const TPropInfo& vlastnost, const TplgHodnotaVlastnosti& hodnota) {
  switch (vlastnost.kind) {
    case TTypeKind::tkInteger:
      if (hodnota.Kind() != TplgHodnotaVlastnosti::vtInteger) NezapojenyVariant(u"tkInteger", hodnota);
      SetOrdProp(component, vlastnost.name, hodnota.Cislo());
      return;
    case TTypeKind::tkEnumeration:
      if (hodnota.Kind() == TplgHodnotaVlastnosti::vtBoolean)
        SetEnumProp(component, vlastnost.name, hodnota.Cislo() != 0 ? u"True" : u"False");
      else if (hodnota.JeText())
        SetEnumProp(component, vlastnost.name, hodnota.TextHodnoty());
      else
        NezapojenyVariant(u"tkEnumeration", hodnota);
      return;
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString:
      // The text kind must match exactly: a tkLString property given a plain StringView
      // (vtUnicodeString) raises with "(tkLString,17)".
      if (hodnota.Kind() != TextovyDruh(vlastnost.kind)) NezapojenyVariant(NazevTextovehoDruhu(vlastnost.kind), hodnota);
      SetStrProp(component, vlastnost.name, hodnota.TextHodnoty());
      return;
    case TTypeKind::tkClass:
      if (hodnota.Kind() != TplgHodnotaVlastnosti::vtObject && hodnota.Kind() != TplgHodnotaVlastnosti::vtPointer)
        NezapojenyVariant(u"tkClass", hodnota);
      SetObjectProp(component, vlastnost.name, hodnota.Objekt());
      return;
    // Any other property kind raises, whatever the value's kind.
    default:
      throw Exception(Format(u"plgMain.plgSetPropertiesOfObjectRTTI: nezapojeny typ property (%d)",
                             {static_cast<int>(vlastnost.kind)}));
  }
}

bool JeTextovaVlastnost(TTypeKind kind) {
  return kind == TTypeKind::tkString || kind == TTypeKind::tkLString || kind == TTypeKind::tkWString ||
         kind == TTypeKind::tkUString;
}

}  // namespace

void plgSetPropertiesOfObjectRTTI(TComponent* component, const std::vector<String>& names,
                                  const std::vector<TplgHodnotaVlastnosti>& values) {
  // The null check comes first, so lists of unequal length on a null component raise nothing.
  if (component == nullptr) return;
  if (names.size() != values.size())
    throw Exception(Format(u"plgMain.plgSetPropertiesOfObjectRTTI: %d names for %d values",
                           {names.size(), values.size()}));
  // Properties are set in list order; a raise partway leaves the earlier ones already set.
  for (size_t i = 0; i < names.size(); ++i) {
    const TPropInfo* vlastnost = GetPropInfo(*component, names[i]);
    if (vlastnost != nullptr) NastavVlastnost(*component, *vlastnost, values[i]);
  }
}

TplgTextovaVlastnost plgCtiTextovouVlastnost(const TComponent& component, StringView name) {
  const TPropInfo* vlastnost = GetPropInfo(component, name);
  // A property of that name that is not a string kind counts as not found.
  if (vlastnost == nullptr || !JeTextovaVlastnost(vlastnost->kind)) return {};
  return {true, GetStrProp(component, name)};
}

// ---- Lists, windows and fonts --------------------------------------------------------------

bool plgNaplnPolozky(TStringList& items, StringView text, bool withKeys) {
  // A blank text returns before Clear, so the existing items stay.
  if (Trim(text).empty()) return true;
  TStringList radky;
  radky.SetText(text);
  TStringList nove;
  for (int i = 0; i < radky.Count(); ++i) {
    const String& radek = radky[i];
    const size_t rovnitko = radek.find(u'=');
    // A line without "=" still adds an empty item. With keys, the key is then the whole line:
    // "3=Tři" gives item "Tři" with key 3, while "abc" gives item "" with key -1.
    const String polozka = rovnitko == String::npos ? String() : radek.substr(rovnitko + 1);
    if (withKeys)
      nove.AddObject(polozka, StrToIntDef(radek.substr(0, std::min(rovnitko, radek.size())), -1));
    else
      nove.Add(polozka);
  }
  // Building into a separate list lets it be sorted before the old items are cleared.
  if (withKeys) nove.Sort();
  items.Clear();
  for (const auto& polozka : nove.Items()) items.AddObject(polozka.text, polozka.object);
  return true;
}

bool plgNaplnPolozky(TComboBox& combo, StringView text, bool withKeys) {
  return plgNaplnPolozky(combo.Items(), text, withKeys);
}

void plgNaplnDBComboBox(TComboBox& combo, StringView text, const std::optional<String>& zobrazenyText) {
  plgNaplnPolozky(combo, text, false);
  // An item that is still selected after the fill is kept, and the display text is not looked up.
  if (combo.ItemIndex() >= 0 || !zobrazenyText) return;
  const int index = combo.Items().IndexOf(*zobrazenyText);
  if (index >= 0) combo.SetItemIndex(index);
}

void plgVycentrujFormular(TCustomForm& form) {
  const TMonitor* monitor = form.Monitor();
  // Without a monitor, the whole screen starting at 0,0 serves as the area.
  const TRect oblast = monitor != nullptr ? monitor->WorkareaRect() : TRect{0, 0, Screen().Width(), Screen().Height()};
  // The form's own size limits keep it from shrinking below them.
  form.SetBounds(form.Left(), form.Top(), std::min(form.Width(), oblast.Width()), std::min(form.Height(), oblast.Height()));
  // The max keeps the top left corner on the area. For an area at Left 0 with width 1000, a
  // 600-wide form goes to 200, while a 1200-wide form that its limits kept large gets
  // (1000-1200)/2 = -100, which becomes 0.
  form.SetBounds(std::max(oblast.Left, oblast.Left + (oblast.Width() - form.Width()) / 2),
                 std::max(oblast.Top, oblast.Top + (oblast.Height() - form.Height()) / 2), form.Width(), form.Height());
}

bool plgMinimalizujAplikaci(TCustomForm&, TMessage& message) {
  // The system uses the low four bits of WParam internally, so they are masked off before
  // comparing. The form is not used.
  if ((message.WParam & 0xFFF0) != SC_MINIMIZE) return false;
  message.Result = 0;
  Application().EnableMainWindow(true);
  Application().Minimize();
  return true;
}

bool plgFontExistuje(StringView name) {
  // Face names are compared without regard to case.
  for (const String& font : Screen().Fonts())
    if (AnsiSameText(font, name)) return true;
  return false;
}

String plgNahradniFont(StringView name) {
  // The name is matched without regard to case. Microsoft Sans Serif is preferred to Tahoma, and
  // the name is kept when neither is installed.
  if (!SameText(name, u"MS Sans Serif")) return String(name);
  if (plgFontExistuje(u"Microsoft Sans Serif")) return u"Microsoft Sans Serif";
  if (plgFontExistuje(u"Tahoma")) return u"Tahoma";
  return String(name);
}
