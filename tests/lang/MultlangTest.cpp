/*
 * Exercises TMultLang from three sides: text looked up in language files and put on a form's
 * controls, two string helpers, and file copy, rename, move and delete. The look-up tests write
 * small ini-style files into a temporary folder, point the object at it with SetPath, and then
 * compare what the getters return. State carries over between calls on one object: the folder, the
 * language id stored in the folder, the loaded file suffix and the current project name, so the
 * order of calls inside a test matters. The file tests work on real files in a temporary folder
 * and, outside Windows, redirect the user's trash into it.
 */
#include "lang/Multlang.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Paths.h"
#include "tests/support/TempFolder.h"
#include "platform/vcl/StdCtrls.h"

namespace fs = std::filesystem;

namespace {


// Replaces any earlier content. Binary mode keeps the line ends and the encoded bytes as given,
// and the unnamed stream is closed at the end of its statement, so a look-up on the next line sees
// the complete file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison with the expected content.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A language folder of two languages: id 1 "Gbk" (stored GBK-encoded), id 2 "Eng" (UTF-8).
class LangFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests start in language 1, whose file has the suffix Gbk; a test that wants the English
    // texts has to switch first.
    WriteBytes(dir.Path() / "RptDefineLangs.ini", "[CurrentLanguages]\r\nLangID=1\r\n");
    WriteBytes(dir.Path() / "RptLangids.ini",
               "[LanguageID]\n1=Gbk\n2=Eng\n[LanguageName]\n1=简体中文\n2=English\n");
    // The literal is UTF-8 like the rest of this source; the GBK bytes come from EncodeText when
    // the file is written.
    const std::string chinese =
        "[Visual]\n"
        "NMSP_FmDemo_FmDemo=演示窗口\n"
        "[Misc]\n"
        "MSG_Public_Infomation=信息\n"
        "MSG_Two=单位[%s]报表[%s]\n";
    WriteBytes(dir.Path() / "Mosvantrel.Gbk", EncodeText(chinese, TCodePage::Gb18030));
    WriteBytes(dir.Path() / "Mosvantrel.Eng",
               "[Title]\nAPP_Main=Main title\n"
               "[Visual]\nNMSP_FmDemo_FmDemo=Demo window\nNMSP_FmDemo_BtnOK=OK\n"
               "[Hint]\nHNT_FmDemo_BtnOK=Confirm\n"
               "[MenuIndex]\nMNU_FmDemo_3=Third\n"
               "[MenuNampspace]\nMNU_FmDemo_mnuFile=File\n"
               "[Misc]\n"
               "MSG_Public_Infomation=Information\n"
               "MSG_Two=unit [%s] report [%s]\n"
               "MSG_Percent=100%% of %s, 5% kept, %d copied\n"
               "MSG_Many=%s|%s|%s|%s|%s|%s|%s|%s\n"
               "MSG_Para=  First.\\n\\nSecond.\\n\\n  \n"
               "MSG_Quoted=\"  kept  \"\n"
               "MSG_Blank=   \n");
    // A second project's file, holding a key that the Mosvantrel file lacks, so a test can tell
    // which of the two was read.
    WriteBytes(dir.Path() / "Grelm.Eng", "[Misc]\nMSG_TDT_FA2=(all)\n");
  }

  // The language of id, as a later SetPath takes it.
  void UseLanguage(const std::string& id) {
    // The folder has to be known before the id is set, because the id is written to
    // RptDefineLangs.ini in that folder. The second SetPath then loads the suffix that belongs to
    // the new id.
    lang.SetPath(dir.Folder());
    lang.SetCurrentLanguagesID(id);
    lang.SetPath(dir.Folder());
  }

  // Declared before lang, so lang is destroyed first, while the folder object it reads from still
  // exists.
  TTempFolder dir{"mvtl-lang"};
  TMultLang lang{nullptr};
};

