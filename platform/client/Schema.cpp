/*
 * Keeps the table definitions of the database as data and turns them into DDL for PostgreSQL (kind
 * 3) or SQLite (other kinds). BuildTables fills one list, which SchemaTables builds on first use;
 * name lookup, schema creation and the presence check read it from there. A yearly table can exist
 * under its plain name and again with a year appended: YearSuffix picks the suffix,
 * CreateTableStatements appends it and FindTable accepts it when mapping a name back to its
 * definition. The receive staging table stands outside the list and is created separately as a
 * temporary table.
 */
#include "platform/client/Schema.h"

#include "platform/client/DbBackend.h"
#include "platform/client/SqlText.h"

namespace mvtl::client {

namespace {

// Integer and double columns carry size 0, which TypeName never reads; for text the size becomes
// both the VARCHAR length and, outside PostgreSQL, the limit in the CHECK.
TColumnDef T(const std::string& name, int size) { return {name, TColType::Text, size}; }
TColumnDef I(const std::string& name) { return {name, TColType::Integer, 0}; }
TColumnDef D(const std::string& name) { return {name, TColType::Double, 0}; }

constexpr int kCode = 20;    // unit, department, category and report codes
constexpr int kId = 9;       // internal ids
constexpr int kFormula = 255;

// The value columns every cell table shares, after its key.
std::vector<TColumnDef> CellColumns(const std::vector<TColumnDef>& owner) {
  // The owner columns come first and may be empty, as for LCDYZD, which has no owner.
  std::vector<TColumnDef> cols = owner;
  for (auto c : {T("BBZD_BH", kCode), T("BBZD_DATE", 6), T("HZD_ORDE", kId), T("LZD_ORDE", kId),
                 T("H_BZBM", 11), T("L_BZBM", 11), T("DYZD_SJ", 255), D("DYZD_DATA")})
    cols.push_back(c);
  return cols;
}

// One row per owner, report, date, line and column. The key is deferrable because line and column
// ids, which are part of it, can be shifted in bulk; CreateTableStatements acts on that flag for
// PostgreSQL only.
TTableDef CellTable(const std::string& name, const std::string& owner) {
  return {name, true, CellColumns({T(owner, kCode)}), {owner, "BBZD_BH", "BBZD_DATE", "HZD_ORDE", "LZD_ORDE"}, true, {}};
}

TTableDef CalcFormulaTable(const std::string& name, const std::string& owner) {
  std::vector<TColumnDef> cols = {T(owner, kCode), T("BBZD_BH", kCode), T("BBZD_DATE", 6), T("HZD_ORDE", kId),
                                  T("LZD_ORDE", kId), I("DYZD_HOFFSET"), I("DYZD_LOFFSET"), T("DYZD_GSX", kFormula)};
  // Adds DYZD_GSX1 to DYZD_GSX5 behind DYZD_GSX, six formula columns of 255 characters in all.
  for (int i = 1; i <= 5; ++i) cols.push_back(T("DYZD_GSX" + std::to_string(i), kFormula));
  // No unique key: the import stores cells whose ids stayed empty, several per report.
  return {name, true, cols, {}, false, {{{owner, "BBZD_BH", "BBZD_DATE"}, false}}};
}

// An empty owner leaves out both the owner column and its place in the index. There is no key, so
// rows that repeat the same ids are accepted.
TTableDef VerifyFormulaTable(const std::string& name, const std::string& owner, bool yearly) {
  std::vector<TColumnDef> cols;
  if (!owner.empty()) cols.push_back(T(owner, kCode));
  for (auto c : {T("BBZD_BH", kCode), T("BBZD_DATE", 6), T("JYGS_ORDE", kId), T("HZD_ORDE", kId),
                 T("LZD_ORDE", kId), I("DYZD_HOFFSET"), I("DYZD_LOFFSET"), T("JYGS_BJ", 10), T("JYGS_EXP", kFormula),
                 T("JYGS_EXP1", kFormula), T("JYGS_MESS", kFormula), T("JYGS_SHJG", kFormula)})
    cols.push_back(c);
  std::vector<std::string> index = {"BBZD_BH", "BBZD_DATE"};
  // The owner has to lead the index so that a search by owner and report can use it: HZDWJY gets
  // (DWZD_BH, BBZD_BH, BBZD_DATE), HZJYGS just (BBZD_BH, BBZD_DATE).
  if (!owner.empty()) index.insert(index.begin(), owner);
  return {name, yearly, cols, {}, false, {{index, false}}};
}

TTableDef RightsTable(const std::string& name) {
  return {name, false, {T("QX_USER", 40), T("QX_CODE", kCode), T("QX_LEVEL", 4), T("QX_FLAGS", 20)},
          {"QX_USER", "QX_CODE"}, false, {}};
}

// Each entry gives name, yearly flag, columns, key, deferrable flag and indexes, in that order.
// Table and column names must be written in upper case, because the lookups convert only the name
// they are asked for and then compare exactly.
std::vector<TTableDef> BuildTables() {
  std::vector<TTableDef> t;
  // Dictionaries.
  t.push_back({"HZDWZD", true,
               {T("DWZD_ORDE", kId), T("DWZD_BH", kCode), T("DWZD_MC", 40), T("DWZD_JS", 4), T("DWZD_MX", 1),
                T("DWZD_JC", 16), T("DWZD_SAPCODE", kCode)},
               {"DWZD_BH"}, false, {}});
  t.push_back({"RPTBMZD", true, {T("BMZD_BH", kCode), T("BMZD_MC", 60), T("BMZD_JS", 4), T("BMZD_MX", 1)},
               {"BMZD_BH"}, false, {}});
  t.push_back({"HZLBZD", true,
               {T("LBZD_ORDE", kId), T("LBZD_BH", kCode), T("LBZD_MC", 60), T("LBZD_JS", 4), T("LBZD_MX", 1),
                T("LBZD_CON_TYPE", 1)},
               {"LBZD_BH"}, false, {}});
  // Both prefixes get the same five tables, so a column added here appears in the HZ and the LC
  // set alike, for example in HZBBZD and LCBBZD.
  for (std::string prefix : {"HZ", "LC"}) {
    // BBZD_ORDE is unique by itself, apart from the key: the same BBZD_BH under two dates needs
    // two different BBZD_ORDE values.
    t.push_back({prefix + "BBZD", true,
                 {T("BBZD_ORDE", kId), T("BBZD_BH", kCode), T("BBZD_MC", 60), T("BBZD_DATE", 6), I("BBZD_TITLE"),
                  I("BBZD_HEAD"), I("BBZD_BT"), T("BBZD_SBXZ", 10), T("BBZD_TZZD", 10), T("BBZD_ZSHL", 60)},
                 {"BBZD_BH", "BBZD_DATE"}, false, {{{"BBZD_ORDE"}, true}}});
    // The index on HZD_ZB is not unique, so two lines of a report may hold the same value there;
    // HZD_ORDE is what tells them apart.
    t.push_back({prefix + "HZD", true,
                 {T("BBZD_BH", kCode), T("BBZD_DATE", 6), T("HZD_ORDE", kId), I("HZD_ZB"), T("HZD_MC", 100)},
                 {"BBZD_BH", "BBZD_DATE", "HZD_ORDE"}, false, {{{"BBZD_BH", "BBZD_DATE", "HZD_ZB"}, false}}});
    t.push_back({prefix + "LZD", true,
                 {T("BBZD_BH", kCode), T("BBZD_DATE", 6), T("LZD_ORDE", kId), I("LZD_ZB"), T("LZD_MC", 100),
                  T("LZD_SZ", 1), T("LZD_HZ", 1)},
                 {"BBZD_BH", "BBZD_DATE", "LZD_ORDE"}, false, {{{"BBZD_BH", "BBZD_DATE", "LZD_ZB"}, false}}});
    t.push_back({prefix + "BDH", true,
                 {T("BBZD_BH", kCode), T("BBZD_DATE", 6), T("BDH_KSORDE", kId), I("BDH_NUM"), T("BZBM_BM", 11)},
                 {"BBZD_BH", "BBZD_DATE", "BDH_KSORDE"}, false, {}});
    t.push_back({prefix + "BDL", true,
                 {T("BBZD_BH", kCode), T("BBZD_DATE", 6), T("BDL_KSORDE", kId), I("BDL_NUM"), T("BZBM_BM", 11)},
                 {"BBZD_BH", "BBZD_DATE", "BDL_KSORDE"}, false, {}});
  }
  // Cell data.
  t.push_back(CellTable("HZDWSJ", "DWZD_BH"));
  t.push_back(CellTable("HZHZSJ", "LBZD_BH"));
  t.push_back(CellTable("HZBMSJ", "BMZD_BH"));
  t.push_back(CellTable("RPTBMSJ", "BMZD_BH"));
  {
    // Without an owner the key shrinks to four columns, so each report and date holds one set of
    // cells. DYZD_ORDE is appended after the shared columns and stays outside the key.
    TTableDef lc{"LCDYZD", true, CellColumns({}), {"BBZD_BH", "BBZD_DATE", "HZD_ORDE", "LZD_ORDE"}, true, {}};
    lc.Columns.push_back(T("DYZD_ORDE", kId));
    t.push_back(lc);
  }
  // Cells are located here by the integers HZD_ZB and LZD_ZB instead of the text ids of the other
  // cell tables. With no key, the same cell can be stored more than once.
  t.push_back({"SBDWSJ", false,
               {T("DWZD_BH", kCode), T("BBZD_BH", kCode), T("BBZD_DATE", 6), I("HZD_ZB"), I("LZD_ZB"),
                T("H_BZBM", 11), T("L_BZBM", 11), T("DYZD_SJ", 255), D("DYZD_DATA")},
               {}, false, {{{"DWZD_BH", "BBZD_BH", "BBZD_DATE"}, false}}});
  // Receipts and assignments.
  t.push_back({"HZDWBB", true,
               {T("DWZD_BH", kCode), T("BBZD_BH", kCode), T("BBZD_DATE", 6), T("DWBB_JSRQ", 8), T("DWBB_JSSJ", 6),
                T("DWBB_JYBZ", 1)},
               {"DWZD_BH", "BBZD_BH", "BBZD_DATE", "DWBB_JSRQ", "DWBB_JSSJ"}, false, {}});
  // Unlike HZDWBB this table has no key, so identical rows can stand side by side.
  t.push_back({"HZBMBB", true,
               {T("BMZD_BH", kCode), T("BBZD_BH", kCode), T("BBZD_DATE", 6), T("BMBB_JSRQ", 8), T("BMBB_JSSJ", 6)},
               {}, false, {{{"BMZD_BH"}, false}}});
  t.push_back({"HZDWSB", true, {T("DWZD_BH", kCode), T("BBZD_ORDE", kId)}, {"DWZD_BH", "BBZD_ORDE"}, false, {}});
  t.push_back({"RPTBMBB", true, {T("BMZD_BH", kCode), T("BBZD_BH", kCode), T("BBZD_DATE", 6)},
               {"BMZD_BH", "BBZD_BH", "BBZD_DATE"}, false, {}});
  t.push_back({"RPTCFOD", true, {T("BMZD_BH", kCode), T("BBZD_BH", kCode), T("BBZD_DATE", 6), T("CFOD_NOTE", 255)},
               {}, false, {{{"BMZD_BH"}, false}}});
  // Category membership.
  t.push_back({"HZDWLB", true, {T("DWZD_BH", kCode), T("LBZD_BH", kCode)}, {"DWZD_BH", "LBZD_BH"}, false, {}});
  t.push_back({"HZLBCONLB", true, {T("CON_LBBH", kCode), T("LBZD_BH", kCode)}, {"CON_LBBH", "LBZD_BH"}, false, {}});
  t.push_back({"HZLBCONBM", true, {T("CON_BMBH", kCode), T("LBZD_BH", kCode)}, {"CON_BMBH", "LBZD_BH"}, false, {}});
  // The key is CON_OTHER alone, so each CON_OTHER leads to one DWZD_BH, while several CON_OTHER
  // values may share it. The three tables above key on both columns and allow many-to-many links.
  t.push_back({"HZDWCONDW", true, {T("CON_OTHER", kCode), T("DWZD_BH", kCode)}, {"CON_OTHER"}, false, {}});
  // Formulas.
  t.push_back(CalcFormulaTable("HZDWGS", "DWZD_BH"));
  t.push_back(CalcFormulaTable("HZLBGS", "LBZD_BH"));
  t.push_back(CalcFormulaTable("HZBMGS", "BMZD_BH"));
  t.push_back(VerifyFormulaTable("HZDWJY", "DWZD_BH", true));
  t.push_back(VerifyFormulaTable("HZLBJY", "LBZD_BH", true));
  t.push_back(VerifyFormulaTable("HZBMJY", "BMZD_BH", true));
  {
    std::vector<TColumnDef> cols = {T("BBZD_BH", kCode), T("BBZD_DATE", 6), T("DYZD_ORDE", kId), T("HZD_ORDE", kId),
                                    T("LZD_ORDE", kId), T("H_BZBM", 11), T("L_BZBM", 11), I("DYZD_HOFFSET"),
                                    I("DYZD_LOFFSET"), T("DYZD_GSX", kFormula)};
    for (int i = 1; i <= 5; ++i) cols.push_back(T("DYZD_GSX" + std::to_string(i), kFormula));
    cols.push_back(T("DYZD_GSBZ", 10));
    cols.push_back(T("DYZD_GSJB", 10));
    t.push_back({"HZDYZD", false, cols, {}, false, {{{"BBZD_BH", "BBZD_DATE"}, false}}});
  }
  t.push_back(VerifyFormulaTable("HZJYGS", "", false));
  // DG and FX definitions.
  t.push_back({"HZDGSM", true,
               {T("DGSM_DGBH", kCode), T("DGSM_DGSM", 255), T("BBZD_BH", kCode), T("DGSM_BKDW", 60),
                T("DGSM_DGLX", 20), T("DGSM_HJLY", 60), T("LBZD_BH", kCode), T("DGSM_HJWZ", 60), T("DGSM_XSDW", 60),
                T("DGSM_DYDW", 60)},
               {"DGSM_DGBH", "BBZD_BH"}, false, {}});
  t.push_back({"HZDGSZ", true,
               {T("BBZD_BH", kCode), T("DGSZ_DGBH", kCode), T("DGSZ_XSXH", 20), T("LZD_ZB", 20), T("DGSZ_LZLX", 20),
                T("DGSZ_FLHJ", 60), T("DGSZ_HJ", 60), T("DGSZ_BTNR", 255), T("DGSZ_BZBM", 20), T("DGSZ_BTKD", 20)},
               {"BBZD_BH", "DGSZ_DGBH", "DGSZ_XSXH"}, false, {}});
  t.push_back({"HZFXB", true,
               {T("FXB_BH", kCode), T("FXB_MC", 60), T("LBZD_BH", kCode), T("FXB_DWBH", kCode), T("FXB_HHJ", 60),
                T("FXB_LHJ", 60), T("FXB_FLHJ", 60)},
               {"FXB_BH", "LBZD_BH"}, false, {}});
  t.push_back({"HZFXDY", true,
               {T("FXB_BH", kCode), T("FXDY_LZB", 20), T("FXDY_LMC", 60), I("HZD_ZB"), I("LZD_ZB"), T("HZD_BM", 20),
                T("LZD_BM", 20), T("BBZD_BH", kCode), T("DYZD_ZB", 20), T("BZBM_BM", 11)},
               {"FXB_BH", "BBZD_BH", "FXDY_LZB", "HZD_ZB", "LZD_ZB"}, false, {}});
  // Fixed tables.
  t.push_back({"HZSTOB", false, {T("BBBH_SMALL", 8), T("BBBH_BIG", 8)}, {"BBBH_SMALL"}, false, {}});
  t.push_back({"SAPBU", false, {T("MACODE", kCode), T("BUCODE", kCode), T("BUNAME", 60)}, {"MACODE", "BUCODE"}, false,
               {}});
  t.push_back({"LCTZZD", false, {T("TZZD_BH", 10), T("TZZD_MC", 40)}, {"TZZD_BH"}, false, {}});
  t.push_back({"LCSBXZ", false, {T("SBXZ_ID", 10), T("SBXZ_NAME", 40)}, {"SBXZ_ID"}, false, {}});
  t.push_back({"HZLSCFG", false, {T("CFG_KEY", 40), T("CFG_VALUE", 255)}, {"CFG_KEY"}, false, {}});
  t.push_back({"HZORDEID", false, {T("ORDE_KIND", 20), I("ORDE_NEXT")}, {"ORDE_KIND"}, false, {}});
  for (auto name : {"HZDWQX", "HZBMQX", "HZLBQX", "HZBBQX", "BBQX"}) t.push_back(RightsTable(name));
  return t;
}

// PostgreSQL has no type called plain DOUBLE. The SQLite backend derives field types and sizes
// from these very words: INT gives an integer, DOUB a float, and VARCHAR(20) a string of size 20.
// A renamed type must still match there.
std::string TypeName(const TColumnDef& c, int dbKind) {
  switch (c.Type) {
    case TColType::Integer: return "INTEGER";
    case TColType::Double: return dbKind == 3 ? "DOUBLE PRECISION" : "DOUBLE";
    case TColType::Text: break;
  }
  return "VARCHAR(" + std::to_string(c.Size) + ")";
}

// A column of the CREATE statement. SQLite takes any length for VARCHAR(n),
// so the length is checked there.
std::string ColumnDdl(const TColumnDef& c, int dbKind) {
  std::string ddl = c.Name + " " + TypeName(c, dbKind);
  // DWZD_BH becomes "DWZD_BH VARCHAR(20) CHECK (length(DWZD_BH) <= 20)". A NULL passes, since a
  // CHECK rejects a row only when its condition is false.
  if (c.Type == TColType::Text && dbKind != 3)
    ddl += " CHECK (length(" + c.Name + ") <= " + std::to_string(c.Size) + ")";
  return ddl;
}

std::string ColumnList(const TTableDef& table, int dbKind) {
  std::string out;
  for (const auto& c : table.Columns) out += (out.empty() ? "" : ", ") + ColumnDdl(c, dbKind);
  return out;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

// Finds a column whatever the case of the name, or returns nullptr. The pointer leads into
// Columns, so it is valid only while this definition lives and its column list is unchanged.
const TColumnDef* TTableDef::Column(const std::string& name) const {
  std::string upper = UpperAscii(name);
  for (const auto& c : Columns)
    if (c.Name == upper) return &c;
  return nullptr;
}

const std::vector<TTableDef>& SchemaTables() {
  // Built once, on the first call, and never changed afterwards, so pointers handed out by
  // FindTable stay valid for the rest of the run.
  static const std::vector<TTableDef> tables = BuildTables();
  return tables;
}

const TTableDef* FindTable(const std::string& name) {
  std::string upper = UpperAscii(name);
  for (const auto& t : SchemaTables()) {
    if (t.Name == upper) return &t;
    // The length test comes first so that exactly four characters are left to check as digits.
    // HZDWZD2023 has 6 + 4 characters and finds HZDWZD; HZDWZD23 finds nothing, and neither does
    // LCTZZD2023, because LCTZZD is not yearly.
    if (t.Yearly && upper.size() == t.Name.size() + 4 && upper.compare(0, t.Name.size(), t.Name) == 0) {
      bool digits = true;
      for (size_t i = t.Name.size(); i < upper.size(); ++i) digits = digits && upper[i] >= '0' && upper[i] <= '9';
      if (digits) return &t;
    }
  }
  return nullptr;
}

// Years compare as text, which matches their order in time only when both have the same number of
// digits. "2023" against "2024" gives "2023"; the current year, a later one or an empty work year
// gives the empty suffix, and so the plain table names.
std::string YearSuffix(const std::string& workYear, const std::string& currentYear) {
  return workYear < currentYear ? workYear : std::string();
}

std::vector<std::string> CreateTableStatements(const TTableDef& table, const std::string& suffix, int dbKind) {
  // A table that is not yearly ignores the suffix, so creating the schema for another year meets
  // it again and leaves it alone through IF NOT EXISTS. That test looks at the name only: an
  // existing table keeps its old columns even if the definition has changed.
  std::string name = table.Name + (table.Yearly ? suffix : std::string());
  std::string ddl = "CREATE TABLE IF NOT EXISTS " + name + " (" + ColumnList(table, dbKind);
  if (!table.Key.empty()) {
    // The constraint name carries the suffix too, as in HZDWZD2023_PK, because PostgreSQL backs
    // the key with an index of that name and index names must be unique within a schema.
    ddl += ", CONSTRAINT " + name + "_PK PRIMARY KEY (" + Join(table.Key) + ")";
    // A shift of cell ids may meet itself within one statement; PostgreSQL
    // checks the key at the statement's end. SQLite checks row by row, so
    // the checker moves one line at a time there, farthest line first.
    if (table.DeferrableKey && dbKind == 3) ddl += " DEFERRABLE INITIALLY IMMEDIATE";
  }
  ddl += ")";
  std::vector<std::string> out = {ddl};
  int n = 0;
  // Indexes are numbered by position, HZBBZD_I1 being the first. IF NOT EXISTS compares names
  // alone, so reordering or changing the entries does not alter indexes a database already has.
  for (const auto& index : table.Indexes)
    out.push_back(std::string("CREATE ") + (index.Unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " + name + "_I" +
                  std::to_string(++n) + " ON " + name + " (" + Join(index.Columns) + ")");
  return out;
}

std::vector<std::string> DatabaseTables(TDbBackend& db) {
  const std::string sql = db.Kind() == 3 ? "SELECT table_name FROM information_schema.tables "
                                           "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'"
                                         : "SELECT name FROM sqlite_master WHERE type = 'table'";
  std::vector<std::string> names;
  // PostgreSQL folds unquoted names to lower case, so hzdwzd comes back as HZDWZD here and matches
  // the spelling of the definitions.
  for (const auto& row : db.Query(sql).Rows)
    if (auto name = std::get_if<std::string>(&row.at(0))) names.push_back(UpperAscii(*name));
  return names;
}

// Probes each fixed table with a query that can return no row, so only its failure matters. Yearly
// tables are skipped since their names depend on the year. Any EDbError ends the probe with false,
// whatever its cause.
bool HasSchema(TDbBackend& db) {
  for (const auto& table : SchemaTables()) {
    if (table.Yearly) continue;
    try {
      db.Query("SELECT 1 FROM " + table.Name + " WHERE 1 = 0");
    } catch (const EDbError&) {
      return false;
    }
  }
  return true;
}

const TTableDef& ReceiveStagingTable() {
  // Indexed by the coordinates the store joins the dictionaries on.
  static const TTableDef table{"DWSJ", false,
                               {T("DWZD_BH", kCode), T("BBZD_BH", kCode), T("BBZD_DATE", 6), I("HZD_ZB"), I("LZD_ZB"),
                                T("DYZD_SJ", 255), D("DYZD_DATA"), T("H_BZBM", 11), T("L_BZBM", 11)},
                               {}, false, {{{"HZD_ZB", "LZD_ZB"}, false}}};
  return table;
}

// There is no IF NOT EXISTS here, so a second call for the same name on one connection fails until
// the first table is dropped. A key in the definition would not be written out.
std::vector<std::string> CreateTemporaryTableStatements(const TTableDef& table, const std::string& name, int dbKind) {
  std::vector<std::string> out = {"CREATE TEMPORARY TABLE " + name + " (" + ColumnList(table, dbKind) + ")"};
  // SQLite joins by nested loops only: a temporary table without an index
  // gets one built for it whenever a join reads it. PostgreSQL hashes it.
  if (dbKind == 3) return out;
  int n = 0;
  for (const auto& index : table.Indexes)
    out.push_back(std::string("CREATE ") + (index.Unique ? "UNIQUE " : "") + "INDEX " + name + "_I" +
                  std::to_string(++n) + " ON " + name + " (" + Join(index.Columns) + ")");
  return out;
}

void CreateSchema(TDbBackend& db, const std::string& workYear, const std::string& currentYear) {
  std::string script;
  // This part must precede the tables and survive repetition: an existing domain raises
  // duplicate_object, which is caught so that it does not abort the transaction, and the function
  // is simply replaced. PostgreSQL itself offers two-argument round for numeric only.
  if (db.Kind() == 3) {
    // Compatibility objects the library's SQL relies on.
    script +=
        "DO $$ BEGIN CREATE DOMAIN u001 AS DOUBLE PRECISION; EXCEPTION WHEN duplicate_object THEN NULL; END $$;\n"
        "CREATE OR REPLACE FUNCTION round(double precision, integer) RETURNS double precision AS "
        "'SELECT pg_catalog.round($1::numeric, $2)::double precision' LANGUAGE sql IMMUTABLE STRICT;\n";
  }
  std::string suffix = YearSuffix(workYear, currentYear);
  for (const auto& table : SchemaTables())
    for (const auto& statement : CreateTableStatements(table, suffix, db.Kind())) script += statement + ";\n";
  // Both engines treat DDL as transactional, so nothing is committed unless the script reaches
  // COMMIT. Call this outside a transaction, because SQLite refuses a BEGIN within another.
  db.Script("BEGIN;\n" + script + "COMMIT;");
}

}  // namespace mvtl::client
