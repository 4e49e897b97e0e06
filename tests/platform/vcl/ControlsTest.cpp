// Controls read and driven through the driver's view: trees, lists, edits, pages, dialogs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/ScriptedDriver.h"
#include "support/Growth.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/FormView.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using FormScript = ScriptedDriver::FormScript;

// State image indices handed to SetCheckStates; clicking a node's state image switches between
// them, as the tree test sees the change go from kChecked to kNotChecked and back.
constexpr int32_t kNotChecked = 2;
constexpr int32_t kChecked = 3;

// A change tree as a schema window shows it: a bold root, tables, changes with check boxes.
class TTreeForm : public TForm {
 public:
  // Only the root is expanded, so the change under KTabQDDoklady starts hidden and the first
  // scripted click on it is refused.
  explicit TTreeForm(TComponent* owner) : TForm(owner) {
    Tree = &New<TTreeView>(*this);
    Tree->SetName(u"TreeView1");
    Tree->SetParent(this);
    Tree->SetCheckStates(kNotChecked, kChecked);
    TTreeNode& root = Tree->Items().Add(u"BRENOL");
    root.SetBold(true);
    TTreeNode& table = Tree->Items().AddChild(&root, u"KTabQDDoklady");
    // The change node carries a String as its data, read back unchanged at the end of the test.
    TTreeNode& change = Tree->Items().AddChildObject(&table, u"ALTER COLUMN Nazev", std::any(String(u"ALTER ...")));
    change.SetStateIndex(kChecked);
    Tree->Items().AddChild(&root, u"KTabQDRady");
    root.SetExpanded(true);
    // Records each click as the node's text plus the part that was hit, so the test can tell a
    // label click from a state-image click.
    Tree->OnNodeClick = [this](TObject*, TTreeNode& node, THitTest part) {
      clicks.push_back(node.Text() + (part == THitTest::htOnStateIcon ? u" state" : u" label"));
    };
  }
  TTreeView* Tree;
  std::vector<String> clicks;
};

TEST(TreeViewTest, AClickOnTheStateImageTogglesTheCheckBox) {
  Owned<TTreeForm> form = Make<TTreeForm>(nullptr);
  const std::vector<std::u16string> change = {u"BRENOL", u"KTabQDDoklady", u"ALTER COLUMN Nazev"};
  ScriptedDriver driver;
  // Steps run in order against the shown form; a refused step is recorded as a failure and the
  // script goes on with the next.
  driver.When(u"TTreeForm")
      .ClickNode(u"TreeView1", change)  // hidden under a collapsed table: refused
      .ClickNode(u"TreeView1", {u"BRENOL", u"KTabQDDoklady"})
      .Check([&](IFormView&) { form->Tree->Items().Item(1)->Expand(false); })
      .ClickStateImage(u"TreeView1", change)
      .Check([&](IFormView& view) {
        // The view lists nodes depth first: root 0, table 1, change 2, KTabQDRady 3, so the change
        // is nodes[2] at level 2 and the table clicked earlier is the selected node.
        const auto tree = view.Control(u"TreeView1");
        ASSERT_TRUE(tree.has_value());
        ASSERT_EQ(tree->nodes.size(), 4u);
        EXPECT_EQ(tree->nodes[2].stateIndex, kNotChecked);
        EXPECT_EQ(tree->nodes[2].level, 2);
        EXPECT_TRUE(tree->nodes[0].bold);
        EXPECT_TRUE(tree->nodes[1].selected);
      })
      .ClickStateImage(u"TreeView1", change)
      .ClickStateImage(u"TreeView1", {u"BRENOL", u"KTabQDRady"})  // no check box there
      .Close();
  form->ShowModal();
  const auto failures = driver.Failures();
  // Two failures: the click on the hidden change, and the state-image click on KTabQDRady, which
  // has no state index set.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find(u"is not shown"), std::u16string::npos);
  EXPECT_NE(failures[1].find(u"has no state image"), std::u16string::npos);
  // Two toggles bring the change back to kChecked.
  EXPECT_EQ(form->Tree->FindPath(change)->StateIndex(), kChecked);
  // Refused clicks never reach OnNodeClick, so only three are recorded.
  EXPECT_THAT(form->clicks, ElementsAre(u"KTabQDDoklady label", u"ALTER COLUMN Nazev state",
                                        u"ALTER COLUMN Nazev state"));
  EXPECT_EQ(std::any_cast<String>(form->Tree->FindPath(change)->Data()), u"ALTER ...");
}

