// The small desktop services: clipboard, shell open, window update lock.
#include "SysrtTestSupport.h"

using sysrt_test::Contains;
using sysrt_test::Take;
using sysrt_test::TakeErrorDescription;

namespace {

TEST(Clipboard, KeepsTheLastTextUntilCleared) {
  EXPECT_EQ(SysSetClipboardText(u"SELECT 1"), S_OK);
  EXPECT_EQ(SysSetClipboardText(u"Kód položky"), S_OK);
  EXPECT_EQ(Take(SysGetClipboardText()), u"Kód položky");
  EXPECT_EQ(Take(SysGetClipboardText()), u"Kód položky");  // reading does not consume
  SysSetClipboardText(nullptr);
  EXPECT_EQ(SysGetClipboardText(), nullptr);
}

TEST(ShellOpen, OpensAddressesAndExistingFiles) {
  for (const std::u16string target : {u"https://example.org/a?b=c", u"mailto:someone@example.org", u"/tmp"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(SysShellOpen(target.c_str()), S_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "open: " + std::string(target.begin(), target.end()) + "\n");
    EXPECT_EQ(Take(SysGetLastShellOpen()), target);
  }
}

TEST(ShellOpen, RefusesWhatIsNotThere) {
  for (const char16_t* target : {u"/nonexistent/report.pdf", u"C:\\Reports\\a.pdf", u"x:", u"report.pdf"}) {
    EXPECT_EQ(SysShellOpen(target), E_FILE_NOT_FOUND);
    EXPECT_TRUE(Contains(TakeErrorDescription(), target));
  }
  EXPECT_EQ(SysShellOpen(nullptr), E_INVALIDARG);
  EXPECT_EQ(SysShellOpen(u""), E_INVALIDARG);
}

TEST(LockWindowUpdate, LocksOneWindowAtATime) {
  EXPECT_EQ(SysLockWindowUpdate(0), 0);  // nothing to unlock
  EXPECT_EQ(SysLockWindowUpdate(101), 1);
  EXPECT_EQ(SysGetLockedWindow(), 101);
  EXPECT_EQ(SysLockWindowUpdate(202), 0);  // another window is locked already
  EXPECT_EQ(SysGetLockedWindow(), 101);
  EXPECT_EQ(SysLockWindowUpdate(0), 1);
  EXPECT_EQ(SysGetLockedWindow(), 0);
  EXPECT_EQ(SysLockWindowUpdate(202), 1);
  EXPECT_EQ(SysLockWindowUpdate(0), 1);
}

}  // namespace
