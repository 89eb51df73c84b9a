// Hostile codes, names, texts and file names through every import: each
// value is stored byte for byte or refused with a message, and no statement
// the library sends holds any of it outside a quoted literal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "entry/Exports.h"
#include "host/PackageWriter.h"
#include "platform/client/DemoData.h"
#include "platform/havix/CaObject.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ComCtrls.h"
#include "receiving/Formsbjsresult.h"
#include "receiving/Importunitdata50.h"
#include "formulas/Formbbzr50result.h"
#include "tests/support/CommandTest.h"
#include "tests/support/PickerGesture.h"
#include "tests/support/TempFolder.h"

MVTL_COMMAND(MVTL_SBJS);
MVTL_COMMAND(Dict_DWZDImp);
MVTL_COMMAND(Dict_LBZDImp);
MVTL_COMMAND(Dict_DeptZDImp);
MVTL_COMMAND(MVTL_DIYEXPIMP);

namespace fs = std::filesystem;

namespace {

// Every value carries EVIL, so a value spliced into a statement shows.
const std::vector<std::string> kHostile = {
    "EVIL O'Neil",
    "EVIL'; delete from HZDWSJ; --",
    "EVIL''",
    "EVIL\\' or 1=1 --",
    "EVIL\\",
    "EVIL; select 1",
    "EVIL /* c */ -- d",
    "EVIL %s%d%n %%",
    "EVIL 名称：现金",
    "EVIL " + std::string(300, 'x'),
    "EVIL \x81\x20 bad",  // invalid in GB18030
    std::string("EVIL a\0b", 8),
};

// A file's bytes in the Chinese code page; a text that is no UTF-8 (the
// invalid value) is written as it stands, so its bytes reach the reader.
std::string Gb(const std::string& text) {
  return IsValidUtf8(text) ? EncodeText(text, TCodePage::Gb18030) : text;
}

// The statement with every well-formed string literal taken out.
std::string OutsideLiterals(const std::string& sql) {
  std::string out;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    if (sql[i] != '\'') {
      out += sql[i];
      continue;
    }
    for (++i; i < sql.size(); ++i)
      if (sql[i] == '\'') {
        if (i + 1 < sql.size() && sql[i + 1] == '\'') ++i;
        else break;
      }
  }
  return out;
}

std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += c < 32 || c > 126 ? "\\x" + std::to_string(c) : std::string(1, char(c));
  return out.substr(0, 60);
}

