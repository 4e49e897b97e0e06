// The host's application window while the application's windows are up: disabled under a modal
// form or a progress window, enabled again however they end, and minimised with the application.
// The host's window here is a stand-in handle, whose state sysrt keeps as the system keeps a real
// window's.
#include <gtest/gtest.h>

#include "host/ScriptedDriver.h"
#include "rtl/Exceptions.h"
#include "sysrt/HostWindows.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// Handle value the fixture installs as the application's handle. sysrt keeps its enabled and
// minimised state, which the tests read back with SysIsWindowEnabled and SysIsWindowMinimized.
constexpr int64_t kHostWindow = 0x20001;
// Zero handle, used to show that SysGetApplicationWindow follows SetHandle even when no window is
// set.
constexpr int64_t kNoHostWindow = 0;

// Its only control is an OK button whose modal result is mrOk, which is the result the Enter case
// expects.
class TSmallForm : public TForm {
 public:
  explicit TSmallForm(TComponent* owner) : TForm(owner) {
    SetName(u"SmallForm");
    SetCaption(u"Okno");
    TButton& ok = New<TButton>(*this);
    ok.SetName(u"bOK");
    ok.SetParent(this);
    ok.SetCaption(u"OK");
    ok.SetModalResult(mrOk);
  }
};

// Reads the enabled state sysrt keeps for the host handle. A nonzero value counts as enabled.
bool HostEnabled() { return SysIsWindowEnabled(kHostWindow) != 0; }

class HostWindowTest : public ::testing::Test {
 protected:
  // Saves the application's handle before installing kHostWindow, so that the destructor can put
  // it back.
  HostWindowTest() {
    previous_ = Application().Handle();
    Application().SetHandle(kHostWindow);
  }
  // Re-enables the host window first. This keeps a test that disabled it, or one that failed while
  // a form held it disabled, from carrying that state into the next test.
  ~HostWindowTest() override {
    SysEnableWindow(kHostWindow, 1);
    Application().SetHandle(previous_);
    Application().OnException = nullptr;
  }

 private:
  int64_t previous_ = 0;
};

TEST_F(HostWindowTest, IsTheApplicationWindowOfTheSystemLayer) {
  EXPECT_EQ(SysGetApplicationWindow(), kHostWindow);
  Application().SetHandle(kNoHostWindow);
  EXPECT_EQ(SysGetApplicationWindow(), kNoHostWindow);
}

TEST_F(HostWindowTest, IsDisabledWhileAModalFormIsUpAndEnabledWhenItCloses) {
  struct Case {
    const char* how;
    std::function<void(ScriptedDriver::FormScript&)> closing;
    TModalResult result;
  };
  const Case cases[] = {
      {"Enter", [](auto& s) { s.Press(VK_RETURN); }, mrOk},
      {"Escape", [](auto& s) { s.Press(VK_ESCAPE); }, mrCancel},
      {"the close box", [](auto& s) { s.Close(); }, mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Owned<TSmallForm> form = Make<TSmallForm>(nullptr);
    ScriptedDriver driver;
    bool disabledWhileUp = false;
    // The check runs while the form is up, so it records the host's state at that moment. The
    // closing step from the case is appended after it on the same script.
    auto& script = driver.When(u"SmallForm").Check([&](IFormView&) { disabledWhileUp = !HostEnabled(); });
    c.closing(script);
    EXPECT_EQ(form->ShowModal(), c.result);
    EXPECT_TRUE(disabledWhileUp);
    EXPECT_TRUE(HostEnabled());
  }
}

// The script never closes the form: OnShow throws as the form opens. ShowModal must still
// re-enable the host as the exception leaves it.
TEST_F(HostWindowTest, IsEnabledAgainWhenTheFormsCodeRaises) {
  Owned<TSmallForm> form = Make<TSmallForm>(nullptr);
  bool disabledWhileUp = false;
  form->OnShow = [&](TObject*) {
    disabledWhileUp = !HostEnabled();
    throw Exception(u"Chyba při otevírání");
  };
  ScriptedDriver driver;
  // No script is registered for SmallForm here, so the driver is told to accept the form anyway.
  driver.AllowUnscriptedForms(true);
  EXPECT_THROW(form->ShowModal(), Exception);
  EXPECT_TRUE(disabledWhileUp);
  EXPECT_TRUE(HostEnabled());
}

// The inner form is shown and closed inside the outer form's OnShow. When the inner ShowModal
// returns, the outer form is still up, so the host must still be disabled at that point.
TEST_F(HostWindowTest, StaysDisabledUntilTheOutermostModalFormCloses) {
  Owned<TSmallForm> outer = Make<TSmallForm>(nullptr);
  bool disabledAfterInner = false;
  outer->OnShow = [&](TObject*) {
    Owned<TSmallForm> inner = Make<TSmallForm>(nullptr);
    // Renamed so the driver's two scripts, keyed "InnerForm" and "SmallForm", each reach their own
    // form.
    inner->SetName(u"InnerForm");
    inner->ShowModal();
    disabledAfterInner = !HostEnabled();
  };
  ScriptedDriver driver;
  driver.When(u"InnerForm").Press(VK_ESCAPE);
  driver.When(u"SmallForm").Press(VK_ESCAPE);
  outer->ShowModal();
  EXPECT_TRUE(disabledAfterInner);
  EXPECT_TRUE(HostEnabled());
}

// The host is disabled before the form opens, so closing the form must leave it disabled rather
// than enable it.
TEST_F(HostWindowTest, AWindowTheHostDisabledItselfStaysDisabled) {
  SysEnableWindow(kHostWindow, 0);
  Owned<TSmallForm> form = Make<TSmallForm>(nullptr);
  ScriptedDriver driver;
  driver.When(u"SmallForm").Press(VK_ESCAPE);
  form->ShowModal();
  EXPECT_FALSE(HostEnabled());
}

TEST_F(HostWindowTest, ATaskWindowListTakesTheHostWindowAndGivesItBack) {
  Owned<TSmallForm> shown = Make<TSmallForm>(nullptr);
  ScriptedDriver driver;
  driver.AllowUnscriptedForms(true);
  // Shown non-modally so that the form is among the windows DisableTaskWindows disables.
  shown->ShowForm();
  // The list returned holds what was disabled, and EnableTaskWindows enables exactly that list
  // again.
  const TTaskWindowList list = DisableTaskWindows(nullptr);
  EXPECT_FALSE(HostEnabled());
  EXPECT_FALSE(shown->Enabled());
  EnableTaskWindows(list);
  EXPECT_TRUE(HostEnabled());
  EXPECT_TRUE(shown->Enabled());
  // Hidden so the form is not left shown when the test ends.
  shown->HideForm();
}

TEST_F(HostWindowTest, MinimisingTheApplicationMinimisesTheHostWindow) {
  Application().Minimize();
  EXPECT_TRUE(SysIsWindowMinimized(kHostWindow));
  EXPECT_TRUE(Application().Minimized());
  // Restored so the minimised state does not carry over to later tests.
  Application().Restore();
  EXPECT_FALSE(SysIsWindowMinimized(kHostWindow));
}

}  // namespace
