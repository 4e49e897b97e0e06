// plgArchiv: the end record, the central directory and the local headers of a zip archive, read
// as far as the check needs them.
#include "core/plgArchiv.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rtl/Convert.h"
#include "rtl/FileSystem.h"
#include "rtl/Format.h"

namespace {

constexpr uint32_t kPodpisKonce = 0x06054B50;    // end of central directory record
constexpr uint32_t kPodpisZaznamu = 0x02014B50;  // central directory record of one entry
constexpr uint32_t kPodpisHlavicky = 0x04034B50;  // local header of one entry
constexpr size_t kDelkaKonce = 22;
constexpr size_t kDelkaZaznamu = 46;
constexpr size_t kDelkaHlavicky = 30;
constexpr size_t kNejdelsiKomentar = 0xFFFF;
constexpr uint32_t kTypSouboru = 0170000;  // Unix file type bits of a mode
constexpr uint32_t kOdkaz = 0120000;       // the type of a symbolic link
constexpr uint32_t kUnicodovaCesta = 0x7075;  // Info-ZIP Unicode Path extra field
constexpr size_t kHlavickaUnicodoveCesty = 5;  // its version and the CRC-32 of the plain name

constexpr StringView kNeniZip = u"the file from the portal is not a zip archive";

uint32_t Cislo(std::string_view bytes, size_t at, int delka) {
  uint32_t hodnota = 0;
  for (int i = delka - 1; i >= 0; --i) hodnota = hodnota << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return hodnota;
}

// Why a name may not be unpacked ("leaves the folder it is unpacked into", ...), or empty. A name
// is a relative path in printable ASCII, "/" and "\" both separators (extractors on the host's
// platform take both): a character beyond ASCII could become a separator, a dot or a colon in an
// extractor's code page, and the rest are what Windows takes for something else than a name.
String VadaJmena(std::string_view jmeno) {
  constexpr StringView kOpousti = u"leaves the folder it is unpacked into";
  if (jmeno.empty() || jmeno.front() == '/' || jmeno.front() == '\\') return String(kOpousti);
  if (jmeno.size() >= 2 && jmeno[1] == ':') return String(kOpousti);  // a drive
  std::vector<std::string_view> casti;
  for (size_t zacatek = 0; zacatek <= jmeno.size();) {
    const size_t konec = std::min(jmeno.find_first_of("/\\", zacatek), jmeno.size());
    casti.push_back(jmeno.substr(zacatek, konec - zacatek));
    zacatek = konec + 1;
  }
  if (std::find(casti.begin(), casti.end(), "..") != casti.end()) return String(kOpousti);
  if (std::any_of(jmeno.begin(), jmeno.end(), [](char c) { return c < 0x20 || c > 0x7E; }))
    return u"has characters other than printable ASCII, which an extractor's code page may turn into others";
  if (jmeno.find_first_of(":*?\"<>|") != std::string_view::npos)
    return u"has a character Windows does not take in a file's name";
  for (const std::string_view cast : casti) {
    if (cast != "." && !cast.empty() && (cast.back() == '.' || cast.back() == ' '))
      return u"has a part ending in a dot or a blank, which Windows drops";
    if (IsWindowsDeviceName(FromUtf8(cast))) return u"names a device on Windows";
  }
  return {};
}

// The name as a folder holds it: one separator, no letter case, no trailing separator.
std::string Klic(std::string_view jmeno) {
  std::string klic(jmeno);
  for (char& c : klic) c = c == '\\' ? '/' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  while (!klic.empty() && klic.back() == '/') klic.pop_back();
  return klic;
}

// The name in the Info-ZIP Unicode Path field of an extra block, or nothing. The fields are read
// as far as they fit (padding after them, as some tools leave, ends the reading).
std::optional<std::string_view> UnicodovaCesta(std::string_view extra) {
  for (size_t at = 0; at + 4 <= extra.size();) {
    const size_t delka = Cislo(extra, at + 2, 2);
    if (at + 4 + delka > extra.size()) break;
    if (Cislo(extra, at, 2) == kUnicodovaCesta && delka >= kHlavickaUnicodoveCesty)
      return extra.substr(at + 4 + kHlavickaUnicodoveCesty, delka - kHlavickaUnicodoveCesty);
    at += 4 + delka;
  }
  return std::nullopt;
}

// The end record, or why there is none every reader agrees on.
struct KonecAdresare {
  size_t at = std::string_view::npos;
  String vada;
};

KonecAdresare NajdiKonec(std::string_view bytes) {
  if (bytes.size() < kDelkaKonce) return {std::string_view::npos, String(kNeniZip)};
  const size_t nejdal = bytes.size() - kDelkaKonce;
  size_t posledni = std::string_view::npos;
  int konciSoubor = 0;
  for (size_t at = nejdal + 1; at-- > 0 && nejdal - at <= kNejdelsiKomentar;) {
    if (Cislo(bytes, at, 4) != kPodpisKonce) continue;
    if (posledni == std::string_view::npos) posledni = at;
    if (at + kDelkaKonce + Cislo(bytes, at + 20, 2) == bytes.size()) ++konciSoubor;
  }
  if (posledni == std::string_view::npos) return {posledni, String(kNeniZip)};
  if (konciSoubor > 1)
    return {std::string_view::npos,
            u"the archive from the portal is ambiguous: more than one end record of its central directory ends "
            u"the file"};
  if (posledni + kDelkaKonce + Cislo(bytes, posledni + 20, 2) != bytes.size())
    return {std::string_view::npos,
            u"the archive from the portal does not end where the end record of its central directory says"};
  return {posledni, {}};
}

// One entry as its central directory record and its local header name it.
class Zaznam {
 public:
  // The record at `at`; `adresar` is where the central directory begins, before which every
  // local header lies.
  Zaznam(std::string_view bytes, size_t at, size_t adresar) : bytes_(bytes), at_(at), adresar_(adresar) {}