// An information list: rows with a marker, problems drawn red, headings bold.
class TListForm : public TForm {
 public:
  // Each row keeps a marker in its data: -1 for a heading, -2 for a problem, 0 otherwise; the
  // custom-draw handler turns that into the canvas font, which the view reads back per row.
  explicit TListForm(TComponent* owner) : TForm(owner) {
    List = &New<TListView>(*this);
    List->SetName(u"LV_Info");
    List->SetParent(this);
    List->SetViewStyle(TViewStyle::vsReport);
    List->SetRowSelect(true);
    TListColumn& name = List->AddColumn();
    name.SetCaption(u"Název");
    name.SetWidth(200);
    List->AddColumn().SetCaption(u"Hodnota");
    AddRow(u"PLUGIN", u"", -1);
    AddRow(u"Verze", u"2.0.2025.0301", 0);
    AddRow(u"Instalovaná verze", u"2.0.2025.0301 (ERROR)", -2);
    // The handler only sets bold or the colour on the list's canvas font; rows it leaves alone
    // read back as clWindowText and not bold.
    List->OnCustomDrawItem = [](TObject* sender, TListItem* item, TCustomDrawState, bool&) {
      auto& font = static_cast<TListView*>(sender)->Canvas().Font();
      const int marker = std::any_cast<int>(item->Data());
      if (marker == -1) font.SetBold(true);
      if (marker == -2) font.SetColor(clRed);
    };
    // A double-click records the caption of the selected row.
    List->OnDblClick = [this](TObject*) { opened.push_back(List->Selected()->Caption()); };
  }
  void AddRow(const String& caption, const String& value, int marker) {
    TListItem& item = List->AddItem();
    item.SetCaption(caption);
    item.SubItems().Add(value);
    item.SetData(marker);
  }
  TListView* List;
  std::vector<String> opened;
};

TEST(ListViewTest, RowsReadBackWithTheirCustomDrawnLook) {
  Owned<TListForm> form = Make<TListForm>(nullptr);
  ScriptedDriver driver;
  // After Instalovaná verze (row 2) is chosen, Up moves the selection to row 1; choosing Chybí, a
  // caption no row has, is the single failure.
  driver.When(u"TListForm")
      .Check([](IFormView& view) {
        const auto list = view.Control(u"LV_Info");
        ASSERT_TRUE(list.has_value());
        EXPECT_THAT(list->columns, ElementsAre(u"Název", u"Hodnota"));
        ASSERT_EQ(list->rows.size(), 3u);
        // A row's cells are its caption followed by its sub-items, in column order.
        EXPECT_THAT(list->rows[1].cells, ElementsAre(u"Verze", u"2.0.2025.0301"));
        EXPECT_TRUE(list->rows[0].bold);
        EXPECT_FALSE(list->rows[1].bold);
        EXPECT_EQ(list->rows[1].color, clWindowText);
        EXPECT_EQ(list->rows[2].color, clRed);
        EXPECT_FALSE(list->rows[2].bold);
        // No row is selected until the script chooses one.
        EXPECT_EQ(list->itemIndex, -1);
      })
      .Choose(u"LV_Info", u"Instalovaná verze")
      .DoubleClick(u"LV_Info")
      .Press(VK_UP)
      .Expect(u"LV_Info", u"RowSelect", u"True")
      .Check([](IFormView& view) { EXPECT_EQ(view.Control(u"LV_Info")->itemIndex, 1); })
      .Choose(u"LV_Info", u"Chybí")
      .Close();
  form->ShowModal();
  const auto failures = driver.Failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find(u"has no row Chybí"), std::u16string::npos);
  EXPECT_THAT(form->opened, ElementsAre(u"Instalovaná verze"));
}

