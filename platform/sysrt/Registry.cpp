// Registry: the class registry, a small tree of keys kept in one UTF-8 text file (declared in
// sysrt.h). Every operation reads the file afresh, because other processes register and
// unregister too; a change is made under an exclusive lock on "<file>.lock" and written to a
// temporary file in the same folder that then replaces the file by rename, so a reader sees the
// old tree or the new one and never half a file. A file that cannot be read or understood is
// reported with its path and left exactly as it is.
//
// The file format, line by line:
//   ostrel-registry 1        the first line, always
//   # ...                    a comment (blank lines are ignored too)
//   [CLSID\{...}]            starts a key; the full path from the root
//   =text                    the key's default value
//   name=text                a named value of the key
// In paths, names and texts "%XX" (two hex digits) stands for one byte; the writer uses it for
// '%', CR and LF, and in names also for '=', '[' and '#', so every line reads back as written.
// Keys and names compare without regard to ASCII letter case and keep the spelling they were
// created with.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sysrt/ErrorInfo.h"
#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"

namespace {

constexpr std::string_view kSignature = "ostrel-registry 1";
constexpr char16_t kErrorSource[] = u"sysrt registry";

struct NamedValue {
  std::u16string name;
  std::u16string text;
};

struct Key {
  std::u16string path;  // as first created
  std::optional<std::u16string> defaultValue;
  std::vector<NamedValue> values;  // in the order they were created
};

// Keys by their folded path; the order of the map is the order of the file.
using Tree = std::map<std::u16string, Key>;

std::u16string Fold(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return folded;
}

HRESULT CannotRead(const std::string& file, std::string_view reason) {
  return sysrt::Fail(REGDB_E_READREGDB, kErrorSource,
                     "The registry file " + file + " cannot be read: " + std::string(reason));
}

HRESULT CannotWrite(const std::string& file, std::string_view reason) {
  return sysrt::Fail(REGDB_E_WRITEREGDB, kErrorSource,
                     "The registry file " + file + " cannot be written: " + std::string(reason));
}

// --- Where the file is

std::optional<std::string> RegistryFile() {
  const auto nonEmpty = [](const char* name) -> const char* {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
  };
  if (const char* explicitPath = nonEmpty("OSTREL_REGISTRY")) return std::string(explicitPath);
  if (const char* config = nonEmpty("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
    return std::string(config) + "/ostrel/registry";
  if (const char* home = nonEmpty("HOME")) return std::string(home) + "/.config/ostrel/registry";
  return std::nullopt;
}

// --- Key paths

// Splits a backslash path into its segments; nullopt for an empty path or an empty segment.
std::optional<std::vector<std::u16string>> Segments(const char16_t* keyPath) {
  if (keyPath == nullptr || *keyPath == u'\0') return std::nullopt;
  std::vector<std::u16string> segments(1);
  for (const char16_t* c = keyPath; *c != u'\0'; ++c) {
    if (*c == u'\\')
      segments.emplace_back();
    else
      segments.back() += *c;
  }
  for (const auto& segment : segments)
    if (segment.empty()) return std::nullopt;
  return segments;
}

std::u16string Join(const std::vector<std::u16string>& segments, size_t count) {
  std::u16string path;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) path += u'\\';
    path += segments[i];
  }
  return path;
}

// The key at `segments`, created with its missing ancestors.
Key& CreateKey(Tree& tree, const std::vector<std::u16string>& segments) {
  Key* key = nullptr;
  for (size_t count = 1; count <= segments.size(); ++count) {
    const std::u16string path = Join(segments, count);
    key = &tree[Fold(path)];
    if (key->path.empty()) key->path = path;
  }
  return *key;
}

NamedValue* FindValue(Key& key, std::u16string_view name) {
  const std::u16string folded = Fold(name);
  for (NamedValue& value : key.values)
    if (Fold(value.name) == folded) return &value;
  return nullptr;
}

bool IsDefaultName(const char16_t* valueName) { return valueName == nullptr || *valueName == u'\0'; }

// --- Text form

std::string Escape(std::u16string_view text, std::string_view alsoEscaped) {
  std::string out;
  for (const char c : sysrt::ToUtf8(text)) {
    if (c == '%' || c == '\n' || c == '\r' || alsoEscaped.find(c) != std::string_view::npos) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::u16string> Unescape(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const auto hex = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    const int high = hex(text[i + 1]);
    const int low = hex(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (!sysrt::IsValidUtf8(bytes)) return std::nullopt;
  return sysrt::FromUtf8(bytes);
}

std::string Serialize(const Tree& tree) {
  std::string out(kSignature);
  out += "\n# UTF-8. [key path], then =default value and name=value lines; %XX escapes a byte.\n";
  for (const auto& [folded, key] : tree) {
    out += '[' + Escape(key.path, "") + "]\n";
    if (key.defaultValue) out += '=' + Escape(*key.defaultValue, "") + '\n';
    for (const NamedValue& value : key.values)
      out += Escape(value.name, "=[#") + '=' + Escape(value.text, "") + '\n';
  }
  return out;
}

// Parses the file's text into `tree`; on failure returns why, naming the line.
std::optional<std::string> Parse(const std::string& content, Tree& tree) {
  if (content.empty()) return std::nullopt;  // an empty file is an empty registry
  std::istringstream lines(content);
  std::string line;
  std::getline(lines, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != kSignature) return "it does not begin with the line \"" + std::string(kSignature) + "\"";
  Key* current = nullptr;
  std::set<std::u16string> seen;
  for (int number = 2; std::getline(lines, line); ++number) {
    const auto at = [number](const std::string& what) {
      return "line " + std::to_string(number) + ": " + what;
    };
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.size() < 3 || line.back() != ']') return at("a key line must be [path]");
      const auto path = Unescape(std::string_view(line).substr(1, line.size() - 2));
      const auto segments = path ? Segments(path->c_str()) : std::nullopt;
      if (!segments) return at("the key path is not valid");
      if (!seen.insert(Fold(*path)).second) return at("the key appears twice");
      current = &CreateKey(tree, *segments);
      continue;
    }
    if (current == nullptr) return at("a value comes before any key");
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return at("a value line must be name=text");
    const auto name = Unescape(std::string_view(line).substr(0, equals));
    const auto text = Unescape(std::string_view(line).substr(equals + 1));
    if (!name || !text) return at("a malformed escape or text that is not UTF-8");
    if (name->empty()) {
      if (current->defaultValue) return at("the default value appears twice");
      current->defaultValue = *text;
    } else {
      if (FindValue(*current, *name) != nullptr) return at("the value name appears twice");
      current->values.push_back({*name, *text});
    }
  }
  return std::nullopt;
}

// --- The file

// An open descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (a late write error shows here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

HRESULT Load(const std::string& file, Tree& tree) {
  Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0)
    return errno == ENOENT ? S_OK : CannotRead(file, std::strerror(errno));  // ENOENT: nothing yet
  std::string content;
  char chunk[8192];
  for (;;) {
    const ssize_t got = ::read(in.get(), chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return CannotRead(file, std::strerror(errno));
    }
    content.append(chunk, static_cast<size_t>(got));
  }
  if (const auto problem = Parse(content, tree))
    return sysrt::Fail(REGDB_E_READREGDB, kErrorSource,
                       "The registry file " + file + " is damaged (" + *problem + "); it was left as it is.");
  return S_OK;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

HRESULT Store(const std::string& file, const Tree& tree) {
  const std::string temporary = file + ".tmp-" + std::to_string(::getpid());
  const auto failure = [&](int error) {
    ::unlink(temporary.c_str());
    return CannotWrite(file, std::strerror(error));
  };
  Descriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (out.get() < 0) return CannotWrite(file, std::strerror(errno));
  if (!WriteAll(out.get(), Serialize(tree)) || ::fsync(out.get()) != 0 || !out.Close()) return failure(errno);
  if (::rename(temporary.c_str(), file.c_str()) != 0) return failure(errno);
  return S_OK;
}

// Holds the exclusive change lock of the registry file for its lifetime.
class ChangeLock {
 public:
  explicit ChangeLock(const std::string& file)
      : lock_(::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (lock_.get() >= 0)
      while (::flock(lock_.get(), LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  bool Held() const { return lock_.get() >= 0; }

 private:
  Descriptor lock_;
};

HRESULT FileOrFail(std::string& file) {
  const auto found = RegistryFile();
  if (!found)
    return sysrt::Fail(REGDB_E_READREGDB, kErrorSource,
                       "The registry file has no place: set OSTREL_REGISTRY, XDG_CONFIG_HOME or HOME.");
  file = *found;
  return S_OK;
}

HRESULT Read(Tree& tree) {
  std::string file;
  if (const HRESULT hr = FileOrFail(file); FAILED(hr)) return hr;
  return Load(file, tree);
}

// Loads the tree under the change lock, lets `change` alter it, and stores it when `change`
// reports S_OK (S_FALSE means nothing changed).
template <typename Change>
HRESULT Modify(Change change) {
  std::string file;
  if (const HRESULT hr = FileOrFail(file); FAILED(hr)) return hr;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
  if (error) return CannotWrite(file, error.message());
  const ChangeLock lock(file);
  if (!lock.Held())
    return CannotWrite(file, std::string("its lock cannot be taken: ") + std::strerror(errno));
  Tree tree;
  if (const HRESULT hr = Load(file, tree); FAILED(hr)) return hr;
  const HRESULT hr = change(tree);
  if (hr != S_OK) return hr;
  return Store(file, tree);
}

}  // namespace

SYSRT_API HRESULT RegSetValue(const char16_t* keyPath, const char16_t* valueName, const char16_t* value) {
  const auto segments = Segments(keyPath);
  if (!segments || value == nullptr) return E_INVALIDARG;
  return Modify([&](Tree& tree) {
    Key& key = CreateKey(tree, *segments);
    if (IsDefaultName(valueName)) {
      if (key.defaultValue == value) return S_FALSE;
      key.defaultValue = value;
    } else if (NamedValue* named = FindValue(key, valueName)) {
      if (named->text == value) return S_FALSE;
      named->text = value;
    } else {
      key.values.push_back({valueName, value});
    }
    return S_OK;
  });
}

SYSRT_API HRESULT RegGetValue(const char16_t* keyPath, const char16_t* valueName, BSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  if (!Segments(keyPath)) return E_INVALIDARG;
  Tree tree;
  if (const HRESULT hr = Read(tree); FAILED(hr)) return hr;
  const auto found = tree.find(Fold(keyPath));
  if (found == tree.end()) return REGDB_E_KEYMISSING;
  Key& key = found->second;
  const std::u16string* text = nullptr;
  if (IsDefaultName(valueName))
    text = key.defaultValue ? &*key.defaultValue : nullptr;
  else if (const NamedValue* named = FindValue(key, valueName))
    text = &named->text;
  if (text == nullptr) return REGDB_E_KEYMISSING;
  *value = SysAllocStringLen(text->data(), static_cast<uint32_t>(text->size()));
  return *value != nullptr ? S_OK : E_OUTOFMEMORY;
}

SYSRT_API HRESULT RegDeleteValue(const char16_t* keyPath, const char16_t* valueName) {
  if (!Segments(keyPath)) return E_INVALIDARG;
  return Modify([&](Tree& tree) {
    const auto found = tree.find(Fold(keyPath));
    if (found == tree.end()) return S_FALSE;
    Key& key = found->second;
    if (IsDefaultName(valueName)) {
      if (!key.defaultValue) return S_FALSE;
      key.defaultValue.reset();
      return S_OK;
    }
    const NamedValue* named = FindValue(key, valueName);
    if (named == nullptr) return S_FALSE;
    key.values.erase(key.values.begin() + (named - key.values.data()));
    return S_OK;
  });
}

SYSRT_API HRESULT RegDeleteTree(const char16_t* keyPath) {
  if (!Segments(keyPath)) return E_INVALIDARG;
  return Modify([&](Tree& tree) {
    const std::u16string folded = Fold(keyPath);
    const std::u16string below = folded + u'\\';
    bool removed = tree.erase(folded) != 0;
    // The subkeys sort together right after "<key>\", not necessarily right after the key.
    auto it = tree.lower_bound(below);
    while (it != tree.end() && it->first.compare(0, below.size(), below) == 0) {
      it = tree.erase(it);
      removed = true;
    }
    return removed ? S_OK : S_FALSE;
  });
}

SYSRT_API HRESULT RegKeyExists(const char16_t* keyPath) {
  if (!Segments(keyPath)) return E_INVALIDARG;
  Tree tree;
  if (const HRESULT hr = Read(tree); FAILED(hr)) return hr;
  return tree.count(Fold(keyPath)) != 0 ? S_OK : S_FALSE;
}

SYSRT_API int32_t SysGetRegistryPath(char* buffer, int32_t size) {
  return sysrt::CopyToBuffer(RegistryFile().value_or(std::string()), buffer, size);
}
