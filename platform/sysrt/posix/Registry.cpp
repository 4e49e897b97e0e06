// Registry: the class registry, a small tree of keys kept in one UTF-8 text file (declared in
// sysrt.h). Every operation reads the file afresh, because other processes register and
// unregister too. A change (one value, or a whole batch) is one read-modify-write under an
// exclusive lock on "<file>.lock": the new text goes to a fresh temporary file made with mkstemp
// beside the file, which then replaces it by rename, so a reader sees the old tree or the new one
// and never half a file or half a batch. When the registry's path is a symbolic link, the link
// stays and its target is what gets replaced; the file keeps its mode; a file its user may not
// write (or, for root, one nobody may write) is refused, not silently rewritten. A file that
// cannot be read or understood is reported with its path and left exactly as it is.
//
// The file format, line by line:
//   ostrel-registry 1        the first line, always
//   # ...                    a comment (blank lines are ignored too)
//   [CLSID\{...}]            starts a key; the full path from the root (its ancestors exist too)
//   =text                    the key's default value
//   name=text                a named value of the key
// In paths, names and texts "%XX" (two hex digits) stands for one byte; the writer uses it for
// '%', CR and LF, and in names also for '=', '[' and '#', so every line reads back as written.
// The writer lists the keys that hold values or have no subkeys, in the order of their folded
// names; the other keys are implied by their subkeys. Keys and names compare without regard to
// ASCII letter case and keep the spelling they were created with.
//
// Cost: reading, looking up and writing take time and memory in proportion to the file's length
// and the length of the paths involved, whatever the depth of the keys; nothing recurses.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sysrt/Descriptor.h"
#include "sysrt/ErrorInfo.h"
#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"

namespace {

constexpr std::string_view kSignature = "ostrel-registry 1";
constexpr char16_t kErrorSource[] = u"sysrt registry";
constexpr size_t kNone = static_cast<size_t>(-1);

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

// --- The tree

struct NamedValue {
  std::u16string name;  // as first created
  std::u16string text;
  uint64_t order;  // creation order, which the file keeps
};

// One key. Subkeys are indexes into the tree's node list, so that neither building, walking nor
// freeing a tree recurses, however deep its keys lie.
struct Node {
  std::u16string name;  // the last segment, as first created; empty for the root
  std::map<std::u16string, size_t> children;  // by folded name
  std::optional<std::u16string> defaultValue;
  std::map<std::u16string, NamedValue> values;  // by folded name
  size_t parent = kNone;
  bool declared = false;  // the file had a line for this very key
};

using Segments = std::vector<std::u16string>;

class Tree {
 public:
  Tree() : nodes_(1) {}  // node 0 is the root, which is no key

  Node& at(size_t index) { return nodes_[index]; }

  // The key at `segments`, or kNone.
  size_t Find(const Segments& segments) const {
    size_t node = 0;
    for (const std::u16string& segment : segments) {
      const auto& children = nodes_[node].children;
      const auto found = children.find(Fold(segment));
      if (found == children.end()) return kNone;
      node = found->second;
    }
    return node;
  }

  // The key at `segments`, created with its missing ancestors.
  size_t Create(const Segments& segments) {
    size_t node = 0;
    for (const std::u16string& segment : segments) {
      const auto [found, added] = nodes_[node].children.try_emplace(Fold(segment), nodes_.size());
      if (added) {
        nodes_.push_back(Node{});
        nodes_.back().name = segment;
        nodes_.back().parent = node;
      }
      node = found->second;
    }
    return node;
  }

  // Detaches the key from its parent; its nodes stay unreachable until the tree goes.
  void Remove(size_t node) {
    Node& parent = nodes_[nodes_[node].parent];
    parent.children.erase(Fold(nodes_[node].name));
  }

  uint64_t NextOrder() { return order_++; }

  std::string Serialize() const;

