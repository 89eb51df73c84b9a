// Runs a command twice on fresh databases of the same backend: once with
// an answer file's script, once with a person's gestures at the real
// desktop; the tests then compare what both runs stored.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/HostParam.h"
#include "platform/vcl/AnswerFile.h"
#include "platform/vcl/Application.h"
#include "tests/gui/Person.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestLang.h"

// The rows of tables, each as text, sorted, so two databases compare.
inline std::vector<std::string> Rows(TTestDb& db, const std::vector<std::string>& tables) {
  std::vector<std::string> out;
  for (const std::string& table : tables) {
    for (const auto& row : db.Query("select * from " + table).Rows) {
      std::string line = table + ":";
      for (const TValue& v : row) {
        if (std::holds_alternative<std::string>(v)) line += std::get<std::string>(v);
        else if (std::holds_alternative<std::int64_t>(v)) line += std::to_string(std::get<std::int64_t>(v));
        else if (std::holds_alternative<double>(v)) line += std::to_string(std::get<double>(v));
        line += "|";
      }
      out.push_back(line);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

class GuiTest : public ::testing::TestWithParam<TBackend> {
 protected:

  // Prepares a database before a run (both runs get the same).
  std::function<void(TTestDb&)> Prepare;
  // Objects some commands need besides the client.
  THostObject* ReportObject = nullptr;

  int Run(TCommand command, TTestDb& db) {
    TAppClient& client = db.Client();
    client.MultLang = &Lang.Lang();
    client.MsgCaption = "Mosvantrel";
    if (Prepare) Prepare(db);
    THostParam param{};
    param.HostApp = &PlatformApplication();
    param.AppClient = &client;
    param.ReportObject = ReportObject;
    return command(&param);
  }

  // The answer file's run; its script must be used up without failures.
  std::vector<std::string> Scripted(TCommand command, const std::string& answers, const std::vector<std::string>& tables) {
    TTestDb db(GetParam());
    ScriptedDesktop script;
    LoadAnswerFile(script, answers);
    {
      TDesktopScope scope(script);
      Run(command, db);
    }
    EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
    EXPECT_TRUE(script.Unused().empty()) << script.Unused().front();
    return Rows(db, tables);
  }

  // The person's run at the real desktop.
  std::vector<std::string> AtTheDesktop(TCommand command, const std::function<void(TPerson&)>& steps,
                                        const std::vector<std::string>& tables) {
    TTestDb db(GetParam());
    QtDesktop desktop;
    {
      TPerson person(desktop);
      steps(person);
      TDesktopScope scope(desktop);
      Run(command, db);
    }
    return Rows(db, tables);
  }

  TTestLang Lang{TTestLang::kChinese};
};
