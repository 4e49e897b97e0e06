// Data sets: states, events, the modified flag, required and read-only rules, the memory
// dataset's records and the notification of data links.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "vcl/DB.h"
#include "vcl/MemData.h"

namespace {

using ::testing::ElementsAre;

// A memory dataset with an ID, a name and an amount, its events written into a log.
class DataSetTest : public ::testing::Test {
 protected:
  // Fields are created before Open because an open data set refuses new fields. The handlers are
  // attached first as well, so every event from the first Append onward reaches the log.
  DataSetTest() {
    id = &NewField<TIntegerField>(*data, u"ID");
    name = &NewField<TWideStringField>(*data, u"Nazev");
    amount = &NewField<TFloatField>(*data, u"Mnozstvi");
    // logged turns an event name into a handler that appends that name to log. The names are
    // string literals, which live for the whole program, so each handler can keep the pointer.
    const auto logged = [this](const char16_t* what) { return [this, what](TDataSet*) { log.push_back(what); }; };
    data->BeforeInsert = logged(u"BeforeInsert");
    data->OnNewRecord = logged(u"OnNewRecord");
    data->AfterInsert = logged(u"AfterInsert");
    data->BeforeEdit = logged(u"BeforeEdit");
    data->AfterEdit = logged(u"AfterEdit");
    data->BeforePost = logged(u"BeforePost");
    data->AfterPost = logged(u"AfterPost");
    data->BeforeCancel = logged(u"BeforeCancel");
    data->AfterCancel = logged(u"AfterCancel");
    data->Open();
  }

  // Stores one record with the given values.
  void AddRecord(int32_t idValue, const String& nameValue) {
    // Append, two writes and Post take the record from insert state back to browse, which also
    // logs BeforeInsert through AfterPost. Tests that check log from its start therefore build
    // their records by hand.
    data->Append();
    id->SetAsInteger(idValue);
    name->SetAsString(nameValue);
    data->Post();
  }

