// ZipArchive: local headers with the data, the central directory, its end record.
#include "host/ZipArchive.h"

#include <array>
#include <cstdint>

namespace {

constexpr uint16_t kVersion = 20;   // 2.0: what a stored entry needs
constexpr uint16_t kUtf8Names = 0x0800;
constexpr uint16_t kDos1980 = (0 << 9) | (1 << 5) | 1;  // 1 January 1980

uint32_t Crc32(const std::string& bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (const char b : bytes) crc = table[(crc ^ static_cast<uint8_t>(b)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The fields a local header and a central directory record share, from "version needed" on.
void Common(std::string& out, const ZipEntry& entry, uint32_t crc) {
  Put16(out, kVersion);
  Put16(out, kUtf8Names);
  Put16(out, 0);  // stored
  Put16(out, 0);  // time
  Put16(out, kDos1980);
  Put32(out, crc);
  Put32(out, static_cast<uint32_t>(entry.bytes.size()));
  Put32(out, static_cast<uint32_t>(entry.bytes.size()));
  Put16(out, static_cast<uint32_t>(entry.name.size()));
  Put16(out, 0);  // extra field
}

}  // namespace

std::string ZipArchive(const std::vector<ZipEntry>& entries) {
  std::string out;
  std::string directory;
  for (const ZipEntry& entry : entries) {
    const uint32_t crc = Crc32(entry.bytes);
    const auto offset = static_cast<uint32_t>(out.size());
    Put32(out, 0x04034B50);
    Common(out, entry, crc);
    out += entry.name;
    out += entry.bytes;

    Put32(directory, 0x02014B50);
    Put16(directory, kVersion);  // made by
    Common(directory, entry, crc);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += entry.name;
  }
  const auto directoryOffset = static_cast<uint32_t>(out.size());
  out += directory;
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put32(out, static_cast<uint32_t>(directory.size()));
  Put32(out, directoryOffset);
  Put16(out, 0);  // comment
  return out;
}