// Items keep their position as the list changes under them, as a run's result list does: rows
// added at the end, the last row's items dropped and written again, a row deleted elsewhere.
TEST(ListViewTest, ItemsKnowTheirPositionThroughAddsAndDeletes) {
  Owned<TListForm> form = Make<TListForm>(nullptr);
  TListView& list = *form->List;
  // Besides collecting the captions, the lambda checks that each item's Index equals its position.
  const auto captions = [&] {
    std::vector<String> c;
    for (int i = 0; i < list.ItemCount(); ++i) {
      EXPECT_EQ(list.Item(i).Index(), i) << ToUtf8(list.Item(i).Caption());
      c.push_back(list.Item(i).Caption());
    }
    return c;
  };
  ASSERT_EQ(list.ItemCount(), 3);
  form->AddRow(u"D", u"", 0);
  form->AddRow(u"E", u"", 0);
  // The last row's two items go, in their order, each found by its position at that moment.
  const std::vector<TListItem*> last{&list.Item(3), &list.Item(4)};
  // Worked: D is deleted at index 3, then E, which had been at 4, must now answer 3, so a stale
  // position would miss it.
  for (TListItem* item : last) list.DeleteItem(item->Index());
  form->AddRow(u"E2", u"", 0);
  EXPECT_THAT(captions(), ElementsAre(u"PLUGIN", u"Verze", u"Instalovaná verze", u"E2"));
  // Deleting row 0 below shifts verze from 1 to 0 and e2 from 3 to 2, and the selection moves with
  // e2.
  TListItem& verze = list.Item(1);
  TListItem& e2 = list.Item(3);
  list.SetSelected(&e2);
  list.DeleteItem(0);
  EXPECT_EQ(verze.Index(), 0);
  EXPECT_EQ(e2.Index(), 2);
  EXPECT_EQ(list.ItemIndex(), 2) << "the selection follows its item";
  // Removes Instalovaná verze, leaving Verze and E2.
  list.DeleteItem(1);
  EXPECT_THAT(captions(), ElementsAre(u"Verze", u"E2"));
  ASSERT_EQ(list.VisibleRowCount(), 1);  // the form was never laid out: one row shows
  // With one visible row, MakeVisible scrolls so that e2 is the top item.
  e2.MakeVisible();
  EXPECT_EQ(list.TopItem(), &e2);
  list.ClearItems();
  // After ClearItems numbering starts again at 0.
  EXPECT_EQ(list.AddItem().Index(), 0);
}

// Nodes keep their position among their siblings, and the tree its number of nodes, as nodes with
// their children are added and deleted.
TEST(TreeViewTest, NodesKnowTheirPositionAndTheTreeItsSizeThroughAddsAndDeletes) {
  Owned<TTreeForm> form = Make<TTreeForm>(nullptr);
  TTreeNodes& nodes = form->Tree->Items();
  // Checks that Count agrees with All and that every node is found again at its own Index under
  // its parent, or among the roots when it has none.
  const auto check = [&] {
    const std::vector<TTreeNode*> all = nodes.All();
    EXPECT_EQ(nodes.Count(), static_cast<int>(all.size()));
    for (const TTreeNode* node : all) {
      const int siblings = node->Parent() ? node->Parent()->Count() : nodes.RootCount();
      ASSERT_LT(node->Index(), siblings) << ToUtf8(node->Text());
      EXPECT_EQ(node->Parent() ? node->Parent()->Item(node->Index()) : nodes.Root(node->Index()), node)
          << ToUtf8(node->Text());
    }
  };
  // The first node is BRENOL; two more roots follow it, and extra goes under the table after the
  // existing change, at index 1.
  TTreeNode& root = *nodes.GetFirstNode();
  TTreeNode& second = nodes.Add(u"DRUHY");
  TTreeNode& third = nodes.Add(u"TRETI");
  TTreeNode& table = *root.Item(0);
  TTreeNode& extra = nodes.AddChild(&table, u"DROP COLUMN Stary");
  check();
  // Worked: the form's four nodes plus DRUHY, TRETI and extra make 7.
  EXPECT_EQ(nodes.Count(), 7);
  EXPECT_EQ(extra.Index(), 1);
  form->Tree->SetSelected(&extra);
  // Deleting the table takes its two children too: 7 − 3 = 4, and KTabQDRady moves to index 0
  // under the root.
  nodes.Delete(table);  // with its two changes
  EXPECT_EQ(form->Tree->Selected(), nullptr) << "the selected node went with its parent";
  EXPECT_EQ(nodes.Count(), 4);
  EXPECT_EQ(root.Item(0)->Text(), u"KTabQDRady");
  EXPECT_EQ(root.Item(0)->Index(), 0);
  check();
  nodes.Delete(second);
  // With DRUHY gone the roots are BRENOL at 0 and TRETI at 1.
  EXPECT_EQ(third.Index(), 1);
  check();
  Owned<TTreeForm> other = Make<TTreeForm>(nullptr);
  // The node belongs to the other form's tree, so this call leaves both trees' counts as they
  // were.
  nodes.Delete(*other->Tree->Items().GetFirstNode());
  EXPECT_EQ(nodes.Count(), 3) << "a node of another tree is not deleted here";
  EXPECT_EQ(other->Tree->Items().Count(), 4);
  check();
  nodes.Clear();
  EXPECT_EQ(nodes.Count(), 0);
  EXPECT_EQ(nodes.Add(u"NOVY").Index(), 0);
}

