// The built plug-in library as a host meets it: loaded by the system's loader only, its seven
// entry points with their calling convention, the plug-in object made through DllGetClassObject
// and IClassFactory, a command run against a scripted session, and registration in the registry,
// from which the system's COM creates the object by its ProgID.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/ScriptedSession.h"
#include "ostrel/Bstr.h"
#include "ostrel/ComError.h"
#include "ostrel/ComPtr.h"
#include "ostrel/Interfaces.h"
#include "plugin/PluginLibrary.h"
#include "sysrt/sysrt.h"

namespace {

using plugin_test::PluginLibrary;

// {560B6E8F-4190-469E-8D8A-74394FD70DD8}
constexpr GUID kClassID = {0x560B6E8F, 0x4190, 0x469E, {0x8D, 0x8A, 0x74, 0x39, 0x4F, 0xD7, 0x0D, 0xD8}};
// This ProgID is what the registry must hold after registration, what CLSIDFromProgID resolves,
// and the same string PluginGetSysAndClassName returns.
constexpr char16_t kProgID[] = u"PlugKorvex2Brenol.PlugKorvex2BrenolRun";

using GetClassObjectFn = HRESULT(COMCALL*)(const GUID&, const GUID&, void**);
using NoArgumentsFn = HRESULT(COMCALL*)();
using SysAndClassNameFn = int32_t(COMCALL*)(char*);

// A function-local static loads the library once, on the first call, and every test in the process
// then shares that loaded library.
const PluginLibrary& Library() {
  static const PluginLibrary library;
  return library;
}

// If the export is absent, an empty pointer is returned. Failed factory or instance calls are
// recorded as failures without stopping, so callers must check the result for null.
ComPtr<IOxPlugin3> CreatePlugin() {
  ComPtr<IClassFactory> factory;
  const auto getClassObject = Library().Export<GetClassObjectFn>("DllGetClassObject");
  if (!getClassObject) return {};
  EXPECT_EQ(getClassObject(kClassID, IID_IClassFactory, reinterpret_cast<void**>(factory.Put())), S_OK);
  ComPtr<IOxPlugin3> plugin;
  if (factory) {
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IOxPlugin3, reinterpret_cast<void**>(plugin.Put())), S_OK);
  }
  return plugin;
}

TEST(PluginLibrary, ExportsTheSevenEntryPoints) {
  ASSERT_TRUE(Library());
  for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer",
                           "PluginGetSysAndClassName", "PluginReadyForSilentInstall",
                           "PluginReadyForSuperSilentInstall"})
    EXPECT_NE(Library().Export<void*>(name), nullptr) << name;
  // Nothing of the plug-in's own code is visible.
  EXPECT_EQ(Library().Export<void*>("_Z12PluginKonfigv"), nullptr);
}

TEST(PluginLibrary, TellsItsSystemAndClassName) {
  const auto name = Library().Export<SysAndClassNameFn>("PluginGetSysAndClassName");
  ASSERT_NE(name, nullptr);
  // Called with null, the function returns the length it needs. The buffer is one longer and
  // prefilled with '#', so EXPECT_STREQ only passes if the 38 characters were written and then
  // terminated.
  const int32_t length = name(nullptr);
  ASSERT_EQ(length, 38);
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '#');
  EXPECT_EQ(name(buffer.data()), 38);
  EXPECT_STREQ(buffer.data(), "PlugKorvex2Brenol.PlugKorvex2BrenolRun");
}

// Browse command -7 makes Run show the host a message that uninstalling is not supported.
TEST(PluginLibrary, RunsACommandForTheHost) {
  ScriptedSession host;
  host.browse.id = 871;
  host.browse.command = -7;
  {
    const ComPtr<IOxPlugin3> plugin = CreatePlugin();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->Run(&host), S_OK) << ToUtf8(TakeErrorText());
    const auto canUnload = Library().Export<NoArgumentsFn>("DllCanUnloadNow");
    EXPECT_EQ(canUnload(), S_FALSE);  // the object lives
  }
  EXPECT_EQ(host.ShownInfos(), std::vector<String>{u"Tento plugin nepodporuje automatickou odinstalaci."});
  EXPECT_EQ(host.References(), 0u);
  EXPECT_EQ(Library().Export<NoArgumentsFn>("DllCanUnloadNow")(), S_OK);
}

