/*
 * Checks reading and writing of INI files, where the first matching section and key win, names
 * ignore case, and values are trimmed and stripped of one pair of quotes. Each test writes exact
 * bytes to a temporary folder, opens them with a code page and compares what comes back. The
 * writing tests compare the whole file afterwards, because a write must leave the other lines,
 * their line ends and the encoding as they were. A write that could not be read back must throw
 * and change nothing.
 */
#include "platform/vcl/IniFiles.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TempFolder.h"

namespace {

// Mixed line ends, comments, quotes, repeats and a last line without an end.
const std::string kFixture =
    "orphan=before any section\r\n"
    "[SYSTEMINFO]\r\n"
    "ExpVer = 2 \r\n"
    "DWBH=\"  A01  \"\n"
    "DWMC='Unit \"one\"'\r\n"
    "Path=C:\\in\\new\\t.dat\r\n"
    "; DWBH=commented\r\n"
    "Note=a;b ; c\r\n"
    "Quote=\"open\r\n"
    "Empty=\r\n"
    "dwbh=second match\r\n"
    "Eq=x=y\r\n"
    "noequals\r\n"
    "\r\n"
    "[ tab1 ]\r"
    "SBBH=101\r"
    "[systeminfo]\r\n"
    "ExpVer=3\r\n"
    "Late=only in the second copy\r\n"
    "[Last]\n"
    "Key=\t'x'\t";

// Copies the list into a vector, so that a comparison covers order and length and a failure prints
// both lists.
std::vector<std::string> LinesOf(const TStringList& list) { return {list.begin(), list.end()}; }

}  // namespace