class EditTest : public ::testing::Test {
 protected:
  // The form member is initialised before this body runs, so controls can be created on it; bOK is
  // the default button with mrOk, so Enter outside a memo closes the form with mrOk.
  EditTest() {
    edit = &New<TEdit>(*form);
    edit->SetName(u"EditHeslo");
    edit->SetParent(form.get());
    memo = &New<TMemo>(*form);
    memo->SetName(u"MemoVysledek");
    memo->SetParent(form.get());
    TButton& ok = New<TButton>(*form);
    ok.SetName(u"bOK");
    ok.SetParent(form.get());
    ok.SetDefault(true);
    ok.SetModalResult(mrOk);
  }
  Owned<TForm> form = Make<TForm>(nullptr);
  TEdit* edit;
  TMemo* memo;
};

TEST_F(EditTest, TypingReplacesTheTextOfAFreshlyFocusedEditAndGoesThroughOnKeyPress) {
  edit->SetText(u"staré");
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  // Setting the key to 0 drops it, so x never reaches the text: Tajxné types as Tajné, and the
  // Backspace then leaves Tajn.
  edit->OnKeyPress = [](TObject*, char16_t& key) {
    if (key == u'x') key = 0;
  };
  ScriptedDriver driver;
  // Enter at the end presses the default button bOK, which gives mrOk.
  driver.When(u"TForm").Type(u"EditHeslo", u"Tajxné").Press(VK_BACK).Expect(u"EditHeslo", u"Text", u"Tajn").Press(
      VK_RETURN);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_EQ(changes, 6);  // five characters typed (x refused), one deleted
}

TEST_F(EditTest, AReadOnlyEditTakesNoTypingAndAPasswordIsShownMasked) {
  edit->SetText(u"abc");
  // The view reports the masked text, one star per character, while Text stays abc.
  edit->SetPasswordChar(u'*');
  memo->SetText(u"první");
  memo->SetReadOnly(true);
  ScriptedDriver driver;
  // Typing into the read-only memo is not reported as a failure; its text simply stays.
  driver.When(u"TForm")
      .Check([](IFormView& view) { EXPECT_EQ(view.Control(u"EditHeslo")->text, u"***"); })
      .Type(u"MemoVysledek", u"zz")
      .Expect(u"MemoVysledek", u"ReadOnly", u"True")
      .Close();
  form->ShowModal();
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_EQ(memo->Text(), u"první");
}

TEST_F(EditTest, EnterInAMemoBreaksTheLineInsteadOfPressingTheDefaultButton) {
  ScriptedDriver driver;
  // Enter inside the memo adds a line; Tab moves focus off it, so the second Enter presses the
  // default button.
  driver.When(u"TForm").Type(u"MemoVysledek", u"ab").Press(VK_RETURN).TypeKeys(u"cd").Press(VK_TAB).Press(VK_RETURN);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  ASSERT_EQ(memo->Lines().Count(), 2);
  EXPECT_EQ(memo->Lines()[0], u"ab");
  EXPECT_EQ(memo->Lines()[1], u"cd");
}

