// Registry on Windows: sysrt's key paths are paths below HKEY_CLASSES_ROOT of the system's
// registry, where in-process servers are registered. The values are text (REG_SZ). A batch of
// changes is applied in order, all or nothing: the system offers no transaction for it, so the
// batch notes what each change is about to replace (a missing key, a value, a whole tree) and a
// batch that fails half-way puts all of that back before it reports the failure.
#include <string>
#include <vector>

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

// What a batch has changed so far, to be put back when a later change of it fails.
class Undo {
 public:
  // Notes what `change` is about to replace: 0, or the Win32 code of why that cannot be read.
  uint32_t Note(const RegChange& change) {
    namespace win32 = sysrt::win32;
    const std::u16string key = change.keyPath;
    if (change.kind == kRegSetValue) {
      // A key the change creates goes again with all below it, from the first one missing.
      for (size_t end = key.find(u'\\');; end = key.find(u'\\', end + 1)) {
        const std::u16string ancestor = key.substr(0, end);
        if (!win32::RegistryKeyExists(ancestor)) {
          steps_.push_back({Step::RemoveKey, ancestor, {}, {}});
          return 0;
        }
        if (end == std::u16string::npos) break;
      }
    }
    if (change.kind == kRegDeleteTree) {
      win32::RegistryTree tree;
      const uint32_t code = win32::RegistryReadTree(key, tree);
      if (code == 0) steps_.push_back({Step::PutTree, key, {}, std::move(tree)});
      return code == win32::kErrorFileNotFound ? 0 : code;
    }
    win32::RegistryValue value;
    const uint32_t code = win32::RegistryReadValue(key, ValueName(change.valueName), value);
    if (code == 0) steps_.push_back({Step::PutValue, key, std::move(value), {}});
    if (code == win32::kErrorFileNotFound && change.kind == kRegSetValue)
      steps_.push_back({Step::RemoveValue, key, {ValueName(change.valueName) ? change.valueName : u"", 0, {}}, {}});
    return code == win32::kErrorFileNotFound ? 0 : code;
  }

  // Puts back everything noted, the latest first. A step that fails leaves the others to do.
  void Restore() const {
    namespace win32 = sysrt::win32;
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
      switch (step->kind) {
        case Step::RemoveKey:
          win32::RegistryDeleteTree(step->key);
          break;
        case Step::PutValue:
          win32::RegistryWriteValue(step->key, step->value);
          break;
        case Step::RemoveValue:
          win32::RegistryDeleteValue(step->key, ValueName(step->value.name.c_str()));
          break;
        case Step::PutTree:
          win32::RegistryWriteTree(step->key, step->tree);
          break;
      }
    }
  }

 private:
  struct Step {
    enum Kind { RemoveKey, PutValue, RemoveValue, PutTree } kind;
    std::u16string key;
    sysrt::win32::RegistryValue value;  // to put back, or the name of the one to remove
    sysrt::win32::RegistryTree tree;
  };
  std::vector<Step> steps_;
};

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
  Undo undo;
  bool changed = false;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t unreadable = undo.Note(changes[i]);
    const HRESULT hr = unreadable != 0 ? Failed(REGDB_E_READREGDB, u"Cannot read", changes[i].keyPath, unreadable)
                                       : Apply(changes[i]);
    if (FAILED(hr)) {
      undo.Restore();
      return hr;
    }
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
