/*
 * Runs a database path once undisturbed to count its statements and record its result, then again
 * with one statement refused at a time, and finally with the first commit and the first
 * transaction start refused. The tables are put back from one copy before each of these later
 * runs. Afterwards their rows are sorted into units and compared as texts: units the path reports
 * stored must match the undisturbed result, the others the original state. The path must therefore
 * issue the same statements whenever it starts from the same data.
 */
#include "tests/support/StatementSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/client/Schema.h"
#include "platform/vcl/ScriptedDesktop.h"

namespace {

// Texts serve only for comparing. 17 significant digits keep any two different doubles apart, and
// the longest such text, 24 characters, fits the buffer.
std::string Text(const TValue& v) {
  if (IsNull(v)) return "~";
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&v)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", *d);
    return buffer;
  }
  return std::get<std::string>(v);
}

// Names are put in upper case so that both backends give the same keys, which kIdCounter and the
// table names in TSweepPath are matched against. Used unquoted in SQL, they still find the tables.
std::vector<std::string> TableNames(TTestDb& db) {
  const std::string sql = db.Backend() == TBackend::SQLite
                              ? "SELECT name FROM sqlite_master WHERE type = 'table'"
                              : "SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' "
                                "AND table_type = 'BASE TABLE'";
  std::vector<std::string> names;
  for (const auto& row : db.Query(sql).Rows) {
    std::string name = std::get<std::string>(row.at(0));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    names.push_back(name);
  }
  return names;
}

// The rows of every table with their values, for putting the database back.
struct TDbCopy {
  // Keeps the typed values, which putting rows back needs; TDbState holds only their texts.
  std::map<std::string, TDataPacket> Tables;
};

TDbCopy CopyTables(TTestDb& db) {
  TDbCopy copy;
  for (const std::string& name : TableNames(db)) copy.Tables[name] = db.Query("SELECT * FROM " + name);
  return copy;
}

// The queries set no row order, so the texts are sorted to make equal contents compare equal.
// Fields are joined by tabs in column order, which MaskField and OwnerReportUnits count on.
std::vector<std::string> RowTexts(const TDataPacket& p) {
  std::vector<std::string> rows;
  for (const auto& row : p.Rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "\t" : "") + Text(row[i]);
    rows.push_back(line);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

TDbState StateOf(const TDbCopy& copy) {
  TDbState s;
  for (const auto& [name, packet] : copy.Tables) s.Tables[name] = RowTexts(packet);
  return s;
}

// Puts back the tables that differ from the copy and drops tables it lacks.
void Restore(TTestDb& db, const TDbCopy& copy, const TDbState& original) {
  // Working from the current state means only tables the last run touched are rewritten.
  const TDbState now = ReadDbState(db);
  for (const auto& [name, rows] : now.Tables) {
    auto was = original.Tables.find(name);
    if (was == original.Tables.end()) {
      db.Exec("DROP TABLE " + name);
      continue;
    }
    if (was->second == rows) continue;
    db.Exec("DELETE FROM " + name);
    const TDataPacket& p = copy.Tables.at(name);
    std::string columns, marks;
    // Three fields A, B, C give the columns "A, B, C" and the marks "?, ?, ?". Binding the values
    // spares quoting them.
    for (std::size_t i = 0; i < p.Fields.size(); ++i) {
      columns += (i ? ", " : "") + p.Fields[i].Name;
      marks += i ? ", ?" : "?";
    }
    for (const auto& row : p.Rows) db.Exec("INSERT INTO " + name + " (" + columns + ") VALUES (" + marks + ")", row);
  }
}

// The id counter hands out ids in the client's own transaction, as a
// sequence does: a failed path may leave a gap in the ids, nothing else.
const char* kIdCounter = "HZORDEID";

// Replaces the field at `index` of a tab-separated row.
void MaskField(std::string& row, std::size_t index) {
  // The index counts from 0: index 1 turns "7, 15, x" (tabs for commas) into "7, <id>, x". A row
  // with too few fields stays as it is.
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    start = row.find('\t', start);
    if (start == std::string::npos) return;
    ++start;
  }
  const std::size_t end = row.find('\t', start);
  row.replace(start, end == std::string::npos ? std::string::npos : end - start, "<id>");
}

using TUnitRows = std::map<std::string, std::map<std::string, std::vector<std::string>>>;  // unit → table → rows