TEST(PluginLibrary, AFailedRunCarriesItsTextToTheHost) {
  ScriptedSession host;
  host.browse.id = 871;
  host.browse.command = -1;
  // The plug-in's version query is answered with a version row, and with command -1 this leads Run
  // to fail. The error text begins with a 28-character heading and contains the version value.
  host.OnQueryContaining(u"FROM TabPluginInfo")
      .Returns({u"VerzePluginu", u""}, {{Variant(u"990000000000"), Variant(1)}});
  const ComPtr<IOxPlugin3> plugin = CreatePlugin();
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->Run(&host), E_FAIL);
  const String text = TakeErrorText();
  EXPECT_EQ(ToUtf8(text.substr(0, 28)), "Brenol (PlugKorvex2Brenol)\r\r");
  EXPECT_NE(text.find(u"990000000000"), String::npos);
  // A null session is refused with E_POINTER.
  EXPECT_EQ(plugin->Run(nullptr), E_POINTER);
}

TEST(PluginLibrary, RegistersItselfSoThatTheHostCreatesItByProgID) {
  // The temporary registry lasts for the whole test, so registration never touches the real one.
  const plugin_test::TemporaryRegistry registry;
  ASSERT_EQ(Library().Export<NoArgumentsFn>("DllRegisterServer")(), S_OK) << ToUtf8(TakeErrorText());

  Bstr path;
  ASSERT_EQ(RegGetValue(u"CLSID\\{560B6E8F-4190-469E-8D8A-74394FD70DD8}\\InprocServer32", nullptr, path.Put()), S_OK);
  // Both paths are made canonical, so a relative path or a link still compares equal to the built
  // library.
  EXPECT_EQ(std::filesystem::canonical(ToUtf8(path.Text())), std::filesystem::canonical(plugin_test::PluginPath()));
  Bstr progID;
  ASSERT_EQ(RegGetValue(u"CLSID\\{560B6E8F-4190-469E-8D8A-74394FD70DD8}\\ProgID", nullptr, progID.Put()), S_OK);
  EXPECT_EQ(progID.Text(), kProgID);

  GUID clsid{};
  ASSERT_EQ(CLSIDFromProgID(kProgID, &clsid), S_OK);
  EXPECT_TRUE(clsid == kClassID);
  // COM is initialized before CoCreateInstance. The inner scope releases the plug-in before
  // CoUninitialize.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  {
    ComPtr<IOxPlugin3> plugin;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, IID_IOxPlugin3, reinterpret_cast<void**>(plugin.Put())), S_OK);
    float version = 0;
    EXPECT_EQ(plugin->GetInterfaceVersion(&version), S_OK);
    EXPECT_EQ(version, 36.0f);
    Bstr partner;
    EXPECT_EQ(plugin->PartnerIdentification(partner.Put()), S_OK);
    EXPECT_FALSE(partner.Text().empty());
  }
  CoUninitialize();

  // Unregistering removes the class key and the ProgID mapping, so CLSIDFromProgID no longer
  // succeeds.
  ASSERT_EQ(Library().Export<NoArgumentsFn>("DllUnregisterServer")(), S_OK);
  EXPECT_NE(CLSIDFromProgID(kProgID, &clsid), S_OK);
  EXPECT_EQ(RegKeyExists(u"CLSID\\{560B6E8F-4190-469E-8D8A-74394FD70DD8}"), S_FALSE);
  // Unregistering what is not there is no error.
  EXPECT_EQ(Library().Export<NoArgumentsFn>("DllUnregisterServer")(), S_OK);
}

}  // namespace
