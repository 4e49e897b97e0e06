// Resources: the icon resources of the process's modules.
//
// A module's resources are a table linked into its file as the ELF section ".ostrel_rsrc" (the
// substitute host's executable carries the host's icons there). The table is read from the file
// once per module and kept for the life of the process. A table that cannot be read or is damaged
// is reported once on standard error and then counts as empty: every look-up in it fails.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"

namespace {

constexpr const char* kSection = ".ostrel_rsrc";
constexpr char kMagic[8] = {'O', 'S', 'T', 'R', 'S', 'R', 'C', '1'};
constexpr uint16_t kRtIcon = 3;
constexpr uint16_t kRtGroupIcon = 14;

// One resource of the table: a type, an ID or a name, and its bytes.
struct Resource {
  uint16_t type = 0;
  uint16_t id = 0;
  std::u16string name;  // empty for a resource known by its ID
  std::string data;
};

struct Table {
  std::vector<Resource> resources;

  const Resource* Find(uint16_t type, uint16_t id) const {
    for (const Resource& r : resources)
      if (r.type == type && r.name.empty() && r.id == id) return &r;
    return nullptr;
  }
  const Resource* Find(uint16_t type, std::u16string_view name) const {
    // Resource names compare without regard to ASCII case, as the platform's do.
    const auto same = [&](const std::u16string& other) {
      if (other.size() != name.size()) return false;
      for (size_t i = 0; i < name.size(); ++i) {
        const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
        if (fold(other[i]) != fold(name[i])) return false;
      }
      return true;
    };
    for (const Resource& r : resources)
      if (r.type == type && !r.name.empty() && same(r.name)) return &r;
    return nullptr;
  }
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <class T>
  T Get(size_t at) const {
    if (at > bytes_.size() || bytes_.size() - at < sizeof(T)) throw std::runtime_error("truncated");
    T value;
    std::memcpy(&value, bytes_.data() + at, sizeof(T));
    return value;
  }
  std::string_view Slice(size_t at, size_t length) const {
    if (at > bytes_.size() || bytes_.size() - at < length) throw std::runtime_error("truncated");
    return bytes_.substr(at, length);
  }

 private:
  std::string_view bytes_;
};

// Reads `length` bytes of a file from `at`; the file must hold them.
std::string ReadAt(std::ifstream& file, uint64_t at, uint64_t length) {
  std::string bytes(length, '\0');
  file.seekg(static_cast<std::streamoff>(at));
  file.read(bytes.data(), static_cast<std::streamsize>(length));
  if (!file || static_cast<uint64_t>(file.gcount()) != length) throw std::runtime_error("truncated");
  return bytes;
}

// The bytes of the resource section of an ELF file, or nothing when it has none. Only the headers
// and the section are read: an executable with debugging information is large.
std::optional<std::string> ReadSection(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("the file cannot be opened");
  const std::string head = ReadAt(file, 0, sizeof(Elf64_Ehdr));
  const auto header = Reader(head).Get<Elf64_Ehdr>(0);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    throw std::runtime_error("not a 64-bit ELF file");
  if (header.e_shoff == 0 || header.e_shstrndx == SHN_UNDEF) return std::nullopt;
  const std::string table = ReadAt(file, header.e_shoff, uint64_t{header.e_shnum} * sizeof(Elf64_Shdr));
  const Reader sections(table);
  const auto section = [&](size_t index) { return sections.Get<Elf64_Shdr>(index * sizeof(Elf64_Shdr)); };
  const Elf64_Shdr namesHeader = section(header.e_shstrndx);
  const std::string names = ReadAt(file, namesHeader.sh_offset, namesHeader.sh_size);
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr s = section(i);
    if (s.sh_name >= names.size() || std::strcmp(names.c_str() + s.sh_name, kSection) != 0) continue;
    if (s.sh_type == SHT_NOBITS) throw std::runtime_error("the resource section has no contents");
    return ReadAt(file, s.sh_offset, s.sh_size);
  }
  return std::nullopt;
}

// Layout: magic, count (uint32), then per resource type (uint16), id (uint16), name length
// (uint16, UTF-16 units), the name, data offset and size (uint32, from the table's start).
Table ParseTable(std::string_view bytes) {
  const Reader r(bytes);
  if (r.Slice(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic))
    throw std::runtime_error("the resource table has no valid header");
  const auto count = r.Get<uint32_t>(8);
  Table table;
  size_t at = 12;
  for (uint32_t i = 0; i < count; ++i) {
    Resource res;
    res.type = r.Get<uint16_t>(at);
    res.id = r.Get<uint16_t>(at + 2);
    const auto nameLength = r.Get<uint16_t>(at + 4);
    at += 6;
    const std::string_view name = r.Slice(at, nameLength * 2u);
    res.name.resize(nameLength);
    std::memcpy(res.name.data(), name.data(), name.size());
    at += name.size();
    const auto offset = r.Get<uint32_t>(at);
    const auto size = r.Get<uint32_t>(at + 4);
    at += 8;
    res.data = std::string(r.Slice(offset, size));
    table.resources.push_back(std::move(res));
  }
  return table;
}

