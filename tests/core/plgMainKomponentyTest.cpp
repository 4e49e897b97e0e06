// Setting and reading published properties by name.
#include <gtest/gtest.h>

#include "core/plgMain.h"
#include "rtl/Exceptions.h"
#include "vcl/Classes.h"
#include "vcl/TypInfo.h"

namespace {

// Converts to UTF-8 so that failed comparisons print readably.
std::string U8(StringView text) { return ToUtf8(text); }

// A component with one published property of each kind the helper meets.
class TVzor : public TComponent {
 public:
  using TComponent::TComponent;
  enum TZarovnani { taLeft, taRight, taCenter };

  int Sirka() const { return sirka_; }
  void SetSirka(int sirka) { sirka_ = sirka; }
  bool Viditelny() const { return viditelny_; }
  void SetViditelny(bool viditelny) { viditelny_ = viditelny; }
  TZarovnani Zarovnani() const { return zarovnani_; }
  void SetZarovnani(TZarovnani zarovnani) { zarovnani_ = zarovnani; }
  const String& Popis() const { return popis_; }
  void SetPopis(const String& popis) { popis_ = popis; }
  TComponent* Soused() const { return soused_; }
  void SetSoused(TComponent* soused) { soused_ = soused; }
  char16_t Znak() const { return znak_; }
  void SetZnak(char16_t znak) { znak_ = znak; }

  // A function-local static built once on first use. It chains TComponent's table, so inherited
  // properties stay reachable by name alongside these six.
  static const TPropertyTable& StaticProperties() {
    static const TPropertyTable table(
        TComponent::StaticProperties(),
        {IntProperty<TVzor>(u"Sirka", &TVzor::Sirka, &TVzor::SetSirka),
         BoolProperty<TVzor>(u"Viditelny", &TVzor::Viditelny, &TVzor::SetViditelny),
         EnumProperty<TVzor>(u"Zarovnani", {u"taLeft", u"taRight", u"taCenter"}, &TVzor::Zarovnani,
                             &TVzor::SetZarovnani),
         StringProperty<TVzor>(u"Popis", &TVzor::Popis, &TVzor::SetPopis),
         ObjectProperty<TVzor>(u"Soused", &TVzor::Soused, &TVzor::SetSoused),
         CharProperty<TVzor>(u"Znak", &TVzor::Znak, &TVzor::SetZnak)});
    return table;
  }
  // The setter helper finds properties through this override, so only the entries above are
  // settable on TVzor.
  const TPropertyTable& Published() const override { return StaticProperties(); }

 private:
  int sirka_ = 0;
  bool viditelny_ = false;
  TZarovnani zarovnani_ = taLeft;
  String popis_;
  TComponent* soused_ = nullptr;
  char16_t znak_ = u' ';
};

// Sets one property and returns the exception's message, or "(no error)" when nothing was raised.
String Chyba(TVzor& vzor, const String& jmeno, const TplgHodnotaVlastnosti& hodnota) {
  try {
    plgSetPropertiesOfObjectRTTI(&vzor, {jmeno}, {hodnota});
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(no error)";
}

TEST(plgSetPropertiesOfObjectRTTI, SetsEachKindByName) {
  TVzor vzor(nullptr);
  TComponent soused(nullptr);
  // Names and values pair by position. "sirka" finds Sirka, so the lookup ignores case, and the
  // unknown "NeniTakova" is skipped without an error.
  plgSetPropertiesOfObjectRTTI(&vzor, {u"sirka", u"Viditelny", u"Zarovnani", u"Popis", u"Soused", u"NeniTakova"},
                               {120, true, u"taCenter", u"Doklad", &soused, 5});
  EXPECT_EQ(vzor.Sirka(), 120);
  EXPECT_TRUE(vzor.Viditelny());
  EXPECT_EQ(vzor.Zarovnani(), TVzor::taCenter);
  EXPECT_EQ(vzor.Popis(), u"Doklad");
  EXPECT_EQ(vzor.Soused(), &soused);

  // The text "False" is accepted for a bool property, and a null pointer value clears the object
  // property.
  plgSetPropertiesOfObjectRTTI(&vzor, {u"Viditelny", u"Soused"}, {u"False", TplgHodnotaVlastnosti::Ukazatel(nullptr)});
  EXPECT_FALSE(vzor.Viditelny());
  EXPECT_EQ(vzor.Soused(), nullptr);

  // A null component is a no-op and does not throw.
  plgSetPropertiesOfObjectRTTI(nullptr, {u"Sirka"}, {1});  // no component: nothing
}

TEST(plgSetPropertiesOfObjectRTTI, RefusesValuesOfTheWrongKind) {
  TVzor vzor(nullptr);
  const String prefix = u"plgMain.plgSetPropertiesOfObjectRTTI: ";
  // Each refusal names the property's kind and, after the comma, a number for the kind of value
  // given. Text, bool and the ordinal 2 are all refused for their properties, since an enumeration
  // needs its value's name, as "taCenter" above.
  EXPECT_EQ(U8(Chyba(vzor, u"Sirka", u"12")), U8(prefix + u"nezapojeny typ variantu (tkInteger,17)"));
  EXPECT_EQ(U8(Chyba(vzor, u"Sirka", true)), U8(prefix + u"nezapojeny typ variantu (tkInteger,1)"));
  EXPECT_EQ(U8(Chyba(vzor, u"Zarovnani", 2)), U8(prefix + u"nezapojeny typ variantu (tkEnumeration,0)"));
  EXPECT_EQ(U8(Chyba(vzor, u"Popis", 7)), U8(prefix + u"nezapojeny typ variantu (tkUString,0)"));
  EXPECT_EQ(U8(Chyba(vzor, u"Popis", TplgHodnotaVlastnosti::Text(TplgHodnotaVlastnosti::vtAnsiString, u"x"))),
            U8(prefix + u"nezapojeny typ variantu (tkUString,11)"));
  EXPECT_EQ(U8(Chyba(vzor, u"Soused", u"x")), U8(prefix + u"nezapojeny typ variantu (tkClass,17)"));
  // A char property is refused whatever the value, with a message about the property's type rather
  // than the value's.
  EXPECT_EQ(U8(Chyba(vzor, u"Znak", u"x")), U8(prefix + u"nezapojeny typ property (9)"));
  // The refused calls left the earlier values untouched.
  EXPECT_EQ(vzor.Sirka(), 0);
  EXPECT_EQ(vzor.Popis(), u"");
}

TEST(plgSetPropertiesOfObjectRTTI, UnequalListsAreAnError) {
  TVzor vzor(nullptr);
  // Lists of different lengths raise an error instead of setting the shorter prefix.
  EXPECT_THROW(plgSetPropertiesOfObjectRTTI(&vzor, {u"Sirka", u"Popis"}, {1}), Exception);
}

TEST(plgCtiTextovouVlastnost, FindsOnlyTextProperties) {
  TVzor vzor(nullptr);
  vzor.SetPopis(u"Řada");
  // "popis" finds Popis, ignoring case. Sirka exists but is an integer, so it is reported as not
  // found.
  const TplgTextovaVlastnost popis = plgCtiTextovouVlastnost(vzor, u"popis");
  EXPECT_TRUE(popis.Nalezena);
  EXPECT_EQ(U8(popis.Text), "Řada");
  EXPECT_FALSE(plgCtiTextovouVlastnost(vzor, u"NeniTakova").Nalezena);
  EXPECT_FALSE(plgCtiTextovouVlastnost(vzor, u"Sirka").Nalezena);
}

}  // namespace
