// Shell: the small desktop services of the process (declared in sysrt.h): a clipboard that lives
// in this process, opening a document or an address, and the one window whose drawing is locked.
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "sysrt/DriverSlot.h"
#include "sysrt/ErrorInfo.h"
#include "sysrt/ShellAddress.h"
#include "sysrt/Utf.h"
#include "sysrt/WindowViews.h"
#include "sysrt/sysrt.h"

namespace {

std::mutex shellMutex;
std::optional<std::u16string> clipboard;  // guarded by shellMutex
std::u16string lastOpened;                // guarded by shellMutex
int64_t lockedWindow = 0;                 // guarded by shellMutex

BSTR Copy(const std::u16string& text) {
  return SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

SYSRT_API HRESULT SysSetClipboardText(const char16_t* text) {
  const std::lock_guard lock(shellMutex);
  if (text == nullptr)
    clipboard.reset();
  else
    clipboard = text;
  return S_OK;
}

SYSRT_API BSTR SysGetClipboardText() {
  const std::lock_guard lock(shellMutex);
  return clipboard ? Copy(*clipboard) : nullptr;
}

SYSRT_API HRESULT SysShellOpen(const char16_t* target) {
  if (target == nullptr || *target == u'\0') return E_INVALIDARG;
  const std::u16string text(target);
  std::error_code error;
  if (!sysrt::IsShellAddress(text) && !std::filesystem::exists(std::filesystem::path(sysrt::ToUtf8(text)), error)) {
    return sysrt::Fail(E_FILE_NOT_FOUND, u"sysrt shell", u"There is nothing to open at " + text + u".");
  }
  {
    const std::lock_guard lock(shellMutex);
    lastOpened = text;
  }
  const std::string line = "open: " + sysrt::ToUtf8(text) + "\n";
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  // Nothing of the desktop is started here; an installed driver still hears of it.
  if (IWindowDriver* driver = sysrt::DriverSlot()) driver->ShellOpen(text);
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
    return wasLocked ? 1 : 0;
  }
  if (lockedWindow != 0) return 0;
  lockedWindow = window;
  return 1;
}

SYSRT_API int64_t SysGetLockedWindow() {
  const std::lock_guard lock(shellMutex);
  return lockedWindow;
}