TUnitRows ByUnit(const TDbState& s, const TSweepPath& path) {
  TUnitRows out;
  for (const auto& [table, rows] : s.Tables) {
    if (table == kIdCounter) continue;
    out[""][table];  // every table is seen, empty or not
    const auto id = path.IdColumns.find(table);
    for (std::string row : rows) {
      // Ids are masked before the unit is chosen, so rows that differ only in their id compare
      // equal and UnitOf sees the mask, not the number.
      if (id != path.IdColumns.end()) MaskField(row, id->second);
      out[path.UnitOf ? path.UnitOf(table, row) : ""][table].push_back(row);
    }
    // Masking can upset the sorted order, and the comparisons in Check and Difference need it.
    for (auto& [unit, tables] : out)
      if (auto t = tables.find(table); t != tables.end()) std::sort(t->second.begin(), t->second.end());
  }
  return out;
}

// What differs between two tables' rows, for the failure message.
std::string Difference(const std::string& table, const std::vector<std::string>& want,
                       const std::vector<std::string>& got) {
  std::ostringstream out;
  out << table << ":";
  // Repeated rows count: one wanted twice but found once is listed as missing once. At most four
  // missing rows and eight rows in all are shown.
  std::vector<std::string> missing, extra;
  std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(missing));
  std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(extra));
  int shown = 0;
  for (const auto& r : missing)
    if (shown++ < 4) out << "\n    missing " << r;
  for (const auto& r : extra)
    if (shown++ < 8) out << "\n    extra   " << r;
  return out.str();
}

// Each unit's rows must be as the clean run left them when reported stored,
// else as they were; returns the differences.
std::string Check(const TDbState& original, const TDbState& clean, const TDbState& after, const TStoredUnits& stored,
                  const TSweepPath& path) {
  const TUnitRows before = ByUnit(original, path), done = ByUnit(clean, path), now = ByUnit(after, path);
  // Units come from all three states, so one that exists only after a refused run is checked too.
  std::set<std::string> units;
  for (const auto* m : {&before, &done, &now})
    for (const auto& [unit, tables] : *m) units.insert(unit);
  std::string faults;
  auto rowsOfUnit = [](const TUnitRows& m, const std::string& unit) {
    auto u = m.find(unit);
    return u == m.end() ? std::map<std::string, std::vector<std::string>>{} : u->second;
  };
  auto withoutEmpty = [](std::map<std::string, std::vector<std::string>> tables) {
    std::erase_if(tables, [](const auto& t) { return t.second.empty(); });
    return tables;
  };
  for (const std::string& unit : units) {
    // A unit reported as AnyState may end either way. The unit "", which holds rows belonging to
    // no unit, cannot be excused like this.
    if (!unit.empty() && stored.count(AnyState(unit))) continue;
    // For a unit reported as WholeOrAsItWas the rows themselves decide: if they equal the clean
    // result they are held to it, otherwise to the original, so a half-done unit shows up as a
    // fault.
    const bool whole = !unit.empty() && stored.count(WholeOrAsItWas(unit)) &&
                       withoutEmpty(rowsOfUnit(now, unit)) == withoutEmpty(rowsOfUnit(done, unit));
    // Without UnitOf all rows fall under "", so such a path reports success by returning a set
    // that holds "".
    const TUnitRows& expected = stored.count(unit) || whole ? done : before;
    std::set<std::string> tables;
    for (const auto* m : {&expected, &now})
      if (auto u = m->find(unit); u != m->end())
        for (const auto& [table, rows] : u->second) tables.insert(table);
    for (const std::string& table : tables) {
      auto rowsOf = [&](const TUnitRows& m) -> std::vector<std::string> {
        auto u = m.find(unit);
        if (u == m.end()) return {};
        auto t = u->second.find(table);
        return t == u->second.end() ? std::vector<std::string>{} : t->second;
      };
      // Whether a table exists is checked under "" alone, since ByUnit enters the tables there
      // even when empty. A work table left by a refused run is thus found without any rows in it.
      const bool tableKnown = after.Tables.count(table) > 0;
      const bool tableWanted = (stored.count(unit) ? clean : original).Tables.count(table) > 0;
      if (unit.empty() && tableKnown != tableWanted)
        faults += "\n  table " + table + (tableKnown ? " left behind" : " missing");
      const auto want = rowsOf(expected), got = rowsOf(now);
      if (want != got)
        faults += "\n  unit '" + unit + "' (" + (stored.count(unit)                   ? "reported stored"
                                   : stored.count(WholeOrAsItWas(unit)) ? "neither whole nor as it was"
                                                                        : "not stored") + ") " +
                  Difference(table, want, got);
    }
  }
  return faults;
}

}  // namespace

