// The translation download on a disk that is about to be full (a limit on the size of the
// process's files, which Linux sets per process): the archive that does not fit leaves the old
// file whole and no part of the new one.
#include <sys/resource.h>

#include <csignal>

#include "core/PrekladyTestSupport.h"

namespace {

using namespace preklady_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Files of the process may grow to `bajtu` bytes only (a disk about to be full), while it lives.
class PlnyDisk {
 public:
  explicit PlnyDisk(rlim_t bajtu) {
    getrlimit(RLIMIT_FSIZE, &puvodni_);
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    rlimit limit = puvodni_;
    limit.rlim_cur = bajtu;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~PlnyDisk() {
    setrlimit(RLIMIT_FSIZE, &puvodni_);
    std::signal(SIGXFSZ, SIG_DFL);
  }
  PlnyDisk(const PlnyDisk&) = delete;
  PlnyDisk& operator=(const PlnyDisk&) = delete;

 private:
  rlimit puvodni_{};
};

TEST_F(Preklady, AnArchiveThatDoesNotFitLeavesTheOldFileWholeAndNoPartOfTheNewOne) {
  Jazyk5(portal);
  std::ofstream(slozka / "PlugKorvex2BrenolLng5.zip") << "staré stažení";
  std::vector<std::u16string> memo;
  driver.When(u"TfrmPreklady")
      .Type(u"EditHeslo", kHeslo)
      .Type(u"ceCesta", Slozka())
      .Click(u"bOK")
      .Check([&](IFormView& okno) { memo = Memo(okno); })
      .Click(u"bStorno");
  {
    const PlnyDisk disk(4096);
    Spust(plgPrikazPrekladyDoDLL);
  }
  ASSERT_FALSE(memo.empty());
  EXPECT_THAT(ToUtf8(memo.back()), HasSubstr("PlugKorvex2BrenolLng5.zip cannot be written: File too large"));
  EXPECT_THAT(Soubory(), ElementsAre("PlugKorvex2BrenolLng5.zip"));
  EXPECT_EQ(Obsah(slozka / "PlugKorvex2BrenolLng5.zip"), "staré stažení");
}

}  // namespace
