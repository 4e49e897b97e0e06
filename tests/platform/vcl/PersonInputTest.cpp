// What a person does to a form that only real windows let them do, and the keys that move through
// combo boxes and trees: the form library's side of it, the same for every window driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenuChooser.h"
#include "host/ScriptedDriver.h"
#include "sysrt/WindowDriver.h"
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/FormView.h"
#include "vcl/Forms.h"
#include "vcl/Keyboard.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TOsobniOkno : public TForm {
 public:
  explicit TOsobniOkno(TComponent* owner) : TForm(owner) {
    SetName(u"OsobniOkno");
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    SetBounds(100, 50, 416, 339);
    Combo = &New<TComboBox>(*this);
    Combo->SetName(u"cbVolba");
    Combo->SetParent(this);
    Combo->SetStyle(TComboBoxStyle::csDropDownList);
    Combo->SetDropDownCount(3);
    for (const char16_t* item : {u"A", u"B", u"C", u"D", u"E", u"F"}) Combo->Items().Add(item);
    Combo->OnChange = [this](TObject*) { changes.push_back(Combo->Text()); };
    Tree = &New<TTreeView>(*this);
    Tree->SetName(u"tvStrom");
    Tree->SetParent(this);
    TTreeNode& koren = Tree->Items().Add(u"Kořen");
    TTreeNode& prvni = Tree->Items().AddChild(&koren, u"První");
    Tree->Items().AddChild(&prvni, u"Vnuk");
    Tree->Items().AddChild(&koren, u"Druhý");
    koren.Expand(false);
    Tree->OnChange = [this](TObject*, TTreeNode* node) { changes.push_back(node ? node->Text() : String()); };
    Menu = &New<TPopupMenu>(*this);
    TMenuItem& item = New<TMenuItem>(*this);
    item.SetCaption(u"Ukaž");
    Menu->Items().Add(item);
    Tree->SetPopupMenu(Menu);
    Bar = &New<TToolBar>(*this);
    Bar->SetName(u"tbLista");
    Bar->SetParent(this);
    Bar->SetBounds(0, 0, 400, 26);
    Uloz = &New<TToolButton>(*this);
    Uloz->SetName(u"tbUloz");
    Uloz->SetParent(Bar);
    Uloz->SetBounds(0, 0, 60, 26);
    Uloz->SetStyle(TToolButtonStyle::tbsDropDown);
    Uloz->SetDropdownMenu(Menu);
    Plain = &New<TButton>(*this);
    Plain->SetName(u"bTlacitko");
    Plain->SetParent(this);
    Plain->SetBounds(300, 270, 75, 25);
    Plain->SetAnchors(akRight | akBottom);
    Constraints().SetMinWidth(416);
    Constraints().SetMinHeight(339);
  }
  TComboBox* Combo;
  TTreeView* Tree;
  TPopupMenu* Menu;
  TToolBar* Bar;
  TToolButton* Uloz;
  TButton* Plain;
  std::vector<String> changes;
};

class PersonInput : public ::testing::Test {
 protected:
  PersonInput() { form->ShowForm(); }
  ~PersonInput() override { form->HideForm(); }
  // A key pressed in a control, as a person's key reaches it.
  void Press(TWinControl& control, uint16_t key) {
    form->SetActiveControl(&control);
    view.PressKey(key);
  }
  Owned<TOsobniOkno> form = Make<TOsobniOkno>(nullptr);
  FormView view{*form};
};

