// The query dataset of a record edit: the edit-mode tag and the modified flag set from outside.
#include <gtest/gtest.h>

#include "framework/plgQuery.h"

namespace {

// A tag to set and the edit mode, new-record flag and lock flag expected back from it.
struct TagCase {
  intptr_t tag;
  intptr_t rezim;
  bool novaVeta;
  bool blokovano;
};

TEST(plgQueryTest, TheTagCarriesTheEditModeAndTheLockOfAnotherUser) {
  // The lock flag leaves the mode unchanged, so it lies outside the mode's bits. A zero tag gives
  // mode 0 and neither flag.
  const TagCase cases[] = {
      {RezimOprava, RezimOprava, false, false},
      {RezimNovaVeta, RezimNovaVeta, true, false},
      {RezimOprava | BlokovanoJinymUzivatelem, RezimOprava, false, true},
      {RezimNovaVeta | 0x200, RezimNovaVeta, true, false},  // only the value 1 in bits 8..15 counts
      {0, 0, false, false},
  };
  // One query serves every case, so each SetTag replaces the whole previous tag.
  Owned<TplgQuery> query = Make<TplgQuery>(nullptr);
  for (const TagCase& c : cases) {
    query->SetTag(c.tag);
    EXPECT_EQ(query->Rezim(), c.rezim) << c.tag;
    EXPECT_EQ(query->NovaVeta(), c.novaVeta) << c.tag;
    EXPECT_EQ(query->Blokovano(), c.blokovano) << c.tag;
  }
}

TEST(plgQueryTest, TheFrameworkClearsTheModifiedFlagAfterItsOwnWritesKeepingTheValues) {
  Owned<TplgQuery> query = Make<TplgQuery>(nullptr);
  TSmallintField& lock = NewField<TSmallintField>(*query, u"BlokovaniEditoru");
  query->Open();
  query->Append();
  // Writing the lock field marks the record as modified.
  lock.SetAsInteger(52);
  ASSERT_TRUE(query->Modified());
  // Clearing the flag keeps the written value 52, and the Post still appends the record.
  query->SetModified(false);
  EXPECT_FALSE(query->Modified());
  EXPECT_EQ(lock.AsInteger(), 52);
  query->Post();
  EXPECT_EQ(query->RecordCount(), 1);
}

}  // namespace
