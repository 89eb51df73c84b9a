/*
 * Fills a database with a small demo group: units, departments, categories, reports and their
 * cells, all written through TDbBackend with bound values. A built-in list of reports drives both
 * the dictionary rows and the ids. Row and column ids are computed from a report's place in that
 * list, the period and the position, so cells and dictionaries agree without a lookup.
 * FillDemoData does the whole fill in one transaction and calls FillDefaultConfig within it.
 * Tables of the year take the suffix; the fixed ones are shared by all years.
 */
#include "platform/client/DemoData.h"

#include "platform/client/DbBackend.h"

namespace mvtl::client {

namespace {

// One report of the demo set. RowNames needs Body entries and ColumnFlags one per column name,
// because FillDemoData indexes both without a check.
struct TDemoReport {
  const char* Code;
  const char* Name;
  // Counts of rows, not positions: the first body row is Title + Head + 1, so ZCFZ (2, 1, 5) has
  // body rows 4 to 8.
  int Title, Head, Body;
  const char* Nature;
  // A code of LCTZZD or empty: LR2 has "2", the entry 千元 that its name mentions.
  const char* Amount;
  std::vector<const char*> RowNames;
  std::vector<const char*> ColumnNames;
  // CountData takes a column when either flag is '1' or 'Y', so {"0", "Y"} is summed and {"0",
  // "0"}, used for the name column, is not.
  std::vector<std::pair<const char*, const char*>> ColumnFlags;  // LZD_SZ, LZD_HZ per column
};

const std::vector<TDemoReport>& Reports() {
  // The order is part of the ids: a report moved or put in between changes the ids of those after
  // it, while one added at the end leaves them alone.
  static const std::vector<TDemoReport> reports = {
      {"ZCFZ", "资产负债表", 2, 1, 5, "1", "", {"货币资金", "应收账款", "存货", "固定资产", "资产合计"},
       {"项目", "期初数", "期末数"}, {{"0", "0"}, {"1", "0"}, {"0", "Y"}}},
      {"LR", "利润表", 1, 1, 4, "1", "", {"营业收入", "营业成本", "管理费用", "净利润"}, {"项目", "本月数", "累计数"},
       {{"0", "0"}, {"1", "0"}, {"1", "0"}}},
      {"LR2", "利润表(千元)", 1, 1, 4, "1", "2", {"营业收入", "营业成本", "管理费用", "净利润"},
       {"项目", "本月数", "累计数"}, {{"0", "0"}, {"1", "0"}, {"1", "0"}}},
      {"XJLL", "现金流量表", 1, 1, 6, "2", "", {"经营活动", "投资活动", "明细一", "明细二", "明细三", "现金净额"},
       {"项目", "金额"}, {{"0", "0"}, {"1", "0"}}},
      {"FYMX", "费用明细表", 1, 1, 3, "1", "", {"差旅费", "办公费", "合计"}, {"项目", "金额"}, {{"0", "0"}, {"1", "0"}}},
  };
  return reports;
}

// Pads to two digits: 4 gives "04", 12 gives "12". A number above 99 is not cut and makes the id
// longer.
std::string Two(int n) {
  std::string two = n < 10 ? "0" : "";
  two += std::to_string(n);
  return two;
}

// Takes one value per column, in the same order. Rows of the same table and columns give the same
// text, so the backend prepares it once.
void Insert(TDbBackend& db, const std::string& table, const std::vector<std::string>& columns,
            const std::vector<TValue>& values) {
  std::string names, marks;
  for (const auto& c : columns) {
    names += (names.empty() ? "" : ", ") + c;
    marks += marks.empty() ? "?" : ", ?";
  }
  db.Exec("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", values);
}

// Names the string alternative outright, so an empty text is stored as an empty string and not as
// the default TValue.
TValue S(const std::string& s) { return TValue(std::in_place_type<std::string>, s); }
TValue N(std::int64_t n) { return TValue(n); }

}  // namespace

// Counts from 1, leaving 0 for an unknown code. The id functions don't check for 0: an unknown
// report gets an id with that 0 in it rather than an error.
int DemoReportIndex(const std::string& report) {
  const auto& reports = Reports();
  for (size_t i = 0; i < reports.size(); ++i)
    if (report == reports[i].Code) return static_cast<int>(i + 1);
  return 0;
}

// ZCFZ in period "202401" gives "R20240101": the whole period, then the report's index in two
// digits.
std::string DemoReportId(const std::string& report, const std::string& period) {
  return "R" + period + Two(DemoReportIndex(report));
}

// Row 4 of ZCFZ in "202401" gives "H1240104": index 1, "2401" from the period without its century,
// then "04". The period needs at least two characters, or substr throws.
std::string DemoRowId(const std::string& report, const std::string& period, int row) {
  std::string id = "H";
  id += std::to_string(DemoReportIndex(report));
  id += period.substr(2, 4);
  id += Two(row);
  return id;
}

// Built like the row id with another first letter, so row 2 and column 2 of a report never share
// an id.
std::string DemoColumnId(const std::string& report, const std::string& period, int column) {
  std::string id = "L";
  id += std::to_string(DemoReportIndex(report));
  id += period.substr(2, 4);
  id += Two(column);
  return id;
}

// Built on the first call and kept, so the reference stays valid. Unit 0202 has no cells, though
// it reports ZCFZ and belongs to a category.
const std::vector<TDemoCell>& DemoUnitCells() {
  static const std::vector<TDemoCell> cells = [] {
    std::vector<TDemoCell> c;
    // ZCFZ: columns 2 and 3 per body row 4..8; a text in column 1.
    struct TUnit {
      const char* Code;
      double Base;
    };
    // The bases differ by powers of ten, so a sum shows which units went into it: row 4, column 2
    // holds 400, 40 and 4, which makes 440 for category 02 and 444 for category 01.
    for (TUnit u : {TUnit{"0101", 100}, TUnit{"0102", 10}, TUnit{"0201", 1}}) {
      for (int row = 4; row <= 8; ++row) {
        // Row 4 is the first body row, hence the - 4. These bounds repeat ZCFZ's Title, Head and
        // Body and must change with them.
        c.push_back({u.Code, "ZCFZ", row, 1, Reports()[0].RowNames[static_cast<size_t>(row - 4)], false, 0});
        c.push_back({u.Code, "ZCFZ", row, 2, "", true, u.Base * row});
        // The half tells column 3 from column 2 and shows whether fractions survive: row 4 of unit
        // 0101 holds 400.5.
        c.push_back({u.Code, "ZCFZ", row, 3, "", true, u.Base * row + 0.5});
      }
    }
    // LR has one title and one head row, so its four body rows are 3 to 6.
    for (int row = 3; row <= 6; ++row) {
      c.push_back({"0101", "LR", row, 2, "", true, 1000.0 * row});
      c.push_back({"0101", "LR", row, 3, "", true, 3000.0 * row});
    }
    return c;
  }();
  return cells;
}

// Row 5 is the total of rows 3 and 4 for each department: 120 + 30 = 150 and 80 + 20 = 100.
// Category 04 holds both departments, so its row 5 sums to 250.
const std::vector<TDemoCell>& DemoDeptCells() {
  static const std::vector<TDemoCell> cells = {
      {"0101", "FYMX", 3, 2, "", true, 120}, {"0101", "FYMX", 4, 2, "", true, 30},
      {"0101", "FYMX", 5, 2, "", true, 150}, {"0102", "FYMX", 3, 2, "", true, 80},
      {"0102", "FYMX", 4, 2, "", true, 20},  {"0102", "FYMX", 5, 2, "", true, 100},
  };
  return cells;
}

// Each key is looked up by itself, so a missing one is added even when others are set. Opens no
// transaction; the caller decides whether the inserts stand together.
void FillDefaultConfig(TDbBackend& db) {
  // A value the head office has set stays: init may run again on its database.
  for (auto [key, value] : {std::pair{"ZW_ZRSTRU", "22"}, {"ZW_BMSTRU", "22"}, {"HZ_MACODE", "000"}})
    if (db.Query("SELECT 1 FROM HZLSCFG WHERE CFG_KEY = ?", {S(key)}).Rows.empty())
      Insert(db, "HZLSCFG", {"CFG_KEY", "CFG_VALUE"}, {S(key), S(value)});
  // An existing counter is left as it is; setting it back to 1000 would give out numbers again.
  if (db.Query("SELECT 1 FROM HZORDEID WHERE ORDE_KIND = 'ORDE'").Rows.empty())
    Insert(db, "HZORDEID", {"ORDE_KIND", "ORDE_NEXT"}, {S("ORDE"), N(1000)});
}

// workYear goes into the periods and suffix into the table names, so the two must belong to the
// same year. Raises EDbError when the year already has units or the commit fails.
void FillDemoData(TDbBackend& db, const std::string& workYear, const std::string& suffix) {
  const std::string y = suffix;
  // Both periods get dictionaries and assignments; cells are written for the first one only.
  const std::vector<std::string> periods = {workYear + kDemoPeriod, workYear + kDemoPreviousPeriod};
  // Filling twice would double the cells of the tables without a unique key.
  if (!db.Query("SELECT 1 FROM HZDWZD" + y).Rows.empty())
    throw EDbError("the year " + workYear + " holds units already; the demo group was not added");
  // Begun after the check above, so a refused fill leaves no transaction open.
  db.Begin();
  try {
    FillDefaultConfig(db);
    struct TUnit {
      const char *Code, *Name, *Short, *Level, *Leaf, *Sap;
    };
    int n = 0;
    // The first element names the type, which lets the bare braces after it be read as TUnit too.
    for (TUnit u : {TUnit{"01", "East Group", "东部集团", "1", "0", ""},
                    {"0101", "Shanghai Co.", "上海公司", "2", "1", "1000"},
                    {"0102", "Hangzhou Co.", "杭州公司", "2", "1", "1100"},
                    {"02", "North Group", "北部集团", "1", "0", ""},
                    {"0201", "Beijing Co.", "北京公司", "2", "1", "2000"},
                    {"0202", "Tianjin Co.", "天津公司", "2", "1", ""}}) {
      std::string id = "D0000000" + std::to_string(++n);
      Insert(db, "HZDWZD" + y, {"DWZD_ORDE", "DWZD_BH", "DWZD_MC", "DWZD_JS", "DWZD_MX", "DWZD_JC", "DWZD_SAPCODE"},
             {S(id), S(u.Code), S(u.Name), S(u.Level), S(u.Leaf), S(u.Short), S(u.Sap)});
    }
    for (auto [code, name, level, leaf] : {std::tuple{"01", "财务部", "1", "0"}, {"0101", "会计科", "2", "1"},
                                           {"0102", "资金科", "2", "1"}, {"02", "销售部", "1", "1"}})
      Insert(db, "RPTBMZD" + y, {"BMZD_BH", "BMZD_MC", "BMZD_JS", "BMZD_MX"}, {S(code), S(name), S(level), S(leaf)});
    // Numbering starts again, as the categories have their own letter in front: C00000001 onwards.
    n = 0;
    // The type decides where CountData looks for members: "0" units, "1" other categories, "2"
    // departments. 05 has no type, so CountData returns 0 for it; 0501 has a type but no members.
    for (auto [code, name, level, leaf, type] :
         {std::tuple{"01", "全集团", "1", "1", "1"}, {"02", "东部合并", "1", "1", "0"}, {"03", "北部合并", "1", "1", "0"},
          {"04", "职能部门", "1", "1", "2"}, {"05", "分组", "1", "0", ""}, {"0501", "空类别", "2", "1", "0"}}) {
      std::string id = "C0000000" + std::to_string(++n);
      Insert(db, "HZLBZD" + y, {"LBZD_ORDE", "LBZD_BH", "LBZD_MC", "LBZD_JS", "LBZD_MX", "LBZD_CON_TYPE"},
             {S(id), S(code), S(name), S(level), S(leaf), S(type)});
    }
    for (const auto& period : periods) {
      for (const auto& r : Reports()) {
        // Both sets of dictionaries get the same ids, so a row or column id means the same place
        // in either.
        for (std::string prefix : {"HZ", "LC"}) {
          Insert(db, prefix + "BBZD" + y,
                 {"BBZD_ORDE", "BBZD_BH", "BBZD_MC", "BBZD_DATE", "BBZD_TITLE", "BBZD_HEAD", "BBZD_BT", "BBZD_SBXZ",
                  "BBZD_TZZD", "BBZD_ZSHL"},
                 {S(DemoReportId(r.Code, period)), S(r.Code), S(r.Name), S(period), N(r.Title), N(r.Head), N(r.Body),
                  S(r.Nature), S(r.Amount), S("")});
          for (int i = 0; i < r.Body; ++i) {
            // For ZCFZ 2 + 1 + 1 + i gives rows 4 to 8, the rows DemoUnitCells writes to.
            int row = r.Title + r.Head + 1 + i;
            Insert(db, prefix + "HZD" + y, {"BBZD_BH", "BBZD_DATE", "HZD_ORDE", "HZD_ZB", "HZD_MC"},
                   {S(r.Code), S(period), S(DemoRowId(r.Code, period, row)), N(row),
                    S(r.RowNames[static_cast<size_t>(i)])});
          }
          for (size_t c = 0; c < r.ColumnNames.size(); ++c) {
            int column = static_cast<int>(c + 1);
            Insert(db, prefix + "LZD" + y,
                   {"BBZD_BH", "BBZD_DATE", "LZD_ORDE", "LZD_ZB", "LZD_MC", "LZD_SZ", "LZD_HZ"},
                   {S(r.Code), S(period), S(DemoColumnId(r.Code, period, column)), N(column), S(r.ColumnNames[c]),
                    S(r.ColumnFlags[c].first), S(r.ColumnFlags[c].second)});
          }
        }
      }
      // Row 5 of XJLL is its third body row, 明细一; with a count of 3 this spans the detail rows 5
      // to 7.
      for (std::string prefix : {"HZ", "LC"})
        Insert(db, prefix + "BDH" + y, {"BBZD_BH", "BBZD_DATE", "BDH_KSORDE", "BDH_NUM", "BZBM_BM"},
               {S("XJLL"), S(period), S(DemoRowId("XJLL", period, 5)), N(3), S("XJ")});
      // The report id already contains the period, so this table needs no date column; the
      // department table below stores code and date instead.
      for (auto [unit, reports] : {std::pair{"0101", std::vector<const char*>{"ZCFZ", "LR", "XJLL"}},
                                   {"0102", {"ZCFZ", "LR"}},
                                   {"0201", {"ZCFZ", "LR", "LR2"}},
                                   {"0202", {"ZCFZ"}}})
        for (const char* report : reports)
          Insert(db, "HZDWSB" + y, {"DWZD_BH", "BBZD_ORDE"}, {S(unit), S(DemoReportId(report, period))});
      for (auto [dept, reports] : {std::pair{"0101", std::vector<const char*>{"FYMX"}},
                                   {"0102", {"FYMX", "LR"}},
                                   {"02", {"FYMX"}}})
        for (const char* report : reports)
          Insert(db, "RPTBMBB" + y, {"BMZD_BH", "BBZD_BH", "BBZD_DATE"}, {S(dept), S(report), S(period)});
    }
    for (auto [unit, cat] : {std::pair{"0101", "02"}, {"0102", "02"}, {"0201", "03"}, {"0202", "03"}})
      Insert(db, "HZDWLB" + y, {"DWZD_BH", "LBZD_BH"}, {S(unit), S(cat)});
    // Category 01 has no units of its own and reaches them through 02 and 03.
    for (auto member : {"02", "03"}) Insert(db, "HZLBCONLB" + y, {"CON_LBBH", "LBZD_BH"}, {S(member), S("01")});
    for (auto dept : {"0101", "0102"}) Insert(db, "HZLBCONBM" + y, {"CON_BMBH", "LBZD_BH"}, {S(dept), S("04")});
    for (auto [other, unit] : {std::pair{"SH001", "0101"}, {"BJ001", "0201"}})
      Insert(db, "HZDWCONDW" + y, {"CON_OTHER", "DWZD_BH"}, {S(other), S(unit)});

    const std::string period = periods[0];
    // The order fits both cell tables below, which differ only in the owner column. An absent text
    // or number becomes a default TValue, so a text cell doesn't pass for a zero amount.
    auto cellValues = [&](const TDemoCell& c) {
      return std::vector<TValue>{S(c.Owner), S(c.Report), S(period), S(DemoRowId(c.Report, period, c.Row)),
                                 S(DemoColumnId(c.Report, period, c.Column)), S(""), S(""),
                                 c.Text.empty() ? TValue() : S(c.Text), c.HasNumber ? TValue(c.Number) : TValue()};
    };
    for (const auto& c : DemoUnitCells())
      Insert(db, "HZDWSJ" + y,
             {"DWZD_BH", "BBZD_BH", "BBZD_DATE", "HZD_ORDE", "LZD_ORDE", "H_BZBM", "L_BZBM", "DYZD_SJ", "DYZD_DATA"},
             cellValues(c));
    for (const auto& c : DemoDeptCells())
      Insert(db, "HZBMSJ" + y,
             {"BMZD_BH", "BBZD_BH", "BBZD_DATE", "HZD_ORDE", "LZD_ORDE", "H_BZBM", "L_BZBM", "DYZD_SJ", "DYZD_DATA"},
             cellValues(c));
    // Kept apart from the cells: XJLL of unit 0101 is listed here without any, while 0201 has
    // cells and no entry.
    for (auto [unit, report] : {std::pair{"0101", "ZCFZ"}, {"0101", "LR"}, {"0101", "XJLL"}, {"0102", "ZCFZ"}})
      Insert(db, "HZDWBB" + y, {"DWZD_BH", "BBZD_BH", "BBZD_DATE", "DWBB_JSRQ", "DWBB_JSSJ", "DWBB_JYBZ"},
             {S(unit), S(report), S(period), S(period + "31"), S("100000"), S("0")});

    // Fixed tables: filled once per database.
    if (db.Query("SELECT 1 FROM LCTZZD").Rows.empty()) {
      // These rows also end the check above for later years: once LCTZZD holds any, the whole
      // block is skipped, grants included.
      for (auto [code, name] : {std::pair{"1", "元"}, {"2", "千元"}, {"3", "万元"}})
        Insert(db, "LCTZZD", {"TZZD_BH", "TZZD_MC"}, {S(code), S(name)});
      for (auto [code, name] : {std::pair{"1", "月报"}, {"2", "季报"}})
        Insert(db, "LCSBXZ", {"SBXZ_ID", "SBXZ_NAME"}, {S(code), S(name)});
      // The codes match the DWZD_SAPCODE of units 0101, 0102 and 0201, and "000" is the default
      // HZ_MACODE.
      for (auto [bu, name] : {std::pair{"1000", "上海公司"}, {"1100", "杭州公司"}, {"2000", "北京公司"}})
        Insert(db, "SAPBU", {"MACODE", "BUCODE", "BUNAME"}, {S("000"), S(bu), S(name)});
      auto grant = [&](const std::string& table, const std::string& code, const std::string& level,
                       const std::string& flags) {
        Insert(db, table, {"QX_USER", "QX_CODE", "QX_LEVEL", "QX_FLAGS"}, {S(kDemoUser), S(code), S(level), S(flags)});
      };
      for (auto unit : {"01", "0101", "0102", "02"}) grant("HZDWQX", unit, "3", "111111");
      // Unit 0201 gets a different level from the others, and 0202 gets no grant at all, so the
      // demo user's rights vary by unit.
      grant("HZDWQX", "0201", "1", "111111");
      for (auto dept : {"01", "0101", "0102", "02"}) grant("HZBMQX", dept, "3", "111111");
      for (auto cat : {"01", "02", "03", "04", "05", "0501"}) grant("HZLBQX", cat, "3", "111111");
      for (auto table : {"HZBBQX", "BBQX"}) {
        for (auto report : {"ZCFZ", "LR", "LR2", "XJLL"}) grant(table, report, "3", "111111");
        grant(table, "FYMX", "3", "110000");
      }
    }
    // A refused commit is reported by the return value, so it is turned into an exception here;
    // otherwise the caller would take the fill as done.
    if (!db.CommitTransaction()) throw EDbError("the demo data were not committed");
  } catch (...) {
    // The rollback never raises, so the caller gets the error that stopped the fill.
    db.RollbackTransaction();
    throw;
  }
}

}  // namespace mvtl::client
