// Shell on Windows: the system's clipboard, ShellExecute for documents, folders and addresses,
// and LockWindowUpdate. The last opened target and the locked window are also kept here, as on
// Linux, so that a caller can tell what was asked of the desktop.
#include <cstdio>
#include <mutex>
#include <string>

#include "sysrt/DriverSlot.h"
#include "sysrt/ErrorInfo.h"
#include "sysrt/HostWindows.h"
#include "sysrt/ShellAddress.h"
#include "sysrt/Utf.h"
#include "sysrt/WindowViews.h"
#include "sysrt/sysrt.h"
#include "sysrt/win32/System.h"

namespace {

constexpr char16_t kErrorSource[] = u"sysrt shell";

std::mutex shellMutex;
std::u16string lastOpened;  // guarded by shellMutex
int64_t lockedWindow = 0;   // guarded by shellMutex

BSTR Copy(const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size())); }

}  // namespace

SYSRT_API HRESULT SysSetClipboardText(const char16_t* text) {
  return sysrt::win32::SetClipboard(text) ? S_OK
                                          : sysrt::Fail(E_FAIL, kErrorSource,
                                                        u"The clipboard cannot be written: " +
                                                            sysrt::win32::ErrorText(sysrt::win32::LastError()));
}

SYSRT_API BSTR SysGetClipboardText() {
  std::u16string text;
  return sysrt::win32::GetClipboard(text) ? Copy(text) : nullptr;
}

SYSRT_API HRESULT SysShellOpen(const char16_t* target) {
  if (target == nullptr || *target == u'\0') return E_INVALIDARG;
  const std::u16string text(target);
  if (!sysrt::IsShellAddress(text) && !sysrt::win32::PathExists(text))
    return sysrt::Fail(E_FILE_NOT_FOUND, kErrorSource, u"There is nothing to open at " + text + u".");
  {
    const std::lock_guard lock(shellMutex);
    lastOpened = text;
  }
  const std::string line = "open: " + sysrt::ToUtf8(text) + "\n";
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  if (IWindowDriver* driver = sysrt::DriverSlot(); driver != nullptr && driver->ShellOpen(text)) return S_OK;
  if (const uint32_t code = sysrt::win32::ShellOpen(text); code != 0)
    return sysrt::Fail(E_FAIL, kErrorSource, text + u" cannot be opened: " + sysrt::win32::ErrorText(code));
  return S_OK;
}

SYSRT_API BSTR SysGetLastShellOpen() {
  const std::lock_guard lock(shellMutex);
  return lastOpened.empty() ? nullptr : Copy(lastOpened);
}

SYSRT_API int32_t SysLockWindowUpdate(int64_t window) {
  const std::lock_guard lock(shellMutex);
  if (window == 0) {
    const bool wasLocked = lockedWindow != 0;
    lockedWindow = 0;
    sysrt::win32::LockDrawing(0);
    return wasLocked ? 1 : 0;
  }
  if (lockedWindow != 0) return 0;
  lockedWindow = window;
  // Only a real window of this process reaches the system; another handle (a form not shown as a
  // window, a host that hands out its own numbers) stays only noted.
  if (SysIsSystemWindow(window)) sysrt::win32::LockDrawing(window);
  return 1;
}

SYSRT_API int64_t SysGetLockedWindow() {
  const std::lock_guard lock(shellMutex);
  return lockedWindow;
}
