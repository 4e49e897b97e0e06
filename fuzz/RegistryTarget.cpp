// FuzzRegistry: the class registry on the input as its file, with one change or look-up read off
// the front of the input. A damaged file is refused and left byte for byte; a change that
// succeeds reads back, and the file it wrote reads again.
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "sysrt/sysrt.h"

namespace {

struct Registry {
  Registry() { ::setenv("OSTREL_REGISTRY", file.c_str(), 1); }
  ScratchFolder folder;
  std::filesystem::path file = folder.path() / "registry";
};

std::string Content(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A value's text, or nothing when it cannot be read.
std::optional<std::u16string> Get(const std::u16string& key, const std::u16string& name) {
  BSTR value = nullptr;
  const HRESULT hr = RegGetValue(key.c_str(), name.c_str(), &value);
  std::optional<std::u16string> text;
  if (SUCCEEDED(hr)) text.emplace(value != nullptr ? value : u"", SysStringLen(value));
  SysFreeString(value);
  return text;
}

// The text up to its first zero, as a C string argument reads it.
std::u16string AsArgument(const std::u16string& text) { return text.substr(0, text.find(u'\0')); }

}  // namespace

int FuzzRegistry(const uint8_t* data, size_t size) {
  static Registry registry;
  FuzzInput in(data, size);
  const int operation = in.Integer<uint8_t>() % 5;
  const std::u16string key = AsArgument(in.Text(40));
  const std::u16string name = AsArgument(in.Text(16));
  const std::u16string value = AsArgument(in.Text(40));
  const std::string_view content = in.Rest();
  std::ofstream(registry.file, std::ios::binary | std::ios::trunc)
      .write(content.data(), static_cast<std::streamsize>(content.size()));
  const bool damaged = RegKeyExists(u"Probe") == REGDB_E_READREGDB;

  HRESULT hr = S_OK;
  switch (operation) {
    case 0: hr = RegSetValue(key.c_str(), name.c_str(), value.c_str()); break;
    case 1: hr = RegDeleteTree(key.c_str()); break;
    case 2: hr = RegDeleteValue(key.c_str(), name.c_str()); break;
    case 3: {
      const std::u16string other = key + u"\\" + name;
      const RegChange changes[] = {{kRegSetValue, other.c_str(), nullptr, value.c_str()},
                                   {kRegDeleteValue, key.c_str(), name.c_str(), nullptr}};
      hr = RegApplyChanges(changes, 2);
      break;
    }
    default: Get(key, name); return 0;
  }
  SetErrorInfo(0, nullptr);
  if (damaged) {
    if (hr != REGDB_E_READREGDB && hr != E_INVALIDARG) FuzzViolation("a change of a damaged file did not fail");
    if (Content(registry.file) != content) FuzzViolation("a damaged file was changed");
    return 0;
  }
  if (FAILED(hr)) {
    if (hr != E_INVALIDARG) FuzzViolation("a change of a sound file failed: " + std::to_string(hr));
    return 0;
  }
  if (RegKeyExists(u"Probe") == REGDB_E_READREGDB) FuzzViolation("the file written does not read again");
  if (operation == 0 && Get(key, name) != value) FuzzViolation("a value set does not read back");
  if (operation == 1 && RegKeyExists(key.c_str()) != S_FALSE) FuzzViolation("a deleted key is still there");
  if (operation == 2 && Get(key, name)) FuzzViolation("a deleted value is still there");
  if (operation == 3 && Get(key + u"\\" + name, u"") != value) FuzzViolation("a value of a batch does not read back");
  SetErrorInfo(0, nullptr);
  return 0;
}