// A character outside the Basic Multilingual Plane is two UTF-16 units; Backspace and Delete
// take both, so no edit is ever left holding half of a pair (which no encoder can write and
// which the picture writer once copied together with the character after it).
TEST_F(EditTest, BackspaceAndDeleteRemoveWholeCharacters) {
  TComboBox& combo = New<TComboBox>(*form);
  combo.SetName(u"cbNazev");
  combo.SetParent(form.get());
  TEdit& maska = New<TEdit>(*form);
  maska.SetName(u"EditKod");
  maska.SetParent(form.get());
  // Three mask positions with _ for a blank; the expected ab_ shows the pair skipped and the last
  // position left blank.
  maska.SetEditMask(u"CCC;1;_");
  const String smajlik = u"\U0001F600";  // two units: D83D DE00
  // One case: the control typed into, the text typed, an optional caret move, the key pressed (0
  // for none) and the text expected after it.
  struct Pripad {
    const char16_t* control;
    String typed;
    std::function<void()> caret;  // where the caret goes before the key, or nothing
    uint16_t key;
    String expected;
  };
  // Worked: x plus a pair is three units, and Backspace removes two, leaving x; with the caret at
  // 1 in x, pair, y, Delete removes units 1 and 2, leaving xy.
  const std::vector<Pripad> pripady = {
      {u"EditHeslo", u"x" + smajlik, nullptr, VK_BACK, u"x"},
      {u"EditHeslo", smajlik + smajlik, nullptr, VK_BACK, smajlik},
      {u"EditHeslo", u"x" + smajlik + u"y", [&] { edit->SetSelStart(1); }, VK_DELETE, u"xy"},
      {u"EditHeslo", smajlik, [&] { edit->SetSelStart(0); }, VK_DELETE, u""},
      {u"MemoVysledek", u"a" + smajlik, nullptr, VK_BACK, u"a"},
      {u"cbNazev", u"ab" + smajlik, nullptr, VK_BACK, u"ab"},
      // A mask's position holds one character of one unit: half of a pair is never taken.
      {u"EditKod", u"a" + smajlik + u"b", nullptr, 0, u"ab_"},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(ToUtf8(String(p.control) + u" " + p.typed));
    ScriptedDriver driver;
    FormScript& script = driver.When(u"TForm").Type(p.control, p.typed);
    // The caret move runs inside the modal loop, after the text is typed and before the key.
    if (p.caret) script.Check([&](IFormView&) { p.caret(); });
    if (p.key) script.Press(p.key);
    script.Close();
    // The same form runs once per case, each with its own driver and script.
    form->ShowModal();
    EXPECT_THAT(driver.Failures(), IsEmpty());
    // Reads the text back through a fresh view, as a script would see it.
    EXPECT_EQ(FormView(*form).Control(p.control)->text, p.expected);
  }
}

// Each keystroke edits the text where the caret is, without copying the whole text, so typing a
// long line takes time in proportion to its length.
TEST_F(EditTest, TypingTakesTimeInProportionToTheTextsLength) {
  TComboBox& combo = New<TComboBox>(*form);
  combo.SetName(u"cbNazev");
  combo.SetParent(form.get());
  // The form is shown modelessly, so the test drives it through a FormView without a modal loop.
  form->ShowForm();
  FormView view(*form);
  for (const char16_t* control : {u"EditHeslo", u"cbNazev"}) {
    SCOPED_TRACE(ToUtf8(String(control)));
    const auto type = [&](size_t length) {
      // The combo box is emptied before each run, so the length read back is only what was just
      // typed.
      combo.SetText(String());
      // Focus and TypeText answer an empty string when they succeed.
      ASSERT_EQ(view.Focus(control), u"");
      ASSERT_EQ(view.TypeText(String(length, u'a')), u"");
      EXPECT_EQ(view.Control(control)->text.size(), length);
      // Moving focus to bOK makes the next run focus the control afresh.
      FormView(*form).Focus(u"bOK");
    };
    // 4,096 units, then 65,536: milliseconds when linear; when each keystroke copied and compared
    // the whole text, about 256 times as long for the larger (a minute).
    EXPECT_LT(GrowthFactor(type, 4096), kLinearBound);
  }
  form->HideForm();
}

