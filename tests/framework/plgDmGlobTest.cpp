// The icon set: names read per set, lists kept equal when an add fails, the aliases, and the
// host's own icons as this test program carries them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "framework/plgDmGlob.h"
#include "sysrt/sysrt.h"

namespace {

using ::testing::Contains;
using ::testing::Not;

// An ICO stream of PNG images of the given sizes; the `damaged` sizes claim another size in their
// data than in the directory, so they give no handle.
std::string Ico(const std::vector<int>& sizes, const std::vector<int>& damaged = {}) {
  const auto png = [](int size) {
    std::string data("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (int shift : {24, 16, 8, 0}) data += static_cast<char>((size >> shift) & 0xFF);
    for (int shift : {24, 16, 8, 0}) data += static_cast<char>((size >> shift) & 0xFF);
    return data + std::string(13, '\0');
  };
  std::string head("\0\0\1\0", 4);
  head += static_cast<char>(sizes.size());
  head += '\0';
  std::string images;
  for (int size : sizes) {
    const bool bad = std::find(damaged.begin(), damaged.end(), size) != damaged.end();
    const std::string image = png(bad ? size + 1 : size);
    const auto length = static_cast<uint32_t>(image.size());
    const auto offset = static_cast<uint32_t>(6 + 16 * sizes.size() + images.size());
    head += std::string{static_cast<char>(size), static_cast<char>(size)} + std::string("\0\0\1\0\x20\0", 6);
    head.append(reinterpret_cast<const char*>(&length), 4);
    head.append(reinterpret_cast<const char*>(&offset), 4);
    images += image;
  }
  return head + images;
}

// Serves the icons of a map by name and records every name asked for.
struct Zdroj {
  std::map<String, std::string> ikony;
  std::vector<String> ctene;
  TplgCteniIkony Cteni() {
    return [this](const String& nazev) -> std::optional<std::string> {
      ctene.push_back(nazev);
      const auto it = ikony.find(nazev);
      if (it == ikony.end()) return std::nullopt;
      return it->second;
    };
  }
};

struct Sada {
  int32_t cislo;
  const char16_t* info;
};

class NazvyIkon : public ::testing::TestWithParam<Sada> {};

}  // namespace

TEST_P(NazvyIkon, TheSecondStyleIsReadForEveryIconButTheMainOne) {
  Zdroj zdroj;
  const Owned<TDataModuleGlobPLG> dm = Make<TDataModuleGlobPLG>(nullptr, GetParam().cislo, zdroj.Cteni());
  ASSERT_EQ(zdroj.ctene.size(), 158u);
  EXPECT_EQ(zdroj.ctene.front(), u"MAINICON");
  EXPECT_THAT(zdroj.ctene, Contains(String(GetParam().info)));
  EXPECT_EQ(dm->SadaIkonek(), GetParam().cislo);
}

INSTANTIATE_TEST_SUITE_P(Sady, NazvyIkon,
                         ::testing::Values(Sada{0, u"X_INFO"}, Sada{1, u"XC_X_INFO"}, Sada{2, u"X_INFO"}),
                         [](const auto& info) { return "sada" + std::to_string(info.param.cislo); });

TEST(IkonySady, AnIconWhoseLargestAddFailsCostsNoPictureAndTheNextOneSharesItsIndex) {
  Zdroj zdroj;
  zdroj.ikony[u"X_CHECKED"] = Ico({16, 24, 32, 48});
  zdroj.ikony[u"X_USER"] = Ico({16, 24, 32, 48}, {32, 48});  // 16 and 24 go in, 32 fails
  zdroj.ikony[u"X_USERS"] = Ico({16, 32});
  zdroj.ikony[u"X_REFRESH"] = "not an icon";
  const Owned<TDataModuleGlobPLG> dm = Make<TDataModuleGlobPLG>(nullptr, 0, zdroj.Cteni());
  const TImageIndexes& idx = dm->Idx();
  EXPECT_EQ(idx.iiChecked, 0);
  EXPECT_EQ(idx.iiUser, -1);
  EXPECT_EQ(idx.iiRefresh, -1);
  EXPECT_EQ(idx.iiUsers, 1);
  EXPECT_EQ(dm->ImageList16_16->Count(), 2);
  EXPECT_EQ(dm->ImageList20_20->Count(), 2);
  EXPECT_EQ(dm->ImageList32_32->Count(), 2);
  // The index is the same picture in every list, each at its list's size.
  EXPECT_EQ(dm->ImageList20_20->Width(), 24) << "ImageList20_20 holds 24-pixel pictures";
  for (TImageListOx* seznam : {dm->ImageList16_16, dm->ImageList20_20, dm->ImageList32_32})
    EXPECT_EQ(seznam->Image(idx.iiUsers).Width(), seznam->Width());
}

TEST(IkonySady, TheAliasesTakeTheIndexesOfTheirSlots) {
  Zdroj zdroj;
  for (const char16_t* nazev : {u"X_WEB", u"X_TREEHIDE", u"X_SESTAVY", u"X_INFO"}) zdroj.ikony[nazev] = Ico({16});
  const Owned<TDataModuleGlobPLG> dm = Make<TDataModuleGlobPLG>(nullptr, 0, zdroj.Cteni());
  const TImageIndexes& idx = dm->Idx();
  ASSERT_GE(idx.iiWeb, 0);
  EXPECT_EQ(idx.iiOstrelStore, idx.iiWeb);
  EXPECT_EQ(idx.iiOstrelStoreWhite, idx.iiWeb);
  ASSERT_GE(idx.iiTreeHide, 0);
  EXPECT_EQ(idx.iiTreeHideWhite, idx.iiTreeHide);
  EXPECT_EQ(idx.iiUlozenaNastaveni, idx.iiSestavy);
  EXPECT_EQ(idx.iiInfoWhite, idx.iiInfo);
  EXPECT_EQ(idx.iiTreeShowWhite, -1) << "an alias of a missing icon stays -1";
  EXPECT_THAT(dm->Idx().Reserved, Not(Contains(::testing::Ne(-1))));
}

TEST(IkonySady, WithoutAnyIconEverySlotStaysUnsetAndTheListsEmpty) {
  Zdroj zdroj;
  const Owned<TDataModuleGlobPLG> dm = Make<TDataModuleGlobPLG>(nullptr, 0, zdroj.Cteni());
  EXPECT_EQ(dm->Idx().iiOstrel, -1);
  EXPECT_EQ(dm->Idx().iiDBChange, -1);
  EXPECT_EQ(dm->ImageList32_32->Count(), 0);
  EXPECT_EQ(plgJmenoIkony(u"MAINICON", 1), u"MAINICON");
}

TEST(IkonySady, TheHostsExecutableGivesEveryIconOfBothStyles) {
  for (const int32_t sada : {0, 1}) {
    SCOPED_TRACE(sada);
    const Owned<TDataModuleGlobPLG> dm = Make<TDataModuleGlobPLG>(nullptr, sada);
    for (const TplgIkonaSady& ikona : plgIkonySady()) EXPECT_GE(dm->Idx().*ikona.Slot, 0) << ToUtf8(ikona.Nazev);
    const TImageListOx& velke = *dm->ImageList32_32;
    EXPECT_EQ(velke.ColorDepth(), TColorDepth::cd32Bit);
    EXPECT_EQ(velke.AllocBy(), 776);
    // A picture of the list is an icon file of one 32-pixel image.
    const TGraphic& info = velke.Image(dm->Idx().iiInfo);
    EXPECT_EQ(info.MimeType(), u"image/x-icon");
    ASSERT_GT(info.Bytes().size(), 22u);
    EXPECT_EQ(static_cast<uint8_t>(info.Bytes()[6]), 32);
  }
}
