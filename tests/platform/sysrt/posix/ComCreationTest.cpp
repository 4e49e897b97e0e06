// Creating objects through the registry: by class ID and by ProgID, from a library that is loaded
// on demand, with every way of not finding the class explained.
#include <filesystem>
#include <fstream>

#include "platform/sysrt/SysrtTestSupport.h"

using sysrt_test::Contains;
using sysrt_test::PeerFunction;
using sysrt_test::Take;
using sysrt_test::TakeErrorDescription;
using sysrt_test::TemporaryRegistry;
using sysrt_test::Utf16;

namespace {

// {0BADC1A5-0000-4000-8000-000000000001}: a class the peer does not serve.
constexpr GUID kForeignClass = {0x0BADC1A5, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};

// An aggregating outer object; the peer refuses aggregation without calling it.
class OuterUnknown final : public IUnknown {
 public:
  // The counts are fixed at 1 and nothing is ever freed, so this object can live on the test's
  // stack.
  HRESULT COMCALL QueryInterface(const GUID&, void**) override { return E_UNEXPECTED; }
  uint32_t COMCALL AddRef() override { return 1; }
  uint32_t COMCALL Release() override { return 1; }
};

// Braced text of a GUID, written by StringFromGUID2 into a buffer of kGuidTextSize characters. It
// is the form used in the registry key names and values below.
std::u16string TextOf(const GUID& guid) {
  char16_t buffer[kGuidTextSize];
  StringFromGUID2(guid, buffer, kGuidTextSize);
  return buffer;
}

class ComCreation : public ::testing::Test {
 protected:
  // Clears the thread's error information, so a description that one test left unread cannot be
  // taken by the next test.
  void TearDown() override { SetErrorInfo(0, nullptr); }

  // Registers `clsid` the way a library's DllRegisterServer does.
  static void Register(const GUID& clsid, const std::string& library, const char16_t* progId) {
    // Writes the library path under the class key, the class's ProgID, and the mapping from the
    // ProgID back to the class. A failed ASSERT here returns only from this helper, and the test
    // carries on.
    const std::u16string key = u"CLSID\\" + TextOf(clsid);
    ASSERT_EQ(RegSetValue((key + u"\\InprocServer32").c_str(), nullptr, Utf16(library).c_str()), S_OK);
    ASSERT_EQ(RegSetValue((key + u"\\ProgID").c_str(), nullptr, progId), S_OK);
    ASSERT_EQ(RegSetValue((std::u16string(progId) + u"\\Clsid").c_str(), nullptr, TextOf(clsid).c_str()),
              S_OK);
  }

  TemporaryRegistry registry;
};

TEST_F(ComCreation, CreatesByProgIdFromALibraryItLoads) {
  Register(CLSID_PeerGreeter, SYSRT_PEER_PATH, u"Brenol.SysrtPeer");
  GUID clsid{};
  // A lower-case spelling of the registered ProgID still resolves, so ProgID lookup ignores letter
  // case.
  ASSERT_EQ(CLSIDFromProgID(u"brenol.sysrtpeer", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_PeerGreeter);
  IPeerGreeter* greeter = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, IID_IPeerGreeter, reinterpret_cast<void**>(&greeter)), S_OK);
  ASSERT_NE(greeter, nullptr);
  BSTR text = nullptr;
  EXPECT_EQ(greeter->Greet(&text), S_OK);
  EXPECT_EQ(Take(text), u"Hello from the peer");
  // The count is read through PeerHandle's copy of the library. A count of 1 shows that the object
  // made by CoCreateInstance lives in that same loaded copy, and the Release returning 0 then
  // destroys it there.
  const auto liveObjects = PeerFunction<PeerLiveObjectsFunction>("PeerLiveObjects");
  EXPECT_EQ(liveObjects(), 1);
  EXPECT_EQ(greeter->Release(), 0u);
  EXPECT_EQ(liveObjects(), 0);
}

TEST_F(ComCreation, AnswersForTheClassFactory) {
  Register(CLSID_PeerGreeter, SYSRT_PEER_PATH, u"Brenol.SysrtPeer");
  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_PeerGreeter, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IUnknown* object = nullptr;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  object->Release();
  factory->Release();
}

