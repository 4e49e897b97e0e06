// Loading libraries and naming the module an address belongs to.
#include <unistd.h>

#include <fstream>

#include "platform/sysrt/SysrtTestSupport.h"

using sysrt_test::PeerHandle;

namespace {

// Path of the module that holds an address. SysGetModuleFileName returns the full length even when
// it cuts the name, so the EXPECT_LT flags a name longer than this buffer.
std::string ModuleOf(const void* address) {
  char buffer[4096];
  const int32_t length = SysGetModuleFileName(address, buffer, sizeof buffer);
  EXPECT_LT(length, static_cast<int32_t>(sizeof buffer));
  return std::string(buffer, static_cast<size_t>(length));
}

// Compares file identity rather than spelling, so a relative path and a link to the same file both
// match. The error_code form answers false instead of throwing when a path does not exist.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

void FunctionOfTheTestProgram() {}

TEST(Library, LoadsAndFindsSymbols) {
  void* const library = SysLoadLibrary(SYSRT_PEER_PATH);
  ASSERT_NE(library, nullptr) << SysLastLoadError();
  EXPECT_NE(SysGetProcAddress(library, "DllGetClassObject"), nullptr);
  EXPECT_EQ(SysFreeLibrary(library), S_OK);  // PeerHandle() keeps its own reference
}

TEST(Library, AFailedLoadReportsTheLoadersText) {
  const std::string missing = "/nonexistent/folder/libAbsent.so";
  EXPECT_EQ(SysLoadLibrary(missing.c_str()), nullptr);
  const std::string error = SysLastLoadError();
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(Library, AFileThatIsNotALibraryReportsTheLoadersText) {
  // The process id in the name keeps runs in parallel from sharing the file.
  const std::string notALibrary =
      (std::filesystem::temp_directory_path() / ("sysrt-not-a-library-" + std::to_string(getpid()) + ".so"))
          .string();
  std::ofstream(notALibrary) << "plain text\n";
  EXPECT_EQ(SysLoadLibrary(notALibrary.c_str()), nullptr);
  // The file exists but is not a library, and the loader's text names it.
  EXPECT_NE(std::string(SysLastLoadError()).find(notALibrary), std::string::npos) << SysLastLoadError();
  std::filesystem::remove(notALibrary);
}

TEST(Library, AMissingSymbolReportsItsName) {
  EXPECT_EQ(SysGetProcAddress(PeerHandle(), "NoSuchExport"), nullptr);
  EXPECT_NE(std::string(SysLastLoadError()).find("NoSuchExport"), std::string::npos) << SysLastLoadError();
  // A null handle and a null path both fail, and the last failure leaves non-empty error text
  // behind.
  EXPECT_EQ(SysGetProcAddress(nullptr, "x"), nullptr);
  EXPECT_EQ(SysLoadLibrary(nullptr), nullptr);
  EXPECT_STRNE(SysLastLoadError(), "");
}

TEST(Library, NamesTheModuleThatHoldsAnAddress) {
  const void* const inPeer = SysGetProcAddress(PeerHandle(), "PeerAllocate");
  ASSERT_NE(inPeer, nullptr);
  EXPECT_TRUE(SameFile(ModuleOf(inPeer), SYSRT_PEER_PATH)) << ModuleOf(inPeer);
  EXPECT_EQ(ModuleOf(inPeer).front(), '/');

  const std::string program = ModuleOf(reinterpret_cast<const void*>(&FunctionOfTheTestProgram));
  // /proc/self/exe is the running executable, so a function of the test program resolves to it.
  EXPECT_TRUE(SameFile(program, "/proc/self/exe")) << program;
  EXPECT_EQ(program.front(), '/');

  const std::string sysrt = ModuleOf(reinterpret_cast<const void*>(&SysAllocString));
  // sysrt's own functions resolve to its shared library, not to the test program.
  EXPECT_EQ(std::filesystem::path(sysrt).filename(), "libsysrt.so") << sysrt;
}

TEST(Library, ModuleNameIsCutToTheBufferButReportsItsLength) {
  const std::string full = ModuleOf(reinterpret_cast<const void*>(&SysAllocString));
  char small[8];
  // An 8-byte buffer receives the first 7 characters and a terminator, while the return value is
  // still the full length, so a caller can size a second call. A null buffer with size 0 only
  // measures, and a null address answers 0.
  EXPECT_EQ(SysGetModuleFileName(reinterpret_cast<const void*>(&SysAllocString), small, sizeof small),
            static_cast<int32_t>(full.size()));
  EXPECT_EQ(std::string(small), full.substr(0, 7));
  EXPECT_EQ(SysGetModuleFileName(nullptr, small, sizeof small), 0);
  EXPECT_EQ(SysGetModuleFileName(reinterpret_cast<const void*>(&SysAllocString), nullptr, 0),
            static_cast<int32_t>(full.size()));
}

}  // namespace