  std::string_view Jmeno() const { return bytes_.substr(at_ + kDelkaZaznamu, Cislo(bytes_, at_ + 28, 2)); }

  // Why the entry may not be unpacked, or empty.
  String Vada() const {
    const std::string_view jmeno = Jmeno();
    const auto soubor = [&](StringView proc) {
      if (proc.empty()) return String();
      return Format(u"the archive from the portal holds the file \"%s\", %s", {FromUtf8(jmeno), String(proc)});
    };
    if (const String vada = VadaJmena(jmeno); !vada.empty()) return soubor(u"whose name " + vada);
    if (((Cislo(bytes_, at_ + 38, 4) >> 16) & kTypSouboru) == kOdkaz) return soubor(u"a symbolic link");
    const std::string_view extra = bytes_.substr(at_ + kDelkaZaznamu + jmeno.size(), Cislo(bytes_, at_ + 30, 2));
    if (const String vada = VadaUnicodoveCesty(extra, u""); !vada.empty()) return soubor(vada);
    const size_t hlavicka = Cislo(bytes_, at_ + 42, 4);
    if (hlavicka + kDelkaHlavicky > adresar_ || Cislo(bytes_, hlavicka, 4) != kPodpisHlavicky) return String(kNeniZip);
    const size_t delkaJmena = Cislo(bytes_, hlavicka + 26, 2);
    const size_t delkaExtra = Cislo(bytes_, hlavicka + 28, 2);
    if (hlavicka + kDelkaHlavicky + delkaJmena + delkaExtra > adresar_) return String(kNeniZip);
    const std::string_view lokalni = bytes_.substr(hlavicka + kDelkaHlavicky, delkaJmena);
    if (lokalni != jmeno) return soubor(Format(u"named \"%s\" in its local header", {FromUtf8(lokalni)}));
    const std::string_view lokalniExtra = bytes_.substr(hlavicka + kDelkaHlavicky + delkaJmena, delkaExtra);
    return soubor(VadaUnicodoveCesty(lokalniExtra, u" in its local header"));
  }

 private:
  // Why an extra block's Unicode Path field (of the header `kde` says) makes the entry unpack
  // elsewhere, or empty: it names a path that may not be unpacked, or another than the entry's.
  String VadaUnicodoveCesty(std::string_view extra, StringView kde) const {
    const std::optional<std::string_view> cesta = UnicodovaCesta(extra);
    if (!cesta) return {};
    if (const String vada = VadaJmena(*cesta); !vada.empty())
      return Format(u"whose Unicode path%s \"%s\" %s", {String(kde), FromUtf8(*cesta), vada});
    if (*cesta != Jmeno()) return Format(u"whose Unicode path%s names it \"%s\"", {String(kde), FromUtf8(*cesta)});
    return {};
  }

  std::string_view bytes_;
  size_t at_;
  size_t adresar_;
};

}  // namespace

String plgVadaArchivu(std::string_view bytes) {
  const KonecAdresare konec = NajdiKonec(bytes);
  if (!konec.vada.empty()) return konec.vada;
  const uint32_t pocet = Cislo(bytes, konec.at + 10, 2);
  const uint32_t velikost = Cislo(bytes, konec.at + 12, 4);
  const uint32_t zacatek = Cislo(bytes, konec.at + 16, 4);
  if (uint64_t{zacatek} + velikost > konec.at) return String(kNeniZip);
  if (zacatek + velikost != konec.at)
    return u"the central directory of the archive from the portal does not end where its end record begins";
  const String jinyPocet = Format(
      u"the central directory of the archive from the portal does not hold exactly the %d entries its end record "
      u"counts",
      {static_cast<int64_t>(pocet)});
  std::set<std::string> jmena;
  size_t at = zacatek;
  for (uint32_t i = 0; i < pocet; ++i) {
    if (at + kDelkaZaznamu > konec.at) return jinyPocet;
    if (Cislo(bytes, at, 4) != kPodpisZaznamu) return String(kNeniZip);
    const size_t dalsi =
        at + kDelkaZaznamu + Cislo(bytes, at + 28, 2) + Cislo(bytes, at + 30, 2) + Cislo(bytes, at + 32, 2);
    if (dalsi > konec.at) return String(kNeniZip);
    const Zaznam zaznam(bytes, at, zacatek);
    if (String vada = zaznam.Vada(); !vada.empty()) return vada;
    if (!jmena.insert(Klic(zaznam.Jmeno())).second)
      return Format(u"the archive from the portal holds the file \"%s\" twice", {FromUtf8(zaznam.Jmeno())});
    at = dalsi;
  }
  if (at != konec.at) return jinyPocet;
  return {};
}
