/*
 * Finds the newest year of a database, the one whose year tables carry no suffix, and opens the
 * next one. The year comes from a HZLSCFG row or, failing that, from the periods stored in the
 * unsuffixed tables. Opening a year renames those tables to the old year's suffix, creates fresh
 * ones and copies part of the rows across. NewYearStatements only builds that SQL; OpenNewYear
 * checks the years, runs the list in one write scope and then moves CurrentYear.
 */
#include "platform/client/Years.h"

#include <algorithm>
#include <set>

#include "platform/client/ClientImpl.h"
#include "platform/client/DbBackend.h"
#include "platform/client/Schema.h"
#include "platform/client/SqlText.h"

namespace mvtl::client {

namespace {

// A NULL or a number gives an empty string, which IsYear then rejects.
std::string TextOf(const TValue& v) {
  auto s = std::get_if<std::string>(&v);
  return s ? *s : std::string();
}

// Exactly four ASCII digits. The fixed width lets years be compared as strings, and a checked year
// can be spliced into a table name.
bool IsYear(const std::string& s) {
  return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The unsuffixed tables whose rows carry a period.
constexpr const char* kDatedTables[] = {"HZBBZD", "LCBBZD", "HZDWSJ", "HZHZSJ", "HZDWBB", "RPTBMBB", "LCDYZD"};

}  // namespace

// A missing row and a malformed value both give an empty string, so NewestYear falls back to
// inference.
std::string RecordedNewestYear(TDbBackend& db) {
  TDataPacket p = db.Query("SELECT CFG_VALUE FROM HZLSCFG WHERE CFG_KEY = ?", {std::string(kNewestYearKey)});
  if (p.Rows.empty()) return {};
  std::string year = TextOf(p.Rows[0].at(0));
  return IsYear(year) ? year : std::string();
}

// HZDWSJ2023 has four characters more than its base name HZDWSJ and yields 2023. The set drops
// duplicates and sorts, so the last element is the latest past year.
std::vector<std::string> SuffixedYears(TDbBackend& db) {
  std::set<std::string> years;
  for (const std::string& name : DatabaseTables(db)) {
    const TTableDef* table = FindTable(name);
    if (table && table->Yearly && name.size() == table->Name.size() + 4) years.insert(name.substr(table->Name.size()));
  }
  return {years.begin(), years.end()};
}

// Answers only when all rows agree: 202401 and 202412 both give 2024, while a single blank or NULL
// period adds a second entry and makes the result empty.
std::string InferredNewestYear(TDbBackend& db) {
  std::set<std::string> years;
  for (const char* table : kDatedTables)
    for (const auto& row : db.Query(std::string("SELECT DISTINCT substr(BBZD_DATE, 1, 4) FROM ") + table).Rows)
      years.insert(TextOf(row.at(0)));
  if (years.size() != 1 || !IsYear(*years.begin())) return {};
  const std::vector<std::string> past = SuffixedYears(db);
  // With 2024 inferred, an existing HZDWSJ2024 contradicts it, since the newest year's tables have
  // no suffix.
  if (!past.empty() && past.back() >= *years.begin()) return {};
  return *years.begin();
}

std::string NewestYear(TDbBackend& db) {
  std::string year = RecordedNewestYear(db);
  return year.empty() ? InferredNewestYear(db) : year;
}

void RecordNewestYear(TDbBackend& db, const std::string& year) {
  db.Exec("DELETE FROM HZLSCFG WHERE CFG_KEY = ?", {std::string(kNewestYearKey)});
  db.Exec("INSERT INTO HZLSCFG (CFG_KEY, CFG_VALUE) VALUES (?, ?)", {std::string(kNewestYearKey), year});
}

// With newest year 2024, asking for 2023 looks for HZDWSJ2023 and asking for 2024 looks for
// HZDWSJ; one absent yearly table is enough for false.
bool HasYearTables(TDbBackend& db, const std::string& year, const std::string& newestYear) {
  const std::vector<std::string> names = DatabaseTables(db);
  const std::string suffix = YearSuffix(year, newestYear);
  for (const auto& table : SchemaTables())
    if (table.Yearly && std::find(names.begin(), names.end(), table.Name + suffix) == names.end()) return false;
  return true;
}

// Yearly tables not listed here start the new year empty. Each name must be a yearly table of the
// schema, because NewYearStatements uses FindTable's result directly.
const std::vector<std::string>& CarriedYearTables() {
  static const std::vector<std::string> tables = {"HZDWZD",    "RPTBMZD", "HZLBZD", "HZDWLB", "HZLBCONLB", "HZLBCONBM",
                                                  "HZDWCONDW", "HZBBZD",  "HZHZD",  "HZLZD",  "HZBDH",     "HZBDL",
                                                  "LCBBZD",    "LCHZD",   "LCLZD",  "LCBDH",  "LCBDL",     "HZDWSB",
                                                  "RPTBMBB",   "HZDGSM",  "HZDGSZ", "HZFXB",  "HZFXDY"};
  return tables;
}

// Order matters: a table's old names must be freed before its fresh copy is created, and rows are
// copied once all tables exist.
std::vector<std::string> NewYearStatements(int dbKind, const std::string& newestYear, const std::string& newYear) {
  std::vector<std::string> out;
  const std::string& old = newestYear;
  for (const auto& table : SchemaTables()) {
    if (!table.Yearly) continue;
    const std::string& base = table.Name;
    out.push_back("ALTER TABLE " + base + " RENAME TO " + base + old);
    // Keys and indexes are named after their table, and the fresh table
    // needs those names again.
    if (dbKind == 3) {
      if (!table.Key.empty())
        out.push_back("ALTER TABLE " + base + old + " RENAME CONSTRAINT " + base + "_PK TO " + base + old + "_PK");
      for (size_t i = 1; i <= table.Indexes.size(); ++i)
        out.push_back("ALTER INDEX " + base + "_I" + std::to_string(i) + " RENAME TO " + base + old + "_I" +
                      std::to_string(i));
    } else {
      // SQLite cannot rename an index: it is made again under its new name.
      for (size_t i = 1; i <= table.Indexes.size(); ++i) out.push_back("DROP INDEX " + base + "_I" + std::to_string(i));
      std::vector<std::string> again = CreateTableStatements(table, old, dbKind);
      // The first statement creates the table, which already exists under its new name; only the
      // index statements after it are wanted.
      out.insert(out.end(), again.begin() + 1, again.end());
    }
    for (const std::string& create : CreateTableStatements(table, "", dbKind)) out.push_back(create);
  }
  for (const std::string& base : CarriedYearTables()) {
    const TTableDef* table = FindTable(base);
    std::string columns, values;
    bool dated = false;
    for (const auto& c : table->Columns) {
      columns += (columns.empty() ? "" : ", ") + c.Name;
      const bool period = c.Name == "BBZD_DATE";
      dated = dated || period;
      // The period keeps its part after the year: opening 2025 turns 202403 into 202503.
      values += (values.empty() ? "" : ", ") + (period ? QuoteLiteral(newYear) + " || substr(BBZD_DATE, 5)" : c.Name);
    }
    // Rows of another year, which a mistaken working year may have left in
    // these tables, do not move into the new one.
    out.push_back("INSERT INTO " + base + " (" + columns + ") SELECT " + values + " FROM " + base + old +
                  (dated ? " WHERE substr(BBZD_DATE, 1, 4) = " + QuoteLiteral(old) : std::string()));
  }
  out.push_back("DELETE FROM HZLSCFG WHERE CFG_KEY = " + QuoteLiteral(kNewestYearKey));
  out.push_back("INSERT INTO HZLSCFG (CFG_KEY, CFG_VALUE) VALUES (" + QuoteLiteral(kNewestYearKey) + ", " +
                QuoteLiteral(newYear) + ")");
  return out;
}

}  // namespace mvtl::client

// ---------------------------------------------------------------- TAppClient

void TAppClient::OpenNewYear(const std::string& year) {
  using namespace mvtl::client;
  if (!IsYear(year) || !IsYear(CurrentYear) || year <= CurrentYear)
    throw EDbError("the year " + year + " is not after the newest year " + CurrentYear);
  TDbBackend& db = Backend();
  const std::vector<std::string> past = SuffixedYears(db);
  // Renaming to the CurrentYear suffix would collide with these tables.
  if (std::find(past.begin(), past.end(), CurrentYear) != past.end())
    throw EDbError("the database holds tables of " + CurrentYear + " with and without its suffix");
  {
    // An exception skips the commit and the lines after it, so CurrentYear still names the old
    // year.
    TWriteScope scope(*FImpl);
    for (const std::string& statement : NewYearStatements(db.Kind(), CurrentYear, year)) FImpl->Write(statement);
    scope.Commit();
  }
  CurrentYear = year;
  RefreshTableNames();
}
