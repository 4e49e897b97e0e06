// A batch of registry changes on Windows is all or nothing: when a change of it fails, what the
// changes before it did is put back (keys made are removed, values and trees come back as they
// were), and the failure is reported with its reason.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "sysrt/sysrt.h"

namespace {

// A key of the test's own below HKEY_CLASSES_ROOT, removed afterwards.
class RegistryBatch : public ::testing::Test {
 protected:
  ~RegistryBatch() override { RegDeleteTree(root.c_str()); }

  std::u16string Key(const char16_t* below) const { return root + u"\\" + below; }
  std::u16string Value(const std::u16string& key, const char16_t* name) const {
    BSTR text = nullptr;
    if (FAILED(RegGetValue(key.c_str(), name, &text))) return u"<none>";
    std::u16string value(text, SysStringLen(text));
    SysFreeString(text);
    return value;
  }
  bool Exists(const std::u16string& key) const { return RegKeyExists(key.c_str()) == S_OK; }

  static std::u16string Fresh() {
    const std::string number = std::to_string(std::random_device()());
    return u"BrenolRegistryBatch-" + std::u16string(number.begin(), number.end());
  }
  const std::u16string root = Fresh();
  // A key name longer than the registry takes (255 characters): setting a value in it fails.
  const std::u16string refused = root + u"\\" + std::u16string(300, u'x');
};

TEST_F(RegistryBatch, AFailedChangeRemovesTheKeysTheBatchMade) {
  const std::u16string server = Key(u"CLSID\\{id}\\InprocServer32");
  const std::u16string progId = Key(u"CLSID\\{id}\\ProgID");
  const RegChange changes[] = {
      {kRegSetValue, server.c_str(), nullptr, u"C:\\plugin.dll"},
      {kRegSetValue, progId.c_str(), nullptr, u"Plug.Run"},
      {kRegSetValue, refused.c_str(), nullptr, u"x"},
  };
  const HRESULT hr = RegApplyChanges(changes, 3);
  EXPECT_TRUE(FAILED(hr));
  EXPECT_FALSE(Exists(Key(u"CLSID"))) << "the keys made before the failure are gone";
  EXPECT_FALSE(Exists(root));
}

TEST_F(RegistryBatch, AFailedChangePutsBackTheValuesAndTreesTheBatchChanged) {
  ASSERT_EQ(RegSetValue(Key(u"Trida").c_str(), u"Nazev", u"stary"), S_OK);
  ASSERT_EQ(RegSetValue(Key(u"Trida").c_str(), nullptr, u"vychozi"), S_OK);
  ASSERT_EQ(RegSetValue(Key(u"Strom\\Vetev").c_str(), u"List", u"zelena"), S_OK);
  const std::u16string trida = Key(u"Trida");
  const std::u16string novy = Key(u"Trida\\Novy");
  const std::u16string strom = Key(u"Strom");
  const RegChange changes[] = {
      {kRegSetValue, trida.c_str(), u"Nazev", u"novy"},
      {kRegSetValue, trida.c_str(), u"Dalsi", u"pridany"},
      {kRegDeleteValue, trida.c_str(), nullptr, nullptr},
      {kRegSetValue, novy.c_str(), nullptr, u"x"},
      {kRegDeleteTree, strom.c_str(), nullptr, nullptr},
      {kRegSetValue, refused.c_str(), nullptr, u"x"},
  };
  EXPECT_TRUE(FAILED(RegApplyChanges(changes, 6)));
  EXPECT_EQ(Value(trida, u"Nazev"), u"stary");
  EXPECT_EQ(Value(trida, nullptr), u"vychozi");
  EXPECT_EQ(Value(trida, u"Dalsi"), u"<none>");
  EXPECT_FALSE(Exists(novy));
  EXPECT_EQ(Value(Key(u"Strom\\Vetev"), u"List"), u"zelena");
}

TEST_F(RegistryBatch, ABatchThatSucceedsKeepsAllItsChanges) {
  const std::u16string trida = Key(u"Trida");
  const std::u16string novy = Key(u"Trida\\Novy");
  const RegChange changes[] = {
      {kRegSetValue, trida.c_str(), u"Nazev", u"novy"},
      {kRegSetValue, novy.c_str(), nullptr, u"x"},
  };
  EXPECT_EQ(RegApplyChanges(changes, 2), S_OK);
  EXPECT_EQ(Value(trida, u"Nazev"), u"novy");
  EXPECT_EQ(Value(novy, nullptr), u"x");
}

}  // namespace
