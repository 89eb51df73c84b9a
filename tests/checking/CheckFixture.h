// A small report for the checker's tests, on an empty database of either
// backend: unit 0101 (short name 上海公司) and 0102, report "R1" of the
// working period 202603 with rows 1..20 (ids "r1".."r20") and columns 1..4
// (ids "c1".."c4"; 2 and 3 numeric), title 1 and header 1 row, so body rows
// are 3..12. Cells are written and read back by coordinates.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/SqlText.h"
#include "platform/client/AppClient.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestLang.h"

class CheckTest : public DbTest {
 protected:
  static constexpr const char* kPeriod = "202603";

  bool Demo() const override { return false; }

  void SetUp() override {
    Client().MultLang = &FLang.Lang();
    Db().Exec("insert into HZDWZD (DWZD_ORDE, DWZD_BH, DWZD_MC, DWZD_JS, DWZD_MX, DWZD_JC) values "
              "('D1', '0101', 'Shanghai Co.', '2', '1', '上海公司'), ('D2', '0102', 'Hangzhou Co.', '2', '1', 'HZ')");
    AddReport("R1", kPeriod);
  }

  // A report with rows 1..rows and columns 1..4 for the period.
  void AddReport(const std::string& code, const std::string& period, int rows = 20) {
    Db().Exec("insert into HZBBZD (BBZD_ORDE, BBZD_BH, BBZD_MC, BBZD_DATE, BBZD_TITLE, BBZD_HEAD, BBZD_BT) "
              "values (?, ?, 'Report', ?, 1, 1, 10)",
              {code + period, code, period});
    for (int r = 1; r <= rows; ++r)
      Db().Exec("insert into HZHZD (BBZD_BH, BBZD_DATE, HZD_ORDE, HZD_ZB) values (?, ?, ?, ?)",
                {code, period, "r" + std::to_string(r), std::int64_t{r}});
    const char* flags[][2] = {{"", ""}, {"1", "0"}, {"0", "Y"}, {"y", "0"}};
    for (int c = 1; c <= 4; ++c)
      Db().Exec("insert into HZLZD (BBZD_BH, BBZD_DATE, LZD_ORDE, LZD_ZB, LZD_SZ, LZD_HZ) values (?, ?, ?, ?, ?, ?)",
                {code, period, "c" + std::to_string(c), std::int64_t{c}, flags[c - 1][0], flags[c - 1][1]});
  }

  // A floating region in direction "H" or "L" from coordinate `start`.
  void AddRegion(const std::string& d, int start, int num, const std::string& code,
                 const std::string& report = "R1") {
    const std::string id = (d == "H" ? "r" : "c") + std::to_string(start);
    Db().Exec("insert into HZBD" + d + " (BBZD_BH, BBZD_DATE, BD" + d + "_KSORDE, BD" + d +
                  "_NUM, BZBM_BM) values (?, ?, ?, ?, ?)",
              {report, kPeriod, id, std::int64_t{num}, code});
  }

  struct TCell {
    int Row;
    int Col;
    TValue Text;  // DYZD_SJ
    TValue Data;  // DYZD_DATA
    TValue HCode = {};
    TValue LCode = {};
  };

  void Put(const TCell& c, const std::string& unit = "0101", const std::string& report = "R1",
           const std::string& period = kPeriod) {
    // Nulls are written as such: PostgreSQL cannot type a null parameter.
    const auto sql = [](const TValue& v) {
      if (std::holds_alternative<std::monostate>(v)) return std::string("null");
      if (auto* d = std::get_if<double>(&v)) return SqlNumber(*d);
      return QuoteLiteral(std::get<std::string>(v));
    };
    Db().Exec("insert into HZDWSJ (DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, H_BZBM, L_BZBM, DYZD_SJ, "
              "DYZD_DATA) values (?, ?, ?, ?, ?, " + sql(c.HCode) + ", " + sql(c.LCode) + ", " + sql(c.Text) + ", " +
                  sql(c.Data) + ")",
              {unit, report, period, "r" + std::to_string(c.Row), "c" + std::to_string(c.Col)});
  }

  // Every cell of the unit, report and period as "row,col|H|L|text|number"
  // by coordinates ("none" for an id without dictionary entry, "~" for null).
  std::vector<std::string> Cells(const std::string& unit = "0101", const std::string& report = "R1",
                                 const std::string& period = kPeriod) {
    TDataPacket p = Db().Query(
        "select coalesce(cast(H.HZD_ZB as varchar(9)), 'none') || ',' || coalesce(cast(L.LZD_ZB as varchar(9)), 'none'), "
        "S.H_BZBM, S.L_BZBM, S.DYZD_SJ, S.DYZD_DATA from HZDWSJ S "
        "left join HZHZD H on H.BBZD_BH = S.BBZD_BH and H.BBZD_DATE = S.BBZD_DATE and H.HZD_ORDE = S.HZD_ORDE "
        "left join HZLZD L on L.BBZD_BH = S.BBZD_BH and L.BBZD_DATE = S.BBZD_DATE and L.LZD_ORDE = S.LZD_ORDE "
        "where S.DWZD_BH = ? and S.BBZD_BH = ? and S.BBZD_DATE = ?",
        {unit, report, period});
    std::vector<std::string> out;
    for (const auto& row : p.Rows) {
      std::string line;
      for (size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + Show(row[i]);
      out.push_back(line);
    }
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
      return SortKey(a) < SortKey(b);
    });
    return out;
  }

  // The line start of unit 0101 in report R1: unit to 21, short name to 31
  // and report to 9 display columns (the short name is 8 columns wide).
  static std::string Start0101() { return "0101" + std::string(17, ' ') + "上海公司" + std::string(23, ' ') + "R1" + std::string(7, ' '); }

  // The findings after that line start; a finding of another start stays whole.
  static std::vector<std::string> Rest(const std::vector<std::string>& findings) {
    std::vector<std::string> out;
    const std::string start = Start0101();
    for (const auto& f : findings) out.push_back(f.rfind(start, 0) == 0 ? f.substr(start.size()) : f);
    return out;
  }

  std::string T(const std::string& key, const std::string& p1 = "", const std::string& p2 = "",
                const std::string& p3 = "") {
    return FLang.Text(key, p1, p2, p3);
  }

  TTestLang FLang{TTestLang::kEnglish};

 private:
  static std::string Show(const TValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return "~";
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.15g", *d);
      return buf;
    }
    return std::get<std::string>(v);
  }
  static std::pair<int, int> SortKey(const std::string& line) {
    int r = 0, c = 0;
    std::sscanf(line.c_str(), "%d,%d", &r, &c);
    return {r, c};
  }
};