TEST(IniFile, ReadStringFollowsProfileRules) {
  TTempFolder dir("mvtl-text");
  const TIniFile ini(dir.Write("d.inf", kFixture), TCodePage::Utf8);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  // The default is the odd word "dflt", so a key that is missing can be told from one that is
  // present but empty. DWBH stands in the section three times, as a quoted value, as a comment and
  // as dwbh further down, and the first live line is the one read.
  const Case cases[] = {
      {"SYSTEMINFO", "ExpVer", "2"},                // trimmed
      {"sysInfo", "ExpVer", "dflt"},                // no such section
      {"systeminfo", "EXPVER", "2"},                // names without case, first section wins
      {"SYSTEMINFO", "DWBH", "  A01  "},            // one pair of quotes removed, inside kept; first key wins
      {"SYSTEMINFO", "DWMC", "Unit \"one\""},       // single quotes too; inner quotes stay
      {"SYSTEMINFO", "Path", "C:\\in\\new\\t.dat"}, // backslashes literal
      {"SYSTEMINFO", "; DWBH", "dflt"},             // comments are no keys
      {"SYSTEMINFO", "Note", "a;b ; c"},            // ';' inside a value is literal
      {"SYSTEMINFO", "Quote", "\"open"},            // an unmatched quote stays
      {"SYSTEMINFO", "Empty", ""},                  // present but empty: not the default
      {"SYSTEMINFO", "Eq", "x=y"},                  // split at the first '='
      {"SYSTEMINFO", "noequals", "dflt"},
      {"SYSTEMINFO", "Late", "dflt"},               // the repeated section is never read
      {"SYSTEMINFO", "orphan", "dflt"},
      {"TAB1", "SBBH", "101"},                      // blanks in brackets, CR-only line ends
      {"Last", "Key", "x"},                         // trimmed, then unquoted; no final line end
      {"Last", "Missing", "dflt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(ini.FileName(), dir.Folder() + "d.inf");
}

TEST(IniFile, IntegersSectionsAndKeyLists) {
  TTempFolder dir("mvtl-text");
  // The added text starts with a line end because the fixture's last line has none; without it
  // "[Num]" would become part of the value of Key.
  const TIniFile ini(dir.Write("d.inf", kFixture + "\n[Num]\nA=12\nB= -7 \nC=1.5\nD=0x10\nE=99999999999\nF=\n"),
                     TCodePage::Gb18030);
  const struct {
    const char* key;
    int expected;
  } cases[] = {{"A", 12}, {"B", -7}, {"C", -1}, {"D", -1}, {"E", -1}, {"F", -1}, {"G", -1}};
  // Text that is not wholly a decimal int gives the default: 1.5 is not cut to 1, 0x10 is not read
  // as hex, and 99999999999 does not fit in 32 bits. An empty value (F) gives the default just as
  // a missing key (G) does.
  for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger("num", c.key, -1), c.expected) << c.key;

  EXPECT_TRUE(ini.SectionExists("tab1"));
  EXPECT_FALSE(ini.SectionExists("TAB2"));
  // An empty value counts as existing, while Late stands in the repeated section and does not, in
  // line with ReadString.
  EXPECT_TRUE(ini.ValueExists("SystemInfo", "empty"));
  EXPECT_FALSE(ini.ValueExists("SystemInfo", "Late"));

  TStringList keys;
  // The entry put in beforehand shows that ReadSection adds to the list and does not clear it.
  keys.Add("kept");
  ini.ReadSection("systeminfo", keys);
  // The later dwbh is left out as a repeat of DWBH, and the line without an equals sign and the
  // comment are no keys.
  EXPECT_EQ(LinesOf(keys),
            (std::vector<std::string>{"kept", "ExpVer", "DWBH", "DWMC", "Path", "Note", "Quote", "Empty", "Eq"}));

  TStringList sections;
  ini.ReadSections(sections);
  // Names come in file order, without the blanks inside the brackets, and the second [systeminfo]
  // is not listed again.
  EXPECT_EQ(LinesOf(sections), (std::vector<std::string>{"SYSTEMINFO", "tab1", "Last", "Num"}));

  TStringList values;
  ini.ReadSectionValues("Last", values);
  // The value is listed as ReadString would give it, x without its tabs and quotes, and not as the
  // raw line.
  EXPECT_EQ(LinesOf(values), (std::vector<std::string>{"Key=x"}));
}

TEST(IniFile, MissingFileGivesDefaultsAndTheCodePageIsTheReaders) {
  TTempFolder dir("mvtl-text");
  // A missing file is no error when the object is made; it reads as a file without sections.
  const TIniFile missing(dir.Folder() + "none.ini", TCodePage::Gb18030);
  EXPECT_EQ(missing.ReadString("CurrentLanguages", "LangID", "1"), "1");
  EXPECT_EQ(missing.ReadInteger("a", "b", 7), 7);
  EXPECT_FALSE(missing.SectionExists("a"));

  // "元小" in GBK is D4 AA D0 A1, which is valid UTF-8 too ("Ԫ", "С").
  const std::string gbk = dir.Write("gb.ini", "[Misc]\r\nMSG_X=\xD4\xAA\xD0\xA1\r\n");
  EXPECT_EQ(TIniFile(gbk, TCodePage::Gb18030).ReadString("misc", "msg_x", ""), "元小");
  EXPECT_EQ(TIniFile(gbk, TCodePage::Utf8).ReadString("misc", "msg_x", ""), "Ԫ" "С");
  // A byte-order mark means UTF-8 whatever the reader says.
  const TIniFile bom(dir.Write("bom.ini", "\xEF\xBB\xBF[Misc]\nMSG_X=\xE4\xB8\xAD\n"), TCodePage::Gb18030);
  EXPECT_EQ(bom.ReadString("Misc", "MSG_X", ""), "中");

  const std::string bad = dir.Write("bad.ini", "[Misc]\nA=caf\xE9\nB=ok\n");
  try {
    // The bad byte is reported as soon as the object is made, before any key is asked for. FAIL is
    // reached if the constructor does not throw.
    TIniFile ini(bad, TCodePage::Utf8);
    FAIL() << "no exception";
  } catch (const EDecodeError& e) {
    EXPECT_EQ(e.FileName(), bad);
    EXPECT_EQ(e.Line(), 2);
  }
}

TEST(IniFile, WriteChangesOnlyItsOwnLine) {
  TTempFolder dir("mvtl-text");
  // The text mixes CR LF and LF and ends without a line end, so a writer that rewrote all lines in
  // one style would show up in the comparison.
  const std::string original =
      "; header comment\r\n"
      "[A]\r\n"
      "  key = old  \r\n"
      "other=1\r\n"
      "\r\n"
      "[B]\n"
      "x=\\path\\";
  struct Case {
    const char* why;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
  };
  // A replaced line is written afresh as KEY=new, in the caller's spelling and without the old
  // blanks. An added line goes after the section's last entry, before the blank line. When it
  // follows the unfinished last line, that line is ended first, with CR LF although [B] itself
  // ends in LF.
  const Case cases[] = {
      {"replace in place", "a", "KEY", "new",
       "; header comment\r\n[A]\r\nKEY=new\r\nother=1\r\n\r\n[B]\n" "x=\\path\\"},
      {"add to a section before its blank line", "A", "added", "v",
       "; header comment\r\n[A]\r\n  key = old  \r\nother=1\r\nadded=v\r\n\r\n[B]\n" "x=\\path\\"},
      {"add to the last section, ending the last line", "B", "y", "2",
       "; header comment\r\n[A]\r\n  key = old  \r\nother=1\r\n\r\n[B]\n" "x=\\path\\\r\ny=2\r\n"},
      {"new section at the end", "C", "z", "",
       "; header comment\r\n[A]\r\n  key = old  \r\nother=1\r\n\r\n[B]\n" "x=\\path\\\r\n[C]\r\nz=\r\n"},
  };
  for (const Case& c : cases) {
    TIniFile ini(dir.Write("w.ini", original), TCodePage::Utf8);
    ini.WriteString(c.section, c.key, c.value);
    EXPECT_EQ(dir.Read("w.ini"), c.expected) << c.why;
    EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.value) << c.why;
    // The value is read back twice, from the object that wrote it and from a new one, so that its
    // memory and the file are both known to hold the change. The empty z must come back as empty
    // and not as the default.
    EXPECT_EQ(TIniFile(dir.Folder() + "w.ini", TCodePage::Utf8).ReadString(c.section, c.key, "dflt"), c.value) << c.why;
  }
}

