// Registry on Windows: sysrt's key paths are paths below HKEY_CLASSES_ROOT of the system's
// registry, where in-process servers are registered. The values are text (REG_SZ). A batch of
// changes is applied in order; the system offers no transaction for it, so a batch that fails
// half-way leaves the changes made before the failure.
#include <string>

#include "sysrt/ErrorInfo.h"
#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"
#include "sysrt/win32/System.h"

namespace {

constexpr char16_t kErrorSource[] = u"sysrt registry";

bool IsKeyPath(const char16_t* keyPath) {
  if (keyPath == nullptr || *keyPath == u'\0') return false;
  const std::u16string_view path(keyPath);
  return path.front() != u'\\' && path.back() != u'\\' && path.find(u"\\\\") == std::u16string_view::npos;
}

const char16_t* ValueName(const char16_t* name) { return name != nullptr && *name != u'\0' ? name : nullptr; }

HRESULT Failed(HRESULT hr, const char16_t* what, const char16_t* keyPath, uint32_t code) {
  return sysrt::Fail(hr, kErrorSource,
                     std::u16string(what) + u" HKEY_CLASSES_ROOT\\" + keyPath + u": " + sysrt::win32::ErrorText(code));
}

HRESULT Apply(const RegChange& change) {
  uint32_t code = 0;
  switch (change.kind) {
    case kRegSetValue:
      code = sysrt::win32::RegistryWrite(change.keyPath, ValueName(change.valueName), change.value);
      return code == 0 ? S_OK : Failed(REGDB_E_WRITEREGDB, u"Cannot write", change.keyPath, code);
    case kRegDeleteValue:
      code = sysrt::win32::RegistryDeleteValue(change.keyPath, ValueName(change.valueName));
      if (code == sysrt::win32::kErrorFileNotFound) return S_FALSE;
      return code == 0 ? S_OK : Failed(REGDB_E_WRITEREGDB, u"Cannot delete a value of", change.keyPath, code);
    default:
      if (!sysrt::win32::RegistryKeyExists(change.keyPath)) return S_FALSE;
      code = sysrt::win32::RegistryDeleteTree(change.keyPath);
      return code == 0 ? S_OK : Failed(REGDB_E_WRITEREGDB, u"Cannot delete", change.keyPath, code);
  }
}

bool Acceptable(const RegChange& change) {
  if (change.kind != kRegSetValue && change.kind != kRegDeleteValue && change.kind != kRegDeleteTree) return false;
  return IsKeyPath(change.keyPath) && (change.kind != kRegSetValue || change.value != nullptr);
}

}  // namespace

SYSRT_API HRESULT RegApplyChanges(const RegChange* changes, int32_t count) {
  if (count < 0) return E_INVALIDARG;
  if (count == 0) return S_FALSE;
  if (changes == nullptr) return E_POINTER;
  for (int32_t i = 0; i < count; ++i)
    if (!Acceptable(changes[i])) return E_INVALIDARG;
  bool changed = false;
  for (int32_t i = 0; i < count; ++i) {
    const HRESULT hr = Apply(changes[i]);
    if (FAILED(hr)) return hr;
    changed = changed || hr == S_OK;
  }
  return changed ? S_OK : S_FALSE;
}

SYSRT_API HRESULT RegSetValue(const char16_t* keyPath, const char16_t* valueName, const char16_t* value) {
  const RegChange change{kRegSetValue, keyPath, valueName, value};
  return RegApplyChanges(&change, 1);
}

SYSRT_API HRESULT RegGetValue(const char16_t* keyPath, const char16_t* valueName, BSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  if (!IsKeyPath(keyPath)) return E_INVALIDARG;
  std::u16string text;
  const uint32_t code = sysrt::win32::RegistryRead(keyPath, ValueName(valueName), text);
  if (code == sysrt::win32::kErrorFileNotFound) return REGDB_E_KEYMISSING;
  if (code != 0) return Failed(REGDB_E_READREGDB, u"Cannot read", keyPath, code);
  *value = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  return *value != nullptr ? S_OK : E_OUTOFMEMORY;
}

SYSRT_API HRESULT RegDeleteValue(const char16_t* keyPath, const char16_t* valueName) {
  const RegChange change{kRegDeleteValue, keyPath, valueName, nullptr};
  return RegApplyChanges(&change, 1);
}

SYSRT_API HRESULT RegDeleteTree(const char16_t* keyPath) {
  const RegChange change{kRegDeleteTree, keyPath, nullptr, nullptr};
  return RegApplyChanges(&change, 1);
}

SYSRT_API HRESULT RegKeyExists(const char16_t* keyPath) {
  if (!IsKeyPath(keyPath)) return E_INVALIDARG;
  return sysrt::win32::RegistryKeyExists(keyPath) ? S_OK : S_FALSE;
}

SYSRT_API int32_t SysGetRegistryPath(char* buffer, int32_t size) {
  constexpr char kRoot[] = "HKEY_CLASSES_ROOT";
  return sysrt::CopyToBuffer(kRoot, buffer, size);
}
