// Modal forms driven by the scripted driver: buttons, focus, keys, shortcuts, messages, closing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenuChooser.h"
#include "host/ScriptedDriver.h"
#include "rtl/Convert.h"
#include "sysrt/WindowDriver.h"
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shift-state bits combined with a key code into a single press or shortcut, as in kCtrl | 'D'.
constexpr uint16_t kCtrl = scCtrl;
constexpr uint16_t kShift = scShift;
constexpr uint16_t kAlt = scAlt;

// A small data-entry window: two labelled edits, OK (default) and Storno (cancel), an action list
// with Ctrl+D. Every event it sees is logged.
class TTestForm : public TForm {
 public:
  // EditName, EditCity, bOK and bStorno are created in that order, and the tests rely on that
  // order as the default tab order. EditName therefore takes the first focus when the form opens.
  explicit TTestForm(TComponent* owner) : TForm(owner) {
    SetName(u"TestForm");
    SetCaption(u"Zkouška");
    // The ampersand marks the label's accelerator letter. Because of SetFocusControl, Alt+M from
    // "&Město" focuses EditCity.
    EditName = &AddEdit(u"EditName", u"&Jméno");
    EditCity = &AddEdit(u"EditCity", u"&Město");
    bOK = &AddButton(u"bOK", u"OK", mrOk);
    // Enter clicks the default button and Escape clicks the cancel button. Each button's modal
    // result then closes the form.
    bOK->SetDefault(true);
    bStorno = &AddButton(u"bStorno", u"Storno", mrCancel);
    bStorno->SetCancel(true);
    TActionList& list = New<TActionList>(*this);
    aDelete = &New<TAction>(*this);
    aDelete->SetName(u"aDelete");
    aDelete->SetActionList(&list);
    aDelete->SetShortCut(static_cast<TShortCut>(kCtrl | 'D'));
    // Logs "delete", which lets a test tell an executed action apart from a key that reached the
    // edit.
    aDelete->OnExecute = [this](TObject*) { log.push_back(u"delete"); };
  }

  // Every handler appends to this log in the order the events fire. The tests compare whole
  // sequences of it.
  std::vector<String> log;
  TEdit* EditName;
  TEdit* EditCity;
  TButton* bOK;
  TButton* bStorno;
  TAction* aDelete;

 private:
  TEdit& AddEdit(const String& name, const String& caption) {
    TLabel& label = New<TLabel>(*this);
    label.SetParent(this);
    label.SetCaption(caption);
    TEdit& edit = New<TEdit>(*this);
    edit.SetName(name);
    edit.SetParent(this);
    label.SetFocusControl(&edit);
    edit.OnEnter = [this, name](TObject*) { log.push_back(u"enter " + name); };
    edit.OnExit = [this, name](TObject*) { log.push_back(u"exit " + name); };
    // Logs the key as a decimal code. For example, 'D' is logged as 68, 'E' as 69 and F5 as 116.
    edit.OnKeyDown = [this, name](TObject*, uint16_t& key, TShiftState) {
      log.push_back(name + u" key " + IntToStr(key));
    };
    return edit;
  }
  TButton& AddButton(const String& name, const String& caption, TModalResult result) {
    TButton& button = New<TButton>(*this);
    button.SetName(name);
    button.SetParent(this);
    button.SetCaption(caption);
    button.SetModalResult(result);
    button.OnClick = [this, name](TObject*) { log.push_back(u"click " + name); };
    return button;
  }
};

// A fresh form is made for each test. The destructor clears OnException because some tests install
// their own handler.
class ModalFormTest : public ::testing::Test {
 protected:
  ~ModalFormTest() override { Application().OnException = nullptr; }
  Owned<TTestForm> form = Make<TTestForm>(nullptr);
};

