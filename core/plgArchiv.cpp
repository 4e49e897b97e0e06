// plgArchiv: the end record and the central directory of a zip archive, read as far as the check
// needs them.
#include "core/plgArchiv.h"

#include <algorithm>
#include <cstdint>

#include "rtl/Convert.h"
#include "rtl/Format.h"

namespace {

constexpr uint32_t kPodpisKonce = 0x06054B50;    // end of central directory record
constexpr uint32_t kPodpisZaznamu = 0x02014B50;  // central directory record of one entry
constexpr size_t kDelkaKonce = 22;
constexpr size_t kDelkaZaznamu = 46;
constexpr size_t kNejdelsiKomentar = 0xFFFF;
constexpr uint32_t kTypSouboru = 0170000;  // Unix file type bits of a mode
constexpr uint32_t kOdkaz = 0120000;       // the type of a symbolic link

constexpr StringView kNeniZip = u"the file from the portal is not a zip archive";

uint32_t Cislo(std::string_view bytes, size_t at, int delka) {
  uint32_t hodnota = 0;
  for (int i = delka - 1; i >= 0; --i) hodnota = hodnota << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return hodnota;
}

// A name that stays inside the folder it is unpacked into: relative, without a drive and without
// a ".." step (either slash counts, as extractors on the host's platform take both).
bool JmenoZustavaVAdresari(std::string_view jmeno) {
  if (jmeno.empty() || jmeno.find('\0') != std::string_view::npos) return false;
  if (jmeno.front() == '/' || jmeno.front() == '\\') return false;
  if (jmeno.size() >= 2 && jmeno[1] == ':') return false;
  size_t zacatek = 0;
  while (zacatek <= jmeno.size()) {
    const size_t konec = std::min(jmeno.find_first_of("/\\", zacatek), jmeno.size());
    if (jmeno.substr(zacatek, konec - zacatek) == "..") return false;
    zacatek = konec + 1;
  }
  return true;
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

// Why one entry's record may not be unpacked, or empty.
String VadaZaznamu(std::string_view bytes, size_t at) {
  const std::string_view jmeno = bytes.substr(at + kDelkaZaznamu, Cislo(bytes, at + 28, 2));
  if (!JmenoZustavaVAdresari(jmeno))
    return Format(u"the archive from the portal holds the file \"%s\", whose name leaves the folder it is "
                  u"unpacked into",
                  {FromUtf8(jmeno)});
  if (((Cislo(bytes, at + 38, 4) >> 16) & kTypSouboru) == kOdkaz)
    return Format(u"the archive from the portal holds the file \"%s\", a symbolic link", {FromUtf8(jmeno)});
  return {};
}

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
  size_t at = zacatek;
  for (uint32_t i = 0; i < pocet; ++i) {
    if (at + kDelkaZaznamu > konec.at) return jinyPocet;
    if (Cislo(bytes, at, 4) != kPodpisZaznamu) return String(kNeniZip);
    const size_t dalsi =
        at + kDelkaZaznamu + Cislo(bytes, at + 28, 2) + Cislo(bytes, at + 30, 2) + Cislo(bytes, at + 32, 2);
    if (dalsi > konec.at) return String(kNeniZip);
    if (String vada = VadaZaznamu(bytes, at); !vada.empty()) return vada;
    at = dalsi;
  }
  if (at != konec.at) return jinyPocet;
  return {};
}
