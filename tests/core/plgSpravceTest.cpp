// The registry of host sessions in progress: nested runs, last-in search, owners found through
// session IDs, references released on removal.
#include <gtest/gtest.h>

#include "core/plgSpravce.h"
#include "framework/plgAkce.h"
#include "host/ScriptedSession.h"

namespace {

class Akce final : public TplgAkcePrehledu {
 public:
  String SpustAkci(StringView) override { return {}; }
};

class SpravceOstreluTest : public ::testing::Test {
 protected:
  // The host ran a command of the plug-in (vnejsi) whose window made the host run another
  // command (vnitrni, owned by vnejsi).
  void SetUp() override {
    vnejsiHost.browse.sessionId = 7;
    vnitrniHost.browse.sessionId = 8;
    vnitrniHost.SetOwner(&vnejsiHost);
  }

  ScriptedSession vnejsiHost;
  ScriptedSession vnitrniHost;
  Ostrel vnejsi{&vnejsiHost};
  Ostrel vnitrni{&vnitrniHost};
  TSpravceOstrelu spravce;
};

TEST_F(SpravceOstreluTest, ASessionThatHoldsNothingIsNotRegistered) {
  spravce.PridejOstrel(Ostrel());
  EXPECT_EQ(spravce.Pocet(), 0);
  EXPECT_FALSE(spravce.VratVlastnika(Ostrel()));
  EXPECT_EQ(spravce.VratAkcePrehledu(Ostrel()), nullptr);
}

TEST_F(SpravceOstreluTest, RemovingTheLastEntryOfASessionReleasesItsReference) {
  const uint32_t predtim = vnejsiHost.References();
  spravce.PridejOstrel(vnejsi);
  spravce.PridejOstrel(vnejsi);  // the same session in a nested run
  EXPECT_EQ(vnejsiHost.References(), predtim + 2);

  Akce vnitrniAkce;
  spravce.NastavAkce(vnejsi, &vnitrniAkce);  // binds the innermost entry
  spravce.OdeberOstrel(vnejsi);              // which leaves first
  EXPECT_EQ(spravce.Pocet(), 1);
  EXPECT_EQ(spravce.VratAkcePrehledu(vnejsi), nullptr);

  spravce.OdeberOstrel(vnejsi);
  spravce.OdeberOstrel(vnejsi);  // nothing left: nothing happens
  EXPECT_EQ(spravce.Pocet(), 0);
  EXPECT_EQ(vnejsiHost.References(), predtim);
}

TEST_F(SpravceOstreluTest, TheOwnerIsTheRegisteredSessionWithTheOwnersSessionId) {
  // The host hands the nested command a different interface for the owner's session.
  ScriptedSession jinyPohledNaVnejsi;
  jinyPohledNaVnejsi.browse.sessionId = 7;
  vnitrniHost.SetOwner(&jinyPohledNaVnejsi);

  spravce.PridejOstrel(vnejsi);
  spravce.PridejOstrel(vnitrni);
  EXPECT_EQ(spravce.VratVlastnika(vnitrni).Raw(), &vnejsiHost);
}

TEST_F(SpravceOstreluTest, WithoutARegisteredOwnerTheOwnerItselfIsReturned) {
  spravce.PridejOstrel(vnitrni);
  EXPECT_EQ(spravce.VratVlastnika(vnitrni).Raw(), &vnejsiHost);
  EXPECT_FALSE(spravce.VratVlastnika(vnejsi));  // a session without an owner
}

TEST_F(SpravceOstreluTest, TheActionIsTakenFromTheLastEntryWithTheSameSessionId) {
  ScriptedSession dalsiPohled;  // another interface of session 7, registered later
  dalsiPohled.browse.sessionId = 7;
  Ostrel dalsi{&dalsiPohled};
  Akce prvni, druha;
  spravce.PridejOstrel(vnejsi);
  spravce.PridejOstrel(vnitrni);
  spravce.PridejOstrel(dalsi);
  spravce.NastavAkce(vnejsi, &prvni);
  spravce.NastavAkce(dalsi, &druha);

  EXPECT_EQ(spravce.VratAkcePrehledu(vnejsi), &druha);
  EXPECT_EQ(spravce.VratAkcePrehledu(vnitrni), nullptr);
  spravce.OdeberOstrel(dalsi);
  EXPECT_EQ(spravce.VratAkcePrehledu(vnejsi), &prvni);
  spravce.OdeberOstrel(vnitrni);
  spravce.OdeberOstrel(vnejsi);
}

}  // namespace