TEST_F(PersonInput, ComboBoxKeysChooseAsTheSystemsComboDoes) {
  struct Case {
    int32_t from;
    uint16_t key;
    int32_t to;
  };
  const Case cases[] = {
      {-1, VK_DOWN, 0}, {0, VK_DOWN, 1}, {5, VK_DOWN, 5}, {3, VK_UP, 2},  {0, VK_UP, 0},
      {-1, VK_UP, 0},   {1, VK_NEXT, 3}, {4, VK_NEXT, 5}, {4, VK_PRIOR, 2}, {1, VK_PRIOR, 0},
      {3, VK_HOME, 0},  {2, VK_END, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << c.key);
    form->Combo->SetItemIndex(c.from);
    form->changes.clear();
    Press(*form->Combo, c.key);
    EXPECT_EQ(form->Combo->ItemIndex(), c.to);
    // Only a move to another item is a choice.
    EXPECT_EQ(form->changes.size(), c.to != c.from ? 1u : 0u);
  }
  // Alt+Down opens the list, which only a driver of real windows shows: the item stays.
  form->Combo->SetItemIndex(2);
  Press(*form->Combo, static_cast<uint16_t>(scAlt | VK_DOWN));
  EXPECT_EQ(form->Combo->ItemIndex(), 2);
}

TEST_F(PersonInput, TreeKeysMoveThroughTheShownNodesAndExpandAndCollapse) {
  struct Case {
    const char16_t* from;
    uint16_t key;
    const char16_t* to;
    bool firstExpanded;  // "První" afterwards
  };
  const Case cases[] = {
      {u"Kořen", VK_DOWN, u"První", false},    {u"První", VK_DOWN, u"Druhý", false},
      {u"Druhý", VK_DOWN, u"Druhý", false},    {u"Druhý", VK_UP, u"První", false},
      {u"První", VK_RIGHT, u"První", true},    {u"První", VK_DOWN, u"Vnuk", true},
      {u"Vnuk", VK_LEFT, u"První", true},      {u"První", VK_LEFT, u"První", false},
      {u"První", VK_LEFT, u"Kořen", false},    {u"Kořen", VK_END, u"Druhý", false},
      {u"Druhý", VK_HOME, u"Kořen", false},    {u"První", VK_ADD, u"První", true},
      {u"První", VK_SUBTRACT, u"První", false},
  };
  const auto find = [&](StringView text) {
    for (TTreeNode* node : form->Tree->Items().All())
      if (node->Text() == text) return node;
    return static_cast<TTreeNode*>(nullptr);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ToUtf8(c.from) << " key " << c.key);
    form->Tree->SetSelected(find(c.from));
    Press(*form->Tree, c.key);
    ASSERT_NE(form->Tree->Selected(), nullptr);
    EXPECT_EQ(form->Tree->Selected()->Text(), c.to);
    EXPECT_EQ(find(u"První")->Expanded(), c.firstExpanded);
  }
}

TEST_F(PersonInput, APersonOpensAControlsPopupMenuOrADropDownButtonsMenu) {
  MenuChooser driver;
  EXPECT_EQ(view.PopUp(u"tvStrom", 250, 180), u"");
  ASSERT_EQ(driver.shown.size(), 1u);
  EXPECT_EQ(driver.shown.front().caption, u"Ukaž");
  // The arrow of a drop-down tool button: its menu below the button, on the screen.
  EXPECT_EQ(view.PopUp(u"tbUloz", 0, 0), u"");
  const TPoint below = form->Uloz->ClientToScreen(TPoint{0, form->Uloz->Height()});
  EXPECT_THAT(driver.places, ElementsAre(std::vector<int32_t>{250, 180}, std::vector<int32_t>{below.X, below.Y}));
  // A control without a menu of its own or its parents' has none to open.
  EXPECT_EQ(view.PopUp(u"cbVolba", 10, 10), u"cbVolba has no popup menu");
  form->Tree->SetEnabled(false);
  EXPECT_EQ(view.PopUp(u"tvStrom", 10, 10), u"tvStrom is disabled");
  EXPECT_EQ(driver.places.size(), 2u);
}

