// Resources on Windows: the modules' own resources (RT_GROUP_ICON and RT_ICON, compiled into the
// host's executable by windres). A group icon is handed out as an ICO stream, as on Linux: the
// group's directory with each entry's image offset in place of its ID, followed by the images.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"
#include "sysrt/win32/System.h"

namespace {

constexpr uint16_t kRtIcon = 3;
constexpr uint16_t kRtGroupIcon = 14;
constexpr size_t kHeaderSize = 6;        // reserved, type (1 = icon), count
constexpr size_t kGroupEntrySize = 14;   // as in the resource: ..., bytes in image, image ID (16 bits)
constexpr size_t kFileEntrySize = 16;    // as in a file: ..., bytes in image, offset (32 bits)

template <class T>
T Read(const std::string& bytes, size_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof(T));
  return value;
}

std::optional<std::string> IconStream(int64_t module, const std::string& group) {
  if (group.size() < kHeaderSize || Read<uint16_t>(group, 0) != 0 || Read<uint16_t>(group, 2) != 1)
    return std::nullopt;
  const uint16_t count = Read<uint16_t>(group, 4);
  if (count == 0 || group.size() < kHeaderSize + kGroupEntrySize * count) return std::nullopt;
  std::string directory = group.substr(0, kHeaderSize);
  std::string images;
  const size_t dataStart = kHeaderSize + kFileEntrySize * count;
  for (uint16_t i = 0; i < count; ++i) {
    const size_t entry = kHeaderSize + kGroupEntrySize * i;
    std::string image;
    if (!sysrt::win32::Resource(module, kRtIcon, nullptr, Read<uint16_t>(group, entry + 12), image))
      return std::nullopt;
    const uint32_t size = static_cast<uint32_t>(image.size());
    const uint32_t offset = static_cast<uint32_t>(dataStart + images.size());
    directory.append(group, entry, 8);
    directory.append(reinterpret_cast<const char*>(&size), 4);
    directory.append(reinterpret_cast<const char*>(&offset), 4);
    images += image;
  }
  return directory + images;
}

}  // namespace

SYSRT_API int64_t SysGetModuleHandle(const char16_t* fileName) { return sysrt::win32::ModuleHandle(fileName); }

SYSRT_API int64_t SysLoadResourceModule(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  return sysrt::win32::LoadResourceFile(sysrt::FromUtf8(path));
}

SYSRT_API int32_t SysLoadGroupIcon(int64_t module, const char16_t* name, uint8_t* buffer, int32_t size) {
  if (name == nullptr) return -1;
  std::string group;
  if (!sysrt::win32::Resource(module, kRtGroupIcon, name, 0, group)) return -1;
  const std::optional<std::string> stream = IconStream(module, group);
  if (!stream) return -1;
  if (buffer != nullptr && size > 0)
    std::memcpy(buffer, stream->data(), std::min(stream->size(), static_cast<size_t>(size)));
  return static_cast<int32_t>(stream->size());
}
