// The version resource of the modules the product ships, read back through the system as
// Explorer, inventory tools and the Installer read it (GetFileVersionInfoW, VerQueryValueW): the
// file and product version are the plug-in's own (plgVerzePluginu), as four numbers and as the
// text the plug-in writes, with the maker, the product and each file's own name.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/plgMain.h"

namespace {

std::wstring BinFolder() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::string Narrow(const std::wstring& text) {
  std::string result;
  for (const wchar_t c : text) result += c < 0x80 ? static_cast<char>(c) : '?';
  return result;
}

// The plug-in's version: Maj.Min.YYYY.MMDD, the date's hexadecimal digits read as decimal ones.
struct Version {
  unsigned major = (plgVerzePluginu >> 40) & 0xFF;
  unsigned minor = (plgVerzePluginu >> 32) & 0xFF;
  unsigned year = Decimal((plgVerzePluginu >> 16) & 0xFFFF);
  unsigned monthDay = Decimal(plgVerzePluginu & 0xFFFF);

  static unsigned Decimal(uint64_t hexDigits) {
    unsigned value = 0;
    for (int shift = 12; shift >= 0; shift -= 4) value = value * 10 + ((hexDigits >> shift) & 0xF);
    return value;
  }
  // As the plug-in writes it (2.0.2025.0301).
  std::wstring Text() const {
    wchar_t text[32];
    swprintf(text, 32, L"%x.%x.%04u.%04u", major, minor, year, monthDay);
    return text;
  }
};

// A module's version resource, as the system reads it from the file.
class VersionInfo {
 public:
  explicit VersionInfo(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    error_ = size == 0 ? GetLastError() : 0;
    if (size == 0) return;
    data_.resize(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data_.data())) {
      error_ = GetLastError();
      data_.clear();
    }
  }
  DWORD error() const { return error_; }

  const VS_FIXEDFILEINFO* Fixed() const {
    void* block = nullptr;
    UINT length = 0;
    if (data_.empty() || !VerQueryValueW(data_.data(), L"\\", &block, &length) || length < sizeof(VS_FIXEDFILEINFO))
      return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(block);
  }
  // The first language and code page the resource names (VarFileInfo\Translation).
  DWORD Translation() const {
    void* block = nullptr;
    UINT length = 0;
    if (data_.empty() || !VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &block, &length) || length < 4)
      return 0;
    const WORD* pair = static_cast<const WORD*>(block);
    return (DWORD{pair[0]} << 16) | pair[1];
  }
  // A text of the string table of the resource's first translation; "<none>" when it is missing.
  std::wstring Text(const wchar_t* name) const {
    wchar_t query[64];
    swprintf(query, 64, L"\\StringFileInfo\\%08lx\\%ls", static_cast<unsigned long>(Translation()), name);
    void* block = nullptr;
    UINT length = 0;
    if (data_.empty() || !VerQueryValueW(data_.data(), query, &block, &length)) return L"<none>";
    return std::wstring(static_cast<const wchar_t*>(block), length > 0 ? length - 1 : 0);
  }

 private:
  std::vector<unsigned char> data_;
  DWORD error_ = 0;
};

TEST(VersionResource, TheShippedModulesCarryThePluginsVersion) {
  const Version version;
  const DWORD high = (version.major << 16) | version.minor;
  const DWORD low = (version.year << 16) | version.monthDay;
  const struct {
    const wchar_t* file;
    DWORD type;
  } modules[] = {{L"PlugKorvex2Brenol.dll", VFT_DLL}, {L"ostrel.exe", VFT_APP}};
  for (const auto& module : modules) {
    SCOPED_TRACE(Narrow(module.file));
    const VersionInfo info(BinFolder() + module.file);
    ASSERT_EQ(info.error(), 0u) << "the system reads no version resource";
    const VS_FIXEDFILEINFO* fixed = info.Fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, high) << std::hex << fixed->dwFileVersionMS;
    EXPECT_EQ(fixed->dwFileVersionLS, low) << std::hex << fixed->dwFileVersionLS;
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, module.type);
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask & VS_FF_DEBUG, 0u);

    EXPECT_EQ(info.Translation(), 0x040904B0u) << "US English, Unicode";
    EXPECT_EQ(info.Text(L"FileVersion"), version.Text());
    EXPECT_EQ(info.Text(L"ProductVersion"), version.Text());
    EXPECT_EQ(info.Text(L"CompanyName"), L"Korvex");
    EXPECT_EQ(info.Text(L"ProductName"), L"Brenol");
    EXPECT_EQ(info.Text(L"OriginalFilename"), module.file);
    EXPECT_NE(info.Text(L"LegalCopyright").find(L"Korvex"), std::wstring::npos) << Narrow(info.Text(L"LegalCopyright"));
    EXPECT_NE(info.Text(L"FileDescription"), L"<none>");
    EXPECT_NE(info.Text(L"FileDescription"), L"");
  }
}

// 2.0.2025.0301, the release the product is: the version's text and numbers as an administrator
// reads them in the file's properties.
TEST(VersionResource, ThePluginLibrarySaysTwoZeroTwentyTwentyFiveZeroThreeZeroOne) {
  const VersionInfo info(BinFolder() + L"PlugKorvex2Brenol.dll");
  ASSERT_NE(info.Fixed(), nullptr);
  EXPECT_EQ(info.Text(L"FileVersion"), L"2.0.2025.0301");
  EXPECT_EQ(info.Fixed()->dwFileVersionMS, 0x00020000u);
  EXPECT_EQ(info.Fixed()->dwFileVersionLS, (2025u << 16) | 301u);
  EXPECT_EQ(info.Text(L"LegalCopyright"), L"Copyright \u00a9 Korvex. V\u0161echna pr\u00e1va vyhrazena.");
}

}  // namespace