TEST_F(ComCreation, PassesTheLibrarysOwnRefusalOn) {
  Register(kForeignClass, SYSRT_PEER_PATH, u"Brenol.Foreign");
  Register(CLSID_PeerGreeter, SYSRT_PEER_PATH, u"Brenol.SysrtPeer");
  // out starts as a non-null marker, so the check below proves that the failed call cleared it.
  void* out = reinterpret_cast<void*>(1);
  // The class is registered to the peer, so the library does load, and the refusal of the class
  // comes from the peer's own DllGetClassObject.
  EXPECT_EQ(CoCreateInstance(kForeignClass, nullptr, IID_IUnknown, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  OuterUnknown outer;
  EXPECT_EQ(CoCreateInstance(CLSID_PeerGreeter, &outer, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  // The factory creates a Greeter, but Answer grants only IID_IUnknown and IID_IPeerGreeter. The
  // new object is therefore released and E_NOINTERFACE comes back.
  EXPECT_EQ(CoCreateInstance(CLSID_PeerGreeter, nullptr, IID_IClassFactory, &out), E_NOINTERFACE);
}

TEST_F(ComCreation, AnUnregisteredClassIsExplained) {
  void* out = reinterpret_cast<void*>(1);
  // The fresh registry holds no class, so the result is REGDB_E_CLASSNOTREG and the description
  // names the class by its braced text.
  EXPECT_EQ(CoCreateInstance(CLSID_PeerGreeter, nullptr, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(Contains(TakeErrorDescription(), TextOf(CLSID_PeerGreeter)));
}

TEST_F(ComCreation, AnUnknownProgIdIsAnInvalidClassString) {
  // Starts non-zero, so the next check proves that a failed lookup zeroes the output.
  GUID clsid{1, 1, 1, {1}};
  EXPECT_EQ(CLSIDFromProgID(u"Brenol.Nothing", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(clsid, GUID{});
  EXPECT_TRUE(Contains(TakeErrorDescription(), u"Brenol.Nothing"));
  // A backslash would turn the ProgID into a nested key path, so it is refused as a class string.
  EXPECT_EQ(CLSIDFromProgID(u"Brenol\\Nested", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(nullptr, &clsid), E_INVALIDARG);
  EXPECT_EQ(CLSIDFromProgID(u"Brenol.Nothing", nullptr), E_POINTER);
}

TEST_F(ComCreation, AMalformedRegisteredClassIdIsReported) {
  // Written directly, so that the ProgID maps to text that is not a GUID. The description quotes
  // that text.
  RegSetValue(u"Brenol.Broken\\Clsid", nullptr, u"{not a guid}");
  GUID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"Brenol.Broken", &clsid), CO_E_CLASSSTRING);
  EXPECT_TRUE(Contains(TakeErrorDescription(), u"{not a guid}"));
}

TEST_F(ComCreation, AMissingLibraryReportsTheLoadersText) {
  // A path in the test's own folder that is never created. The description carries both the path
  // and the loader's error text.
  const std::string missing = (registry.folder() / "NoSuchPlugin.so").string();
  Register(CLSID_PeerGreeter, missing, u"Brenol.SysrtPeer");
  void* out = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_PeerGreeter, nullptr, IID_IUnknown, &out), CO_E_DLLNOTFOUND);
  const std::u16string message = TakeErrorDescription();
  EXPECT_TRUE(Contains(message, Utf16(missing)));
  EXPECT_TRUE(Contains(message, u"No such file or directory"));
}

TEST_F(ComCreation, ALibraryWithoutTheEntryPointIsReported) {
  // The sysrt library loads, but it exports no DllGetClassObject, so the result is CO_E_ERRORINDLL
  // naming that entry point. Its path comes from the module that holds SysAllocString.
  char sysrtPath[4096];
  ASSERT_GT(SysGetModuleFileName(reinterpret_cast<const void*>(&SysAllocString), sysrtPath, sizeof sysrtPath),
            0);
  Register(CLSID_PeerGreeter, sysrtPath, u"Brenol.SysrtPeer");
  void* out = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_PeerGreeter, nullptr, IID_IUnknown, &out), CO_E_ERRORINDLL);
  EXPECT_TRUE(Contains(TakeErrorDescription(), u"DllGetClassObject"));
}

TEST_F(ComCreation, ADamagedRegistryIsReportedNotMistakenForAnUnregisteredClass) {
  // Text without the registry header makes the file unreadable. The lookup then reports
  // REGDB_E_READREGDB with the file's path instead of treating the class as unregistered.
  std::ofstream(registry.file()) << "not a registry\n";
  void* out = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_PeerGreeter, nullptr, IID_IUnknown, &out), REGDB_E_READREGDB);
  EXPECT_TRUE(Contains(TakeErrorDescription(), Utf16(registry.file().string())));
}

TEST_F(ComCreation, RegistersALoadedLibraryAsOneChangeAndUnregistersIt) {
  // Registration is given an address inside the loaded peer instead of a path. PeerHandle keeps
  // that library loaded for the whole process, so the address stays valid.
  void* const peer = sysrt_test::PeerHandle();
  const void* inPeer = SysGetProcAddress(peer, "DllGetClassObject");
  ASSERT_EQ(CoRegisterInprocServer(CLSID_PeerGreeter, u"Brenol.SysrtPeer", inPeer), S_OK);
  EXPECT_EQ(CoRegisterInprocServer(CLSID_PeerGreeter, u"Brenol.SysrtPeer", inPeer), S_OK);  // again: no change
  GUID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Brenol.SysrtPeer", &clsid), S_OK);
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  object->Release();
  BSTR progId = nullptr;
  // The ProgID value under the class key shows that the registration wrote the same keys that
  // Register writes by hand.
  ASSERT_EQ(RegGetValue((u"CLSID\\" + TextOf(CLSID_PeerGreeter) + u"\\ProgID").c_str(), nullptr, &progId), S_OK);
  EXPECT_EQ(Take(progId), u"Brenol.SysrtPeer");

  ASSERT_EQ(CoUnregisterInprocServer(CLSID_PeerGreeter, u"Brenol.SysrtPeer"), S_OK);
  // Unregistering removes the class key and the ProgID key whole. A second attempt finds nothing
  // and answers S_FALSE.
  EXPECT_EQ(RegKeyExists((u"CLSID\\" + TextOf(CLSID_PeerGreeter)).c_str()), S_FALSE);
  EXPECT_EQ(RegKeyExists(u"Brenol.SysrtPeer"), S_FALSE);
  EXPECT_EQ(CoUnregisterInprocServer(CLSID_PeerGreeter, u"Brenol.SysrtPeer"), S_FALSE);
}

TEST_F(ComCreation, RefusesToRegisterWhatItCouldNotFindAgain) {
  // The first two refusals come from the ProgID, which is nested in one call and missing in the
  // other. The address they pass lies in the test program itself.
  EXPECT_EQ(CoRegisterInprocServer(CLSID_PeerGreeter, u"Nested\\ProgID", &kForeignClass), E_INVALIDARG);
  EXPECT_EQ(CoRegisterInprocServer(CLSID_PeerGreeter, nullptr, &kForeignClass), E_INVALIDARG);
  int onTheStack = 0;
  // A stack address lies in no loaded library, so there is no path to register. None of these
  // calls creates the registry file.
  EXPECT_EQ(CoRegisterInprocServer(CLSID_PeerGreeter, u"Brenol.SysrtPeer", &onTheStack), E_INVALIDARG);
  EXPECT_FALSE(std::filesystem::exists(registry.file()));
}

TEST_F(ComCreation, ALibraryInAFolderWhoseNameIsNotUtf8IsRefusedNotStoredAltered) {
  // A copy, so that the loader sees a library of its own and names it by this path.
  const std::filesystem::path folder = registry.folder() / "plug-ins \xFF\xFE";
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(SYSRT_PEER_PATH, folder / "peer.so");
  void* const copy = SysLoadLibrary((folder / "peer.so").c_str());
  ASSERT_NE(copy, nullptr) << SysLastLoadError();
  EXPECT_EQ(CoRegisterInprocServer(CLSID_PeerGreeter, u"Brenol.SysrtPeer", SysGetProcAddress(copy, "DllGetClassObject")),
            E_INVALIDARG);
  const std::u16string message = TakeErrorDescription();
  // The description shows those bytes as escapes and says the path is not UTF-8, and no registry
  // file is written.
  EXPECT_TRUE(Contains(message, u"plug-ins \\xFF\\xFE/peer.so")) << std::string(message.begin(), message.end());
  EXPECT_TRUE(Contains(message, u"not UTF-8"));
  EXPECT_FALSE(std::filesystem::exists(registry.file()));
}

}  // namespace
