// The shipped language files: both languages hold the same keys, each file is
// in its encoding, and the texts compared to recognise success are equal.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <iconv.h>
#endif
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "lang/Multlang.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/StringList.h"

namespace fs = std::filesystem;

namespace {

// Ends in a slash because the tests append bare file names to it.
const std::string kShipped = std::string(MVTL_SOURCE_DIR) + "/data/lang/";

// A language component on a copy of the shipped folder, set to one language.
class ShippedLanguage {
 public:
  explicit ShippedLanguage(int id) {
    // Each instance works on its own copy, so whatever choosing a language may write stays out of
    // the shipped folder, whose current id the first test expects to be 1.
    FFolder = CreateTempFolder("mvtl-shipped") + "/";
    // Regular files directly in the folder are copied; anything in a subfolder is left behind.
    for (const auto& e : fs::directory_iterator(kShipped))
      if (e.is_regular_file()) fs::copy_file(e.path(), FFolder + e.path().filename().string());
    lang.SetPath(FFolder);
    lang.SetCurrentLanguagesID(std::to_string(id));
    lang.SetPath(FFolder);
  }
  ~ShippedLanguage() {
    std::error_code ec;
    // The error_code overload reports a failed removal instead of throwing, since an exception
    // leaving a destructor would end the test program.
    fs::remove_all(FFolder, ec);
  }
  TMultLang lang{nullptr};

 private:
  std::string FFolder;
};

// The code page the shipped files are stored in.
TCodePage StoredCodePage(const std::string& path) {
  // The match is case-sensitive, and every other suffix counts as UTF-8, which is what lets KeysOf
  // read a converted copy.ini too.
  return path.ends_with(".Gbk") ? TCodePage::Gb18030 : TCodePage::Utf8;
}

// "section/key" of every key in a file.
std::set<std::string> KeysOf(const std::string& path) {
  TIniFile ini(path, StoredCodePage(path));
  TStringList sections;
  ini.ReadSections(sections);
  std::set<std::string> keys;
  for (const std::string& section : sections) {
    TStringList names;
    ini.ReadSection(section, names);
    // Callers split at the first slash, so a key name may hold a slash but a section name must
    // not. Being a set, the result shows a repeated key once.
    for (const std::string& name : names) keys.insert(section + "/" + name);
  }
  return keys;
}

// Counts %s only. A percent sign is consumed together with the character after it, so in "%d: %s
// %%s" the %d is passed over, the %s counts, and the %% pair leaves a plain s: the result is 1. A
// lone percent sign at the end is ignored.
int Placeholders(const std::string& text) {
  int n = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (text[i + 1] == 's') ++n;
    ++i;
  }
  return n;
}

TEST(LanguageFiles, ChineseIsIdOneInItsLegacyEncodingEnglishIsIdTwo) {
  TMultLang lang(nullptr);
  lang.SetPath(kShipped);
  EXPECT_EQ(lang.GetCurrentLanguagesID(), "1");
  EXPECT_EQ(lang.GetCurrentLangFileSuffix(), "Gbk");
  std::string names;
  EXPECT_EQ(lang.GetPrimaryLangList(names), 3);
  EXPECT_EQ(names, "简体中文$English$");

  for (const std::string project : {"Mosvantrel", "Grelm"}) {
    // Passes only while the file holds non-ASCII text, as pure ASCII is valid UTF-8 as well; a
    // file saved again as UTF-8 fails here.
    EXPECT_FALSE(IsValidUtf8(ReadFileBytes(kShipped + project + ".Gbk"))) << project << " must be stored GBK";
    EXPECT_TRUE(IsValidUtf8(ReadFileBytes(kShipped + project + ".Eng"))) << project;
  }
  ShippedLanguage chinese(1), english(2);
  EXPECT_EQ(chinese.lang.GetLang("Mosvantrel", "Public_Warning"), "警告");
  EXPECT_EQ(english.lang.GetLang("Mosvantrel", "Public_Warning"), "Warning");
}