 private:
  std::vector<Node> nodes_;
  uint64_t order_ = 0;
};

// --- Key paths

// Splits a backslash path into its segments; nullopt for an empty path or an empty segment.
std::optional<Segments> SplitPath(std::u16string_view path) {
  if (path.empty()) return std::nullopt;
  Segments segments;
  size_t start = 0;
  for (;;) {
    const size_t end = path.find(u'\\', start);
    const std::u16string_view segment = path.substr(start, end == std::u16string_view::npos ? end : end - start);
    if (segment.empty()) return std::nullopt;
    segments.emplace_back(segment);
    if (end == std::u16string_view::npos) return segments;
    start = end + 1;
  }
}

std::optional<Segments> SplitPath(const char16_t* keyPath) {
  if (keyPath == nullptr) return std::nullopt;
  return SplitPath(std::u16string_view(keyPath));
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
  bytes.reserve(text.size());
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

std::string Tree::Serialize() const {
  std::string out(kSignature);
  out += "\n# UTF-8. [key path], then =default value and name=value lines; %XX escapes a byte.\n";
  // Depth first with an explicit stack; `path` holds the escaped path of the key on top.
  struct Frame {
    size_t node;
    std::map<std::u16string, size_t>::const_iterator next;
    size_t pathLength;  // of the parent's path, restored when the key is left
  };
  std::string path;
  std::vector<Frame> stack{{0, nodes_[0].children.begin(), 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == nodes_[top.node].children.end()) {
      path.resize(top.pathLength);
      stack.pop_back();
      continue;
    }
    const size_t index = (top.next++)->second;
    const Node& key = nodes_[index];
    const size_t parentLength = path.size();
    if (!path.empty()) path += '\\';
    path += Escape(key.name, "");
    stack.push_back({index, key.children.begin(), parentLength});
    if (!key.children.empty() && !key.defaultValue && key.values.empty()) continue;  // implied
    out += '[' + path + "]\n";
    if (key.defaultValue) out += '=' + Escape(*key.defaultValue, "") + '\n';
    std::vector<const NamedValue*> ordered;
    for (const auto& [folded, value] : key.values) ordered.push_back(&value);
    std::sort(ordered.begin(), ordered.end(),
              [](const NamedValue* a, const NamedValue* b) { return a->order < b->order; });
    for (const NamedValue* value : ordered) out += Escape(value->name, "=[#") + '=' + Escape(value->text, "") + '\n';
  }
  return out;
}

// Parses the file's text into `tree`; on failure returns why, naming the line.
std::optional<std::string> Parse(std::string_view content, Tree& tree) {
  if (content.empty()) return std::nullopt;  // an empty file is an empty registry
  size_t key = kNone;
  int number = 0;
  while (!content.empty()) {
    const size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto at = [number](const std::string& what) { return "line " + std::to_string(number) + ": " + what; };
    if (number == 1) {
      if (line != kSignature) return "it does not begin with the line \"" + std::string(kSignature) + "\"";
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.size() < 3 || line.back() != ']') return at("a key line must be [path]");
      const auto path = Unescape(line.substr(1, line.size() - 2));
      const auto segments = path ? SplitPath(std::u16string_view(*path)) : std::nullopt;
      if (!segments) return at("the key path is not valid");
      key = tree.Create(*segments);
      if (tree.at(key).declared) return at("the key appears twice");
      tree.at(key).declared = true;
      continue;
    }
    if (key == kNone) return at("a value comes before any key");
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return at("a value line must be name=text");
    auto name = Unescape(line.substr(0, equals));
    auto text = Unescape(line.substr(equals + 1));
    if (!name || !text) return at("a malformed escape or text that is not UTF-8");
    Node& node = tree.at(key);
    if (name->empty()) {
      if (node.defaultValue) return at("the default value appears twice");
      node.defaultValue = std::move(*text);
    } else {
      std::u16string folded = Fold(*name);
      const auto [value, added] =
          node.values.try_emplace(std::move(folded), NamedValue{std::move(*name), std::move(*text), tree.NextOrder()});
      if (!added) return at("the value name appears twice");
    }
  }
  return std::nullopt;
}

// --- The changes

struct Change {
  int32_t kind;
  Segments segments;
  const char16_t* valueName;
  const char16_t* value;
};

// Applies one change; true when the tree changed.
bool Apply(const Change& change, Tree& tree) {
  if (change.kind == kRegSetValue) {
    Node& key = tree.at(tree.Create(change.segments));
    if (IsDefaultName(change.valueName)) {
      if (key.defaultValue == change.value) return false;
      key.defaultValue = change.value;
      return true;
    }
    const auto [found, added] = key.values.try_emplace(Fold(change.valueName), NamedValue{change.valueName, change.value, 0});
    if (added) {
      found->second.order = tree.NextOrder();
      return true;
    }
    if (found->second.text == change.value) return false;
    found->second.text = change.value;
    return true;
  }
  const size_t index = tree.Find(change.segments);
  if (index == kNone) return false;
  if (change.kind == kRegDeleteTree) {
    tree.Remove(index);
    return true;
  }
  Node& key = tree.at(index);  // kRegDeleteValue
  if (IsDefaultName(change.valueName)) {
    if (!key.defaultValue) return false;
    key.defaultValue.reset();
    return true;
  }
  return key.values.erase(Fold(change.valueName)) != 0;
}

// --- The file

// Where the file is: $OSTREL_REGISTRY, else under the user's configuration folder. A relative
// OSTREL_REGISTRY is made absolute against the working folder of the first call that sees it, so
// that a later change of folder does not move the registry under a running process.
std::optional<std::string> RegistryFile() {
  const auto nonEmpty = [](const char* name) -> const char* {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
  };
  if (const char* explicitPath = nonEmpty("OSTREL_REGISTRY")) {
    if (explicitPath[0] == '/') return std::string(explicitPath);
    static std::mutex guard;
    static std::map<std::string, std::string> absolute;
    const std::lock_guard lock(guard);
    const auto [found, added] = absolute.try_emplace(explicitPath);
    if (added) {
      std::error_code error;
      found->second = std::filesystem::absolute(explicitPath, error).lexically_normal().string();
      if (error) found->second = explicitPath;
    }
    return found->second;
  }
  if (const char* config = nonEmpty("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
    return std::string(config) + "/ostrel/registry";
  if (const char* home = nonEmpty("HOME")) return std::string(home) + "/.config/ostrel/registry";
  return std::nullopt;
}

// The file that `file` names once symbolic links are followed; the name itself when it is no link
// (or a link whose chain cannot be followed, which the write then reports).
std::string RealFile(const std::string& file) {
  namespace fs = std::filesystem;
  fs::path path = file;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)) || error) break;
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path.lexically_normal().string();
}

