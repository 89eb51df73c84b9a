// The demo consolidation group: what `mvtl init --demo` and the test fixture
// (tests/support/TestDb.h) put into a new database. Tests of every subsystem
// are written against exactly these codes; change them only with their tests.
//
// Working period: "03" of the working year Y (periods Y03, the working one,
// and Y02, the month before). All ids below are for Y = 2026; other years
// use their own two last digits where "26" stands (see the id helpers).
//
// Configuration (GetLsCfg): ZW_ZRSTRU "22" (units: levels of 2 and 2
// characters), ZW_BMSTRU "22", HZ_MACODE "000".
//
// Units HZDWZD (code, name, short name, level, leaf, SAP code, id):
//   01    East Group        东部集团   1 0 -     D00000001
//   0101  Shanghai Co.      上海公司   2 1 1000  D00000002
//   0102  Hangzhou Co.      杭州公司   2 1 1100  D00000003
//   02    North Group       北部集团   1 0 -     D00000004
//   0201  Beijing Co.       北京公司   2 1 2000  D00000005
//   0202  Tianjin Co.       天津公司   2 1 -     D00000006
// Departments RPTBMZD: 01 Finance 财务部 (1,0), 0101 Accounting 会计科 (2,1),
//   0102 Treasury 资金科 (2,1), 02 Sales 销售部 (1,1).
// Categories HZLBZD (code, name, level, leaf, contains, id):
//   01    Whole group   全集团     1 1 "1" categories 02, 03   C00000001
//   02    East consol.  东部合并   1 1 "0" units 0101, 0102     C00000002
//   03    North consol. 北部合并   1 1 "0" units 0201, 0202     C00000003
//   04    Functions     职能部门   1 1 "2" departments 0101, 0102 C00000004
//   05    Groupings     分组       1 0 -                         C00000005
//   0501  Empty         空类别     2 1 "0" no members            C00000006
// Reports HZBBZD (and LCBBZD alike) for Y03 and Y02 (code, name, title,
// head, body rows, nature, amount unit; body rows are coordinates
// title+head+1 .. title+head+body; columns 1..3):
//   ZCFZ  资产负债表        2 1 5  "1" ""   rows 4..8; col 1 text, 2 LZD_SZ "1", 3 LZD_HZ "Y"
//   LR    利润表            1 1 4  "1" ""   rows 3..6; col 1 text, 2 and 3 LZD_SZ "1"
//   LR2   利润表(千元)      1 1 4  "1" "2"  as LR (LR in thousands: code LR + amount unit 2)
//   XJLL  现金流量表        1 1 6  "2" ""   rows 3..8; col 1 text, 2 LZD_SZ "1";
//                                           floating rows from row 5, 3 rows, code "XJ"
//   FYMX  费用明细表        1 1 3  "1" ""   rows 3..5; col 1 text, 2 LZD_SZ "1" (departments)
// Report ids: DemoReportId(code, period); row and column ids DemoRowId /
// DemoColumnId (e.g. ZCFZ 202603 row 4 → "H1260304", column 2 → "L1260302").
// Floating block of XJLL: HZBDH with BDH_KSORDE = the id of row 5, BDH_NUM 3,
// BZBM_BM "XJ".
// Unit–report HZDWSB (both periods): 0101 ZCFZ LR XJLL; 0102 ZCFZ LR;
//   0201 ZCFZ LR LR2; 0202 ZCFZ.
// Department–report RPTBMBB (both periods): 0101 FYMX; 0102 FYMX LR; 02 FYMX.
// Category members: HZDWLB 02 ← 0101 0102, 03 ← 0201 0202;
//   HZLBCONLB 01 ← 02 03; HZLBCONBM 04 ← 0101 0102.
// Amount units LCTZZD: 1 元, 2 千元, 3 万元. Natures LCSBXZ: 1 月报, 2 季报.
// Unit code correspondence HZDWCONDW: SH001 → 0101, BJ001 → 0201.
// SAPBU (MACODE 000): 1000 上海公司, 1100 杭州公司, 2000 北京公司.
// Rights of the demo user "DEMO" (kDemoUser):
//   HZDWQX level "3" on 01 0101 0102 02; level "1" on 0201; none on 0202.
//   HZBMQX "3" on every department; HZLBQX "3" on every category.
//   HZBBQX and BBQX flags "111111" on ZCFZ LR LR2 XJLL, "110000" on FYMX
//   (the demo user may not receive FYMX).
// Stored cells of Y03 in HZDWSJ (DemoCells lists them all): ZCFZ of 0101,
//   0102 and 0201, LR of 0101; HZBMSJ: FYMX of departments 0101 and 0102.
// Receipts HZDWBB of Y03 (date Y0331, time 100000): 0101 ZCFZ, LR, XJLL
//   (0101 complete for the month); 0102 ZCFZ only (incomplete).
#pragma once

#include <string>
#include <vector>

namespace mvtl::client {

class TDbBackend;

inline constexpr const char* kDemoUser = "DEMO";
inline constexpr const char* kDemoPeriod = "03";
inline constexpr const char* kDemoPreviousPeriod = "02";

// Index of a demo report: ZCFZ 1, LR 2, LR2 3, XJLL 4, FYMX 5; 0 for others.
int DemoReportIndex(const std::string& report);
// "R" + period + two-digit index, e.g. ("ZCFZ", "202603") → "R20260301".
std::string DemoReportId(const std::string& report, const std::string& period);
// "H" + index + yymm + two-digit row, e.g. ("ZCFZ", "202603", 4) → "H1260304".
std::string DemoRowId(const std::string& report, const std::string& period, int row);
// "L" + index + yymm + two-digit column.
std::string DemoColumnId(const std::string& report, const std::string& period, int column);

// One stored demo cell: owner (unit or department code), report, row and
// column coordinates, text and number (a text cell has no number).
struct TDemoCell {
  std::string Owner;
  std::string Report;
  int Row;
  int Column;
  std::string Text;
  bool HasNumber;
  double Number;
};
// The cells of HZDWSJ (unit owners) and HZBMSJ (department owners) in Y03.
const std::vector<TDemoCell>& DemoUnitCells();
const std::vector<TDemoCell>& DemoDeptCells();

// Fills the demo group into the year tables of `workYear` (suffix as the
// schema was created with) and the fixed tables. Raises EDbError.
void FillDemoData(TDbBackend& db, const std::string& workYear, const std::string& suffix);

// The configuration rows every new database gets (also without --demo).
void FillDefaultConfig(TDbBackend& db);

}  // namespace mvtl::client
