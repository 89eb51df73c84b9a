/*
 * Builds a form from layout text and checks that the objects in it come out wired: grid and
 * navigator reach the client dataset through the data source, and handler names reach the form's
 * methods. Loading leaves the dataset closed, so the test attaches an in-memory server and calls
 * Open before it looks at columns, record order and buttons. A second test checks that an option
 * name the grid does not know makes loading throw.
 */
#include <gtest/gtest.h>

#include "platform/vcl/DBGrids.h"
#include "platform/vcl/FormLayout.h"
#include "tests/vcl_data/FakeAppServer.h"

namespace {

// A form laid out like an editable redirect grid: dataset with persistent
// fields, data source, navigator with its own buttons, grid.
const char* const kLayout = R"(object FmData: TFmData
  Caption = 'Data'
  object DBNav: TwwDBNavigator
    DataSource = DS
    object DBNavPrior: TwwNavButton
      Hint = 'prior'
      Style = nbsPrior
    end
    object DBNavPost: TwwNavButton
      Hint = 'save'
      Style = nbsPost
    end
  end
  object DBGrid: TwwDBGrid
    Align = alClient
    DataSource = DS
    Options = [dgEditing, dgTitles, dgIndicator, dgTabs, dgWordWrap, dgPerfectRowFit]
    KeyOptions = []
    TitleAlignment = taLeftJustify
    OnKeyDown = DBGridKeyDown
  end
  object DS: TwwDataSource
    DataSet = CDS
    Left = 8
  end
  object CDS: TwwClientDataSet
    ProviderName = 'Table'
    IndexFieldNames = 'BBBH_SMALL'
    Active = True
    BeforePost = CDSBeforePost
    object CDSBBBH_SMALL: TStringField
      DataSet = CDS
      Alignment = taCenter
      DisplayLabel = #28304#25253#34920
      DisplayWidth = 12
      FieldName = 'BBBH_SMALL'
      EditMask = '>AAAAAAAA;1;_'
      Size = 8
    end
    object CDSBBBH_BIG: TStringField
      DataSet = CDS
      FieldName = 'BBBH_BIG'
      Visible = False
      Size = 8
    end
  end
end
)";

class TFmData : public TForm {
 public:
  explicit TFmData(TComponent* Owner) : TForm(Owner) {
    // The layout refers to its handlers by these two strings, so both are published before
    // LoadLayout runs, and each must match the layout text.
    Publish("DBGridKeyDown", &TFmData::DBGridKeyDown);
    Publish("CDSBeforePost", &TFmData::CDSBeforePost);
    LoadLayout(kLayout);
  }
  void DBGridKeyDown(TObject*, Word& Key, TShiftState) { keys.push_back(Key); }
  void CDSBeforePost(TDataSet*) { ++posts; }
  std::vector<Word> keys;
  int posts = 0;
};

struct DataLayout : ::testing::Test {
  // Idempotent; the registry's set-up calls it too once it knows the data classes.
  void SetUp() override { RegisterDataComponentClasses(); }
};

TEST_F(DataLayout, LayoutBuildsTheDataComponentsAndBindsThem) {
  FakeAppServer server;
  // The packet names its fields in lower case and in the opposite order to the layout, so they
  // have to be matched by name without regard to case. The rows arrive as S2, S1, which makes the
  // sorting by IndexFieldNames visible.
  server.Providers["Table"] = {{{"bbbh_big", TFieldType::ftString, 8}, {"bbbh_small", TFieldType::ftString, 8}},
                               {{std::string("B2"), std::string("S2")}, {std::string("B1"), std::string("S1")}}};
  TFmData form(nullptr);
  auto* cds = form.Get<TwwClientDataSet>("CDS");
  auto* grid = form.Get<TwwDBGrid>("DBGrid");
  auto* nav = form.Get<TwwDBNavigator>("DBNav");
  EXPECT_FALSE(cds->Active());  // opened by code, never by the layout
  EXPECT_EQ(cds->ProviderName(), "Table");
  ASSERT_EQ(cds->FieldCount(), 2);
  EXPECT_EQ(cds->Fields(0)->Name(), "CDSBBBH_SMALL");
  EXPECT_EQ(cds->Fields(0)->Alignment(), TAlignment::taCenter);
  EXPECT_EQ(grid->DataSource(), form.Find<TDataSource>("DS"));
  EXPECT_EQ(grid->Align(), alClient);
  EXPECT_TRUE(grid->Options() & dgTabs);
  EXPECT_FALSE(grid->Options() & dgMultiSelect);

  cds->SetRemoteServer(&server);
  cds->Open();
  // BBBH_BIG has Visible = False, which leaves one column; its title is spelled by the three
  // character codes in DisplayLabel.
  const auto columns = grid->Columns();
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_EQ(columns[0].Title, "源报表");
  EXPECT_EQ(columns[0].Width, 12);
  EXPECT_EQ(cds->FieldByName("BBBH_SMALL")->AsString(), "S1");  // index order

  EXPECT_FALSE(nav->Button(nbPrior)->Enabled());
  EXPECT_EQ(nav->Button(nbPrior)->Hint(), "prior");
  Word key = VK_DOWN;
  // The handler leaves the key unchanged, so the grid goes on to move from S1 to S2, and a record
  // before the current one enables the prior button.
  grid->KeyDown(key, 0);
  EXPECT_EQ(form.keys, std::vector<Word>{VK_DOWN});
  EXPECT_TRUE(nav->Button(nbPrior)->Enabled());
  grid->UserTypeText("ab");
  EXPECT_TRUE(nav->Button(nbPost)->Enabled());
  EXPECT_THROW(nav->Button(nbPost)->Click(), EDatabaseError);  // two letters do not fill the mask
  EXPECT_EQ(form.posts, 1);
  // The failed post leaves the edit open, so these six letters are appended to AB and fill the
  // eight places of the mask, in upper case. BeforePost had already run for that failed post,
  // which is why posts was 1.
  grid->UserTypeText("cdefgh");
  nav->Button(nbPost)->Click();
  EXPECT_EQ(cds->FieldByName("BBBH_SMALL")->AsString(), "ABCDEFGH");
  EXPECT_EQ(cds->ChangeCount(), 1);
}

TEST_F(DataLayout, UnknownGridOptionsAreRefusedWithTheLine) {
  class TFmBad : public TForm {
   public:
    using TForm::TForm;
  };
  TFmBad form(nullptr);
  EXPECT_THROW(form.LoadLayout("object FmBad: TForm\n  object G: TwwDBGrid\n    Options = [dgNoSuch]\n  end\nend\n"),
               Exception);
}

}  // namespace
