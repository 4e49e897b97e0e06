// Published properties read and written by name and kind.
#include <gtest/gtest.h>

#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

namespace {

// Each test gets a new form with an edit and a label, both made with the form as owner and
// parented to it, so no value written in one test reaches another.
class PropertyTest : public ::testing::Test {
 protected:
  PropertyTest() : form(Make<TForm>(nullptr)), edit(New<TEdit>(*form)), label(New<TLabel>(*form)) {
    edit.SetName(u"EditName");
    edit.SetParent(form.get());
    label.SetName(u"lbName");
    label.SetParent(form.get());
  }
  // The form is declared before the two references, and members are initialized in declaration
  // order, so the form exists when New dereferences it.
  Owned<TForm> form;
  TEdit& edit;
  TLabel& label;
};

TEST_F(PropertyTest, KindsAreTheOnesTheirClassPublishes) {
  struct Case {
    const TObject* object;
    const char16_t* property;
    TTypeKind kind;
  };
  // ReadOnly is a boolean but reports as an enumeration, and FocusControl and Font are object
  // references that report as tkClass; "tag" is written in lower case and still matches Tag.
  const Case cases[] = {
      {&edit, u"Text", TTypeKind::tkUString},        {&edit, u"ReadOnly", TTypeKind::tkEnumeration},
      {&edit, u"PasswordChar", TTypeKind::tkWChar},  {&edit, u"tag", TTypeKind::tkInteger},
      {&label, u"Caption", TTypeKind::tkUString},    {&label, u"FocusControl", TTypeKind::tkClass},
      {&label, u"Font", TTypeKind::tkClass},         {form.get(), u"BorderStyle", TTypeKind::tkEnumeration},
      {form.get(), u"ClientWidth", TTypeKind::tkInteger},
  };
  for (const Case& c : cases) {
    // The property name is streamed into the failure so the failing case can be told apart.
    EXPECT_EQ(PropType(*c.object, c.property), c.kind) << ToUtf8(c.property);
  }
}

TEST_F(PropertyTest, APropertyTheClassDoesNotHaveIsFoundMissing) {
  EXPECT_FALSE(IsPublishedProp(edit, u"Caption"));  // an edit has a text, not a caption
  EXPECT_FALSE(IsPublishedProp(label, u"Text"));
  EXPECT_FALSE(IsPublishedProp(label, u"Nonsense"));
  // GetPropInfo reports an unknown name as null, while GetStrProp throws EPropertyError for it.
  EXPECT_EQ(GetPropInfo(edit, u"Caption"), nullptr);
  EXPECT_THROW(GetStrProp(edit, u"Caption"), EPropertyError);
}

TEST_F(PropertyTest, ValuesWrittenByNameReachTheControl) {
  // "text" in lower case finds Text; SetEnumProp takes the value's name, here "True" for a
  // boolean, and SetOrdProp writes both an integer and a character.
  SetStrProp(edit, u"text", u"Novák");
  SetEnumProp(edit, u"ReadOnly", u"True");
  SetOrdProp(edit, u"Tag", 0x55);
  SetOrdProp(edit, u"PasswordChar", u'*');
  SetEnumProp(*form, u"BorderStyle", u"bsDialog");
  SetObjectProp(label, u"FocusControl", &edit);
  EXPECT_EQ(edit.Text(), u"Novák");
  EXPECT_TRUE(edit.ReadOnly());
  EXPECT_EQ(edit.Tag(), 0x55);
  EXPECT_EQ(edit.PasswordChar(), u'*');
  EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsDialog);
  EXPECT_EQ(label.FocusControl(), &edit);
  // GetPropText writes an enumeration as its value name, a character as itself and a component
  // reference as that component's name, "EditName" from the fixture.
  EXPECT_EQ(GetPropText(edit, u"ReadOnly"), u"True");
  EXPECT_EQ(GetPropText(edit, u"PasswordChar"), u"*");
  EXPECT_EQ(GetPropText(label, u"FocusControl"), u"EditName");
  EXPECT_EQ(GetPropText(*form, u"BorderStyle"), u"bsDialog");
}

TEST_F(PropertyTest, WrongValuesAreRefused) {
  // These are refused: an unknown enumeration name, an ordinal that is not one of BorderStyle's
  // values, a string written to an integer property, and a popup menu given to FocusControl.
  EXPECT_THROW(SetEnumProp(edit, u"ReadOnly", u"Maybe"), EPropertyError);
  EXPECT_THROW(SetOrdProp(*form, u"BorderStyle", 17), EPropertyError);
  EXPECT_THROW(SetStrProp(edit, u"Tag", u"1"), EPropertyError);
  TPopupMenu& menu = New<TPopupMenu>(*form);
  EXPECT_THROW(SetObjectProp(label, u"FocusControl", &menu), EPropertyError);
  // A refused write leaves FocusControl at its earlier null.
  EXPECT_EQ(label.FocusControl(), nullptr);
}

// The font is assigned into the label's own font, so GetObjectProp still returns the label's
// object and not the address of the local.
TEST_F(PropertyTest, SubObjectsAreCopiedIntoNotReplaced) {
  TFont bold;
  bold.SetName(u"Courier New");
  bold.SetBold(true);
  SetObjectProp(label, u"Font", &bold);
  EXPECT_EQ(label.Font().Name(), u"Courier New");
  EXPECT_TRUE(label.Font().Bold());
  EXPECT_NE(GetObjectProp(label, u"Font"), &bold);
}

TEST_F(PropertyTest, AReferenceToAFreedComponentReadsEmpty) {
  Owned<TEdit> other = Make<TEdit>(form.get());
  label.SetFocusControl(other.get());
  // Freeing the edit before the form clears the label's reference, so the property reads null and
  // its text reads empty.
  other.reset();
  EXPECT_EQ(label.FocusControl(), nullptr);
  EXPECT_EQ(GetPropText(label, u"FocusControl"), u"");
}

}  // namespace