HRESULT Load(const std::string& file, const std::string& shownName, Tree& tree) {
  Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0)
    return errno == ENOENT ? S_OK : CannotRead(shownName, std::strerror(errno));  // ENOENT: nothing yet
  std::string content;
  if (const int error = in.ReadAll(content)) return CannotRead(shownName, std::strerror(error));
  if (const auto problem = Parse(content, tree))
    return sysrt::Fail(REGDB_E_READREGDB, kErrorSource,
                       "The registry file " + shownName + " is damaged (" + *problem + "); it was left as it is.");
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

// Refuses a file its user may not write. Root may write anything, so for root a file without any
// write permission is the sign that it is meant to stay as it is.
HRESULT CheckWritable(const std::string& real, const std::string& shownName, const struct stat& status) {
  if (::access(real.c_str(), W_OK) != 0) return CannotWrite(shownName, std::strerror(errno));
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    return CannotWrite(shownName, std::string("it is read-only (mode ") + mode + ")");
  }
  return S_OK;
}

// Replaces `real` by a file holding the tree: written whole to a new temporary file beside it
// (mkstemp: a fresh name, created exclusively, never through a link), given the old file's mode
// and owner, flushed, then renamed over it.
HRESULT Store(const std::string& real, const std::string& shownName, const Tree& tree) {
  struct stat status {};
  const bool exists = ::stat(real.c_str(), &status) == 0;
  if (exists) {
    if (const HRESULT hr = CheckWritable(real, shownName, status); FAILED(hr)) return hr;
  } else if (errno != ENOENT) {
    return CannotWrite(shownName, std::strerror(errno));
  }
  const std::filesystem::path target(real);
  std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  Descriptor out(::mkstemp(temporary.data()));
  if (out.get() < 0) return CannotWrite(shownName, std::strerror(errno));
  const auto failure = [&](int error) {
    ::unlink(temporary.c_str());
    return CannotWrite(shownName, std::strerror(error));
  };
  if (::fchmod(out.get(), exists ? status.st_mode & 07777 : 0644) != 0) return failure(errno);
  if (exists && (status.st_uid != ::geteuid() || status.st_gid != ::getegid())) {
    // Only root may give the file back to its owner; anyone else writes a file of their own.
    [[maybe_unused]] const int ignored = ::fchown(out.get(), status.st_uid, status.st_gid);
  }
  if (!WriteAll(out.get(), tree.Serialize()) || ::fsync(out.get()) != 0 || !out.Close()) return failure(errno);
  if (::rename(temporary.c_str(), real.c_str()) != 0) return failure(errno);
  return S_OK;
}