TEST_F(PersonInput, APlaceAPersonGivesTheWindowIsTheFormsBoundsWithinItsConstraints) {
  EXPECT_EQ(view.Place(140, 70, 516, 389), u"");
  EXPECT_EQ(form->Left(), 140);
  EXPECT_EQ(form->Top(), 70);
  EXPECT_EQ(form->Width(), 516);
  EXPECT_EQ(form->Height(), 389);
  // The anchored button followed the corner.
  EXPECT_EQ(form->Plain->Left(), 400);
  EXPECT_EQ(form->Plain->Top(), 320);
  // Below the least size the form stays at that size.
  EXPECT_EQ(view.Place(140, 70, 200, 100), u"");
  EXPECT_EQ(form->Width(), 416);
  EXPECT_EQ(form->Height(), 339);
}

TEST_F(PersonInput, TheViewCarriesHintsToShowTheFramesButtonsAndTheSizeConstraints) {
  form->Combo->SetHint(u"Nápověda");
  EXPECT_EQ(view.Control(u"cbVolba")->hint, u"") << "a hint not to be shown";
  form->Combo->SetShowHint(true);
  EXPECT_EQ(view.Control(u"cbVolba")->hint, u"Nápověda");
  form->SetBorderIcons({.systemMenu = true, .minimize = false, .maximize = true});
  const ControlView self = view.Self();
  EXPECT_THAT(self.traits, ::testing::Contains(u"nominimize"));
  EXPECT_THAT(self.traits, ::testing::Not(::testing::Contains(u"nomaximize")));
  EXPECT_EQ(self.minWidth, 416);
  EXPECT_EQ(self.minHeight, 339);
  EXPECT_EQ(self.maxWidth, 0);
}

// A form with a field and a default button, as a record form has them.
class TPsaciOkno : public TForm {
 public:
  explicit TPsaciOkno(TComponent* owner) : TForm(owner) {
    SetName(u"PsaciOkno");
    SetBounds(100, 50, 300, 200);
    Pole = &New<TEdit>(*this);
    Pole->SetName(u"edPole");
    Pole->SetParent(this);
    Pole->SetBounds(8, 8, 200, 21);
    Pole->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { downs.push_back(key); };
    Pole->OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) { ups.push_back(key); };
    Ok = &New<TButton>(*this);
    Ok->SetName(u"bOK");
    Ok->SetParent(this);
    Ok->SetBounds(200, 160, 75, 25);
    Ok->SetDefault(true);
    Ok->OnClick = [this](TObject*) { ++clicks; };
  }
  TEdit* Pole;
  TButton* Ok;
  std::vector<uint16_t> downs;
  std::vector<uint16_t> ups;
  int clicks = 0;
};

// On real windows the system's keyboard layout makes the characters: a key going down runs the
// handlers, shortcuts and dialog keys but types only what no layout decides (Backspace here), and
// the layout's characters arrive on their own, once, whatever key made them (AltGr's "@").
TEST(RealWindowKeys, AKeyTypesOnlyWhatNoLayoutDecidesAndTheLayoutsCharactersComeOnTheirOwn) {
  const Owned<TPsaciOkno> form = Make<TPsaciOkno>(nullptr);
  form->ShowForm();
  FormView view{*form};
  form->SetActiveControl(form->Pole);
  bool taken = true;
  EXPECT_EQ(view.KeyDown('V', taken), u"");
  EXPECT_FALSE(taken);
  EXPECT_EQ(form->Pole->Text(), u"") << "the key typed a character of its own";
  EXPECT_EQ(view.TypeCharacters(u"v@ř"), u"");
  EXPECT_EQ(view.KeyUp('V'), u"");
  EXPECT_EQ(form->Pole->Text(), u"v@ř");
  EXPECT_THAT(form->downs, ElementsAre('V'));
  EXPECT_THAT(form->ups, ElementsAre('V'));
  EXPECT_EQ(view.KeyDown(VK_BACK, taken), u"");
  EXPECT_FALSE(taken);
  EXPECT_EQ(form->Pole->Text(), u"v@");
  // Enter presses the default button: the key is taken and types nothing.
  EXPECT_EQ(view.KeyDown(VK_RETURN, taken), u"");
  EXPECT_TRUE(taken);
  EXPECT_EQ(form->clicks, 1);
  EXPECT_EQ(form->Pole->Text(), u"v@");
  form->HideForm();
}