TEST(IniFile, WriteCreatesKeepsEncodingAndSeesOtherWriters) {
  TTempFolder dir("mvtl-text");
  TIniFile created(dir.Folder() + "RptDefineLangs.ini", TCodePage::Utf8);
  created.WriteInteger("CurrentLanguages", "LangID", 2);
  // With no file to take a style from, the new one gets CR LF line ends.
  EXPECT_EQ(dir.Read("RptDefineLangs.ini"), "[CurrentLanguages]\r\nLangID=2\r\n");
  EXPECT_EQ(TIniFile(dir.Folder() + "RptDefineLangs.ini", TCodePage::Utf8).ReadInteger("CurrentLanguages", "LangID", 1), 2);

  // An LF file stays LF; a GB18030 file gets its new text in GB18030.
  TIniFile gb(dir.Write("gb.ini", "[Misc]\nMSG_A=\xD6\xD0\n"), TCodePage::Gb18030);
  // The value is passed as UTF-8, E6 96 87, and must reach the file as CE C4.
  gb.WriteString("Misc", "MSG_B", "\xE6\x96\x87");
  EXPECT_EQ(dir.Read("gb.ini"), "[Misc]\nMSG_A=\xD6\xD0\nMSG_B=\xCE\xC4\n");

  // A line another writer added after this object read the file survives.
  TIniFile first(dir.Write("shared.ini", "[S]\na=1\n"), TCodePage::Utf8);
  TIniFile(dir.Folder() + "shared.ini", TCodePage::Utf8).WriteString("S", "b", "2");
  // The first object was made when the file held a=1 alone. Had it written from that copy, b=2
  // would be lost; the write has to start from the file as it now stands.
  first.WriteString("S", "c", "3");
  EXPECT_EQ(dir.Read("shared.ini"), "[S]\na=1\nb=2\nc=3\n");
}

TEST(IniFile, WriteRefusesWhatCannotBeReadBack) {
  TTempFolder dir("mvtl-text");
  const std::string original = "[S]\r\nk=v\r\n";
  TIniFile ini(dir.Write("r.ini", original), TCodePage::Utf8);
  // Each of these would read back as something else. A line break would end the entry early, and
  // the key "a=b" would give the line a=b=v, which is split at the first equals sign into a and
  // b=v.
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } refused[] = {
      {"S", "k", "two\r\nlines"}, {"S", "k", "a\nb"}, {"S", "k\r", "v"}, {"S\n", "k", "v"},
      {"S", "", "v"},            {"S", "  ", "v"},   {"S", "a=b", "v"},  {"S]", "k", "v"},
  };
  for (const auto& r : refused) EXPECT_THROW(ini.WriteString(r.section, r.key, r.value), Exception) << r.key;
  // Both the file's bytes and the value the object holds must be as before the refused writes.
  EXPECT_EQ(dir.Read("r.ini"), original);
  EXPECT_EQ(ini.ReadString("S", "k", ""), "v");

  // Making the object for a folder that does not exist succeeds; the error comes with the first
  // write.
  TIniFile unwritable(dir.Folder() + "no/dir/x.ini", TCodePage::Utf8);
  EXPECT_THROW(unwritable.WriteString("S", "k", "v"), EFCreateError);
}