// Holds the exclusive change lock of the registry file for its lifetime.
class ChangeLock {
 public:
  explicit ChangeLock(const std::string& real)
      : lock_(::open((real + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644)) {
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
  return Load(file, file, tree);
}

// Loads the tree under the change lock, applies the changes in order and stores the tree when any
// of them changed it: S_OK then, S_FALSE when nothing changed.
HRESULT Modify(const std::vector<Change>& changes) {
  std::string file;
  if (const HRESULT hr = FileOrFail(file); FAILED(hr)) return hr;
  const std::string real = RealFile(file);
  std::error_code error;
  if (const auto folder = std::filesystem::path(real).parent_path(); !folder.empty())
    std::filesystem::create_directories(folder, error);
  if (error) return CannotWrite(file, error.message());
  const ChangeLock lock(real);
  if (!lock.Held()) return CannotWrite(file, std::string("its lock cannot be taken: ") + std::strerror(errno));
  Tree tree;
  if (const HRESULT hr = Load(real, file, tree); FAILED(hr)) return hr;
  bool changed = false;
  for (const Change& change : changes) changed = Apply(change, tree) || changed;
  if (!changed) return S_FALSE;
  return Store(real, file, tree);
}

// Whether the file can keep `text` (null counts as the empty text): a lone surrogate has no
// UTF-8 form, so it would come back altered.
bool Storable(const char16_t* text) { return text == nullptr || sysrt::IsWellFormedUtf16(text); }

// Checks one change of a caller and turns it into ours; false when it is malformed.
bool Accept(const RegChange& change, std::vector<Change>& changes) {
  if (change.kind != kRegSetValue && change.kind != kRegDeleteValue && change.kind != kRegDeleteTree) return false;
  auto segments = SplitPath(change.keyPath);
  if (!segments || (change.kind == kRegSetValue && change.value == nullptr)) return false;
  if (!Storable(change.keyPath) || !Storable(change.valueName) || !Storable(change.value)) return false;
  changes.push_back({change.kind, std::move(*segments), change.valueName, change.value});
  return true;
}

HRESULT ModifyOne(const RegChange& change) {
  std::vector<Change> changes;
  if (!Accept(change, changes)) return E_INVALIDARG;
  return Modify(changes);
}

// The key at `keyPath` of a freshly read tree: S_OK and its index, S_FALSE when it is missing.
HRESULT ReadKey(const char16_t* keyPath, Tree& tree, size_t& index) {
  const auto segments = SplitPath(keyPath);
  if (!segments) return E_INVALIDARG;
  if (const HRESULT hr = Read(tree); FAILED(hr)) return hr;
  index = tree.Find(*segments);
  return index == kNone ? S_FALSE : S_OK;
}

}  // namespace

SYSRT_API HRESULT RegApplyChanges(const RegChange* changes, int32_t count) {
  if (count < 0) return E_INVALIDARG;
  if (count == 0) return S_FALSE;
  if (changes == nullptr) return E_POINTER;
  std::vector<Change> accepted;
  for (int32_t i = 0; i < count; ++i)
    if (!Accept(changes[i], accepted)) return E_INVALIDARG;
  return Modify(accepted);
}

SYSRT_API HRESULT RegSetValue(const char16_t* keyPath, const char16_t* valueName, const char16_t* value) {
  return ModifyOne({kRegSetValue, keyPath, valueName, value});
}

SYSRT_API HRESULT RegGetValue(const char16_t* keyPath, const char16_t* valueName, BSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  Tree tree;
  size_t index = kNone;
  const HRESULT hr = ReadKey(keyPath, tree, index);
  if (hr != S_OK) return hr == S_FALSE ? REGDB_E_KEYMISSING : hr;
  Node& key = tree.at(index);
  const std::u16string* text = nullptr;
  if (IsDefaultName(valueName)) {
    if (key.defaultValue) text = &*key.defaultValue;
  } else if (const auto found = key.values.find(Fold(valueName)); found != key.values.end()) {
    text = &found->second.text;
  }
  if (text == nullptr) return REGDB_E_KEYMISSING;
  *value = SysAllocStringLen(text->data(), static_cast<uint32_t>(text->size()));
  return *value != nullptr ? S_OK : E_OUTOFMEMORY;
}

SYSRT_API HRESULT RegDeleteValue(const char16_t* keyPath, const char16_t* valueName) {
  return ModifyOne({kRegDeleteValue, keyPath, valueName, nullptr});
}

SYSRT_API HRESULT RegDeleteTree(const char16_t* keyPath) { return ModifyOne({kRegDeleteTree, keyPath, nullptr, nullptr}); }

SYSRT_API HRESULT RegKeyExists(const char16_t* keyPath) {
  Tree tree;
  size_t index = kNone;
  return ReadKey(keyPath, tree, index);
}

SYSRT_API int32_t SysGetRegistryPath(char* buffer, int32_t size) {
  return sysrt::CopyToBuffer(RegistryFile().value_or(std::string()), buffer, size);
}
