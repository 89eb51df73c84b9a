// What the exchange tests share: the command-test base (a demo database on
// each backend, the English texts, a scripted desktop, the host's
// application object, the record the host passes), and a temporary folder
// for the exchange files.
#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "entry/Exports.h"
#include "tests/support/CommandTest.h"
#include "tests/support/TempFolder.h"

MVTL_COMMAND(Dict_DWZDExp);
MVTL_COMMAND(Dict_LBZDExp);
MVTL_COMMAND(Dict_DeptZDExp);
MVTL_COMMAND(Dict_DWSBExp);
MVTL_COMMAND(Dict_DWLBExp);
MVTL_COMMAND(Dict_DeptConRptExp);
MVTL_COMMAND(Dict_DGExp);
MVTL_COMMAND(Dict_FXExp);
MVTL_COMMAND(Dict_DWZDImp);
MVTL_COMMAND(Dict_LBZDImp);
MVTL_COMMAND(Dict_DeptZDImp);
MVTL_COMMAND(Dict_DWSBImp);
MVTL_COMMAND(Dict_DWLBImp);
MVTL_COMMAND(Dict_DeptConRptImp);
MVTL_COMMAND(Dict_DGImp);
MVTL_COMMAND(Dict_FXImp);


class ExchangeTest : public CommandTest {
 protected:
  std::string Path(const std::string& name) const { return Utf8FromPath(dir / name); }
  std::string WriteFile(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    std::ofstream(PathFromUtf8(path), std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  static std::string ReadFile(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(PathFromUtf8(path), std::ios::binary).rdbuf();
    return s.str();
  }

  // An export to `name` in the folder; returns the command's result.
  std::int32_t Export(TCommand command, const std::string& name) {
    desktop.Save(Path(name));
    return command(&param);
  }
  // An import of `bytes` (written to a file first); the one box it ends with
  // is answered.
  std::int32_t Import(TCommand command, const std::string& bytes) {
    desktop.Open({WriteFile("in.txt", bytes)});
    desktop.Box(IDOK);
    return command(&param);
  }

  // The rows of a query as lines of tab-joined values, for comparing tables.
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& row : Db().Query(sql).Rows) {
      std::string line;
      for (std::size_t i = 0; i < row.size(); ++i) {
        if (i) line += '|';
        if (const auto* s = std::get_if<std::string>(&row[i])) line += *s;
        else if (const auto* n = std::get_if<std::int64_t>(&row[i])) line += std::to_string(*n);
        else if (const auto* d = std::get_if<double>(&row[i])) line += std::to_string(*d);
        else line += "<null>";
      }
      out.push_back(line);
    }
    return out;
  }

  TDesktopRecord LastBox() const {
    const auto boxes = desktop.Boxes();
    return boxes.empty() ? TDesktopRecord{} : boxes.back();
  }

  TTempFolder folder{"mvtl-exchange"};
  const std::filesystem::path& dir = folder.Path();
};
