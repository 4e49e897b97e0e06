// ikonovac: packs the host's icons into the resource table of the substitute host's executable.
//
//   ikonovac LIST OUTPUT.o
//
// LIST has one "NAME<TAB>FILE.ico" line per group icon. Each ICO file becomes a group-icon
// resource (type 14) under NAME and, unless NAME is MAINICON, under "XC_" + NAME (the host's
// second icon style), whose directory names its images by ID; each distinct image becomes one icon
// resource (type 3). The table (sysrt.h: SysLoadGroupIcon) is written as the only section,
// ".ostrel_rsrc", of an ELF relocatable object that the executable links, so the table lies in the
// executable's file without being loaded into memory.
#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Resource {
  uint16_t type;
  uint16_t id;
  std::u16string name;
  std::string data;
};

template <class T>
T Get(const std::string& bytes, size_t at) {
  if (at + sizeof(T) > bytes.size()) throw std::runtime_error("truncated icon file");
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof(T));
  return value;
}

template <class T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class Packer {
 public:
  void AddIconFile(const std::string& name, const std::string& path) {
    const std::string ico = ReadFile(path);
    if (Get<uint16_t>(ico, 0) != 0 || Get<uint16_t>(ico, 2) != 1) throw std::runtime_error(path + " is no icon");
    const uint16_t count = Get<uint16_t>(ico, 4);
    std::string group;
    Put<uint16_t>(group, 0);
    Put<uint16_t>(group, 1);
    Put<uint16_t>(group, count);
    for (uint16_t i = 0; i < count; ++i) {
      const size_t entry = 6 + 16u * i;
      const auto size = Get<uint32_t>(ico, entry + 8);
      const auto offset = Get<uint32_t>(ico, entry + 12);
      if (offset + size > ico.size()) throw std::runtime_error(path + " is truncated");
      group.append(ico, entry, 12);  // width .. bytes in resource
      Put<uint16_t>(group, ImageId(ico.substr(offset, size)));
    }
    groups_.push_back({14, 0, Wide(name), group});
    if (name != "MAINICON") groups_.push_back({14, 0, Wide("XC_" + name), group});
  }

  std::string Table() const {
    std::vector<const Resource*> all;
    for (const Resource& r : groups_) all.push_back(&r);
    for (const Resource& r : images_) all.push_back(&r);
    std::string head = "OSTRSRC1";
    Put<uint32_t>(head, static_cast<uint32_t>(all.size()));
    size_t headSize = head.size();
    for (const Resource* r : all) headSize += 6 + 2 * r->name.size() + 8;
    std::string data;
    for (const Resource* r : all) {
      Put<uint16_t>(head, r->type);
      Put<uint16_t>(head, r->id);
      Put<uint16_t>(head, static_cast<uint16_t>(r->name.size()));
      head.append(reinterpret_cast<const char*>(r->name.data()), 2 * r->name.size());
      Put<uint32_t>(head, static_cast<uint32_t>(headSize + data.size()));
      Put<uint32_t>(head, static_cast<uint32_t>(r->data.size()));
      data += r->data;
    }
    return head + data;
  }

 private:
  uint16_t ImageId(const std::string& image) {
    if (auto it = ids_.find(image); it != ids_.end()) return it->second;
    const auto id = static_cast<uint16_t>(images_.size() + 1);
    images_.push_back({3, id, u"", image});
    ids_.emplace(image, id);
    return id;
  }

  std::vector<Resource> groups_;
  std::vector<Resource> images_;
  std::map<std::string, uint16_t> ids_;
};

// An ELF relocatable object of the build machine whose one section holds the table (and an empty
// note that its code needs no executable stack).
std::string ElfObject(const std::string& table) {
  const std::string names = std::string("\0.ostrel_rsrc\0.shstrtab\0.note.GNU-stack\0", 40);
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_REL;
#if defined(__x86_64__)
  header.e_machine = EM_X86_64;
#elif defined(__aarch64__)
  header.e_machine = EM_AARCH64;
#else
#error "ikonovac: unknown machine"
#endif
  header.e_version = EV_CURRENT;
  header.e_ehsize = sizeof(Elf64_Ehdr);
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = 4;
  header.e_shstrndx = 2;
  const size_t tableAt = sizeof(Elf64_Ehdr);
  const size_t namesAt = tableAt + table.size();
  header.e_shoff = (namesAt + names.size() + 7) / 8 * 8;
  Elf64_Shdr sections[4]{};
  sections[1].sh_name = 1;
  sections[1].sh_type = SHT_PROGBITS;
  sections[1].sh_offset = tableAt;
  sections[1].sh_size = table.size();
  sections[1].sh_addralign = 1;
  sections[2].sh_name = 14;
  sections[2].sh_type = SHT_STRTAB;
  sections[2].sh_offset = namesAt;
  sections[2].sh_size = names.size();
  sections[2].sh_addralign = 1;
  sections[3].sh_name = 24;
  sections[3].sh_type = SHT_PROGBITS;
  sections[3].sh_offset = namesAt;
  sections[3].sh_addralign = 1;
  std::string object(reinterpret_cast<const char*>(&header), sizeof header);
  object += table;
  object += names;
  object.resize(header.e_shoff, '\0');
  object.append(reinterpret_cast<const char*>(sections), sizeof sections);
  return object;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ikonovac LIST OUTPUT.o\n";
    return 2;
  }
  try {
    Packer packer;
    std::istringstream list(ReadFile(argv[1]));
    for (std::string line; std::getline(list, line);) {
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      packer.AddIconFile(line.substr(0, tab), line.substr(tab + 1));
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    const std::string object = ElfObject(packer.Table());
    out.write(object.data(), static_cast<std::streamsize>(object.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "ikonovac: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