TEST(ComboBoxTest, ItemsCarryTheirObjectsAndAChoiceFiresChangeThenSelect) {
  Owned<TForm> form = Make<TForm>(nullptr);
  TComboBox& combo = New<TComboBox>(*form);
  combo.SetName(u"cbJazyk");
  combo.SetParent(form.get());
  combo.SetStyle(TComboBoxStyle::csDropDownList);
  combo.Items().AddObject(u"Čeština", std::any(1));
  combo.Items().AddObject(u"Slovenčina", std::any(4));
  std::vector<String> events;
  // When OnChange fires the text already reads the chosen item, and OnSelect follows it.
  combo.OnChange = [&](TObject*) { events.push_back(u"change " + combo.Text()); };
  combo.OnSelect = [&](TObject*) { events.push_back(u"select"); };
  ScriptedDriver driver;
  // Deutsch is not an item, so choosing it is the one failure and fires no event.
  driver.When(u"TForm").Choose(u"cbJazyk", u"Slovenčina").Choose(u"cbJazyk", u"Deutsch").Close();
  form->ShowModal();
  EXPECT_EQ(driver.Failures().size(), 1u);
  EXPECT_THAT(events, ElementsAre(u"change Slovenčina", u"select"));
  // ItemIndex 1 carries the object 4 added with Slovenčina.
  EXPECT_EQ(std::any_cast<int>(combo.Items().Objects(combo.ItemIndex())), 4);
  combo.Items().Clear();
  // Clearing the items also resets the selection to -1.
  EXPECT_EQ(combo.ItemIndex(), -1);
}

TEST(PageControlTest, HiddenTabsCannotBeChosenAndAltLetterActivatesAPage) {
  Owned<TForm> form = Make<TForm>(nullptr);
  TPageControl& pages = New<TPageControl>(*form);
  pages.SetName(u"PageControlMain");
  pages.SetParent(form.get());
  const char16_t* captions[] = {u"1 - &Info", u"2 - &Logo", u"3 - &Popis"};
  std::vector<TTabSheet*> sheets;
  for (const char16_t* caption : captions) {
    // Sheets are owned by the form and attached to the page control by SetPageControl; the & in
    // each caption marks its Alt letter.
    TTabSheet& sheet = New<TTabSheet>(*form);
    sheet.SetPageControl(&pages);
    sheet.SetCaption(caption);
    sheets.push_back(&sheet);
  }
  // The hidden third tab drops out of the view's items and cannot be chosen, which is the one
  // failure.
  sheets[2]->SetTabVisible(false);
  int changes = 0;
  pages.OnChange = [&](TObject*) { ++changes; };
  ScriptedDriver driver;
  driver.When(u"TForm")
      .Check([](IFormView& view) {
        const auto control = view.Control(u"PageControlMain");
        EXPECT_THAT(control->items, ElementsAre(u"1 - Info", u"2 - Logo"));
        EXPECT_EQ(control->itemIndex, 0);
      })
      .Choose(u"PageControlMain", u"3 - Popis")
      .Press(scAlt | 'L')
      .Expect(u"PageControlMain", u"ActivePageIndex", u"1")
      .Close();
  form->ShowModal();
  EXPECT_EQ(driver.Failures().size(), 1u);
  // Only Alt+L changed the page; the refused choice fired nothing.
  EXPECT_EQ(changes, 1);
  // The first sheet stops showing once the second is active.
  EXPECT_FALSE(sheets[0]->Showing());
}

