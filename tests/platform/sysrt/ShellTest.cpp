// The small desktop services: clipboard, shell open, window update lock.
#include <vector>

#include "SysrtTestSupport.h"
#include "sysrt/WindowDriver.h"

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

// A driver standing in for the person at the desktop: it takes every opening, so that no program
// of the desktop starts, and keeps what was asked.
class DesktopStandIn : public IWindowDriver {
 public:
  DesktopStandIn() { SysSetWindowDriver(this); }
  ~DesktopStandIn() { SysSetWindowDriver(nullptr); }
  DesktopStandIn(const DesktopStandIn&) = delete;
  DesktopStandIn& operator=(const DesktopStandIn&) = delete;
  int32_t MessageBox(const char16_t*, const char16_t*, uint32_t) override { return IDOK; }
  bool ShellOpen(const std::u16string& target) override {
    opened.push_back(target);
    return true;
  }
  std::vector<std::u16string> opened;
};

TEST(ShellOpen, OpensAddressesAndExistingFilesThroughTheDriver) {
  const DesktopStandIn desktop;
  std::vector<std::u16string> targets;
  for (const std::u16string target : {u"https://example.org/a?b=c", u"mailto:someone@example.org", u"/tmp"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(SysShellOpen(target.c_str()), S_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "open: " + std::string(target.begin(), target.end()) + "\n");
    EXPECT_EQ(Take(SysGetLastShellOpen()), target);
    targets.push_back(target);
  }
  EXPECT_EQ(desktop.opened, targets);
}

TEST(ShellOpen, RefusesWhatIsNotThere) {
  const DesktopStandIn desktop;
  for (const char16_t* target : {u"/nonexistent/report.pdf", u"C:\\Reports\\a.pdf", u"x:", u"report.pdf"}) {
    EXPECT_EQ(SysShellOpen(target), E_FILE_NOT_FOUND);
    EXPECT_TRUE(Contains(TakeErrorDescription(), target));
  }
  EXPECT_EQ(SysShellOpen(nullptr), E_INVALIDARG);
  EXPECT_EQ(SysShellOpen(u""), E_INVALIDARG);
  EXPECT_TRUE(desktop.opened.empty());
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
