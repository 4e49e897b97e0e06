// The window-driver slot and the message box that goes through it.
#include "SysrtTestSupport.h"
#include "sysrt/WindowDriver.h"

namespace {

// Records the last message box it is asked for and always answers IDYES, unlike the IDNO the
// fallback gives for MB_YESNO in the test below, so the answer shows that the call reached this
// driver.
class RecordingDriver final : public IWindowDriver {
 public:
  int32_t MessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) override {
    shownText = text;
    shownCaption = caption;
    shownFlags = flags;
    return IDYES;
  }
  std::u16string shownText;
  std::u16string shownCaption;
  uint32_t shownFlags = 0;
};

class MessageBoxTest : public ::testing::Test {
 protected:
  // Empties the slot after each test, so a driver that lived on a finished test's stack is never
  // left installed for the next one.
  void TearDown() override { SysSetWindowDriver(nullptr); }
};

TEST_F(MessageBoxTest, GoesToTheInstalledDriver) {
  RecordingDriver driver;
  SysSetWindowDriver(&driver);
  EXPECT_EQ(SysGetWindowDriver(), &driver);
  // Captured standard error must stay empty, because with a driver installed nothing may go to the
  // fallback output.
  testing::internal::CaptureStderr();
  EXPECT_EQ(SysMessageBox(u"Uložit změny?", u"Brenol", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(driver.shownText, u"Uložit změny?");
  EXPECT_EQ(driver.shownCaption, u"Brenol");
  EXPECT_EQ(driver.shownFlags, MB_YESNO | MB_ICONQUESTION);
}

TEST_F(MessageBoxTest, WithoutADriverWritesToStandardErrorAndBacksOut) {
  struct Case {
    uint32_t flags;
    int32_t answer;
  };
  // Each case pairs button flags with the expected answer. The icon bit in the second case does
  // not change the answer, and MB_OKCANCEL answers IDOK.
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, IDOK},
      {MB_YESNO | MB_ICONQUESTION, IDNO},
      {MB_YESNOCANCEL, IDCANCEL},
      {0x5 /* retry, cancel */, IDCANCEL},
  };
  ASSERT_EQ(SysGetWindowDriver(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SysMessageBox(u"Definice je chybná", u"Brenol", c.flags), c.answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Brenol: Definice je chybná\n");
  }
}

TEST_F(MessageBoxTest, WithoutADriverToleratesMissingTexts) {
  testing::internal::CaptureStderr();
  // A null text and a null caption print as empty strings, which leaves a line holding only the
  // colon, the space and the newline.
  EXPECT_EQ(SysMessageBox(nullptr, nullptr, MB_OK), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), ": \n");
}

}  // namespace
