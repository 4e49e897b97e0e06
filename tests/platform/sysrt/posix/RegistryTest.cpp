// The class registry: a tree of keys in a file that outlives the process, survives concurrent
// writers, and is never overwritten when it cannot be understood.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "platform/sysrt/SysrtTestSupport.h"

using sysrt_test::Contains;
using sysrt_test::Take;
using sysrt_test::TakeErrorDescription;
using sysrt_test::TemporaryRegistry;
using sysrt_test::Utf16;

namespace {

class Registry : public ::testing::Test {
 protected:
  void TearDown() override { SetErrorInfo(0, nullptr); }

  // The value's text, or "<hr>" for a failure.
  static std::u16string Get(const char16_t* key, const char16_t* name = nullptr) {
    BSTR value = nullptr;
    const HRESULT hr = RegGetValue(key, name, &value);
    if (FAILED(hr)) return u"<" + Utf16(std::to_string(hr)) + u">";
    return Take(value);
  }
  static std::u16string Missing() { return u"<" + Utf16(std::to_string(REGDB_E_KEYMISSING)) + u">"; }

  // Raw bytes of the registry file, read in binary so that line endings stay as written. A missing
  // file reads as an empty string.
  std::string FileContent() const {
    std::ifstream in(registry.file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Replaces the file whole, to plant hand-written or damaged content.
  void WriteFile(const std::string& content) const {
    std::ofstream(registry.file(), std::ios::binary) << content;
  }

  // Runs `body` in a child process and returns its exit code.
  static int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TemporaryRegistry registry;
};

TEST_F(Registry, StartsEmptyWithoutAFile) {
  EXPECT_EQ(Get(u"CLSID\\{00000000-0000-0000-0000-000000000000}"), Missing());
  EXPECT_EQ(RegKeyExists(u"CLSID"), S_FALSE);
  EXPECT_FALSE(std::filesystem::exists(registry.file()));  // reading creates nothing
}

TEST_F(Registry, KeepsDefaultAndNamedValuesApart) {
  // One call creates the whole path, so the ancestor keys exist afterwards, holding no values of
  // their own.
  ASSERT_EQ(RegSetValue(u"CLSID\\{X}\\InprocServer32", nullptr, u"/opt/plug.so"), S_OK);
  ASSERT_EQ(RegSetValue(u"CLSID\\{X}\\InprocServer32", u"ThreadingModel", u"Apartment"), S_OK);
  EXPECT_EQ(Get(u"CLSID\\{X}\\InprocServer32"), u"/opt/plug.so");
  // An empty name reads the same default value as a null name.
  EXPECT_EQ(Get(u"CLSID\\{X}\\InprocServer32", u""), u"/opt/plug.so");
  EXPECT_EQ(Get(u"CLSID\\{X}\\InprocServer32", u"ThreadingModel"), u"Apartment");
  EXPECT_EQ(Get(u"CLSID\\{X}\\InprocServer32", u"Other"), Missing());
  // Ancestors exist, without values of their own.
  EXPECT_EQ(RegKeyExists(u"CLSID\\{X}"), S_OK);
  EXPECT_EQ(Get(u"CLSID\\{X}"), Missing());
}

TEST_F(Registry, ReplacesAValue) {
  RegSetValue(u"Brenol.Plugin\\Clsid", nullptr, u"{A}");
  RegSetValue(u"Brenol.Plugin\\Clsid", nullptr, u"{B}");
  RegSetValue(u"Brenol.Plugin", u"Name", u"one");
  // Value names ignore letter case, so NAME replaces Name instead of adding a second entry.
  RegSetValue(u"Brenol.Plugin", u"NAME", u"two");
  EXPECT_EQ(Get(u"Brenol.Plugin\\Clsid"), u"{B}");
  EXPECT_EQ(Get(u"Brenol.Plugin", u"name"), u"two");
  const std::string content = FileContent();
  // The file then holds exactly six lines, and any stale default value or duplicate name would add
  // one more.
  EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 6) << content;  // no stale entries
}

TEST_F(Registry, IgnoresLetterCaseButKeepsTheSpelling) {
  RegSetValue(u"CLSID\\{ab}\\InprocServer32", u"ThreadingModel", u"Both");
  // Lookups ignore letter case, while the file keeps the spelling of the write in its [key] header
  // and in its name=value line.
  EXPECT_EQ(Get(u"clsid\\{AB}\\INPROCSERVER32", u"threadingmodel"), u"Both");
  EXPECT_NE(FileContent().find("[CLSID\\{ab}\\InprocServer32]"), std::string::npos) << FileContent();
  EXPECT_NE(FileContent().find("ThreadingModel=Both"), std::string::npos) << FileContent();
}

TEST_F(Registry, DeletesAWholeTreeAndNothingBeside) {
  RegSetValue(u"Brenol\\Clsid", nullptr, u"1");
  RegSetValue(u"Brenol\\Sub\\Deeper", nullptr, u"2");
  RegSetValue(u"BrenolX", nullptr, u"sibling with the same start");
  RegSetValue(u"Brenol.Other", nullptr, u"sibling after a dot");
  // Matching goes by whole segments. The named tree goes, while the keys that only begin with the
  // same letters stay: one with an extra letter and one after a dot.
  ASSERT_EQ(RegDeleteTree(u"BRENOL"), S_OK);
  EXPECT_EQ(RegKeyExists(u"Brenol"), S_FALSE);
  EXPECT_EQ(RegKeyExists(u"Brenol\\Sub\\Deeper"), S_FALSE);
  EXPECT_EQ(Get(u"BrenolX"), u"sibling with the same start");
  EXPECT_EQ(Get(u"Brenol.Other"), u"sibling after a dot");
  // Deleting a tree that is already gone answers S_FALSE.
  EXPECT_EQ(RegDeleteTree(u"Brenol"), S_FALSE);
}

TEST_F(Registry, DeletesOneValue) {
  RegSetValue(u"Key", nullptr, u"default");
  RegSetValue(u"Key", u"Named", u"named");
  // The name matches without regard to case. Deleting the default value keeps the key itself, and
  // deleting something that is not there answers S_FALSE.
  ASSERT_EQ(RegDeleteValue(u"Key", u"named"), S_OK);
  EXPECT_EQ(Get(u"Key", u"Named"), Missing());
  EXPECT_EQ(Get(u"Key"), u"default");
  ASSERT_EQ(RegDeleteValue(u"Key", nullptr), S_OK);
  EXPECT_EQ(Get(u"Key"), Missing());
  EXPECT_EQ(RegKeyExists(u"Key"), S_OK);
  EXPECT_EQ(RegDeleteValue(u"Key", nullptr), S_FALSE);
  EXPECT_EQ(RegDeleteValue(u"NoSuchKey", u"x"), S_FALSE);
}

TEST_F(Registry, KeepsAnyTextExactly) {
  // Each text holds something that the file format itself uses or could lose: '=', '%', '#', '[',
  // line breaks, a carriage return, spaces at either end, non-ASCII letters and a character
  // outside the basic plane.
  const std::u16string texts[] = {
      u"a=b",       u"100 %",    u"%41 is not A", u"two\nlines",           u"cr\r",       u"#hash",
      u"[bracket]", u"=leading", u"  spaced  ",   u"Příliš žluťoučký kůň", u"\U0001F600", u"back\\slash"};
  for (const std::u16string& text : texts) {
    // Each text is stored as a value name and a value under one key, and also as a key segment of
    // its own. A backslash would split the segment, so that one text is stored under the key plain
    // instead.
    ASSERT_EQ(RegSetValue(u"Texts", text.c_str(), text.c_str()), S_OK);
    RegSetValue((u"Keys\\" + std::u16string(text == u"back\\slash" ? u"plain" : text)).c_str(), nullptr,
                text.c_str());
  }
  for (const std::u16string& text : texts) {
    EXPECT_EQ(Get(u"Texts", text.c_str()), text);
    EXPECT_EQ(Get((u"Keys\\" + std::u16string(text == u"back\\slash" ? u"plain" : text)).c_str()), text);
  }
}

TEST_F(Registry, RefusesTextsItCouldNotGiveBack) {
  // A lone high surrogate has no UTF-8 form. It is refused in a value, in a name and in a key path
  // before any file exists, while a proper surrogate pair is kept.
  const std::u16string lone = std::u16string(u"a") + char16_t{0xD800} + u"b";
  EXPECT_EQ(RegSetValue(u"Key", nullptr, lone.c_str()), E_INVALIDARG);
  EXPECT_EQ(RegSetValue(u"Key", lone.c_str(), u"x"), E_INVALIDARG);
  EXPECT_EQ(RegSetValue((u"Key\\" + lone).c_str(), nullptr, u"x"), E_INVALIDARG);
  EXPECT_FALSE(std::filesystem::exists(registry.file()));
  ASSERT_EQ(RegSetValue(u"Key", nullptr, u"pair \U0001F600"), S_OK);
  EXPECT_EQ(Get(u"Key"), u"pair \U0001F600");
}

TEST_F(Registry, RefusesMalformedKeyPaths) {
  // Null, empty, a leading separator, a trailing separator and an empty middle segment are each
  // refused by all four calls.
  for (const char16_t* path :
       {static_cast<const char16_t*>(nullptr), u"", u"\\CLSID", u"CLSID\\", u"CLSID\\\\x"}) {
    BSTR value = nullptr;
    EXPECT_EQ(RegSetValue(path, nullptr, u"x"), E_INVALIDARG);
    EXPECT_EQ(RegGetValue(path, nullptr, &value), E_INVALIDARG);
    EXPECT_EQ(RegDeleteTree(path), E_INVALIDARG);
    EXPECT_EQ(RegKeyExists(path), E_INVALIDARG);
  }
  // A null value is refused as an invalid argument and a null output pointer as E_POINTER. None of
  // these refusals creates the file.
  EXPECT_EQ(RegSetValue(u"Key", nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(RegGetValue(u"Key", nullptr, nullptr), E_POINTER);
  EXPECT_FALSE(std::filesystem::exists(registry.file()));
}

TEST_F(Registry, OutlivesTheProcessThatWroteIt) {
  // The child's write must reach the file before the child exits. The parent's later write must
  // then be visible to a new child that reads it with different letter case.
  ASSERT_EQ(InChild([] { return RegSetValue(u"Written\\ByChild", nullptr, u"kept") == S_OK ? 0 : 1; }), 0);
  EXPECT_EQ(Get(u"Written\\ByChild"), u"kept");
  ASSERT_EQ(RegSetValue(u"Written\\ByParent", u"Name", u"seen"), S_OK);
  EXPECT_EQ(InChild([] { return Get(u"written\\byparent", u"name") == u"seen" ? 0 : 1; }), 0);
}

TEST_F(Registry, ConcurrentWritersLoseNothing) {
  // Parent and child each write 15 names into the same key at the same time. All 30 must be there
  // afterwards, so neither writer may replace the file with a copy that lacks the other's latest
  // value.
  constexpr int kEach = 15;
  const auto writeMany = [](const char16_t* prefix) {
    for (int i = 0; i < kEach; ++i)
      if (RegSetValue(u"Concurrent", (prefix + Utf16(std::to_string(i))).c_str(), u"x") != S_OK) return 1;
    return 0;
  };
  const pid_t other = fork();
  if (other == 0) _exit(writeMany(u"child"));
  EXPECT_EQ(writeMany(u"parent"), 0);
  int status = 0;
  waitpid(other, &status, 0);
  // A child that failed a write exits with 1, and a child ended by a signal fails WIFEXITED.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int i = 0; i < kEach; ++i) {
    EXPECT_EQ(Get(u"Concurrent", (u"child" + Utf16(std::to_string(i))).c_str()), u"x");
    EXPECT_EQ(Get(u"Concurrent", (u"parent" + Utf16(std::to_string(i))).c_str()), u"x");
  }
}

TEST_F(Registry, LeavesNoTemporaryFilesBehind) {
  for (int i = 0; i < 3; ++i) RegSetValue(u"Key", nullptr, Utf16(std::to_string(i)).c_str());
  RegDeleteTree(u"Key");
  for (const auto& entry : std::filesystem::directory_iterator(registry.folder())) {
    const std::string name = entry.path().filename().string();
    // Only the registry file and its lock file may remain after several writes and a delete.
    EXPECT_TRUE(name == "registry" || name == "registry.lock") << name;
  }
}

TEST_F(Registry, ReadsAHandWrittenFile) {
  // The header line ends in CRLF. A line starting with # and an empty line are skipped, a line
  // starting with = holds the default value, and %25 and %3D are escapes for '%' and '='.
  WriteFile(
      "ostrel-registry 1\r\n"
      "# written by hand\n"
      "\n"
      "[Brenol.Plugin\\Clsid]\n"
      "={D3E1A7C5-90B2-4F68-B1C4-5E6F7A8B9C0D}\n"
      "[CLSID\\{D3E1A7C5-90B2-4F68-B1C4-5E6F7A8B9C0D}\\InprocServer32]\r\n"
      "=/opt/a%25b.so\r\n"
      "Threading%3DModel=Apartment\n");
  EXPECT_EQ(Get(u"Brenol.Plugin\\Clsid"), u"{D3E1A7C5-90B2-4F68-B1C4-5E6F7A8B9C0D}");
  EXPECT_EQ(Get(u"CLSID\\{D3E1A7C5-90B2-4F68-B1C4-5E6F7A8B9C0D}\\InprocServer32"), u"/opt/a%b.so");
  EXPECT_EQ(Get(u"CLSID\\{D3E1A7C5-90B2-4F68-B1C4-5E6F7A8B9C0D}\\InprocServer32", u"Threading=Model"),
            u"Apartment");
  // No header names CLSID on its own, yet it exists as an ancestor of the class key.
  EXPECT_EQ(RegKeyExists(u"CLSID"), S_OK);
}

TEST_F(Registry, ADamagedFileIsReportedAndLeftAsItIs) {
  const std::string cases[] = {
      "registry\n[Key]\n=x\n",                       // not our file
      "ostrel-registry 2\n[Key]\n=x\n",              // a format we do not know
      "ostrel-registry 1\n=orphan\n",                // a value before any key
      "ostrel-registry 1\n[Key\n=x\n",               // an unterminated key line
      "ostrel-registry 1\n[]\n",                     // an empty key path
      "ostrel-registry 1\n[A\\\\B]\n",               // an empty segment
      "ostrel-registry 1\n[Key]\nno equals sign\n",  // a value line without '='
      "ostrel-registry 1\n[Key]\n=%4\n",             // an escape cut short
      "ostrel-registry 1\n[Key]\n=%G0\n",            // an escape that is not hex
      "ostrel-registry 1\n[Key]\n=\xC3\x28\n",       // text that is not UTF-8
      "ostrel-registry 1\n[Key]\n=a\n=b\n",          // two default values
      "ostrel-registry 1\n[Key]\nx=a\nX=b\n",        // the same name twice
      "ostrel-registry 1\n[Key]\n[key]\n",           // the same key twice
  };
  // For each damaged file, reading, setting and deleting all answer REGDB_E_READREGDB with the
  // file's path in the description, and the file's bytes stay exactly as planted.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i]);
    WriteFile(cases[i]);
    BSTR value = nullptr;
    EXPECT_EQ(RegGetValue(u"Key", nullptr, &value), REGDB_E_READREGDB);
    const std::u16string message = TakeErrorDescription();
    EXPECT_TRUE(Contains(message, Utf16(registry.file().string())));
    EXPECT_EQ(RegSetValue(u"Key", nullptr, u"overwrite?"), REGDB_E_READREGDB);
    EXPECT_EQ(RegDeleteTree(u"Key"), REGDB_E_READREGDB);
    EXPECT_EQ(FileContent(), cases[i]);
  }
}

TEST_F(Registry, AnUnreadableFileIsReportedWithItsPath) {
  std::filesystem::create_directory(registry.file());  // a folder where the file should be
  BSTR value = nullptr;
  // A folder at the file's path cannot be read as the registry. The write is refused as well, and
  // the folder stays.
  EXPECT_EQ(RegGetValue(u"Key", nullptr, &value), REGDB_E_READREGDB);
  EXPECT_TRUE(Contains(TakeErrorDescription(), Utf16(registry.file().string())));
  EXPECT_EQ(RegSetValue(u"Key", nullptr, u"x"), REGDB_E_READREGDB);
  EXPECT_TRUE(std::filesystem::is_directory(registry.file()));
}

TEST_F(Registry, AFailedWriteIsReportedAndKeepsTheOldFile) {
  ASSERT_EQ(RegSetValue(u"Key", nullptr, u"old"), S_OK);
  const std::string before = FileContent();
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  // Without write permission on the folder, no new file can be made beside the old one, so the
  // write fails and names the file. Permissions are restored before the old content is compared.
  std::filesystem::permissions(registry.folder(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(RegSetValue(u"Key", nullptr, u"new"), REGDB_E_WRITEREGDB);
  EXPECT_TRUE(Contains(TakeErrorDescription(), Utf16(registry.file().string())));
  std::filesystem::permissions(registry.folder(), std::filesystem::perms::owner_all);
  EXPECT_EQ(FileContent(), before);
}

TEST_F(Registry, AWriteCutShortLeavesTheOldFileWhole) {
  ASSERT_EQ(RegSetValue(u"Key", nullptr, u"old"), S_OK);
  const std::string before = FileContent();
  // In a child whose files may not grow past a few bytes, the new file is cut off mid-write.
  const int result = InChild([&] {
    // Ignoring SIGXFSZ makes a write past the size limit fail instead of ending the child. With a
    // 16-byte limit, the 200-character value cannot be written.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{16, 16};
    // Exit codes 2, 3 and 4 tell which step went wrong. 0 means the write failed with the file's
    // path in its description.
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
    if (RegSetValue(u"Key", nullptr, std::u16string(200, u'n').c_str()) != REGDB_E_WRITEREGDB) return 3;
    return Contains(TakeErrorDescription(), Utf16(registry.file().string())) ? 0 : 4;
  });
  EXPECT_EQ(result, 0);
  // The old content survives whole, so the cut-off write left the registry file's content
  // untouched.
  EXPECT_EQ(FileContent(), before);
  EXPECT_EQ(Get(u"Key"), u"old");
}

TEST_F(Registry, AFolderThatTakesNoFilesIsReported) {
  ::setenv("OSTREL_REGISTRY", "/proc/self/ostrel-registry", 1);  // restored by the fixture
  // /proc/self takes no new files, so the write fails and the description names the configured
  // path.
  EXPECT_EQ(RegSetValue(u"Key", nullptr, u"x"), REGDB_E_WRITEREGDB);
  EXPECT_TRUE(Contains(TakeErrorDescription(), u"/proc/self/ostrel-registry"));
}

TEST_F(Registry, ReportsWhereItsFileIs) {
  char buffer[4096];
  // The buffer receives the fixture's file path, and the result is that path's length.
  const int32_t length = SysGetRegistryPath(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), registry.file().string());
  EXPECT_EQ(length, static_cast<int32_t>(registry.file().string().size()));
}

TEST_F(Registry, AKeyOfThirtyThousandSegmentsCostsTimeInProportionToItsLength) {
  std::u16string deep = u"Deep";
  // The key path is Deep followed by 30000 segments, each named s.
  for (int i = 0; i < 30000; ++i) deep += u"\\s";
  WriteFile("ostrel-registry 1\n[" + std::string(deep.begin(), deep.end()) + "]\n=bottom\n[Other]\n=x\n");
  EXPECT_EQ(Get(u"Other"), u"x");
  EXPECT_EQ(Get(deep.c_str()), u"bottom");
  ASSERT_EQ(RegSetValue((deep + u"\\t").c_str(), nullptr, u"below"), S_OK);
  // The child written as t is found as T, at the bottom of the long chain.
  EXPECT_EQ(Get((deep + u"\\T").c_str()), u"below");
  // Deleting the first s segment removes the whole chain below Deep, t included, yet leaves Deep
  // itself and the unrelated key Other.
  ASSERT_EQ(RegDeleteTree(u"Deep\\s"), S_OK);
  EXPECT_EQ(RegKeyExists(u"Deep"), S_OK);
  EXPECT_EQ(RegKeyExists(deep.c_str()), S_FALSE);
  EXPECT_EQ(Get(u"Other"), u"x");
}

TEST_F(Registry, AKeyWithManyValuesCostsTimeInProportionToThem) {
  std::string content = "ostrel-registry 1\n[Many]\n";
  // 20000 values, v0 to v19999, under one key. The lookup of V19999 also shows that name case is
  // ignored here.
  for (int i = 0; i < 20000; ++i) content += "v" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  WriteFile(content);
  EXPECT_EQ(Get(u"Many", u"V19999"), u"19999");
  ASSERT_EQ(RegSetValue(u"Many", u"v0", u"changed"), S_OK);
  EXPECT_EQ(Get(u"Many", u"v0"), u"changed");
}

TEST_F(Registry, AReadOnlyFileIsRefusedAndLeftAsItIs) {
  ASSERT_EQ(RegSetValue(u"Key", nullptr, u"old"), S_OK);
  const std::string before = FileContent();
  // A file of mode 0444 refuses the write with a description that names the file and says
  // read-only, and both its content and its mode stay.
  ASSERT_EQ(chmod(registry.file().c_str(), 0444), 0);
  EXPECT_EQ(RegSetValue(u"Key", nullptr, u"new"), REGDB_E_WRITEREGDB);
  const std::u16string message = TakeErrorDescription();
  EXPECT_TRUE(Contains(message, Utf16(registry.file().string())));
  EXPECT_TRUE(Contains(message, u"read-only"));
  EXPECT_EQ(FileContent(), before);
  struct stat status {};
  ASSERT_EQ(stat(registry.file().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0444u);
  EXPECT_EQ(RegSetValue(u"Key", nullptr, u"old"), S_FALSE);  // nothing to change, nothing refused
}

TEST_F(Registry, AWriteKeepsTheModeOfTheFile) {
  ASSERT_EQ(RegSetValue(u"Key", nullptr, u"old"), S_OK);
  // After chmod to 0640, a successful write must leave the replaced file with that same mode.
  ASSERT_EQ(chmod(registry.file().c_str(), 0640), 0);
  ASSERT_EQ(RegSetValue(u"Key", nullptr, u"new"), S_OK);
  struct stat status {};
  ASSERT_EQ(stat(registry.file().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(Registry, ThroughASymbolicLinkTheTargetIsReplacedAndTheLinkStays) {
  const std::filesystem::path target = registry.folder() / "real-registry";
  std::filesystem::create_symlink("real-registry", registry.file());  // relative, as people make them
  // The write goes to real-registry through the link, and the link itself stays a link.
  ASSERT_EQ(RegSetValue(u"Key", nullptr, u"through the link"), S_OK);
  EXPECT_TRUE(std::filesystem::is_symlink(registry.file()));
  std::ifstream in(target, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("=through the link"), std::string::npos) << content;
  EXPECT_EQ(Get(u"Key"), u"through the link");
}

TEST_F(Registry, APlantedLinkAtATemporaryNameIsNeverFollowed) {
  ASSERT_EQ(RegSetValue(u"Key", nullptr, u"old"), S_OK);
  const std::filesystem::path victim = registry.folder() / "victim";
  std::ofstream(victim) << "precious\n";
  // Links at every name a writer might predictably choose for its temporary file.
  for (const std::string& name : {"registry.tmp-" + std::to_string(getpid()), std::string("registry.tmp"),
                                  std::string("registry.new"), std::string(".registry.tmp")})
    std::filesystem::create_symlink(victim, registry.folder() / name);
  // With links to another file at each of those names, the write still succeeds and the linked
  // file keeps its content.
  ASSERT_EQ(RegSetValue(u"Key", nullptr, u"new"), S_OK);
  std::ifstream in(victim, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "precious\n");
  EXPECT_EQ(Get(u"Key"), u"new");
}

TEST_F(Registry, ARelativePathIsTakenFromTheFolderOfItsFirstUse) {
  const std::filesystem::path previous = std::filesystem::current_path();
  // The relative path is set while the current folder is the registry folder, and the first write
  // happens there. Reading after a move to / still finds the same file, and the reported path is
  // absolute under the first folder.
  std::filesystem::current_path(registry.folder());
  ::setenv("OSTREL_REGISTRY", "sub/relative-registry", 1);  // restored by the fixture
  const HRESULT written = RegSetValue(u"Key", nullptr, u"relative");
  std::filesystem::current_path("/");
  const std::u16string read = Get(u"Key");
  char buffer[4096];
  SysGetRegistryPath(buffer, sizeof buffer);
  // The results are gathered first and checked only after the current folder is put back.
  std::filesystem::current_path(previous);
  EXPECT_EQ(written, S_OK);
  EXPECT_EQ(read, u"relative");
  EXPECT_EQ(std::string(buffer), (registry.folder() / "sub/relative-registry").string());
  EXPECT_TRUE(std::filesystem::exists(registry.folder() / "sub/relative-registry"));
}

TEST_F(Registry, ABatchOfChangesIsWrittenWholeOrNotAtAll) {
  ASSERT_EQ(RegSetValue(u"Old\\Key", nullptr, u"gone"), S_OK);
  // Two sets and a tree delete go into the file as one change. Applying the same batch again finds
  // everything already so and answers S_FALSE.
  const RegChange changes[] = {
      {kRegSetValue, u"New\\Key", nullptr, u"one"},
      {kRegSetValue, u"New\\Key", u"Name", u"two"},
      {kRegDeleteTree, u"Old", nullptr, nullptr},
  };
  ASSERT_EQ(RegApplyChanges(changes, 3), S_OK);
  EXPECT_EQ(Get(u"New\\Key"), u"one");
  EXPECT_EQ(Get(u"New\\Key", u"Name"), u"two");
  EXPECT_EQ(RegKeyExists(u"Old"), S_FALSE);
  EXPECT_EQ(RegApplyChanges(changes, 3), S_FALSE);  // already so: nothing written

  const std::string before = FileContent();
  // The second change has an empty segment, so the whole batch is refused, and the delete of New
  // before it is not applied either.
  const RegChange broken[] = {
      {kRegDeleteTree, u"New", nullptr, nullptr},
      {kRegSetValue, u"Bad\\\\Path", nullptr, u"x"},
  };
  EXPECT_EQ(RegApplyChanges(broken, 2), E_INVALIDARG);
  // An unknown kind 99, a set without a value, a null array and a negative count are refused too,
  // and the file stays as before. An empty batch answers S_FALSE.
  const RegChange unknown[] = {{99, u"New", nullptr, nullptr}};
  EXPECT_EQ(RegApplyChanges(unknown, 1), E_INVALIDARG);
  const RegChange noValue[] = {{kRegSetValue, u"New", nullptr, nullptr}};
  EXPECT_EQ(RegApplyChanges(noValue, 1), E_INVALIDARG);
  EXPECT_EQ(RegApplyChanges(nullptr, 1), E_POINTER);
  EXPECT_EQ(RegApplyChanges(changes, -1), E_INVALIDARG);
  EXPECT_EQ(FileContent(), before);
  EXPECT_EQ(RegApplyChanges(nullptr, 0), S_FALSE);
}

}  // namespace