struct ModuleFinder {
  std::u16string fileName;
  int64_t base = 0;
  std::string path;
  bool byBase = false;
};

std::u16string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return sysrt::FromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

bool SameFileName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string ExecutablePath() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

int VisitModule(dl_phdr_info* info, size_t, void* data) {
  auto& finder = *static_cast<ModuleFinder*>(data);
  // The main program reports an empty name; its file is the process's executable.
  const std::string path = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : ExecutablePath();
  const int64_t base = static_cast<int64_t>(info->dlpi_addr) + 1;  // the main program may be loaded at 0
  const bool match = finder.byBase ? base == finder.base : SameFileName(BaseName(path), finder.fileName);
  if (!match) return 0;
  finder.base = base;
  finder.path = path;
  return 1;
}

// Files opened as resource modules only (SysLoadResourceModule), by handle -1, -2, ...
std::vector<std::string>& DataFiles() {
  static std::vector<std::string> files;
  return files;
}

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

// The tables read so far, by file path.
std::map<std::string, Table>& Tables() {
  static std::map<std::string, Table> tables;
  return tables;
}

const Table& TableOf(const std::string& path) {
  auto& tables = Tables();
  if (auto it = tables.find(path); it != tables.end()) return it->second;
  Table table;
  try {
    if (const std::optional<std::string> section = ReadSection(path)) table = ParseTable(*section);
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "sysrt: the resources of %s cannot be read: %s\n", path.c_str(), error.what());
    std::fflush(stderr);
    table = Table{};
  }
  return tables.emplace(path, std::move(table)).first->second;
}

// The ICO stream of a group icon: the group's directory with the image offsets filled in,
// followed by the images it names.
std::optional<std::string> IconStream(const Table& table, const Resource& group) {
  try {
    const Reader r(group.data);
    if (r.Get<uint16_t>(0) != 0 || r.Get<uint16_t>(2) != 1) return std::nullopt;
    const uint16_t count = r.Get<uint16_t>(4);
    if (count == 0) return std::nullopt;
    std::string directory = std::string(r.Slice(0, 6));
    std::string images;
    const size_t dataStart = 6 + 16u * count;
    for (uint16_t i = 0; i < count; ++i) {
      const std::string_view entry = r.Slice(6 + 14u * i, 14);
      const uint16_t id = Reader(entry).Get<uint16_t>(12);
      const Resource* image = table.Find(kRtIcon, id);
      if (!image) return std::nullopt;
      const uint32_t size = static_cast<uint32_t>(image->data.size());
      const uint32_t offset = static_cast<uint32_t>(dataStart + images.size());
      directory.append(entry.substr(0, 8));
      directory.append(reinterpret_cast<const char*>(&size), 4);
      directory.append(reinterpret_cast<const char*>(&offset), 4);
      images += image->data;
    }
    return directory + images;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

SYSRT_API int64_t SysGetModuleHandle(const char16_t* fileName) {
  ModuleFinder finder;
  if (fileName == nullptr) {
    finder.fileName = BaseName(ExecutablePath());
  } else {
    finder.fileName = fileName;
  }
  dl_iterate_phdr(VisitModule, &finder);
  return finder.path.empty() ? 0 : finder.base;
}

SYSRT_API int32_t SysLoadGroupIcon(int64_t module, const char16_t* name, uint8_t* buffer, int32_t size) {
  if (name == nullptr) return -1;
  std::string path;
  if (module == 0) {
    path = ExecutablePath();
  } else if (module < 0) {
    const std::lock_guard<std::mutex> guard(Lock());
    const size_t index = static_cast<size_t>(-(module + 1));
    if (index < DataFiles().size()) path = DataFiles()[index];
  } else {
    ModuleFinder finder;
    finder.byBase = true;
    finder.base = module;
    dl_iterate_phdr(VisitModule, &finder);
    path = finder.path;
  }
  if (path.empty()) return -1;
  const std::lock_guard<std::mutex> guard(Lock());
  const Table& table = TableOf(path);
  const Resource* group = table.Find(kRtGroupIcon, std::u16string_view(name));
  if (!group) return -1;
  const std::optional<std::string> stream = IconStream(table, *group);
  if (!stream) return -1;
  if (buffer != nullptr && size > 0)
    std::memcpy(buffer, stream->data(), std::min(stream->size(), static_cast<size_t>(size)));
  return static_cast<int32_t>(stream->size());
}

SYSRT_API int64_t SysLoadResourceModule(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  const std::lock_guard<std::mutex> guard(Lock());
  auto& files = DataFiles();
  const auto it = std::find(files.begin(), files.end(), path);
  if (it != files.end()) return -static_cast<int64_t>(it - files.begin()) - 1;
  files.emplace_back(path);
  return -static_cast<int64_t>(files.size());
}