TEST(MessageDialogTest, ButtonsAreNamedAndTheDefaultAndCancelFollowTheSet) {
  struct Case {
    TMsgDlgButtons buttons;
    std::vector<std::u16string> names;
    const char16_t* defaultButton;
    const char16_t* cancelButton;
  };
  // With only OK, the one button is both the default and the cancel button.
  const Case cases[] = {
      {mbYesNo, {u"Yes", u"No"}, u"Yes", u"No"},
      {mbYesNoCancel, {u"Yes", u"No", u"Cancel"}, u"Yes", u"Cancel"},
      {mbOKCancel, {u"OK", u"Cancel"}, u"OK", u"Cancel"},
      {{TMsgDlgBtn::mbOK}, {u"OK"}, u"OK", u"OK"},
  };
  for (const Case& c : cases) {
    Owned<TForm> dialog = CreateMessageDialog(u"Text", TMsgDlgType::mtConfirmation, c.buttons);
    std::vector<std::u16string> names;
    std::u16string defaults;
    std::u16string cancels;
    // Names are joined rather than counted, so two default buttons would read as YesNo and fail;
    // the checks thus require exactly one default and one cancel button per set.
    for (int i = 0; i < dialog->ComponentCount(); ++i) {
      auto* button = dynamic_cast<TButton*>(dialog->Components(i));
      if (!button) continue;
      names.push_back(button->Name());
      if (button->Default()) defaults += button->Name();
      if (button->Cancel()) cancels += button->Name();
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(defaults, c.defaultButton);
    EXPECT_EQ(cancels, c.cancelButton);
    // The caption comes from the dialog type, and the text sits in a label named Message.
    EXPECT_EQ(dialog->Caption(), u"Confirmation");
    EXPECT_EQ(static_cast<TLabel*>(dialog->FindComponent(u"Message"))->Caption(), u"Text");
  }
}

TEST(MessageDialogTest, TheAnswerIsTheModalResultOfTheButtonClicked) {
  ScriptedDriver driver;
  // Scripts for the same caption are used in order, one per dialog shown: the first dialog gets a
  // click on No, the second Escape.
  driver.When(u"Warning").Click(u"No");
  driver.When(u"Warning").Press(VK_ESCAPE);
  EXPECT_EQ(MessageDlg(u"Smazat?", TMsgDlgType::mtWarning, mbYesNoCancel), mrNo);
  // Escape answers the cancel button, which for Yes/No is No, so both dialogs give mrNo.
  EXPECT_EQ(MessageDlg(u"Smazat?", TMsgDlgType::mtWarning, mbYesNo), mrNo);
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST(MessageDialogTest, WithoutADriverTheDialogIsCancelled) {
  // Every fixture unsets its driver, and this test needs none installed.
  ASSERT_EQ(SysGetWindowDriver(), nullptr);
  EXPECT_EQ(MessageDlg(u"Smazat?", TMsgDlgType::mtConfirmation, mbYesNo), mrCancel);
}

TEST(SelectDirectoryTest, TheFolderComesFromTheDriverAndStaysWhenCancelled) {
  String folder = u"/tmp";
  // With no driver the pick is refused.
  EXPECT_FALSE(SelectDirectory(u"Adresář", folder, folder));
  ScriptedDriver driver;
  // Answers are queued: the first pick gets this folder, the second is cancelled and keeps the
  // folder it was given.
  driver.AnswerFolder(u"/srv/lng");
  driver.AnswerFolder(std::nullopt);
  EXPECT_TRUE(SelectDirectory(u"Adresář", folder, folder));
  EXPECT_EQ(folder, u"/srv/lng");
  EXPECT_FALSE(SelectDirectory(u"Adresář", folder, folder));
  EXPECT_EQ(folder, u"/srv/lng");
}

TEST(SelectDirectoryTest, TheDialogComponentStartsInItsFolderAndKeepsItWhenCancelled) {
  ScriptedDriver driver;
  driver.AnswerFolder(u"/srv/lng");
  driver.AnswerFolder(std::nullopt);
  TDirectoryDialogOx dialog(nullptr);
  dialog.Title = u"Adresář";
  dialog.Directory = u"/tmp";
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Directory, u"/srv/lng");
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Directory, u"/srv/lng");
  // Each pick starts from the dialog's Directory at that moment, so the second starts where the
  // first ended.
  EXPECT_THAT(driver.Log(), ElementsAre(u"pick folder \"Adresář\" from \"/tmp\"",
                                        u"pick folder \"Adresář\" from \"/srv/lng\""));
}