// No SetPath has run on this fresh object, so the files written by SetUp must stay unseen although
// they exist. Look-ups answer with empty text and the list is left as it was.
TEST_F(LangFolder, NothingIsReadBeforeAFolderIsSet) {
  EXPECT_EQ(lang.GetPath(), "");
  EXPECT_EQ(lang.GetLang("Mosvantrel", "Public_Infomation"), "");
  EXPECT_EQ(lang.GetCaption("FmDemo", "FmDemo"), "");
  std::string list;
  lang.GetPrimaryLangList(list);
  EXPECT_EQ(list, "");
}

TEST_F(LangFolder, ReadsTheChineseFileFromItsLegacyEncoding) {
  lang.SetPath(Utf8FromPath(dir.Path()));  // no trailing separator: one is added
  EXPECT_EQ(lang.GetPath(), dir.Folder());
  EXPECT_EQ(lang.GetCurrentLanguagesID(), "1");
  EXPECT_EQ(lang.GetCurrentLangFileSuffix(), "Gbk");
  EXPECT_EQ(lang.GetLang("Mosvantrel", "Public_Infomation"), "信息");
  EXPECT_EQ(lang.GetLang("Mosvantrel", "Two", "0101", "资产负债表"), "单位[0101]报表[资产负债表]");
  EXPECT_EQ(lang.GetCaption("FmDemo", "FmDemo"), "演示窗口");
}

// "位图" in GBK is the bytes CE BB CD BC, which happen to be valid UTF-8 too:
// only the file as a whole decides its encoding.
TEST_F(LangFolder, ALegacyLineThatLooksLikeUtf8IsStillLegacy) {
  // The second entry settles the encoding: 信 is D0 C5 in GBK, and C5 cannot follow D0 in UTF-8.
  // Judged line by line, the first entry would pass as UTF-8 and come out as other characters.
  WriteBytes(dir.Path() / "Mosvantrel.Gbk",
             EncodeText("[Misc]\nMSG_Bitmap=位图\nMSG_Other=信息\n", TCodePage::Gb18030));
  lang.SetPath(dir.Folder());
  EXPECT_EQ(lang.GetLang("Mosvantrel", "Bitmap"), "位图");
}

TEST_F(LangFolder, AChosenLanguageTakesEffectAtTheNextSetPath) {
  lang.SetPath(dir.Folder());
  lang.SetCurrentLanguagesID("2");
  EXPECT_EQ(lang.GetCurrentLanguagesID(), "2");
  EXPECT_NE(ReadBytes(dir.Path() / "RptDefineLangs.ini").find("LangID=2"), std::string::npos);
  EXPECT_EQ(lang.GetLang("Mosvantrel", "Public_Infomation"), "信息");  // suffix not reloaded yet
  lang.SetPath(dir.Folder());
  EXPECT_EQ(lang.GetCurrentLangFileSuffix(), "Eng");
  EXPECT_EQ(lang.GetLang("Mosvantrel", "Public_Infomation"), "Information");

  // No SetPath follows this time: the getter is expected to fall back to Gbk straight away,
  // although Eng was loaded just above.
  lang.SetCurrentLanguagesID("7");  // an id without a suffix of its own
  EXPECT_EQ(lang.GetCurrentLangFileSuffix(), "Gbk");
}