  // Owns the data set and, through it, the fields; the raw field pointers below point into it.
  Owned<TMemData> data = Make<TMemData>(nullptr);
  TIntegerField* id;
  TWideStringField* name;
  TFloatField* amount;
  std::vector<String> log;
};

TEST_F(DataSetTest, ARecordGoesThroughInsertBrowseAndEditStatesWithItsEventsInOrder) {
  EXPECT_EQ(data->State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(data->IsEmpty());

  data->Append();
  EXPECT_EQ(data->State(), TDataSetState::dsInsert);
  id->SetAsInteger(7);
  name->SetAsString(u"Vrták");
  data->Post();
  EXPECT_EQ(data->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(data->RecordCount(), 1);

  data->Edit();
  EXPECT_EQ(data->State(), TDataSetState::dsEdit);
  name->SetAsString(u"Fréza");
  // Cancel drops the edit buffer, so the name reads the posted value again, not the one typed
  // after Edit.
  data->Cancel();
  EXPECT_EQ(name->AsString(), u"Vrták");

  // OnNewRecord fires between BeforeInsert and AfterInsert, and Cancel, unlike Post, logs no post
  // events.
  EXPECT_THAT(log, ElementsAre(u"BeforeInsert", u"OnNewRecord", u"AfterInsert", u"BeforePost", u"AfterPost",
                               u"BeforeEdit", u"AfterEdit", u"BeforeCancel", u"AfterCancel"));
}

TEST_F(DataSetTest, AFailingBeforePostKeepsTheRecordBeingEditedWithItsValues) {
  AddRecord(1, u"Kladivo");
  // The logging handler is replaced by one that throws. The exception leaves Post while the data
  // set stays in edit state with the typed name, so the input survives until Cancel.
  data->BeforePost = [](TDataSet*) { throw Exception(u"server refused"); };
  data->Edit();
  name->SetAsString(u"Palice");
  EXPECT_THROW(data->Post(), Exception);
  EXPECT_EQ(data->State(), TDataSetState::dsEdit);
  EXPECT_EQ(name->AsString(), u"Palice");
  data->Cancel();
  EXPECT_EQ(name->AsString(), u"Kladivo");
}

TEST_F(DataSetTest, ARequiredFieldWithoutAValueStopsThePostAfterBeforePost) {
  name->SetRequired(true);
  data->Append();
  id->SetAsInteger(1);
  // The required check runs after BeforePost: the log ends at BeforePost with no AfterPost, and
  // the record stays in insert state, so a value can still be supplied and posted.
  try {
    data->Post();
    FAIL() << "posted without the required name";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Field 'Nazev' must have a value");
  }
  EXPECT_EQ(data->State(), TDataSetState::dsInsert);
  EXPECT_THAT(log, ElementsAre(u"BeforeInsert", u"OnNewRecord", u"AfterInsert", u"BeforePost"));
  name->SetAsString(u"Pilník");
  data->Post();
  EXPECT_EQ(data->RecordCount(), 1);
}

TEST_F(DataSetTest, CancellingANewRecordLeavesNoRecordAndTheFormerCurrentOne) {
  AddRecord(1, u"Kleště");
  data->Append();
  id->SetAsInteger(2);
  // Cancelling an appended record discards it and returns to the record that was current before
  // Append, here ID 1.
  data->Cancel();
  EXPECT_EQ(data->RecordCount(), 1);
  EXPECT_EQ(id->AsInteger(), 1);
}

TEST_F(DataSetTest, AppendPostsAModifiedRecordAndCancelsAnUntouchedOne) {
  AddRecord(1, u"Šroub");
  data->Edit();
  name->SetAsString(u"Matice");
  // Append on a modified record posts that record first, so the later Cancel only drops the new
  // empty record and First finds Matice stored.
  data->Append();
  data->Cancel();
  data->First();
  EXPECT_EQ(name->AsString(), u"Matice");

  data->Append();  // nothing typed
  // A second Append on an untouched new record cancels it rather than posting it, so the count
  // stays at one.
  data->Append();
  data->Cancel();
  EXPECT_EQ(data->RecordCount(), 1);
}

TEST_F(DataSetTest, TheModifiedFlagCountsOnlyWritesSinceEditingBegan) {
  data->Append();
  EXPECT_FALSE(data->Modified());
  id->SetAsInteger(1);
  EXPECT_TRUE(data->Modified());
  data->Post();
  EXPECT_FALSE(data->Modified());
  // Modified starts false on Append and Edit and resets on Post and Cancel, so it reflects only
  // writes in the current edit.
  data->Edit();
  EXPECT_FALSE(data->Modified());
  amount->SetAsFloat(2.5);
  EXPECT_TRUE(data->Modified());
  data->Cancel();
  EXPECT_FALSE(data->Modified());
}

TEST_F(DataSetTest, ValuesSetInOnNewRecordAreDefaultsThatDoNotCountAsModified) {
  // Replaces the logging handler. Its writes count as defaults, so Modified stays false although
  // amount holds 1.0.
  data->OnNewRecord = [this](TDataSet*) { amount->SetAsFloat(1.0); };
  data->Append();
  EXPECT_EQ(amount->AsFloat(), 1.0);
  EXPECT_FALSE(data->Modified());
}

TEST_F(DataSetTest, FieldsAreWrittenOnlyWhileEditing) {
  AddRecord(1, u"Klíč");
  // In browse state a write throws instead of starting an edit. Edit on a closed data set throws
  // too.
  EXPECT_THROW(name->SetAsString(u"Jiný"), EDatabaseError);
  data->Close();
  EXPECT_THROW(data->Edit(), EDatabaseError);
  EXPECT_TRUE(name->IsNull());  // a closed data set reads Null
}

TEST_F(DataSetTest, AReadOnlyDataSetRefusesEditingAndWritesButMayBeCancelled) {
  AddRecord(1, u"Metr");
  data->Edit();
  // Read-only is switched on during an edit: writes are refused, yet Cancel still leaves edit
  // state. Afterwards Edit, Append and Delete all throw, so the count stays at one.
  data->SetReadOnly(true);
  EXPECT_FALSE(name->CanModify());
  EXPECT_THROW(name->SetAsString(u"Pásmo"), EDatabaseError);
  data->Cancel();
  EXPECT_THROW(data->Edit(), EDatabaseError);
  EXPECT_THROW(data->Append(), EDatabaseError);
  EXPECT_THROW(data->Delete(), EDatabaseError);
  EXPECT_EQ(data->RecordCount(), 1);
}

TEST_F(DataSetTest, AReadOnlyFieldIsRefusedWhileTheOthersAreWritten) {
  // Read-only on one field refuses only that field's writes; the other fields still take values in
  // insert state.
  id->SetReadOnly(true);
  data->Append();
  EXPECT_THROW(id->SetAsInteger(5), EDatabaseError);
  name->SetAsString(u"Dláto");
  EXPECT_EQ(name->AsString(), u"Dláto");
}

TEST_F(DataSetTest, TheChangeHandlerRunsAfterEveryWriteWithTheNewValue) {
  std::vector<String> seen;
  // OnChange fires on every write, even when the value repeats, and Clear fires it with an empty
  // text.
  name->OnChange = [&](TField* sender) { seen.push_back(sender->FieldName() + u"=" + sender->AsString()); };
  data->Append();
  name->SetAsString(u"A");
  name->SetAsString(u"A");
  name->Clear();
  EXPECT_THAT(seen, ElementsAre(u"Nazev=A", u"Nazev=A", u"Nazev="));
}

TEST_F(DataSetTest, TheMemoryDatasetNumbersItsRecordsInItsOwnFirstField) {
  AddRecord(10, u"a");
  AddRecord(20, u"b");
  // The memory dataset puts its own RecId field at index 0, ahead of the test's fields, and it has
  // no column definition.
  EXPECT_EQ(data->Fields(0), &data->RecIdField());
  EXPECT_EQ(data->RecIdField().FieldName(), u"RecId");
  EXPECT_EQ(data->RecIdField().ColumnDef(), nullptr);
  EXPECT_EQ(data->RecIdField().AsInteger(), 2);
  data->First();
  EXPECT_EQ(data->RecIdField().AsInteger(), 1);
  // Deleting record 1 frees no number: the next record gets 3.
  data->Delete();
  AddRecord(30, u"c");
  EXPECT_EQ(data->RecIdField().AsInteger(), 3);  // numbers are never reused
}

TEST_F(DataSetTest, RecordsSurviveClosingAndReopening) {
  AddRecord(1, u"x");
  AddRecord(2, u"y");
  // Close makes RecordCount read 0 but keeps the records; reopening shows both and stands on the
  // first.
  data->Close();
  EXPECT_EQ(data->RecordCount(), 0);
  data->Open();
  EXPECT_EQ(data->RecordCount(), 2);
  EXPECT_EQ(id->AsInteger(), 1);
}

TEST_F(DataSetTest, TheCursorWalksTheRecordsAndReportsItsEnds) {
  for (int32_t i = 1; i <= 3; ++i) AddRecord(i, u"r");
  std::vector<int32_t> forwards;
  // Eof turns true only after Next moves past the last record, and Bof only after Prior moves
  // before the first, so each loop visits all three.
  for (data->First(); !data->Eof(); data->Next()) forwards.push_back(id->AsInteger());
  EXPECT_THAT(forwards, ElementsAre(1, 2, 3));
  std::vector<int32_t> backwards;
  for (data->Last(); !data->Bof(); data->Prior()) backwards.push_back(id->AsInteger());
  EXPECT_THAT(backwards, ElementsAre(3, 2, 1));
}

TEST_F(DataSetTest, FieldsAreFoundByNameWithoutRegardToCase) {
  // FindField returns nullptr for a missing name, while FieldByName throws an EDatabaseError that
  // names the field.
  EXPECT_EQ(data->FindField(u"nazev"), name);
  EXPECT_EQ(data->FindField(u"Chybi"), nullptr);
  try {
    data->FieldByName(u"Chybi");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Field 'Chybi' not found");
  }
}

TEST_F(DataSetTest, FieldsCannotBeAddedToAnOpenDataSet) {
  EXPECT_THROW(NewField<TIntegerField>(*data, u"Pozde"), EDatabaseError);
}

// A link that counts what it was told.
class TCountingLink : public TFieldDataLink {
 public:
  TCountingLink() {
    // Counts OnDataChange notifications so tests can see how many a link received.
    OnDataChange = [this] { ++changes; };
  }
  int changes = 0;
};

TEST_F(DataSetTest, DisabledControlsHearNothingUntilEnabledAgainAndThenOnce) {
  TDataSource& source = New<TDataSource>(*data);
  source.SetDataSet(data.get());
  TCountingLink link;
  link.SetDataSource(&source);
  link.SetFieldName(u"Nazev");
  // Zeroed so that only the steps below are counted.
  link.changes = 0;

  data->DisableControls();
  AddRecord(1, u"a");
  AddRecord(2, u"b");
  EXPECT_EQ(link.changes, 0);
  // Two posts with controls disabled notify nothing; EnableControls then sends exactly one
  // notification.
  data->EnableControls();
  EXPECT_EQ(link.changes, 1);
}

TEST_F(DataSetTest, ALinkHearsOnlyTheChangesOfItsOwnField) {
  TDataSource& source = New<TDataSource>(*data);
  source.SetDataSet(data.get());
  TCountingLink link;
  link.SetDataSource(&source);
  link.SetFieldName(u"Nazev");
  data->Append();
  // Counting starts after Append. A write to ID leaves the Nazev link silent, and a write to Nazev
  // notifies it once.
  link.changes = 0;
  id->SetAsInteger(1);
  EXPECT_EQ(link.changes, 0);
  name->SetAsString(u"n");
  EXPECT_EQ(link.changes, 1);
}

TEST_F(DataSetTest, APendingControlEditIsWrittenBeforeThePostEvenWithControlsDisabled) {
  TDataSource& source = New<TDataSource>(*data);
  source.SetDataSet(data.get());
  TFieldDataLink link;
  link.SetDataSource(&source);
  link.SetFieldName(u"Nazev");
  // OnUpdateData plays a control writing its pending text. Modified marks the link as holding such
  // an edit, and Post collects that text before storing the record, even with controls disabled.
  link.OnUpdateData = [&] { link.Field()->SetAsString(u"typed"); };
  ASSERT_TRUE(link.Edit());
  link.Modified();
  data->DisableControls();
  data->Post();
  data->EnableControls();
  EXPECT_EQ(name->AsString(), u"typed");
}

TEST_F(DataSetTest, ALinkDoesNotEditAReadOnlyFieldOrThroughANonEditingSource) {
  AddRecord(1, u"a");
  TDataSource& source = New<TDataSource>(*data);
  source.SetDataSet(data.get());
  TFieldDataLink link;
  link.SetDataSource(&source);
  link.SetFieldName(u"ID");
  // A read-only field makes Edit return false without leaving browse state. With AutoEdit off Edit
  // also fails; with it on, Edit succeeds and puts the data set into edit state.
  id->SetReadOnly(true);
  EXPECT_FALSE(link.Edit());
  EXPECT_EQ(data->State(), TDataSetState::dsBrowse);
  id->SetReadOnly(false);
  source.SetAutoEdit(false);
  EXPECT_FALSE(link.Edit());
  source.SetAutoEdit(true);
  EXPECT_TRUE(link.Edit());
  EXPECT_EQ(data->State(), TDataSetState::dsEdit);
}

TEST_F(DataSetTest, FreeingTheDataSetFirstLeavesItsLinksInactive) {
  Owned<TDataSource> source = Make<TDataSource>(nullptr);
  source->SetDataSet(data.get());
  TCountingLink link;
  link.SetDataSource(source.get());
  link.SetFieldName(u"Nazev");
  link.changes = 0;
  // The source outlives the data set here. Destroying the data set notifies the link once and
  // leaves it inactive with no field.
  data.reset();
  EXPECT_EQ(link.changes, 1);
  EXPECT_FALSE(link.Active());
  EXPECT_EQ(link.Field(), nullptr);
}

}  // namespace