TEST(ScreenTest, AFormsMonitorIsTheOneHoldingMostOfItElseTheNearest) {
  // Monitor 0 spans x from 0 to 1920, monitor 1 from 1920 to 3200.
  Screen().SetMonitors({TMonitor(0, TRect{0, 0, 1920, 1080}, TRect{0, 0, 1920, 1040}, true),
                        TMonitor(1, TRect{1920, 0, 3200, 1024}, TRect{1920, 0, 3200, 1000}, false)});
  Owned<TForm> form = Make<TForm>(nullptr);
  struct Case {
    TRect bounds;
    int32_t monitor;
  };
  // Worked: 1800 to 2400 puts 120 pixels on monitor 0 and 480 on monitor 1; 4000 to 4400 lies 800
  // right of monitor 1 and further from 0; -900 to -500 lies 500 left of monitor 0.
  const Case cases[] = {
      {{100, 100, 500, 400}, 0},
      {{1800, 100, 2400, 400}, 1},  // most of it on the second
      {{4000, 100, 4400, 400}, 1},  // off every screen: the nearest
      {{-900, 100, -500, 400}, 0},
  };
  for (const Case& c : cases) {
    form->SetBounds(c.bounds.Left, c.bounds.Top, c.bounds.Width(), c.bounds.Height());
    ASSERT_NE(form->Monitor(), nullptr);
    EXPECT_EQ(form->Monitor()->MonitorNum(), c.monitor);
  }
  Screen().SetMonitors({});
  // With no monitors a form has none.
  EXPECT_EQ(form->Monitor(), nullptr);
  // Screen is shared by all tests, so one monitor is put back.
  Screen().SetMonitors({TMonitor(0, TRect{0, 0, 1920, 1080}, TRect{0, 0, 1920, 1040}, true)});
}

TEST(ShortCutTextTest, TextsAndValuesRoundTrip) {
  struct Case {
    TShortCut shortcut;
    const char16_t* text;
  };
  const Case cases[] = {
      {static_cast<TShortCut>(scCtrl | 'D'), u"Ctrl+D"},
      {static_cast<TShortCut>(scAlt | '1'), u"Alt+1"},
      {VK_F12, u"F12"},
      {static_cast<TShortCut>(scShift | scCtrl | VK_INSERT), u"Shift+Ctrl+Ins"},
      {VK_RETURN, u"Enter"},
  };
  // Each case is printed and parsed back, so text and value must map to each other both ways;
  // modifiers read in the order Shift, Ctrl.
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.shortcut), c.text);
    EXPECT_EQ(TextToShortCut(c.text), std::optional<TShortCut>(c.shortcut));
  }
  // Parsing ignores letter case, and an unknown modifier yields nullopt.
  EXPECT_EQ(TextToShortCut(u"ctrl+d"), std::optional<TShortCut>(scCtrl | 'D'));
  EXPECT_EQ(TextToShortCut(u"Hyper+D"), std::nullopt);
}

TEST(PaintBoxTest, ACanvasRecordsWhatThePaintHandlerDrew) {
  Owned<TForm> form = Make<TForm>(nullptr);
  TImageList& icons = New<TImageList>(*form);
  icons.SetSize(32, 32);
  icons.Add(TIcon(u"X_OSTREL", 32, 32));
  icons.Add(TIcon(u"X_INFO", 32, 32));
  TPaintBox& box = New<TPaintBox>(*form);
  // The handler draws image 1 at 0,1; the canvas records the draw as text, with the size taken
  // from the image list.
  box.OnPaint = [&](TObject*) { icons.Draw(box.Canvas(), 0, 1, 1); };
  box.Paint();
  EXPECT_THAT(box.Canvas().Operations(), ElementsAre(u"Draw 0,1 32x32 #1 X_INFO"));
  // The list holds two images, indices 0 and 1, so index 2 throws.
  EXPECT_THROW(icons.Draw(box.Canvas(), 0, 0, 2), Exception);
}

}  // namespace