class HostileValues : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Client().LogStatements(true);
  }
  void TearDown() override {
    for (const std::string& sql : Client().StatementLog()) {
      const std::string outside = OutsideLiterals(sql);
      EXPECT_EQ(outside.find("EVIL"), std::string::npos) << "spliced: " << sql;
    }
    CommandTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = Utf8FromPath(Folder.Path() / name);
    std::ofstream(PathFromUtf8(path), std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  std::string Value(const std::string& sql, const std::vector<TValue>& params) { return Db().Value(sql, params); }
  std::string LastBoxText() const { return Boxes().empty() ? "" : Boxes().back().Text; }

  TTempFolder Folder{"mvtl-hostile"};
};

// Cell texts, row codes and unit codes of a submission: the report is
// received with the text as sent, or its log line says why not and the
// report keeps what it had.
TEST_P(HostileValues, ReceivingFromFiles) {
  int stored = 0;
  for (const std::string& value : kHostile) {
    SCOPED_TRACE(Printable(value));
    // The hostile value as a unit's code too, where a code can hold it.
    std::vector<std::string> units = {"0101"};
    if (CharCount(value) <= 20 && IsValidUtf8(value) && value.find('\0') == std::string::npos) {
      Db().Exec("delete from HZDWZD where DWZD_ORDE = 'D00000099'");
      Db().Exec("insert into HZDWZD (DWZD_ORDE, DWZD_BH, DWZD_MC, DWZD_JS, DWZD_MX, DWZD_JC) values "
                "('D00000099', ?, 'hostile', '2', '1', 'h')",
                {value});
      Db().Exec("insert into HZDWSB (DWZD_BH, BBZD_ORDE) values (?, ?)",
                {value, mvtl::client::DemoReportId("ZCFZ", "202603")});
      Db().Exec("insert into HZDWQX (QX_USER, QX_CODE, QX_LEVEL, QX_FLAGS) values ('DEMO', ?, '3', '111111')", {value});
      units.push_back(value);
    }
    for (const std::string& unit : units) {
      TPackage p;
      p.Version = 3;
      p.UnitCode = unit;
      p.UnitName = value;
      p.ReportDate = "20260315";
      p.DataFileName = "u.dat";
      p.Reports.push_back({"ZCFZ", value, false, {{4, 1, value, "", "", ""}}, {}});
      const std::string inf = Write("u.inf", Gb(PackageDescriptionText(p)));
      Write("u.dat", Gb(PackageDataText(p)));
      // A description the code page refuses never reaches the unit list.
      std::vector<std::string> log;
      const bool readable = IsValidUtf8(value);
      desktop.OnForm("wSBJS", [&](TUser& user) {
        user.Click("btnSelFile");
        if (!readable) return;
        user.Tick("cbAllDW");
        user.Tick("cbAllBB");
        user.Click("btnOK");
      });
      desktop.Open({inf});
      if (!readable) {
        // The description is refused with a box naming it; nothing to receive.
        desktop.Box(IDOK);
        desktop.OnForm("wSBJS", [](TUser& user) { user.Close(); });
      }
      desktop.OnForm("wSBJSResult", [&](TUser& user) {
        auto& form = static_cast<TwSBJSResult&>(user.Form());
        log.assign(form.MemoJSQK->Lines().begin(), form.MemoJSQK->Lines().end());
        user.Click("btnClose");
      });
      const std::string before = Value("select count(*) from HZDWSJ where DWZD_BH = ?", {unit});
      param.Kind = 0;
      const std::size_t boxes = Boxes().size();
      MVTL_SBJS(&param);
      desktop.DropUnused();
      const std::string text = Value("select DYZD_SJ from HZDWSJ where DWZD_BH = ? and BBZD_BH = 'ZCFZ' and "
                                     "BBZD_DATE = '202603' and DYZD_SJ like 'EVIL%'",
                                     {unit});
      const bool received = log.size() > 2 && log[2].find(lang.Text("TSBJS_DST_2")) != std::string::npos;
      if (received) {
        EXPECT_EQ(text, value) << unit;
        ++stored;
      } else {
        // Refused: a log line or a box says why, and nothing of it was stored.
        EXPECT_TRUE(log.size() > 2 || Boxes().size() > boxes) << unit;
        EXPECT_EQ(Value("select count(*) from HZDWSJ where DWZD_BH = ?", {unit}), before) << unit;
      }
    }
  }
  // All but the over-long text, the invalid bytes and the zero byte arrive:
  // nine for the demo unit, eight for a unit of that code (the ninth value
  // is longer than a code).
  EXPECT_EQ(stored, 9 + 8);
  EXPECT_FALSE(Client().StatementLog().empty());
}

// Names and codes of the dictionary imports (the client binds them, so
// they never reach statement text): stored as they stand, or the import is
// refused with its box and the dictionary is as it was. A TAB,
// CR or LF would split the record, so such values are not among them.
TEST_P(HostileValues, DictionaryImports) {
  struct TCase {
    const char* Name;
    TCommand Command;
    std::string (*Line)(const std::string& value);
    const char* Stored;  // the value stored, selected by the hostile name
  };
  const TCase cases[] = {
      {"units", Dict_DWZDImp, [](const std::string& v) { return "\t" + v + "\t" + v + "\t1\t1\tjc\t\r\n"; },
       "select DWZD_BH || '|' || DWZD_MC from HZDWZD where DWZD_MC = ?"},
      {"categories", Dict_LBZDImp, [](const std::string& v) { return "\t" + v + "\t" + v + "\t1\t1\r\n"; },
       "select LBZD_BH || '|' || LBZD_MC from HZLBZD where LBZD_MC = ?"},
      {"departments", Dict_DeptZDImp, [](const std::string& v) { return v + "\t" + v + "\t1\t1\r\n"; },
       "select BMZD_BH || '|' || BMZD_MC from RPTBMZD where BMZD_MC = ?"},
  };
  for (const TCase& c : cases)
    for (const std::string& value : kHostile) {
      SCOPED_TRACE(std::string(c.Name) + ": " + Printable(value));
      if (value.find('\0') != std::string::npos) continue;  // a zero byte ends an exchange file's text
      desktop.Open({Write("in.txt", Gb(c.Line(value)))});
      desktop.Box(IDOK);
      const std::int32_t result = c.Command(&param);
      desktop.DropUnused();
      if (!IsValidUtf8(value)) {
        // Bytes invalid in the code page: refused with a box naming the file.
        EXPECT_NE(result, 0);
        EXPECT_NE(LastBoxText().find("in.txt"), std::string::npos) << LastBoxText();
      } else if (result == 0) {
        EXPECT_EQ(Value(c.Stored, {value}), value + "|" + value);
      } else {
        EXPECT_FALSE(LastBoxText().empty());
        EXPECT_EQ(Value(c.Stored, {value}), "");
      }
    }
}

// Report codes of an earlier-version file and the unit code it is imported
// for: a code no report or unit has is passed over, and no cell changes.
TEST_P(HostileValues, EarlierVersionImport) {
  const long long cells = Db().Count("HZDWSJ");
  TProgressBar progress(nullptr);
  for (const std::string& value : kHostile) {
    SCOPED_TRACE(Printable(value));
    std::string code = value;
    for (char& ch : code)
      if (ch == ',' || ch == '"' || ch == '\0') ch = '_';  // the record's own separators
    const std::string file = Write("20260101.03a", Gb("header\r\n\"" + code + "\",   1B,0,0,1,N\r\n"));
    for (const std::string& unit : {std::string("0101"), value}) {
      TImportUnitData import;
      import.SetAppClient(&Client());
      import.UnitCode = unit;
      import.ReportDate = "202603";
      import.Progress = &progress;
      import.SetFileName(file);
      desktop.Box(IDOK);
      try {
        import.Import();
      } catch (const Exception&) {
        // refused whole, with the reason
      }
      desktop.DropUnused();
    }
  }
  EXPECT_EQ(Db().Count("HZDWSJ"), cells);
}

// Formula texts of a formula submission: stored as the converter gives
// them, or the report's log line says why not.
TEST_P(HostileValues, FormulaImport) {
  TCaObject converter;
  param.ReportObject = &converter;
  for (const std::string& value : kHostile) {
    SCOPED_TRACE(Printable(value));
    Write("0101.inf", "[SYSTEMINFO]\r\nExpVer=3\r\nDWBH=0101\r\nDWMC=u\r\nBBDATE=20260315\r\nDATFILENAME=0101.dat\r\n"
                      "TYPE=3\r\n[REPORTS]\r\nSBBH=(\"ZCFZ\")\r\nBBMC=(\"b\")\r\n");
    Write("0101.dat", Gb("[[ZCFZ]]\r\n4\t2\t0\t0\t" + value + "\r\n"));
    std::vector<std::string> log;
    PickEveryUnitAndReport(desktop, "wGSJS", {Utf8FromPath(Folder.Path() / "0101.inf")});
    desktop.OnForm("wBBZR50Result", [&](TUser& user) {
      auto& form = static_cast<TwBBZR50Result&>(user.Form());
      log.assign(form.Memo->Lines().begin(), form.Memo->Lines().end());
      user.Click("btnClose");
    });
    for (int i = 0; i < 3; ++i) desktop.Choice(3);
    param.Kind = 3;
    MVTL_DIYEXPIMP(&param);
    desktop.DropUnused();
    const bool imported = log.size() > 2 && log[2].find(lang.Text("TIE_DIEF_3")) != std::string::npos;
    TCaObject c;
    c.SetWGS(value);
    const std::string stored = Value("select DYZD_GSX || coalesce(DYZD_GSX1, '') || coalesce(DYZD_GSX2, '') || "
                                     "coalesce(DYZD_GSX3, '') || coalesce(DYZD_GSX4, '') || coalesce(DYZD_GSX5, '') "
                                     "from HZDWGS where DWZD_BH = '0101' and BBZD_BH = 'ZCFZ' and BBZD_DATE = '202603'",
                                     {});
    if (imported) {
      EXPECT_EQ(stored, c.ConvertedText);
    } else {
      EXPECT_GT(log.size(), 2u) << "refused without a word";
    }
  }
}

MVTL_DB_TEST(HostileValues);

}  // namespace
