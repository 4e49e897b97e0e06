// Registry on Windows: sysrt's key paths are paths below HKEY_CLASSES_ROOT of the system's
// registry, where in-process servers are registered. The values are text (REG_SZ). A batch of
// changes is applied in order, all or nothing: the system offers no transaction for it, so the
// batch notes what each change is about to replace (a missing key, a value, a whole tree) and a
// batch that fails half-way puts all of that back before it reports the failure, whatever the
// system refused (a key its access control keeps from us as much as a name too long). What the
// batch cannot read it could not put back, so it fails before it changes anything there; and a key
// it cannot open is still someone's key, never one to remove.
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

std::u16string Why(const char16_t* what, const std::u16string& keyPath, uint32_t code) {
  return std::u16string(what) + u" HKEY_CLASSES_ROOT\\" + keyPath + u": " + sysrt::win32::ErrorText(code);
}

HRESULT Failed(HRESULT hr, const char16_t* what, const char16_t* keyPath, uint32_t code) {
  return sysrt::Fail(hr, kErrorSource, Why(what, keyPath, code));
}

// What one change did: S_OK it changed the registry, S_FALSE there was nothing to change, or a
// failure and why.
struct Outcome {
  HRESULT hr = S_OK;
  std::u16string why;
};

Outcome Apply(const RegChange& change) {
  namespace win32 = sysrt::win32;
  uint32_t code = 0;
  switch (change.kind) {
    case kRegSetValue:
      code = win32::RegistryWrite(change.keyPath, ValueName(change.valueName), change.value);
      if (code != 0) return {REGDB_E_WRITEREGDB, Why(u"Cannot write", change.keyPath, code)};
      return {};
    case kRegDeleteValue:
      code = win32::RegistryDeleteValue(change.keyPath, ValueName(change.valueName));
      if (code == win32::kErrorFileNotFound) return {S_FALSE, {}};
      if (code != 0) return {REGDB_E_WRITEREGDB, Why(u"Cannot delete a value of", change.keyPath, code)};
      return {};
    default:
      if (win32::RegistryKeyPresence(change.keyPath) == win32::kErrorFileNotFound) return {S_FALSE, {}};
      code = win32::RegistryDeleteTree(change.keyPath);
      if (code != 0) return {REGDB_E_WRITEREGDB, Why(u"Cannot delete", change.keyPath, code)};
      return {};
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
        const uint32_t presence = win32::RegistryKeyPresence(ancestor);
        if (presence == win32::kErrorFileNotFound) {
          steps_.push_back({Step::RemoveKey, ancestor, {}, {}});
          return 0;
        }
        if (presence != 0) return presence;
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

  // Puts back everything noted, the latest first, where it is not as it was (the change that
  // failed may have changed nothing, at a key the system keeps from us). A step that fails leaves
  // the others to do; the keys whose steps failed are named in the result (empty: all is as it was).
  std::u16string Restore() const {
    namespace win32 = sysrt::win32;
    std::u16string left;
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
      uint32_t code = 0;
      switch (step->kind) {
        case Step::RemoveKey:
          // Also noted for the change that failed, which may not have made it.
          code = win32::RegistryDeleteTree(step->key);
          if (code == win32::kErrorFileNotFound) code = 0;
          break;
        case Step::PutValue: {
          win32::RegistryValue now;
          const char16_t* const name = ValueName(step->value.name.c_str());
          if (win32::RegistryReadValue(step->key, name, now) != 0 || !(now == step->value))
            code = win32::RegistryWriteValue(step->key, step->value);
          break;
        }
        case Step::RemoveValue:
          code = win32::RegistryDeleteValue(step->key, ValueName(step->value.name.c_str()));
          if (code == win32::kErrorFileNotFound) code = 0;
          break;
        case Step::PutTree: {
          win32::RegistryTree now;
          if (win32::RegistryReadTree(step->key, now) != 0 || !(now == step->tree))
            code = win32::RegistryWriteTree(step->key, step->tree);
          break;
        }
      }
      if (code != 0) left += u" Not put back: HKEY_CLASSES_ROOT\\" + step->key + u" (" + win32::ErrorText(code) + u")";
    }
    return left;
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
    const Outcome outcome = unreadable != 0
                                ? Outcome{REGDB_E_READREGDB, Why(u"Cannot read", changes[i].keyPath, unreadable)}
                                : Apply(changes[i]);
    if (FAILED(outcome.hr)) return sysrt::Fail(outcome.hr, kErrorSource, outcome.why + undo.Restore());
    changed = changed || outcome.hr == S_OK;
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
  const uint32_t presence = sysrt::win32::RegistryKeyPresence(keyPath);
  if (presence == sysrt::win32::kErrorFileNotFound) return S_FALSE;
  return presence == 0 ? S_OK : Failed(REGDB_E_READREGDB, u"Cannot read", keyPath, presence);
}

SYSRT_API int32_t SysGetRegistryPath(char* buffer, int32_t size) {
  constexpr char kRoot[] = "HKEY_CLASSES_ROOT";
  return sysrt::CopyToBuffer(kRoot, buffer, size);
}
