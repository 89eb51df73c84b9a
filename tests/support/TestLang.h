// A TMultLang on the shipped language texts of data/lang, for tests that
// compare what a command shows with the texts of its keys.
//
// The shipped folder is copied into a temporary folder first, so choosing a
// language writes only the copy; the copy is removed with the helper.
//
//   TTestLang lang(2);                 // English
//   client.MultLang = &lang.Lang();
//   EXPECT_EQ(box.Text, lang.Text("MVTLMS_MVTLC_5", prompt));
#pragma once

#include <memory>
#include <string>

#include "lang/Multlang.h"

class TTestLang {
 public:
  static constexpr int kChinese = 1;
  static constexpr int kEnglish = 2;

#ifdef MVTL_SOURCE_DIR
  explicit TTestLang(int languageId = kChinese) : TTestLang(languageId, MVTL_SOURCE_DIR "/data/lang") {}
#endif
  // A copy of the language files of shippedFolder.
  TTestLang(int languageId, const std::string& shippedFolder);
  ~TTestLang();
  TTestLang(const TTestLang&) = delete;
  TTestLang& operator=(const TTestLang&) = delete;

  TMultLang& Lang() { return *FLang; }
  TMultLang* operator->() { return FLang.get(); }
  // The temporary folder, with a trailing separator.
  const std::string& Folder() const { return FFolder; }

  // The text of a key of project "Mosvantrel" (or another project), filled
  // as the library fetches it.
  std::string Text(const std::string& key, const std::string& p1 = "", const std::string& p2 = "",
                   const std::string& p3 = "", const std::string& p4 = "", const std::string& p5 = "",
                   const std::string& p6 = "");
  std::string ProjectText(const std::string& project, const std::string& key, const std::string& p1 = "",
                          const std::string& p2 = "", const std::string& p3 = "");

 private:
  std::string FFolder;
  std::unique_ptr<TMultLang> FLang;
};
