// ZipArchive: local headers with the data, the central directory, its end record.
#include "host/ZipArchive.h"

#include <array>
#include <cstdint>

namespace {

constexpr uint16_t kVersion = 20;   // 2.0: what a stored entry needs
constexpr uint16_t kMadeOnUnix = 3 << 8;  // "version made by": the external attributes hold a Unix mode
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

// The extra field of a header that names the entry `name`: the Unicode Path field, if any.
std::string Extra(const ZipEntry& entry, const std::string& name) {
  std::string extra;
  if (entry.unicodePath.empty()) return extra;
  Put16(extra, 0x7075);
  Put16(extra, static_cast<uint32_t>(5 + entry.unicodePath.size()));
  extra += '\x01';  // version
  Put32(extra, Crc32(name));
  return extra + entry.unicodePath;
}

// The fields a local header and a central directory record share, from "version needed" on.
void Common(std::string& out, const ZipEntry& entry, uint32_t crc, const std::string& name, const std::string& extra) {
  Put16(out, kVersion);
  Put16(out, kUtf8Names);
  Put16(out, 0);  // stored
  Put16(out, 0);  // time
  Put16(out, kDos1980);
  Put32(out, crc);
  Put32(out, static_cast<uint32_t>(entry.bytes.size()));
  Put32(out, static_cast<uint32_t>(entry.bytes.size()));
  Put16(out, static_cast<uint32_t>(name.size()));
  Put16(out, static_cast<uint32_t>(extra.size()));
}

// The local headers with the files' bytes, and the central directory's records of the same
// entries, the first local header lying `base` bytes into the archive.
struct Parts {
  std::string files;
  std::string directory;
};

Parts Build(const std::vector<ZipEntry>& entries, uint32_t base) {
  Parts parts;
  for (const ZipEntry& entry : entries) {
    const uint32_t crc = Crc32(entry.bytes);
    const auto offset = base + static_cast<uint32_t>(parts.files.size());
    const std::string& localName = entry.localName.empty() ? entry.name : entry.localName;
    const std::string localExtra = Extra(entry, localName);
    Put32(parts.files, 0x04034B50);
    Common(parts.files, entry, crc, localName, localExtra);
    parts.files += localName + localExtra;
    parts.files += entry.bytes;

    std::string& directory = parts.directory;
    const std::string extra = Extra(entry, entry.name);
    Put32(directory, 0x02014B50);
    Put16(directory, entry.unixMode ? kMadeOnUnix | kVersion : kVersion);  // made by
    Common(directory, entry, crc, entry.name, extra);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, entry.unixMode << 16);  // external attributes
    Put32(directory, offset);
    directory += entry.name + extra;
  }
  return parts;
}

std::string EndRecord(size_t count, size_t directorySize, size_t directoryOffset, size_t commentSize) {
  std::string out;
  Put32(out, 0x06054B50);
  Put16(out, 0);  // this disk
  Put16(out, 0);  // the directory's disk
  Put16(out, static_cast<uint32_t>(count));
  Put16(out, static_cast<uint32_t>(count));
  Put32(out, static_cast<uint32_t>(directorySize));
  Put32(out, static_cast<uint32_t>(directoryOffset));
  Put16(out, static_cast<uint32_t>(commentSize));
  return out;
}

}  // namespace

std::string ZipArchive(const std::vector<ZipEntry>& entries) {
  const Parts parts = Build(entries, 0);
  return parts.files + parts.directory +
         EndRecord(entries.size(), parts.directory.size(), parts.files.size(), 0);
}

std::string ZipArchiveWithDecoy(const std::vector<ZipEntry>& entries, const std::vector<ZipEntry>& decoy,
                                std::string_view after) {
  const Parts fake = Build(decoy, 0);
  const Parts real = Build(entries, static_cast<uint32_t>(fake.files.size()));
  std::string out = fake.files + real.files;
  const size_t fakeDirectory = out.size();
  out += fake.directory;
  const size_t realDirectory = out.size();
  out += real.directory;
  constexpr size_t kEndRecord = 22;
  const size_t decoyAt = out.size() + kEndRecord;
  out += EndRecord(entries.size(), real.directory.size(), realDirectory, kEndRecord + after.size());
  // Its size reaches back from where it lies to the real records.
  out += EndRecord(decoy.size(), decoyAt - realDirectory, fakeDirectory, 0);
  return out + std::string(after);
}