// The unit is the row's first two fields: "0101\tR01\t202603" gives "0101\tR01". The listed tables
// must therefore begin with the owner and report columns, and their names must be in upper case.
std::function<std::string(const std::string&, const std::string&)> OwnerReportUnits(std::set<std::string> tables) {
  return [tables = std::move(tables)](const std::string& table, const std::string& row) -> std::string {
    if (!tables.count(table)) return "";
    const std::size_t owner = row.find('\t');
    return row.substr(0, row.find('\t', owner + 1));
  };
}

TDbState ReadDbState(TTestDb& db) {
  TDbState s;
  for (const std::string& name : TableNames(db)) s.Tables[name] = RowTexts(db.Query("SELECT * FROM " + name));
  return s;
}

long SweepStatements(TTestDb& db, const TSweepPath& path) {
  TAppClient& client = db.Client();
  // Taken before the path first runs, as all later restoring and comparing rests on it.
  const TDbCopy copy = CopyTables(db);
  const TDbState original = StateOf(copy);

  auto run = [&](const std::string& fault, std::function<void()> inject) -> TStoredUnits {
    // Prepare comes before the counts are reset and the fault is set, so its own statements are
    // neither counted nor refused.
    if (path.Prepare) path.Prepare();
    std::function<void(const std::string&)> onFailure;
    // A refused run may leave the script early, which is no test failure, so the desktop's failure
    // handler is set aside until the unused steps are dropped. The clean run keeps it.
    if (path.Desktop && inject) {
      onFailure = path.Desktop->OnFailure;
      path.Desktop->OnFailure = nullptr;
    }
    client.ResetCounts();
    if (inject) inject();
    TStoredUnits stored;
    try {
      stored = path.Run();
    } catch (const std::exception&) {
      stored.clear();  // a refused query ends the path, as at the command's frame
    }
    // A fault that was not reached, such as a refused commit on a path without one, must not stay
    // set for later work.
    client.ClearFaults();
    if (path.Desktop) {
      // Steps left over from a run cut short would otherwise answer the next one.
      path.Desktop->DropUnused();
      if (inject) path.Desktop->OnFailure = onFailure;
    }
    EXPECT_FALSE(client.InTransaction()) << "a transaction was left open, " << fault;
    // Ends the transaction after reporting it, so that the following rounds do not run inside it.
    if (client.InTransaction()) client.Rollback();
    return stored;
  };

  // The clean run has to come first: its statement count sets the length of the sweep and its end
  // state is the measure for stored units.
  const TStoredUnits cleanStored = run("clean run", nullptr);
  const long statements = client.Counts().Statements();
  const TDbState clean = ReadDbState(db);
  // If nothing changed, clean and original would be equal and the later comparisons could not tell
  // stored from not stored.
  if (path.MustChange) {
    EXPECT_NE(clean.Tables, original.Tables) << "the clean run changed nothing";
  }
  // The clean run must report what it stored.
  EXPECT_EQ(Check(original, clean, clean, cleanStored, path), "") << "clean run";

  auto sweep = [&](const std::string& fault, std::function<void()> inject) {
    Restore(db, copy, original);
    const TStoredUnits stored = run(fault, inject);
    const std::string faults = Check(original, clean, ReadDbState(db), stored, path);
    EXPECT_EQ(faults, "") << fault;
  };
  // With 12 statements there are 12 rounds, each refusing just one, so a path that carries on
  // after a refusal is tested on its remaining work too.
  for (long n = 1; n <= statements; ++n)
    sweep("statement " + std::to_string(n) + " of " + std::to_string(statements) + " refused",
          [&client, n] { client.FailStatement(n); });
  sweep("the first commit refused", [&client] { client.FailNextCommit(); });
  sweep("the first StartTRN refused", [&client] { client.FailNextBegin(); });
  // Leaves the caller the data it started with.
  Restore(db, copy, original);
  return statements;
}