TEST_F(ModalFormTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
  struct Case {
    const char* what;
    std::function<void(ScriptedDriver::FormScript&)> steps;
    TModalResult result;
    const char16_t* clicked;
  };
  const Case cases[] = {
      {"Enter in an edit", [](auto& s) { s.Type(u"EditName", u"Jan").Press(VK_RETURN); }, mrOk, u"click bOK"},
      {"Escape", [](auto& s) { s.Press(VK_ESCAPE); }, mrCancel, u"click bStorno"},
      {"Enter on the focused cancel button", [](auto& s) { s.Focus(u"bStorno").Press(VK_RETURN); }, mrCancel,
       u"click bStorno"},
      {"a click by caption", [](auto& s) { s.Click(u"Storno"); }, mrCancel, u"click bStorno"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Owned<TTestForm> f = Make<TTestForm>(nullptr);
    ScriptedDriver driver;
    // The script is looked up by the class name here. Other tests address the same form by its
    // caption "Zkouška" instead.
    c.steps(driver.When(u"TTestForm"));
    EXPECT_EQ(f->ShowModal(), c.result);
    EXPECT_THAT(driver.Failures(), IsEmpty());
    // The last log entry is the click that closed the form.
    EXPECT_EQ(f->log.back(), c.clicked);
  }
}

// Focus starts on EditName. Tab moves it to EditCity and Shift+Tab moves it back, each move
// logging an exit before the next enter. Clicking bOK takes the focus from EditName, so "exit
// EditName" precedes "click bOK". The buttons log no enters.
TEST_F(ModalFormTest, FocusMovesInTabOrderWithExitBeforeEnter) {
  ScriptedDriver driver;
  driver.When(u"Zkouška")
      .ExpectFocus(u"EditName")
      .Press(VK_TAB)
      .ExpectFocus(u"EditCity")
      .Press(kShift | VK_TAB)
      .ExpectFocus(u"EditName")
      .Click(u"bOK");
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_THAT(form->log, ElementsAre(u"enter EditName", u"exit EditName", u"enter EditCity", u"exit EditCity",
                                     u"enter EditName", u"exit EditName", u"click bOK"));
}

TEST_F(ModalFormTest, TabOrderFollowsTabOrderNotCreationOrder) {
  // Tab order 0 puts EditCity ahead of EditName even though EditName was created first.
  form->EditCity->SetTabOrder(0);
  ScriptedDriver driver;
  driver.When(u"TTestForm").ExpectFocus(u"EditCity").Press(VK_TAB).ExpectFocus(u"EditName").Press(VK_ESCAPE);
  form->ShowModal();
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST_F(ModalFormTest, ALabelsAcceleratorFocusesItsControl) {
  ScriptedDriver driver;
  driver.When(u"TTestForm").Press(kAlt | 'M').ExpectFocus(u"EditCity").Press(VK_ESCAPE);
  form->ShowModal();
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST_F(ModalFormTest, AnExceptionInOnExitKeepsTheFocusAndSkipsTheClick) {
  // The throwing handler replaces the logging one. When the click on bOK tries to move the focus
  // away, the exception stops the move and the click.
  form->EditName->OnExit = [](TObject*) { throw Exception(u"Jméno je povinné"); };
  std::vector<String> shown;
  // The exception is routed here instead of to a message box, so its text can be checked.
  Application().OnException = [&](TObject*, Exception& e) { shown.push_back(e.Message()); };
  ScriptedDriver driver;
  driver.When(u"TTestForm").Click(u"bOK").ExpectFocus(u"EditName").Press(VK_ESCAPE);
  // The click never happened, so only Escape closes the form, with mrCancel.
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_THAT(shown, ElementsAre(u"Jméno je povinné"));
}

// FocusingControl names the control about to take the focus while OnExit runs. The first exit sets
// the focus back on EditName, so it stays there, and the second sends it to EditCity instead of
// bStorno. The replaced OnExit logs no exits. After the focus settles, FocusingControl is null
// again.
TEST_F(ModalFormTest, AnExitHandlerSeesWhereTheFocusGoesAndMayRedirectIt) {
  // EditName keeps the focus on its first exit and sends it to EditCity on its second.
  int exits = 0;
  std::vector<String> targets;
  form->EditName->OnExit = [&](TObject*) {
    // Pushes an empty name when no control is being focused.
    targets.push_back(form->FocusingControl() ? form->FocusingControl()->Name() : u"");
    if (++exits == 1) form->EditName->SetFocus();
    else form->EditCity->SetFocus();
  };
  ScriptedDriver driver;
  driver.When(u"TTestForm")
      .Focus(u"bStorno")
      .ExpectFocus(u"EditName")
      .Focus(u"bStorno")
      .ExpectFocus(u"EditCity")
      .Press(VK_ESCAPE);
  form->ShowModal();
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_THAT(targets, ElementsAre(u"bStorno", u"bStorno"));
  EXPECT_EQ(form->FocusingControl(), nullptr);
  EXPECT_THAT(form->log, ElementsAre(u"enter EditName", u"enter EditCity", u"click bStorno"));
}

// The first Ctrl+D is taken by the enabled action and logged as "delete". Once the action is
// disabled, the same key reaches the focused edit as code 68.
TEST_F(ModalFormTest, ShortcutsReachEnabledActionsBeforeTheFocusedControl) {
  ScriptedDriver driver;
  driver.When(u"TTestForm")
      .Press(kCtrl | 'D')
      .Check([&](IFormView&) { form->aDelete->SetEnabled(false); })
      .Press(kCtrl | 'D')
      .Press(VK_ESCAPE);
  form->ShowModal();
  EXPECT_THAT(driver.Failures(), IsEmpty());
  // The disabled action leaves the key to the edit.
  EXPECT_THAT(form->log, ElementsAre(u"enter EditName", u"delete", u"EditName key 68", u"click bStorno"));
}

// The menu item's shortcut works only while the control that owns the popup has the focus. The
// first Ctrl+E goes to EditName as key 69. After EditCity takes the focus, Ctrl+E runs miClear,
// and the scripted click on miClear runs it a second time.
TEST_F(ModalFormTest, APopupMenuShortcutWorksWhileItsControlHasTheFocus) {
  TPopupMenu& menu = New<TPopupMenu>(*form);
  TMenuItem& item = New<TMenuItem>(*form);
  item.SetName(u"miClear");
  item.SetShortCut(static_cast<TShortCut>(kCtrl | 'E'));
  item.OnClick = [&](TObject*) { form->log.push_back(u"clear"); };
  menu.Items().Add(item);
  form->EditCity->SetPopupMenu(&menu);
  ScriptedDriver driver;
  driver.When(u"TTestForm").Press(kCtrl | 'E').Focus(u"EditCity").Press(kCtrl | 'E').Click(u"miClear").Press(VK_ESCAPE);
  form->ShowModal();
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_THAT(form->log, ElementsAre(u"enter EditName", u"EditName key 69", u"exit EditName", u"enter EditCity",
                                     u"clear", u"clear", u"click bStorno"));
}

TEST_F(ModalFormTest, APopupMenuIsShownThroughTheDriverWhichChoosesTheItemToClick) {
  TPopupMenu& menu = New<TPopupMenu>(*form);
  // Each item is owned by the form and added under the given parent. Its click handler logs the
  // caption.
  const auto add = [&](TMenuItem& parent, const String& caption) -> TMenuItem& {
    TMenuItem& item = New<TMenuItem>(*form);
    item.SetCaption(caption);
    item.OnClick = [this, caption](TObject*) { form->log.push_back(u"menu " + caption); };
    parent.Add(item);
    return item;
  };
  add(menu.Items(), u"Skrytá").SetVisible(false);
  add(menu.Items(), u"&Nová").SetShortCut(static_cast<TShortCut>(kCtrl | 'N'));
  TMenuItem& dalsi = add(menu.Items(), u"&Další");
  add(dalsi, u"&Smazat");
  add(dalsi, u"Zamčená").SetEnabled(false);
  MenuChooser chooser;

  // What the driver is shown: every item with its state, shortcut text and own items.
  chooser.answer = {2, 0};
  menu.Popup(30, 40);
  EXPECT_EQ(chooser.at, (std::vector<int32_t>{30, 40}));
  ASSERT_EQ(chooser.shown.size(), 3u);
  // The first flag is false only for the hidden item and the second only for the disabled one. The
  // shortcut text is rendered as "Ctrl+N".
  EXPECT_EQ(chooser.shown[0], (MenuItemView{u"Skrytá", u"", false, true, false, {}}));
  EXPECT_EQ(chooser.shown[1], (MenuItemView{u"&Nová", u"Ctrl+N", true, true, false, {}}));
  EXPECT_EQ(chooser.shown[2].items,
            (std::vector<MenuItemView>{{u"&Smazat", u"", true, true, false, {}}, {u"Zamčená", u"", true, false, false, {}}}));
  // The chosen path's item runs; no choice, a path that leads nowhere and a disabled item run nothing.
  for (const std::vector<int32_t>& answer :
       std::vector<std::vector<int32_t>>{{1}, {}, {3}, {2, 2}, {-1}, {2, 1}}) {
    chooser.answer = answer;
    menu.Popup(0, 0);
  }
  EXPECT_THAT(form->log, ElementsAre(u"menu &Smazat", u"menu &Nová"));
}

// With KeyPreview set, the form's OnKeyDown sees each key before the edit does. Setting the key to
// 0 consumes it, so F5 (116) stops at the form while F6 (117) goes on to EditName.
TEST_F(ModalFormTest, KeyPreviewLetsTheFormSeeKeysFirstAndConsumeThem) {
  form->SetKeyPreview(true);
  form->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
    form->log.push_back(u"form key " + IntToStr(key));
    if (key == VK_F5) key = 0;
  };
  ScriptedDriver driver;
  driver.When(u"TTestForm").Press(VK_F5).Press(VK_F6).Press(VK_RETURN);
  form->ShowModal();
  EXPECT_THAT(driver.Failures(), IsEmpty());
  // F5 is consumed by the form; F6 goes on to the edit; Enter is a dialog key and presses OK
  // before any key handler sees it.
  EXPECT_THAT(form->log, ElementsAre(u"enter EditName", u"form key 116", u"form key 117", u"EditName key 117",
                                     u"click bOK"));
}

TEST_F(ModalFormTest, WithoutKeyPreviewOnlyTheFocusedControlSeesKeys) {
  // Without KeyPreview this handler never runs, so "form key" must not appear in the log.
  form->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { form->log.push_back(u"form key"); };
  ScriptedDriver driver;
  driver.When(u"TTestForm").Press(VK_F5).Press(VK_ESCAPE);
  form->ShowModal();
  EXPECT_THAT(form->log, ElementsAre(u"enter EditName", u"EditName key 116", u"click bStorno"));
}

// Posts itself WM_USER + 100 on its first activation; the handler clicks OK, as an unattended
// installation window does.
class TSelfStartingForm : public TTestForm {
 public:
  // activated_ makes only the first activation post the message. Reactivation, as after a nested
  // form, would otherwise post it again. The handler clicks OK, whose modal result closes the form
  // with mrOk.
  explicit TSelfStartingForm(TComponent* owner) : TTestForm(owner) {
    OnActivate = [this](TObject*) {
      if (activated_++ == 0) PostMessage(WM_USER + 100);
    };
    SetMessageHandler(WM_USER + 100, [this](TMessage&) { bOK->Click(); });
  }

 private:
  int activated_ = 0;
};

TEST_F(ModalFormTest, AFormThatPostsItselfAMessageClicksItsOwnButtonWithoutAUser) {
  {
    Owned<TSelfStartingForm> f = Make<TSelfStartingForm>(nullptr);
    ScriptedDriver driver;
    // The script is registered with no steps. It reports no failures because the form closes
    // itself before the script runs out.
    driver.When(u"TSelfStartingForm");  // no steps: nobody touches it
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_THAT(driver.Failures(), IsEmpty());
  }
  {
    // The first block's driver was destroyed at the end of its scope, so this block runs without
    // any driver.
    ASSERT_EQ(SysGetWindowDriver(), nullptr);
    Owned<TSelfStartingForm> f = Make<TSelfStartingForm>(nullptr);
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(f->log.back(), u"click bOK");
  }
}

TEST_F(ModalFormTest, AFormThatRefusesToCloseStaysOpen) {
  bool working = true;
  // The form refuses to close while working is true. Escape and the close box are both refused,
  // and ModalResult stays "0". Escape still clicks bStorno, so "click bStorno" appears in the log.
  form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = !working; };
  ScriptedDriver driver;
  driver.When(u"TTestForm")
      .Press(VK_ESCAPE)
      .Close()
      .Expect(u"", u"ModalResult", u"0")
      .Check([&](IFormView&) { working = false; })
      .Press(VK_RETURN);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_THAT(form->log, ElementsAre(u"enter EditName", u"click bStorno", u"click bOK"));
}

TEST_F(ModalFormTest, AHandlerCanResetTheModalResultToKeepTheFormOpen) {
  form->bOK->OnClick = [&](TObject*) {
    // Resetting to mrNone cancels the close that bOK's modal result would cause, as long as the
    // name is empty. After "Jan" is typed, the second click closes the form.
    if (form->EditName->Text().empty()) form->SetModalResult(mrNone);
  };
  ScriptedDriver driver;
  driver.When(u"TTestForm").Click(u"bOK").Expect(u"", u"Visible", u"True").Type(u"EditName", u"Jan").Click(u"bOK");
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

// With no driver, the posted message is still delivered. Once nothing is left to do, the form
// closes with mrCancel, and the close and hide events follow in that order.
TEST_F(ModalFormTest, WithoutADriverAModalFormIsCancelledOnceNothingIsLeftToDo) {
  ASSERT_EQ(SysGetWindowDriver(), nullptr);
  std::vector<String> events;
  form->OnShow = [&](TObject*) { events.push_back(u"show"); };
  form->OnActivate = [&](TObject*) {
    events.push_back(u"activate");
    form->PostMessage(WM_USER + 1);
  };
  form->SetMessageHandler(WM_USER + 1, [&](TMessage&) { events.push_back(u"posted"); });
  form->OnClose = [&](TObject*, TCloseAction&) { events.push_back(u"close"); };
  form->OnHide = [&](TObject*) { events.push_back(u"hide"); };
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_THAT(events, ElementsAre(u"show", u"activate", u"posted", u"close", u"hide"));
  EXPECT_FALSE(form->Visible());
}

TEST_F(ModalFormTest, WithoutADriverEvenAFormThatRefusesToCloseEnds) {
  ASSERT_EQ(SysGetWindowDriver(), nullptr);
  int asked = 0;
  // Every close request is refused. The form still ends with mrCancel, so the test only requires
  // that it was asked at least once.
  form->OnCloseQuery = [&](TObject*, bool& canClose) {
    ++asked;
    canClose = false;
  };
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_GE(asked, 1);
}

TEST_F(ModalFormTest, AnExceptionInAHandlerIsShownAndTheFormStaysOpen) {
  // With mrNone, the click does not close the form. The exception instead goes to the default
  // handler, because the fixture leaves OnException null.
  form->bOK->SetModalResult(mrNone);
  form->bOK->OnClick = [](TObject*) { throw Exception(u"Chyba spojení"); };
  Application().SetTitle(u"Ostrel");
  ScriptedDriver driver;
  driver.When(u"TTestForm").Click(u"bOK").Expect(u"", u"Visible", u"True").Press(VK_ESCAPE);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, u"Chyba spojení");
  // The message box caption is the application's title, set just above.
  EXPECT_EQ(driver.MessageBoxes()[0].caption, u"Ostrel");
  EXPECT_EQ(driver.MessageBoxes()[0].flags, MB_OK | MB_ICONERROR);
}

TEST_F(ModalFormTest, ANestedModalFormReactivatesItsParentWhenItCloses) {
  int activations = 0;
  form->OnActivate = [&](TObject*) { ++activations; };
  // The child is scripted by its own caption, "Vnořené". When it closes, the parent is the active
  // form again and its OnActivate fires a second time, which gives the count of 2.
  form->bOK->OnClick = [&](TObject*) {
    Owned<TTestForm> child = Make<TTestForm>(nullptr);
    child->SetCaption(u"Vnořené");
    EXPECT_EQ(child->ShowModal(), mrCancel);
    EXPECT_EQ(Screen().ActiveForm(), form.get());
  };
  ScriptedDriver driver;
  driver.When(u"Zkouška").Click(u"bOK");
  driver.When(u"Vnořené").Press(VK_ESCAPE);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_EQ(activations, 2);
}

TEST_F(ModalFormTest, TheMinimiseCommandReachesTheFormsHandler) {
  form->SetMessageHandler(WM_SYSCOMMAND, [&](TMessage& m) {
    // The low four bits of a system command's WParam are masked off before comparing with
    // SC_MINIMIZE. Minimise minimises the application instead of the form. SC_CLOSE falls through
    // to DefaultHandler, which ends the form with mrCancel.
    if ((m.WParam & 0xFFF0) == SC_MINIMIZE) {
      Application().EnableMainWindow(true);
      Application().Minimize();
      m.Result = 0;
    } else {
      form->DefaultHandler(m);
    }
  });
  ScriptedDriver driver;
  driver.When(u"TTestForm").SystemCommand(SC_MINIMIZE).SystemCommand(SC_CLOSE);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_TRUE(Application().Minimized());
  // The form's own window state is unchanged, since the minimise went to the application.
  EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
  Application().Restore();
}

// Each failing step is recorded and the script moves on. The form is still open after its last
// step, so it is cancelled and reported. The script for a form never shown is reported as unused.
// That makes five failures, in this order.
TEST_F(ModalFormTest, ScriptProblemsAreReportedNotWaitedFor) {
  ScriptedDriver driver;
  driver.When(u"TTestForm").Click(u"bMissing").Tick(u"EditName", true).Expect(u"EditName", u"Text", u"x");
  driver.When(u"TNeverShown");
  EXPECT_EQ(form->ShowModal(), mrCancel);
  const std::vector<std::u16string> failures = driver.Failures();
  ASSERT_EQ(failures.size(), 5u);
  EXPECT_NE(failures[0].find(u"no control bMissing"), std::u16string::npos);
  EXPECT_NE(failures[1].find(u"no check box EditName"), std::u16string::npos);
  EXPECT_NE(failures[2].find(u"expected \"x\", found \"\""), std::u16string::npos);
  EXPECT_NE(failures[3].find(u"still open after its last step"), std::u16string::npos);
  EXPECT_NE(failures[4].find(u"TNeverShown was never used"), std::u16string::npos);
}

TEST_F(ModalFormTest, AHiddenOrDisabledControlCannotBeUsed) {
  form->EditCity->SetEnabled(false);
  form->bOK->SetVisible(false);
  ScriptedDriver driver;
  // The disabled edit cannot take the focus, and the hidden button cannot be clicked. Tab from
  // EditName skips both, landing on bStorno, and Enter there cancels.
  driver.When(u"TTestForm").Focus(u"EditCity").Click(u"bOK").Press(VK_TAB).ExpectFocus(u"bStorno").Press(VK_RETURN);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  const auto failures = driver.Failures();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find(u"cannot take the focus"), std::u16string::npos);
  EXPECT_NE(failures[1].find(u"is not visible"), std::u16string::npos);
}

}  // namespace