TEST(LanguageFiles, BothLanguagesHoldTheSameKeysWithTheSamePlaceholders) {
  for (const std::string project : {"Mosvantrel", "Grelm"}) {
    const std::string gbk = kShipped + project + ".Gbk";
    const std::string eng = kShipped + project + ".Eng";
    const std::set<std::string> zh = KeysOf(gbk), en = KeysOf(eng);
    std::vector<std::string> onlyZh, onlyEn;
    // set_difference needs both ranges sorted, which std::set gives.
    std::set_difference(zh.begin(), zh.end(), en.begin(), en.end(), std::back_inserter(onlyZh));
    std::set_difference(en.begin(), en.end(), zh.begin(), zh.end(), std::back_inserter(onlyEn));
    EXPECT_TRUE(onlyZh.empty()) << project << ": only in Chinese: " << ::testing::PrintToString(onlyZh);
    EXPECT_TRUE(onlyEn.empty()) << project << ": only in English: " << ::testing::PrintToString(onlyEn);

    TIniFile zhIni(gbk, TCodePage::Gb18030), enIni(eng, TCodePage::Utf8);
    // Walking the Chinese keys is enough, since keys found only in English are already reported
    // above.
    for (const std::string& k : zh) {
      const size_t slash = k.find('/');
      const std::string section = k.substr(0, slash), key = k.substr(slash + 1);
      const std::string zhText = zhIni.ReadString(section, key, ""), enText = enIni.ReadString(section, key, "");
      EXPECT_EQ(Placeholders(zhText), Placeholders(enText)) << project << " " << k;
      // An English text may be empty only where the Chinese one is empty too.
      EXPECT_FALSE(enText.empty() && !zhText.empty()) << project << " " << k << " has no English text";
    }
  }
}

#ifndef _WIN32
// The whole file from GB18030, independently of the platform's decoder (the
// shipped bytes are the same for every build, so one build checks them).
std::string FromGb18030(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "GB18030");
  // Room for the worst case: a two-byte character grows to three bytes in UTF-8, well under
  // double.
  std::string out(bytes.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size(), outLeft = out.size();
  char* o = out.data();
  // iconv moves the pointers and lowers outLeft as it writes, so the resize below keeps just the
  // bytes produced: 4 bytes in give a 24-byte buffer, and two Chinese characters leave 18 unused,
  // hence 6.
  const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  EXPECT_NE(r, static_cast<size_t>(-1)) << "not GB18030";
  out.resize(out.size() - outLeft);
  return out;
}

TEST(LanguageFiles, EveryChineseTextReadsAsItsLegacyBytesSay) {
  for (const std::string project : {"Mosvantrel", "Grelm"}) {
    const std::string path = kShipped + project + ".Gbk";
    const std::string folder = CreateTempFolder("mvtl-gbk") + "/";
    const std::string utf8Copy = folder + "copy.ini";
    {
      // The temporary stream closes at the end of this statement, so the copy is complete before
      // it is read.
      std::ofstream(utf8Copy, std::ios::binary) << FromGb18030(ReadFileBytes(path));
    }
    TIniFile legacy(path, TCodePage::Gb18030), reference(utf8Copy, TCodePage::Utf8);
    for (const std::string& k : KeysOf(utf8Copy)) {
      const size_t slash = k.find('/');
      const std::string section = k.substr(0, slash), key = k.substr(slash + 1);
      // The defaults differ on purpose: a key the legacy reading misses yields "?" and fails even
      // where the reference text is empty.
      EXPECT_EQ(legacy.ReadString(section, key, "?"), reference.ReadString(section, key, "")) << project << " " << k;
    }
    fs::remove_all(folder);
  }
}
#endif

TEST(LanguageFiles, TextsComparedForSuccessAreEqual) {
  // Each group must agree within one language, not across the two; rewording one text means
  // rewording its whole group.
  const std::vector<std::vector<std::string>> groups = {
      {"TSBJS_IOC_2", "TSBJS_DSFOT_5", "TSBJS_DSNDOT_5", "TSBJS_DSNUOT_5"},
      {"TSBJS_DST_2", "TSBJS_DSBJSF_3", "TSBJS_DSND_3", "TSBJS_DSNU_2"},
      {"TIE_DIEF_3", "TIE_DIET_10"},
      {"TIE_IOC_4", "TIE_DIEFOT_4"},
      {"MVTLMS_DDWSE_1", "MVTLMS_ZDE_3"},
  };
  for (int id : {1, 2}) {
    ShippedLanguage shipped(id);
    for (const auto& group : groups) {
      const std::string first = shipped.lang.GetLang("Mosvantrel", group[0]);
      // Without this check, a group of empty texts would pass as equal.
      EXPECT_FALSE(first.empty()) << "language " << id << ": " << group[0];
      for (const std::string& key : group)
        EXPECT_EQ(shipped.lang.GetLang("Mosvantrel", key), first) << "language " << id << ": " << key;
    }
  }
}

}  // namespace
