/*
 * Checks the in-memory dataset TClientDataSet against a fake application server: opening, fields,
 * ordering, searching, filtering, editing, and sending changes back. The fixture registers a
 * packet of four records under "Units" and leaves the dataset closed, so a test can set an index,
 * fields or another provider before it opens. Tests mostly compare the order of records through
 * column(), which puts the cursor back afterwards. For updates they look at the deltas the server
 * recorded, or tell it to refuse rows or fail the whole call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/DBClient.h"
#include "tests/vcl_data/FakeAppServer.h"

namespace {

TValue S(const char* s) { return std::string(s); }
TValue I(std::int64_t i) { return i; }
const TValue Null{};

// Units: code (text), name (text), count (integer), rate (float).
TDataPacket unitPacket() {
  TDataPacket p;
  p.Fields = {{"dwzd_bh", TFieldType::ftString, 8},
              {"dwzd_mc", TFieldType::ftString, 40},
              {"dwzd_js", TFieldType::ftInteger, 0},
              {"rate", TFieldType::ftFloat, 0}};
  // The rows are out of code order, so sorting shows. Counts repeat (2, 1, 2, 1) to give searches
  // and filters several matches, "gamma" in lower case serves the case-sensitivity checks, and
  // there is one null in a text field and one in a float field.
  p.Rows = {{S("0102"), S("Beta"), I(2), 2.5},
            {S("01"), S("Alpha"), I(1), 1.0},
            {S("0101"), S("gamma"), I(2), Null},
            {S("02"), Null, I(1), 0.25}};
  return p;
}

// The order of the members matters: the dataset needs its owner to exist, and the server, declared
// first, is destroyed last, after the owner has freed the dataset that points to it.
struct Fixture : ::testing::Test {
  FakeAppServer server;
  TComponent owner{nullptr};
  TClientDataSet* cds = new TClientDataSet(&owner);

  void SetUp() override {
    server.Providers["Units"] = unitPacket();
    cds->SetRemoteServer(&server);
    cds->SetProviderName("Units");
  }

  // The values of one field over the visible records, in dataset order.
  std::vector<std::string> column(const std::string& field) {
    std::vector<std::string> out;
    cds->DisableControls();
    // The walk moves the cursor, so the current record is remembered and restored; callers can
    // check RecNo or go on editing from where they were.
    const TBookmark at = cds->GetBookmark();
    for (cds->First(); !cds->Eof(); cds->Next()) out.push_back(cds->FieldByName(field)->AsString());
    // Walking away drops an untouched inserted record, and GotoBookmark raises for a record that
    // is gone, hence the test first.
    if (cds->BookmarkValid(at)) cds->GotoBookmark(at);
    cds->EnableControls();
    return out;
  }
};

using ClientDataSet = Fixture;

using Strings = std::vector<std::string>;

TEST_F(ClientDataSet, OpensWithFieldsFromThePacketAndReadsNullsAsEmpty) {
  cds->Open();
  cds->Open();  // no-op on an open dataset
  EXPECT_EQ(server.FetchCount, 1);
  ASSERT_TRUE(cds->Active());
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  ASSERT_EQ(cds->FieldCount(), 4);
  EXPECT_EQ(cds->RecordCount(), 4);
  // The packet spells its names in lower case; lookup ignores case and gives the same field object
  // as access by position.
  EXPECT_EQ(cds->FieldByName("DWZD_BH"), cds->Fields(0));
  EXPECT_EQ(cds->FindField("Dwzd_Mc")->Index(), 1);
  EXPECT_EQ(cds->FindField("missing"), nullptr);
  EXPECT_THROW(cds->FieldByName("missing"), EDatabaseError);

  cds->Last();  // code 02: name null
  TField* name = cds->FieldByName("DWZD_MC");
  EXPECT_TRUE(name->IsNull());
  EXPECT_EQ(name->AsString(), "");
  EXPECT_EQ(name->AsInteger(), 0);
  EXPECT_EQ(cds->FieldByName("RATE")->AsString(), "0.25");
  cds->Prior();  // 0101: rate null
  EXPECT_EQ(cds->FieldByName("RATE")->AsFloat(), 0.0);
  EXPECT_EQ(cds->FieldByName("DWZD_JS")->AsString(), "2");
  EXPECT_EQ(cds->FieldByName("DWZD_BH")->AsInteger(), 101);  // text converts on read

  cds->Close();
  EXPECT_FALSE(cds->Active());
  // Fields made from the packet go away with the data, unlike the persistent fields tested further
  // down.
  EXPECT_EQ(cds->FieldCount(), 0);
  EXPECT_EQ(cds->RecordCount(), 0);
}

TEST_F(ClientDataSet, OpenFailuresLeaveItClosed) {
  cds->SetProviderName("Nothing");
  EXPECT_THROW(cds->Open(), Exception);
  EXPECT_FALSE(cds->Active());

  // Has a provider name but no server, and no owner either, as it lives on the stack.
  TClientDataSet noServer(nullptr);
  noServer.SetProviderName("Units");
  EXPECT_THROW(noServer.Open(), EDatabaseError);

  // The text "x" does not fit the integer field it is declared under, so the packet itself is
  // faulty; the failed open must leave no fields behind.
  server.Providers["Bad"] = {{{"A", TFieldType::ftInteger, 0}}, {{S("x")}}};
  cds->SetProviderName("Bad");
  EXPECT_THROW(cds->Open(), EDatabaseError);
  EXPECT_FALSE(cds->Active());
  EXPECT_EQ(cds->FieldCount(), 0);
}

TEST_F(ClientDataSet, PersistentFieldsAreBoundByNameAndAloneVisible) {
  auto* name = new TStringField(&owner);
  name->SetDataSet(cds);
  name->SetFieldName("DWZD_MC");
  name->SetDisplayLabel("Name");
  auto* code = new TStringField(&owner, cds, "DWZD_BH", 8);
  cds->Open();
  ASSERT_EQ(cds->FieldCount(), 2);
  // Persistent fields keep the order in which they were attached, not that of the packet, where
  // the code comes first.
  EXPECT_EQ(cds->Fields(0), name);
  EXPECT_EQ(cds->Fields(1), code);
  // No label was set on this field, so its field name stands in.
  EXPECT_EQ(code->DisplayLabel(), "DWZD_BH");
  EXPECT_EQ(code->DisplayWidth(), 8);
  EXPECT_EQ(cds->FindField("DWZD_JS"), nullptr);
  EXPECT_EQ(name->AsString(), "Beta");
  // The dataset is open and the field bound to a column, so its name can't change now.
  EXPECT_THROW(name->SetFieldName("X"), EDatabaseError);
  cds->Close();
  EXPECT_EQ(cds->FieldCount(), 2);  // persistent fields survive closing

  // A persistent field without a matching column makes the whole open fail rather than staying
  // unbound.
  new TStringField(&owner, cds, "NOT_THERE", 4);
  EXPECT_THROW(cds->Open(), EDatabaseError);
  EXPECT_FALSE(cds->Active());
}

TEST_F(ClientDataSet, FieldsOutliveOrPredeceaseTheirDataSet) {
  auto* field = new TStringField(&owner, cds, "DWZD_BH", 8);
  auto* orphan = new TStringField(&owner, cds, "DWZD_MC", 8);
  cds->Open();
  EXPECT_THROW(new TStringField(&owner, cds, "DWZD_JS", 8), EDatabaseError);  // not while open
  // Deleting a field of an open dataset takes it off the field list, and the remaining field goes
  // on reading the current record.
  delete field;
  EXPECT_EQ(cds->FieldCount(), 1);
  EXPECT_EQ(orphan->AsString(), "Beta");
  // The other order: the dataset dies first and must detach its fields, so that the orphan reads
  // as null instead of reaching into freed memory. The owner must forget the dataset as well, or
  // it would be deleted twice.
  delete cds;
  cds = nullptr;
  EXPECT_EQ(orphan->DataSet(), nullptr);
  EXPECT_TRUE(orphan->IsNull());
}

TEST_F(ClientDataSet, IndexFieldNamesOrderStablyByType) {
  TDataPacket p;
  p.Fields = {{"T", TFieldType::ftString, 4}, {"N", TFieldType::ftInteger, 0}, {"K", TFieldType::ftString, 4}};
  // T mixes digits, upper and lower case: by character code "10" < "9" < "B" < "a" < "b". The two
  // rows with "b" (r1, r6) and the two with N = 9 (r2, r4) show that ties keep the server's order.
  p.Rows = {{S("b"), I(10), S("r1")}, {S("B"), I(9), S("r2")},  {S("a"), I(-1), S("r3")},
            {S("10"), I(9), S("r4")}, {S("9"), Null, S("r5")}, {S("b"), I(2), S("r6")}};
  server.Providers["P"] = p;
  cds->SetProviderName("P");
  cds->SetIndexFieldNames("T");  // set before opening
  cds->Open();
  EXPECT_EQ(column("K"), (Strings{"r4", "r5", "r2", "r3", "r1", "r6"}));  // ordinal text, ties stable
  struct Case {
    const char* index;
    Strings order;
  };
  // By N the order is null, -1, 2, 9, 9, 10, whereas as text "10" would come before "2". With
  // "t;N" the tie on "b" is settled by N, so r6 with 2 now precedes r1 with 10.
  const Case cases[] = {
      {"N", {"r5", "r3", "r6", "r2", "r4", "r1"}},  // null first, numeric not textual
      {"t;N", {"r4", "r5", "r2", "r3", "r6", "r1"}},
      {"", {"r1", "r2", "r3", "r4", "r5", "r6"}},  // back to the server's order
  };
  for (const Case& c : cases) {
    cds->SetIndexFieldNames(c.index);
    EXPECT_EQ(column("K"), c.order) << c.index;
  }
  // On an open dataset an unknown field is refused as soon as the index is set.
  EXPECT_THROW(cds->SetIndexFieldNames("NOPE"), EDatabaseError);
}

TEST_F(ClientDataSet, NavigationFlagsAndBookmarksFollowRecordsAcrossReordering) {
  cds->Open();
  EXPECT_TRUE(cds->Bof());
  EXPECT_FALSE(cds->Eof());
  EXPECT_EQ(cds->RecNo(), 1);
  cds->Prior();
  EXPECT_TRUE(cds->Bof());
  // MoveBy returns how many records it really moved: from record 1 by two to record 3.
  EXPECT_EQ(cds->MoveBy(2), 2);
  EXPECT_EQ(cds->FieldByName("DWZD_BH")->AsString(), "0101");
  const TBookmark mark = cds->GetBookmark();
  cds->Last();
  EXPECT_TRUE(cds->Eof());
  // Next at the end stays on the last record.
  cds->Next();
  EXPECT_EQ(cds->RecNo(), 4);

  cds->SetIndexFieldNames("DWZD_BH");
  // The bookmark names the record, not its position: 0101 was record 3 in the server's order and
  // is record 2 by code (01, 0101, 0102, 02). Going there also clears the Eof left by Last.
  cds->GotoBookmark(mark);
  EXPECT_EQ(cds->FieldByName("DWZD_BH")->AsString(), "0101");
  EXPECT_EQ(cds->RecNo(), 2);
  EXPECT_FALSE(cds->Eof());

  cds->Delete();
  EXPECT_FALSE(cds->BookmarkValid(mark));
  EXPECT_THROW(cds->GotoBookmark(mark), EDatabaseError);
  // Zero is not a bookmark of any record.
  EXPECT_FALSE(cds->BookmarkValid(0));
}

TEST_F(ClientDataSet, LocateMatchesByFieldType) {
  cds->Open();
  struct Case {
    const char* fields;
    std::vector<TValue> values;
    unsigned options;
    const char* found;  // code of the record found, nullptr when none
  };
  // Values are converted to the type of the field: "1" matches the integer 1 and "0.250" the float
  // 0.25. A value that can't be converted, such as "x" for a count, finds nothing and raises no
  // error. A null value matches the null name of 02.
  const Case cases[] = {
      {"DWZD_BH", {S("0101")}, 0, "0101"},
      {"dwzd_mc", {S("GAMMA")}, 0, nullptr},  // case-sensitive by default
      {"dwzd_mc", {S("GAMMA")}, loCaseInsensitive, "0101"},
      {"DWZD_BH", {S("010")}, 0, nullptr},
      {"DWZD_BH", {S("010")}, loPartialKey, "0102"},  // first in dataset order
      {"DWZD_JS;DWZD_MC", {S("1"), S("Alpha")}, 0, "01"},
      {"DWZD_JS", {I(2)}, 0, "0102"},
      {"RATE", {S("0.250")}, 0, "02"},  // numbers compare as numbers
      {"DWZD_MC", {Null}, 0, "02"},
      {"DWZD_JS", {S("x")}, 0, nullptr},
  };
  // The search starts with the cursor on the last record, so a hit on 0102, the first one, shows
  // that Locate covers the whole dataset and not only what follows the cursor.
  for (const Case& c : cases) {
    cds->Last();  // a failed search stays here
    EXPECT_EQ(cds->Locate(c.fields, c.values, c.options), c.found != nullptr) << c.fields;
    EXPECT_EQ(cds->FieldByName("DWZD_BH")->AsString(), c.found ? c.found : "02") << c.fields;
  }
  // Two fields need two values.
  EXPECT_THROW(cds->Locate("DWZD_BH;DWZD_MC", {S("01")}), EDatabaseError);
}

TEST_F(ClientDataSet, PostedRowsTakeTheirPlaceInTheIndexAndLocateFindsTheFirst) {
  cds->SetIndexFieldNames("DWZD_BH;DWZD_MC");
  cds->Open();
  auto add = [&](const char* code, const char* name) {
    cds->Append();
    cds->FieldByName("DWZD_BH")->SetAsString(code);
    cds->FieldByName("DWZD_MC")->SetAsString(name);
    cds->Post();
    EXPECT_EQ(cds->FieldByName("DWZD_MC")->AsString(), name);  // the posted row stays current
  };
  add("0101", "gamma");  // equal to a fetched row on the whole index: after it
  add("00", "new");
  add("0101", "delta");
  EXPECT_EQ(column("DWZD_BH"), (Strings{"00", "01", "0101", "0101", "0101", "0102", "02"}));
  // The count tells the equal rows apart: the fetched "gamma" has 2, the added rows have none. So
  // the order by record number is 00, 01, 0101 delta, 0101 gamma as fetched, 0101 gamma as added,
  // 0102, 02.
  EXPECT_EQ(column("DWZD_JS"), (Strings{"", "1", "", "2", "", "2", "1"}));

  struct Case {
    const char* fields;
    std::vector<TValue> values;
    unsigned options;
    int recNo;  // 0: not found, the current row stays
  };
  // With the index set, the partial key "010" stops at record 3, the first 0101, and not at 0102
  // as in the server's order. The name is not the leading index field, yet searching by it alone
  // still gives the first match, record 4.
  const Case cases[] = {
      {"DWZD_BH", {S("0101")}, 0, 3},  // the first of its equals
      {"DWZD_BH;DWZD_MC", {S("0101"), S("gamma")}, 0, 4},
      {"DWZD_BH", {I(2)}, 0, 0},       // "2" is no code
      {"DWZD_BH", {S("0103")}, 0, 0},
      {"DWZD_BH", {S("010")}, loPartialKey, 3},
      {"DWZD_MC", {S("GAMMA")}, loCaseInsensitive, 4},
  };
  for (const Case& c : cases) {
    cds->Last();
    EXPECT_EQ(cds->Locate(c.fields, c.values, c.options), c.recNo != 0) << c.fields;
    EXPECT_EQ(cds->RecNo(), c.recNo ? c.recNo : 7) << c.fields;
  }
  // An edit of a key moves its row; one of another field leaves it.
  ASSERT_TRUE(cds->Locate("DWZD_BH", {S("00")}));
  // Changing 00 to 03 takes the record from first to last place, 1 to 7, and it stays current on
  // the way.
  cds->Edit();
  cds->FieldByName("DWZD_BH")->SetAsString("03");
  cds->Post();
  EXPECT_EQ(cds->RecNo(), 7);
  cds->Edit();
  // The count is not part of the index.
  cds->FieldByName("DWZD_JS")->SetAsString("5");
  cds->Post();
  EXPECT_EQ(cds->RecNo(), 7);
  EXPECT_EQ(column("DWZD_BH"), (Strings{"01", "0101", "0101", "0101", "0102", "02", "03"}));
}

TEST_F(ClientDataSet, FindNearestGoesToTheFirstKeyNotBelow) {
  cds->Open();
  EXPECT_THROW(cds->FindNearest({S("01")}), EDatabaseError);  // needs an index
  cds->SetIndexFieldNames("DWZD_BH");
  struct Case {
    const char* key;
    bool found;
    const char* at;
  };
  // By code the records are 01, 0101, 0102, 02. "0103" is missing, so the next higher key, 02, is
  // taken and still counts as found. "03" lies above all keys: the result is false and the cursor
  // goes to the last record, away from the 01 the previous case left it on.
  const Case cases[] = {{"0101", true, "0101"}, {"010", true, "0101"}, {"0103", true, "02"},
                        {"", true, "01"},         {"03", false, "02"}};
  for (const Case& c : cases) {
    EXPECT_EQ(cds->FindNearest({S(c.key)}), c.found) << c.key;
    EXPECT_EQ(cds->FieldByName("DWZD_BH")->AsString(), c.at) << c.key;
  }
}

TEST_F(ClientDataSet, FilterKeepsMatchingRecords) {
  cds->Open();
  struct Case {
    const char* filter;
    Strings codes;
  };
  // Numbers may be quoted or not, and field names and "and" may be in either case. A null name
  // counts as empty text: it matches = '' and also passes <> 'Beta', which it would not do in SQL.
  // The doubled quote stands for one quote, so that filter is well formed and just matches
  // nothing.
  const Case cases[] = {
      {"DWZD_JS = 2", {"0102", "0101"}},
      {"DWZD_JS = '1' and DWZD_MC = 'Alpha'", {"01"}},
      {"dwzd_mc = 'gamma' AND dwzd_js=2", {"0101"}},
      {"DWZD_MC = ''", {"02"}},
      {"DWZD_MC <> 'Beta'", {"01", "0101", "02"}},
      {"DWZD_MC = 'O''Brien'", {}},
      {"", {"0102", "01", "0101", "02"}},
  };
  // Switched on before any filter is set, so SetFilter takes effect at once in the loop.
  cds->SetFiltered(true);
  for (const Case& c : cases) {
    cds->SetFilter(c.filter);
    EXPECT_EQ(column("DWZD_BH"), c.codes) << c.filter;
  }
  cds->SetFilter("DWZD_JS = 2");
  // The filter text stays set but no longer hides anything.
  cds->SetFiltered(false);
  EXPECT_EQ(cds->RecordCount(), 4);
  // Syntax is checked when the text is set, even with filtering off; "or" is not part of the
  // filter language.
  for (const char* bad : {"DWZD_JS", "DWZD_JS = 'x", "A = 1 or B = 2", "= 1"})
    EXPECT_THROW(cds->SetFilter(bad), EDatabaseError) << bad;
  // An unknown field name is well-formed syntax, so it raises only when the filter is put to use.
  cds->SetFilter("NOPE = 1");
  EXPECT_THROW(cds->SetFiltered(true), EDatabaseError);
}

TEST_F(ClientDataSet, EditInsertAppendPostCancelDelete) {
  cds->Open();
  std::vector<std::string> events;
  cds->AfterPost = [&](TDataSet*) { events.push_back("post"); };
  cds->AfterDelete = [&](TDataSet*) { events.push_back("delete"); };
  // The field object follows the cursor: the checks below read different records through this one
  // pointer.
  TField* code = cds->FieldByName("DWZD_BH");
  EXPECT_THROW(code->SetAsString("x"), EDatabaseError);  // browse state

  cds->Next();  // 01
  cds->Edit();
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
  cds->FieldByName("DWZD_MC")->SetAsString("Changed");
  cds->Cancel();
  EXPECT_EQ(cds->FieldByName("DWZD_MC")->AsString(), "Alpha");
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);

  cds->Insert();  // before the current record
  EXPECT_EQ(cds->State(), TDataSetState::dsInsert);
  EXPECT_TRUE(code->IsNull());
  code->SetAsString("X1");
  cds->FieldByName("DWZD_JS")->SetAsString("7");
  // The refused text leaves the earlier 7 in place and the insert still open, so Post stores 7.
  EXPECT_THROW(cds->FieldByName("DWZD_JS")->SetAsString("seven"), EDatabaseError);
  cds->Post();
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(code->AsString(), "X1");
  EXPECT_EQ(cds->FieldByName("DWZD_JS")->Value(), I(7));

  cds->Append();
  code->SetAsString("Z9");
  cds->First();  // moving away posts a changed record
  cds->Append();
  cds->First();  // ... and drops an untouched one
  // X1 sits before 01, where Insert was called, and Z9 at the end, posted merely by moving away.
  // The second appended record was untouched and left nothing.
  EXPECT_EQ(column("DWZD_BH"), (Strings{"0102", "X1", "01", "0101", "02", "Z9"}));

  cds->Locate("DWZD_BH", {S("0101")});
  cds->Delete();
  EXPECT_EQ(code->AsString(), "02");  // the next record becomes current
  cds->Delete();
  EXPECT_EQ(code->AsString(), "Z9");
  // The two posts are X1 and Z9; the cancelled edit and the dropped record fired no event.
  EXPECT_EQ(events, (Strings{"post", "post", "delete", "delete"}));
  cds->Delete();
  EXPECT_TRUE(cds->Eof());  // deleting the last record ends a walk
  // With no record after Z9, the cursor falls back to the one before it, which is 01 now that 0101
  // and 02 are gone.
  EXPECT_EQ(code->AsString(), "01");
}

TEST_F(ClientDataSet, EditOnAnEmptyDataSetInsertsAndDeleteRaises) {
  // The field definitions are kept and only the rows are missing, so the dataset opens normally.
  server.Providers["Empty"] = {unitPacket().Fields, {}};
  cds->SetProviderName("Empty");
  cds->Open();
  EXPECT_TRUE(cds->IsEmpty());
  EXPECT_THROW(cds->Delete(), EDatabaseError);
  // There is no record to edit, so Edit begins an insert instead.
  cds->Edit();
  EXPECT_EQ(cds->State(), TDataSetState::dsInsert);
  cds->FieldByName("DWZD_BH")->SetAsString("01");
  cds->Post();
  EXPECT_EQ(cds->RecordCount(), 1);
  EXPECT_EQ(cds->RecNo(), 1);
}

TEST_F(ClientDataSet, BeforePostMayRefuseAndTheEditStays) {
  cds->Open();
  bool refuse = true;
  int afterPost = 0;
  cds->BeforePost = [&](TDataSet*) {
    // Abort raises EAbort, which leaves Post before anything is stored or logged.
    if (refuse) Abort();
  };
  cds->AfterPost = [&](TDataSet*) { ++afterPost; };
  cds->Edit();
  cds->FieldByName("DWZD_MC")->SetAsString("New");
  EXPECT_THROW(cds->Post(), EAbort);
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
  EXPECT_EQ(cds->FieldByName("DWZD_MC")->AsString(), "New");
  EXPECT_EQ(cds->ChangeCount(), 0);
  EXPECT_EQ(afterPost, 0);
  // The same edit is still open, so it can be posted again without retyping.
  refuse = false;
  cds->Post();
  EXPECT_EQ(afterPost, 1);
  EXPECT_EQ(cds->ChangeCount(), 1);
}

TEST_F(ClientDataSet, EditMaskUpperCasesAndRequiresEightLettersOrDigits) {
  TDataPacket p;
  p.Fields = {{"BBBH_SMALL", TFieldType::ftString, 8}, {"BBBH_BIG", TFieldType::ftString, 8}};
  p.Rows = {{S("OLD1"), S("AAAA0001")}};  // a legacy short code
  server.Providers["Table"] = p;
  cds->SetProviderName("Table");
  auto* small = new TStringField(&owner, cds, "BBBH_SMALL", 8);
  auto* big = new TStringField(&owner, cds, "BBBH_BIG", 8);
  // In this mask > turns input to upper case, an A asks for one letter or digit, and _ marks a
  // place not filled in; "ab12cd3_" is therefore incomplete.
  small->SetEditMask(">AAAAAAAA;1;_");
  big->SetEditMask(">AAAAAAAA;1;_");
  cds->Open();

  struct Case {
    const char* typed;
    bool posts;
    const char* stored;
  };
  // The refused values are too short, empty, one character too long, or contain a blank, a dash or
  // characters outside the Latin letters and digits.
  const Case cases[] = {
      {"ab12cd34", true, "AB12CD34"}, {"ZZZZZZZZ", true, "ZZZZZZZZ"}, {"abc", false, ""},
      {"", false, ""},                {"ab12cd3_", false, ""},        {"ab12 cd3", false, ""},
      {"ab12-cd3", false, ""},        {"ab12cd345", false, ""},       {"报表报表", false, ""},
  };
  for (const Case& c : cases) {
    cds->Append();
    small->SetAsString(c.typed);
    // A valid value in the other masked field, so a refusal can only come from the value under
    // test.
    big->SetAsString("b0000001");
    if (c.posts) {
      cds->Post();
      EXPECT_EQ(small->AsString(), c.stored);
      EXPECT_EQ(big->AsString(), "B0000001");
    } else {
      // Assigning an incomplete value raises nothing; the mask is enforced by Post, and the insert
      // stays open until it is cancelled.
      EXPECT_THROW(cds->Post(), EDatabaseError) << c.typed;
      EXPECT_EQ(cds->State(), TDataSetState::dsInsert) << c.typed;
      cds->Cancel();
    }
  }
  // Editing another column of a legacy record does not trip over its old value.
  cds->First();
  cds->Edit();
  big->SetAsString("cccc0002");
  cds->Post();
  EXPECT_EQ(big->AsString(), "CCCC0002");

  cds->SetValidateWithMask(false);
  cds->Append();
  // One character is far from eight, yet it posts once validation is off.
  small->SetAsString("x");
  EXPECT_NO_THROW(cds->Post());
}

TEST_F(ClientDataSet, ApplyUpdatesSendsOneMergedRowPerRecordInChangeOrder) {
  cds->Open();
  // Besides answering, this moves the cursor to the record, which the edits after it rely on.
  auto codeIs = [&](const char* code) { return cds->Locate("DWZD_BH", {S(code)}); };
  ASSERT_TRUE(codeIs("01"));
  cds->Edit();
  cds->FieldByName("DWZD_MC")->SetAsString("A1");
  cds->Post();
  cds->Edit();
  cds->FieldByName("DWZD_MC")->SetAsString("A2");  // a second edit stays one modify
  cds->Post();
  cds->Append();
  cds->FieldByName("DWZD_BH")->SetAsString("03");
  cds->Post();
  cds->Edit();
  cds->FieldByName("DWZD_JS")->SetAsInteger(5);  // insert then edit: one insert
  cds->Post();
  cds->Append();
  cds->FieldByName("DWZD_BH")->SetAsString("04");
  cds->Post();
  cds->Delete();  // insert then delete: nothing
  ASSERT_TRUE(codeIs("0102"));
  cds->Edit();
  cds->FieldByName("DWZD_MC")->SetAsString("B1");
  cds->Post();
  cds->Delete();  // modify then delete: a delete of the fetched values
  ASSERT_TRUE(codeIs("02"));
  cds->Edit();
  cds->Post();  // no change, no log entry
  // What remains is a modify of 01, an insert of 03 and a delete of 0102; record 04 and the empty
  // edit of 02 left no trace.
  EXPECT_EQ(cds->ChangeCount(), 3);

  // The argument -1 sets no limit on errors; the result is the number of rows refused.
  EXPECT_EQ(cds->ApplyUpdates(-1), 0);
  ASSERT_EQ(server.Deltas.size(), 1u);
  const TDelta& delta = server.Deltas[0];
  EXPECT_EQ(delta.FieldNames, (Strings{"dwzd_bh", "dwzd_mc", "dwzd_js", "rate"}));
  ASSERT_EQ(delta.Rows.size(), 3u);
  EXPECT_EQ(delta.Rows[0].Kind, TUpdateKind::ukModify);
  // The old values are those fetched from the server; the name A1 in between does not appear.
  EXPECT_EQ(delta.Rows[0].Old, (std::vector<TValue>{S("01"), S("Alpha"), I(1), 1.0}));
  EXPECT_EQ(delta.Rows[0].New, (std::vector<TValue>{S("01"), S("A2"), I(1), 1.0}));
  EXPECT_EQ(delta.Rows[1].Kind, TUpdateKind::ukInsert);
  EXPECT_TRUE(delta.Rows[1].Old.empty());
  EXPECT_EQ(delta.Rows[1].New, (std::vector<TValue>{S("03"), Null, I(5), Null}));
  EXPECT_EQ(delta.Rows[2].Kind, TUpdateKind::ukDelete);
  // Likewise the deleted record carries the fetched name Beta and not B1, so the server can find
  // the row as it knows it.
  EXPECT_EQ(delta.Rows[2].Old, unitPacket().Rows[0]);
  EXPECT_TRUE(delta.Rows[2].New.empty());

  EXPECT_EQ(cds->ChangeCount(), 0);
  EXPECT_EQ(cds->ApplyUpdates(-1), 0);  // nothing left: no round trip
  EXPECT_EQ(server.Deltas.size(), 1u);
  // The next change of an applied record starts from what the server now holds.
  ASSERT_TRUE(codeIs("01"));
  cds->Edit();
  cds->FieldByName("DWZD_MC")->SetAsString("A3");
  cds->ApplyUpdates(-1);  // posts the pending edit first
  // After a successful update the sent values become the new baseline, so the old name is now A2
  // and no longer Alpha.
  EXPECT_EQ(server.Deltas.back().Rows.at(0).Old[1], S("A2"));
  cds->Close();
  cds->Open();
  // Reopening fetches again and shows the server's own rows after the updates: 0102 gone, 03 at
  // the end.
  EXPECT_EQ(column("DWZD_BH"), (Strings{"01", "0101", "02", "03"}));
}

TEST_F(ClientDataSet, RejectedChangesStayWithTheirErrors) {
  cds->Open();
  cds->Edit();
  cds->FieldByName("DWZD_MC")->SetAsString("B1");
  cds->Post();
  cds->Next();
  cds->Delete();
  cds->Append();
  cds->FieldByName("DWZD_BH")->SetAsString("09");
  cds->Post();
  // Rows of a delta count from 0: the modify of 0102 is 0, the delete of 01 is 1 and the insert of
  // 09 is 2, so the delete is refused.
  server.RejectRows = {1};
  EXPECT_EQ(cds->ApplyUpdates(-1), 1);
  EXPECT_EQ(cds->LastErrors(), (Strings{"refused row 1"}));
  // The two accepted changes have left the log even though the call reported an error.
  EXPECT_EQ(cds->ChangeCount(), 1);

  server.RejectRows.clear();
  EXPECT_EQ(cds->ApplyUpdates(-1), 0);
  ASSERT_EQ(server.Deltas.size(), 2u);
  ASSERT_EQ(server.Deltas[1].Rows.size(), 1u);  // only the refused change again
  EXPECT_EQ(server.Deltas[1].Rows[0].Kind, TUpdateKind::ukDelete);
  // Errors belong to the latest call, so a clean one empties the list.
  EXPECT_TRUE(cds->LastErrors().empty());
  EXPECT_EQ(cds->ChangeCount(), 0);
}

TEST_F(ClientDataSet, ApplyUpdatesRaisingKeepsTheLogAndCancelUpdatesRestores) {
  cds->Open();
  cds->Edit();
  cds->FieldByName("DWZD_MC")->SetAsString("B1");
  cds->Post();
  cds->Last();
  cds->Delete();
  cds->Append();
  cds->FieldByName("DWZD_BH")->SetAsString("09");
  cds->Post();
  // Here the call itself fails, unlike a refused row, so nothing counts as applied and all three
  // changes stay in the log.
  server.FailApply = true;
  EXPECT_THROW(cds->ApplyUpdates(-1), Exception);
  EXPECT_EQ(cds->ChangeCount(), 3);
  EXPECT_EQ(server.Providers["Units"].Rows, unitPacket().Rows);
  EXPECT_THROW(cds->Refresh(), EDatabaseError);  // changes wait

  // Undoes all three kinds of change: Beta gets its name back, the deleted 02 returns to its old
  // place and the added 09 disappears.
  cds->CancelUpdates();
  EXPECT_EQ(cds->ChangeCount(), 0);
  EXPECT_EQ(column("DWZD_BH"), (Strings{"0102", "01", "0101", "02"}));
  EXPECT_EQ(column("DWZD_MC"), (Strings{"Beta", "Alpha", "gamma", ""}));
}

// Counts what a data-aware control would hear.
struct Listener : TDataSetObserver {
  // In the order received, so a test can compare the whole sequence and not just counts.
  std::vector<TDataEvent> events;
  void DataSetEvent(TDataSet*, TDataEvent event, TField*) override { events.push_back(event); }
  int count(TDataEvent e) const { return int(std::count(events.begin(), events.end(), e)); }
};

TEST_F(ClientDataSet, DisabledControlsHearOneChangeAtTheOutermostEnable) {
  Listener listener;
  // Attached before opening, so that the event of the open itself is heard.
  cds->AttachObserver(&listener);
  int scrolls = 0;
  cds->AfterScroll = [&](TDataSet*) { ++scrolls; };
  cds->Open();
  EXPECT_EQ(listener.count(TDataEvent::deDataSetChange), 1);
  listener.events.clear();
  scrolls = 0;

  cds->DisableControls();
  cds->DisableControls();
  EXPECT_TRUE(cds->ControlsDisabled());
  cds->Next();
  cds->Next();
  // Calls nest: after two disables the first enable changes nothing, and the observer stays silent
  // until the second.
  cds->EnableControls();
  EXPECT_TRUE(listener.events.empty());
  cds->EnableControls();
  EXPECT_FALSE(cds->ControlsDisabled());
  // The two moves made in silence are reported as one general change, not as two scrolls.
  EXPECT_EQ(listener.events, std::vector<TDataEvent>{TDataEvent::deDataSetChange});
  EXPECT_EQ(scrolls, 2);  // dataset events fire regardless
  cds->EnableControls();  // unbalanced: ignored
  EXPECT_FALSE(cds->ControlsDisabled());

  // With controls enabled again, the move, the start of the edit and the assignment are reported
  // one by one under their own kinds.
  listener.events.clear();
  cds->Next();
  cds->Edit();
  cds->FieldByName("DWZD_MC")->SetAsString("x");
  EXPECT_EQ(listener.count(TDataEvent::deDataSetScroll), 1);
  EXPECT_EQ(listener.count(TDataEvent::deUpdateState), 1);
  EXPECT_EQ(listener.count(TDataEvent::deFieldChange), 1);

  // Shows that a detached observer hears nothing of the Cancel. It is also needed for lifetime:
  // the listener is local and ends before the dataset does.
  cds->DetachObserver(&listener);
  listener.events.clear();
  cds->Cancel();
  EXPECT_TRUE(listener.events.empty());
}

}  // namespace