// In "100%% of %s, 5% kept, %d copied" the doubled sign becomes one, %s takes the parameter, and a
// % before anything else is copied as it stands. Parameters beyond the placeholders are ignored,
// and an unknown key gives empty text whatever is passed.
TEST_F(LangFolder, FillsMessagesInOnePass) {
  UseLanguage("2");
  struct Case {
    std::string key;
    std::vector<std::string> params;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Two", {"A", "B", "C", "D", "E", "F"}, "unit [A] report [B]"},
      {"Two", {"A"}, "unit [A] report []"},
      // A parameter's own "%s" or "%%" is never expanded.
      {"Two", {"%s%%", "%s"}, "unit [%s%%] report [%s]"},
      {"Percent", {"x"}, "100% of x, 5% kept, %d copied"},
      // More placeholders than parameters: the rest are empty.
      {"Many", {"1", "2", "3", "4", "5", "6"}, "1|2|3|4|5|6||"},
      // Trimmed before the markers become line feeds, so a trailing marker stays.
      {"Para", {}, "First.\n\nSecond.\n\n"},
      {"Quoted", {}, "kept"},
      {"Blank", {}, ""},
      {"NoSuchKey", {"A"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> p = c.params;
    // Pads the short lists with empty strings, since the call below indexes six parameters for
    // each case; {"A"} becomes "A" and five empties.
    p.resize(6);
    EXPECT_EQ(lang.GetLang("Mosvantrel", c.key, p[0], p[1], p[2], p[3], p[4], p[5]), c.expected) << c.key;
  }
}

TEST_F(LangFolder, FilledTextIsCutAt255CharactersNeverInsideOne) {
  UseLanguage("2");
  // GetMisc takes no project argument and reads from the current project, so one has to be set
  // first.
  lang.SetProjectName("Mosvantrel");
  // 254 ASCII characters and then three-byte characters: the cut falls after
  // the first of them, which must come whole.
  const std::string filled = lang.GetMisc("Two", std::string(238, 'x'), "报表报表");
  EXPECT_EQ(CharCount(filled), 255u);
  EXPECT_EQ(filled, "unit [" + std::string(238, 'x') + "] report [报");

  std::string many;
  for (int i = 0; i < 300; ++i) many += "汇";
  const std::string cut = lang.GetLang("Mosvantrel", "Two", many);
  EXPECT_EQ(CharCount(cut), 255u);
  // The limit counts characters, not bytes: after the 6 ASCII characters there is room for 249 of
  // the 300, at three bytes apiece, so the result is 753 bytes long.
  EXPECT_EQ(cut.size(), 6 + 249 * 3u);
}

TEST_F(LangFolder, ALookUpAfterTheFileChangedReadsItAgain) {
  UseLanguage("2");
  EXPECT_EQ(lang.GetLang("Mosvantrel", "Public_Infomation"), "Information");
  // Neither SetPath nor CloseProjectFile is called after the rewrite, so the next look-up has to
  // notice the change on disk by itself.
  WriteBytes(dir.Path() / "Mosvantrel.Eng", "[Misc]\nMSG_Public_Infomation=Changed\n");
  EXPECT_EQ(lang.GetLang("Mosvantrel", "Public_Infomation"), "Changed");
}

TEST_F(LangFolder, ProjectNameIsTrimmedAndSwitchesTheFile) {
  UseLanguage("2");
  // The project passed to GetLang stays current afterwards, in its trimmed form. Going back to
  // Mosvantrel must then drop the Grelm texts, which is why TDT_FA2 is empty there.
  EXPECT_EQ(lang.GetLang("  Grelm \t", "TDT_FA2"), "(all)");
  EXPECT_EQ(lang.GetProjectName(), "Grelm");
  EXPECT_EQ(lang.GetLang("Mosvantrel", "TDT_FA2"), "");
  EXPECT_EQ(lang.GetLang("Mosvantrel", "Public_Infomation"), "Information");
}

// Caption and hint look-ups take the component first and the form second, while the key has them
// the other way round: ("BtnOK", "FmDemo") reads NMSP_FmDemo_BtnOK. GetMenu picks its section by
// argument type, a number from [MenuIndex] and a name from [MenuNampspace].
TEST_F(LangFolder, SectionsAndKeysOfEachKindOfText) {
  UseLanguage("2");
  lang.SetProjectName("Mosvantrel");
  EXPECT_EQ(lang.GetTitle("Main"), "Main title");
  EXPECT_EQ(lang.GetCaption("BtnOK", "FmDemo"), "OK");
  EXPECT_EQ(lang.GetHint("BtnOK", "FmDemo"), "Confirm");
  EXPECT_EQ(lang.GetMenu(3, "FmDemo"), "Third");
  EXPECT_EQ(lang.GetMenu("mnuFile", "FmDemo"), "File");
  EXPECT_EQ(lang.GetValue("Misc", "MSG_", "Public_Infomation"), "Information");
  EXPECT_EQ(lang.GetCaption("BtnCancel", "FmDemo"), "");
  // A closed file is opened again for the current project.
  lang.CloseProjectFile();
  EXPECT_EQ(lang.GetCaption("BtnOK", "FmDemo"), "OK");
  EXPECT_EQ(lang.GetMisc("Two", "a", "b"), "unit [a] report [b]");
}

TEST_F(LangFolder, ListsLanguageNamesUpToTheFirstGap) {
  lang.SetPath(dir.Folder());
  std::string list = "kept$";
  // The result is the first id without a name, not the number of names: ids 1 and 2 are named, so
  // it is 3. Names are appended to what the string already holds, with a $ after each.
  EXPECT_EQ(lang.GetPrimaryLangList(list), 3);
  EXPECT_EQ(list, "kept$简体中文$English$");

  std::string all = "[LanguageName]\n";
  // Ids 1 to 24 leave no gap, and then the result is 0. Id 25 does have a name, yet the list must
  // end before it.
  for (int i = 1; i <= 24; ++i) all += std::to_string(i) + "=L" + std::to_string(i) + "\n";
  all += "25=beyond\n";
  WriteBytes(dir.Path() / "RptLangids.ini", all);
  list.clear();
  EXPECT_EQ(lang.GetPrimaryLangList(list), 0);
  EXPECT_EQ(list.find("beyond"), std::string::npos);
  EXPECT_EQ(list.substr(0, 7), "L1$L2$L");

  // Without the file the gap is at the very first id, so the result is 1 and nothing is appended.
  fs::remove(dir.Path() / "RptLangids.ini");
  list.clear();
  EXPECT_EQ(lang.GetPrimaryLangList(list), 1);
  EXPECT_EQ(list, "");
}

// A button class of a form's own: SetLang matches class names exactly.
class TFancyButton : public TButton {
 public:
  using TButton::TButton;
};

// Controls are matched by name within the form, but only if their class is one SetLang handles.
// Several entries exist precisely to be ignored: those for BtnFancy, Edit1, N1 and group 254. An
// unchanged caption there comes from SetLang's own choice and not from a missing text.
TEST_F(LangFolder, SetLangTranslatesByExactClassName) {
  WriteBytes(dir.Path() / "Mosvantrel.Gbk", EncodeText(
      "[Visual]\n"
      "NMSP_FmDemo_FmDemo=演示\n"
      "NMSP_FmDemo_BtnOK=  确定  \n"
      "NMSP_FmDemo_BtnBlank=   \n"
      "NMSP_FmDemo_BtnFancy=花样\n"
      "NMSP_FmDemo_BtnBit=图片按钮\n"
      "NMSP_FmDemo_Label1=标签\n"
      "NMSP_FmDemo_Edit1=编辑\n"
      "NMSP_FmDemo_Panel1=面板\n"
      "NMSP_FmDemo_Group1=分组\n"
      "NMSP_FmDemo_Check1=勾选\n"
      "[Hint]\n"
      "HNT_FmDemo_Label1=标签提示\n"
      "HNT_FmDemo_BtnOK=按钮提示\n"
      "[MenuNampspace]\n"
      "MNU_FmDemo_mnuFile=文件\n"
      "MNU_FmDemo_N1=不应出现\n"
      "[MenuIndex]\n"
      "MNU_FmDemo_3=第三组\n"
      "MNU_FmDemo_254=不应出现\n",
      TCodePage::Gb18030));
  lang.SetPath(dir.Folder());
  lang.SetProjectName("Mosvantrel");

  TForm form(nullptr);
  form.SetName("FmDemo");
  form.SetCaption("Demo");
  // The "as laid out" caption marks a control SetLang left alone. No parent is set, so the form
  // passed to the constructor is the one link by which SetLang can find the control.
  auto make = [](auto* control, const std::string& name) {
    control->SetName(name);
    control->SetCaption(name + " as laid out");
    return control;
  };
  auto* ok = make(new TButton(&form), "BtnOK");
  auto* cancel = make(new TButton(&form), "BtnCancel");
  auto* blank = make(new TButton(&form), "BtnBlank");
  auto* fancy = make(new TFancyButton(&form), "BtnFancy");
  auto* bit = make(new TBitBtn(&form), "BtnBit");
  auto* label = make(new TLabel(&form), "Label1");
  auto* edit = make(new TEdit(&form), "Edit1");
  auto* panel = make(new TPanel(&form), "Panel1");
  auto* group = make(new TRadioGroup(&form), "Group1");
  auto* check = make(new TCheckBox(&form), "Check1");
  auto* file = make(new TMenuItem(&form), "mnuFile");
  auto* line = new TMenuItem(&form);
  line->SetName("N1");
  // A caption that is a dash, even with blanks around it, marks a menu separator and must survive
  // although the file has a text for N1.
  line->SetCaption(" - ");
  file->SetGroupIndex(3);

  // Mode 0 looks menu items up by name, so mnuFile gets 文件 and its group index of 3 is ignored.
  lang.SetLang(&form, 0, 0, 0);
  EXPECT_EQ(form.Caption(), "演示");
  // The blanks around the text in the file are trimmed. A text of nothing but blanks, as for
  // BtnBlank, counts as no text and leaves the caption.
  EXPECT_EQ(ok->Caption(), "确定");
  EXPECT_EQ(ok->Hint(), "");  // buttons take no hint
  EXPECT_EQ(cancel->Caption(), "BtnCancel as laid out");
  EXPECT_EQ(blank->Caption(), "BtnBlank as laid out");
  EXPECT_EQ(fancy->Caption(), "BtnFancy as laid out");
  EXPECT_EQ(bit->Caption(), "图片按钮");
  EXPECT_EQ(label->Caption(), "标签");
  EXPECT_EQ(label->Hint(), "标签提示");
  EXPECT_EQ(edit->Caption(), "Edit1 as laid out");
  EXPECT_EQ(panel->Caption(), "面板");
  EXPECT_EQ(group->Caption(), "分组");
  EXPECT_EQ(check->Caption(), "勾选");
  EXPECT_EQ(file->Caption(), "文件");
  EXPECT_EQ(line->Caption(), " - ");

  // Menu mode 1 takes the group index; from 254 on there is no text.
  file->SetCaption("File");
  lang.SetLang(&form, 1, 0, 0);
  EXPECT_EQ(file->Caption(), "第三组");
  file->SetGroupIndex(254);
  file->SetCaption("File");
  lang.SetLang(&form, 1, 0, 0);
  EXPECT_EQ(file->Caption(), "File");
  // Mode 2 leaves menus alone: the name mnuFile has a text in the file, and it is still not used.
  lang.SetLang(&form, 2, 0, 0);
  EXPECT_EQ(file->Caption(), "File");
  EXPECT_EQ(line->Caption(), " - ");

  lang.SetLang(nullptr, 0, 0, 0);  // nothing to do
}

// Fields count from 1. A number of zero or less returns the whole text, one past the last field
// returns empty, and an empty separator makes the whole text field 1. No folder is set, as
// splitting needs no language file.
TEST(MultLangText, SplitStringFields) {
  TMultLang lang(nullptr);
  struct Case {
    std::string text, separator;
    int n;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a,b,c", ",", 1, "a"},     {"a,b,c", ",", 2, "b"},   {"a,b,c", ",", 3, "c"},
      {"a,b,c", ",", 4, ""},      {"a,b,c", ",", 0, "a,b,c"}, {"a,b,c", ",", -3, "a,b,c"},
      {"abc", ",", 1, "abc"},     {"abc", ",", 0, "abc"},   {"abc", ",", 2, ""},
      {",b", ",", 1, ""},         {"a,", ",", 2, ""},       {"a,,c", ",", 3, "c"},
      // A separator of two characters: no character of the field is lost.
      {"one{}two{}three", "{}", 2, "two"},
      {"one{}two{}three", "{}", 3, "three"},
      {"one{}two", "{}", 2, "two"},
      {"单位$报表$期间", "$", 2, "报表"},
      {"a,b", "", 1, "a,b"},      {"a,b", "", 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lang.SplitString(c.text, c.separator, c.n), c.expected) << c.text << " / " << c.n;

  // Makes 200,000 fields of "x" and a last one, "end", which is number 200,001. A split that
  // recursed once per field would go that deep here.
  std::string longText;
  for (int i = 0; i < 200000; ++i) longText += "x,";
  EXPECT_EQ(lang.SplitString(longText + "end", ",", 200001), "end");
}

// The marker here is four literal characters, backslash and n twice, and becomes two line feeds. A
// lone backslash-n does not match it, and an empty marker changes nothing.
TEST(MultLangText, ProcessEnterReplacesEveryMarker) {
  TMultLang lang(nullptr);
  EXPECT_EQ(lang.ProcessEnter("a\\n\\nb\\n\\n", "\\n\\n"), "a\n\nb\n\n");
  EXPECT_EQ(lang.ProcessEnter("a\\nb", "\\n\\n"), "a\\nb");
  EXPECT_EQ(lang.ProcessEnter("a|b", ""), "a|b");
}

// ---- FileOperation ----

class FileOperations : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    // The value is copied into a string because setenv may invalidate the pointer getenv returned.
    // The flag separates a variable that was unset from one set to empty, so TearDown can restore
    // either state.
    const char* old = getenv("XDG_DATA_HOME");
    if (old) savedDataHome = old, hadDataHome = true;
    // The trash lives under this variable's folder, so deletions in these tests land in the
    // temporary folder and not in the real user's trash.
    setenv("XDG_DATA_HOME", (dir.Path() / "share").c_str(), 1);
#endif
    WriteBytes(dir.Path() / "work" / "a.txt", "alpha");
  }
#ifndef _WIN32
  void TearDown() override {
    if (hadDataHome)
      setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
#endif
  // A file of the work folder as the library takes it (UTF-8 text) and as
  // the test reaches it.
  std::string Work(const std::string& name) const { return Utf8FromPath(WorkPath(name)); }
  fs::path WorkPath(const std::string& name) const { return dir.Path() / "work" / PathFromUtf8(name); }
  fs::path Trash(const std::string& rest) const { return dir.Path() / "share" / "Trash" / rest; }

  TTempFolder dir{"mvtl-lang"};
  TMultLang lang{nullptr};
  std::string savedDataHome;
  bool hadDataHome = false;
};

// The last argument selects the operation: 0 copies, 1 renames, 2 moves and 3 deletes. Copying
// replaces an existing target, renaming refuses to. The steps build on each other, as c.txt made
// by the rename is the source of the move.
TEST_F(FileOperations, CopyRenameAndMove) {
  WriteBytes(WorkPath("b.txt"), "old");
  EXPECT_TRUE(lang.FileOperation(0, Work("a.txt"), Work("b.txt"), 0));  // replaces without asking
  EXPECT_EQ(ReadBytes(WorkPath("b.txt")), "alpha");
  EXPECT_TRUE(fs::exists(WorkPath("a.txt")));

  fs::create_directories(WorkPath("sub"));
  EXPECT_TRUE(lang.FileOperation(0, Work("a.txt"), Work("sub"), 0));  // into a folder
  EXPECT_EQ(ReadBytes(WorkPath("sub") / "a.txt"), "alpha");

  EXPECT_TRUE(lang.FileOperation(0, Work("a.txt"), "c.txt", 1));  // a bare name stays in the folder
  EXPECT_FALSE(fs::exists(WorkPath("a.txt")));
  EXPECT_EQ(ReadBytes(WorkPath("c.txt")), "alpha");
  EXPECT_FALSE(lang.FileOperation(0, Work("c.txt"), Work("b.txt"), 1));  // rename never overwrites
  EXPECT_TRUE(fs::exists(WorkPath("c.txt")));

  fs::create_directories(WorkPath("other"));
  EXPECT_TRUE(lang.FileOperation(0, Work("c.txt"), Work("other"), 2));
  EXPECT_EQ(ReadBytes(WorkPath("other") / "c.txt"), "alpha");
  EXPECT_FALSE(fs::exists(WorkPath("c.txt")));
}

// A refusal is a false result with the source untouched: missing or empty source, empty target, a
// file copied onto itself, an unknown operation. As patterns, both *.txt and ?.txt would have
// matched a.txt, so its survival shows they were taken literally.
TEST_F(FileOperations, RefusesWhatItCannotDo) {
  EXPECT_FALSE(lang.FileOperation(0, Work("missing.txt"), Work("x.txt"), 0));
  EXPECT_FALSE(lang.FileOperation(0, Work("a.txt"), "", 0));
  EXPECT_FALSE(lang.FileOperation(0, Work("a.txt"), Work("a.txt"), 0));
  EXPECT_FALSE(lang.FileOperation(0, Work("a.txt"), Work("x.txt"), 4));
  EXPECT_FALSE(lang.FileOperation(0, "", "", 3));
  // Names are literal: a pattern matches nothing.
  EXPECT_FALSE(lang.FileOperation(0, Work("*.txt"), "", 3));
  EXPECT_FALSE(lang.FileOperation(0, Work("?.txt"), Work("x.txt"), 0));
  EXPECT_TRUE(fs::exists(WorkPath("a.txt")));
}

#ifdef _WIN32
TEST_F(FileOperations, DeleteGoesToTheRecycleBinWithoutAsking) {
  EXPECT_TRUE(lang.FileOperation(0, Work("a.txt"), "", 3));
  EXPECT_FALSE(fs::exists(WorkPath("a.txt")));
}
#else
TEST_F(FileOperations, DeleteMovesToTheUsersTrash) {
  EXPECT_TRUE(lang.FileOperation(0, Work("a.txt"), "", 3));
  EXPECT_FALSE(fs::exists(WorkPath("a.txt")));
  EXPECT_EQ(ReadBytes(Trash("files/a.txt")), "alpha");
  const std::string info = ReadBytes(Trash("info/a.txt.trashinfo"));
  // The path is URL-escaped: the test's folder is named in Chinese.
  std::string escaped;
  // The bytes are read as unsigned because those of a Chinese name are above 127: as negative
  // values they would break isalnum and the index into hex. E4 gives hex[14] and hex[4], written
  // %E4.
  for (unsigned char c : Work("a.txt")) {
    static const char* hex = "0123456789ABCDEF";
    if (std::isalnum(c) || std::strchr("/-._~", c)) escaped += static_cast<char>(c);
    else escaped += std::string("%") + hex[c >> 4] + hex[c & 15];
  }
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the file.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + escaped + "\nDeletionDate=", 0), 0u) << info;
  // 13 is the length of "DeletionDate=", 19 that of the time stamp and 1 the line feed, so nothing
  // may follow the date.
  EXPECT_EQ(info.size(), info.find("DeletionDate=") + 13 + 19 + 1);  // YYYY-MM-DDThh:mm:ss and a line end

  // A second item of the same name keeps the first; a name needing escapes is escaped.
  WriteBytes(WorkPath("a.txt"), "again");
  fs::create_directories(WorkPath("两 个"));
  EXPECT_TRUE(lang.FileOperation(0, Work("a.txt"), "", 3));
  EXPECT_TRUE(lang.FileOperation(0, Work("两 个"), "", 3));
  EXPECT_EQ(ReadBytes(Trash("files/a.txt")), "alpha");
  // The number goes after the extension, and the info file takes the same new name, which keeps
  // the pair together.
  EXPECT_EQ(ReadBytes(Trash("files/a.txt.2")), "again");
  EXPECT_TRUE(fs::exists(Trash("info/a.txt.2.trashinfo")));
  EXPECT_TRUE(fs::is_directory(Trash("files/两 个")));
  EXPECT_NE(ReadBytes(Trash("info/两 个.trashinfo")).find("/%E4%B8%A4%20%E4%B8%AA\n"), std::string::npos);
}
#endif

}  // namespace