// The frame a driver of real windows gives a form's window is the form's own: the client size
// stays as designed and the outer size (bounds, constraints, what is saved) is the window's.
class FramingDriver : public IWindowDriver {
 public:
  FramingDriver() { SysSetWindowDriver(this); }
  ~FramingDriver() { SysSetWindowDriver(nullptr); }
  FramingDriver(const FramingDriver&) = delete;
  FramingDriver& operator=(const FramingDriver&) = delete;
  int32_t MessageBox(const char16_t*, const char16_t*, uint32_t) override { return IDOK; }
  bool FrameSize(const std::vector<std::u16string>& traits, int32_t& width, int32_t& height) override {
    seen = traits;
    width = 8;
    height = 27;
    return true;
  }
  std::vector<std::u16string> seen;
};

TEST(RealWindowFrame, AFormsOuterSizeIsItsClientSizeInTheSystemsFrame) {
  FramingDriver driver;
  const Owned<TForm> form = Make<TForm>(nullptr);
  form->SetBorderStyle(TFormBorderStyle::bsSizeable);
  form->SetBorderIcons({.systemMenu = true, .minimize = false, .maximize = true});
  form->SetClientWidth(612);
  form->SetClientHeight(783);
  EXPECT_EQ(form->Width(), 620);
  EXPECT_EQ(form->Height(), 810);
  EXPECT_THAT(driver.seen, ElementsAre(u"border-sizeable", u"nominimize"));
  FormView view{*form};
  EXPECT_EQ(view.Place(10, 20, 500, 740), u"");
  EXPECT_EQ(form->ClientWidth(), 492);
  EXPECT_EQ(form->ClientHeight(), 713);
  EXPECT_EQ(view.Self().width, 500);
  EXPECT_EQ(view.Self().height, 740);
}

// A bar of tool buttons laid out side by side: each as wide as its image and caption need.
TEST(ToolBarLayout, ButtonsStandSideBySideAsWideAsTheirImagesAndCaptions) {
  const Owned<TForm> form = Make<TForm>(nullptr);
  TImageList& images = New<TImageList>(*form);
  images.SetWidth(24);
  images.SetHeight(24);
  TBitmap picture;
  picture.SetDescription(u"obrázek");
  images.Add(picture);
  TToolBar& bar = New<TToolBar>(*form);
  bar.SetParent(form.get());
  bar.SetBounds(0, 0, 300, 26);
  bar.SetImages(&images);
  bar.SetShowCaptions(true);
  bar.SetList(true);
  const auto button = [&](const String& caption, int32_t image) -> TToolButton& {
    TToolButton& b = New<TToolButton>(*form);
    b.SetParent(&bar);
    b.SetCaption(caption);
    b.SetImageIndex(image);
    return b;
  };
  TToolButton& obrazek = button(u"", 0);
  TToolButton& skryty = button(u"Skrytý", 0);
  skryty.SetVisible(false);
  TToolButton& akce = button(u"Akce", 0);
  bar.ArrangeButtons();
  EXPECT_EQ(obrazek.Left(), 0);
  EXPECT_EQ(obrazek.Width(), 24 + 8);
  EXPECT_EQ(obrazek.Height(), 26);
  EXPECT_EQ(akce.Left(), obrazek.Width());
  TCanvas canvas;
  canvas.Font().Assign(bar.Font());
  EXPECT_EQ(akce.Width(), 24 + 4 + canvas.TextWidth(u"Akce") + 8);
  ControlView look;
  akce.Describe(look);
  EXPECT_THAT(look.traits, ::testing::Contains(u"list"));
}

}  // namespace
