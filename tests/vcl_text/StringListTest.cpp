#include "platform/vcl/StringList.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TempFolder.h"

namespace {
std::vector<std::string> LinesOf(const TStringList& list) { return {list.begin(), list.end()}; }
}  // namespace

TEST(StringList, SetTextSplitsAtEveryLineEndAndAFinalOneAddsNoLine) {
  using L = std::vector<std::string>;
  struct Case {
    const char* text;
    L lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\n", {"a"}},
      {"a\r", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {" x \t", {" x \t"}},
  };
  TStringList list;
  for (const Case& c : cases) {
    list.SetText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines) << c.text;
  }
  list.SetText("a\nb");
  EXPECT_EQ(list.Text(), "a\r\nb\r\n");
}

TEST(StringList, EditingAndIndexChecks) {
  TStringList list;
  EXPECT_EQ(list.Add("b"), 0);
  EXPECT_EQ(list.Add("d"), 1);
  list.Insert(0, "a");
  list.Insert(2, "c");
  list.Insert(list.Count(), "e");
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  list.Delete(4);
  EXPECT_EQ(list.IndexOf("c"), 2);
  EXPECT_EQ(list.IndexOf("C"), -1);
  list[1] = "B";
  EXPECT_EQ(list.Strings(1), "B");

  EXPECT_THROW(list[4], Exception);
  EXPECT_THROW(list[-1], Exception);
  EXPECT_THROW(list.Delete(4), Exception);
  EXPECT_THROW(list.Insert(6, "x"), Exception);
  const TStringList& constList = list;
  EXPECT_THROW(constList.Strings(9), Exception);

  list.AddStrings(list);
  EXPECT_EQ(list.Count(), 8);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, SortIsOrdinalAndStableAndObjectsFollow) {
  TObject first, second, third;
  TStringList list;
  list.AddObject("b", &first);
  list.AddObject("B", &second);
  list.AddObject("b", &third);
  list.Add("\xE4\xB8\xAD");
  list.Add("a");
  list.Sort();
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"B", "a", "b", "b", "\xE4\xB8\xAD"}));
  EXPECT_EQ(list.Objects(0), &second);
  EXPECT_EQ(list.Objects(2), &first);
  EXPECT_EQ(list.Objects(3), &third);
  EXPECT_EQ(list.Objects(4), nullptr);
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  list.SetText("Code=A=1\nplain\nNAME=first\nname=second\n=anonymous");
  EXPECT_EQ(list.Values("code"), "A=1");
  EXPECT_EQ(list.Values("Name"), "first");
  EXPECT_EQ(list.Values("plain"), "");
  EXPECT_EQ(list.Values("missing"), "");
  EXPECT_EQ(list.Names(0), "Code");
  EXPECT_EQ(list.Names(1), "");
  EXPECT_EQ(list.ValueFromIndex(4), "anonymous");
  list.SetValues("name", "third");
  EXPECT_EQ(list[2], "name=third");
  list.SetValues("new", "v");
  EXPECT_EQ(list[list.Count() - 1], "new=v");
  list.SetValues("code", "");
  EXPECT_EQ(list.IndexOfName("code"), -1);
}

TEST(StringList, FilesLoadDecodedAndSaveWithCrLf) {
  TTempFolder dir("mvtl-text");
  TStringList list;
  list.LoadFromFile(dir.Write("gb.txt", "\xD6\xD0\r\nx\ry\n"), TCodePage::Gb18030);
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"\xE4\xB8\xAD", "x", "y"}));

  list.SaveToFile(dir.Folder() + "out.txt", TCodePage::Gb18030);
  EXPECT_EQ(dir.Read("out.txt"), "\xD6\xD0\r\nx\r\ny\r\n");
  list.SaveToFile(dir.Folder() + "out.txt");
  EXPECT_EQ(dir.Read("out.txt"), "\xE4\xB8\xAD\r\nx\r\ny\r\n");

  try {
    list.LoadFromFile(dir.Folder() + "absent.inf", TCodePage::Gb18030);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("absent.inf"), std::string::npos);
  }
  EXPECT_THROW(list.LoadFromFile(dir.Folder() + "out.txt", TCodePage::Gb18030), EDecodeError);  // UTF-8 bytes
  EXPECT_EQ(list.Count(), 3);  // a failed load leaves the list as it was
  EXPECT_THROW(list.SaveToFile(dir.Folder() + "none/out.txt"), EFCreateError);
}
