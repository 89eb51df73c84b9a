// The providers the client serves to client datasets, and the smart
// selectors. Every value is bound; only names from our own schema are spliced.
#include <map>
#include <utility>

#include "lang/Multlang.h"
#include "platform/client/ClientImpl.h"
#include "platform/client/Schema.h"
#include "platform/client/SqlText.h"

using namespace mvtl::client;

namespace mvtl::client {

// The first schema table that has the column decides its type and size, so a name used by several
// tables takes the definition of the earliest in SchemaTables(). A name no table has becomes a
// string field of size 0 and raises nothing.
TFieldDef FieldFor(const std::string& column) {
  std::string upper = UpperAscii(column);
  for (const auto& t : SchemaTables())
    if (const TColumnDef* c = t.Column(upper)) {
      TFieldType type = c->Type == TColType::Integer  ? TFieldType::ftInteger
                        : c->Type == TColType::Double ? TFieldType::ftFloat
                                                      : TFieldType::ftString;
      return {upper, type, c->Size};
    }
  return {upper, TFieldType::ftString, 0};
}

}  // namespace mvtl::client

namespace {

// The table must be in the schema: the result of FindTable is dereferenced unchecked.
std::vector<std::string> AllColumns(const std::string& table) {
  std::vector<std::string> out;
  for (const auto& c : FindTable(table)->Columns) out.push_back(c.Name);
  return out;
}

// Built once, on the first call, and constant afterwards, so FindProvider can hand out pointers
// into it. The flags after the key list are, in order, Editable, NoRows and AllOrNothing; those
// left out keep their defaults.
const std::map<std::string, TProviderDef>& Registry() {
  static const std::map<std::string, TProviderDef> registry = [] {
    std::map<std::string, TProviderDef> r;
    TProviderDef units{"HZDWZD", true, AllColumns("HZDWZD"), {"DWZD_BH"}, true};
    // The copy is taken before AllOrNothing is set below. Both providers serve the same unit
    // table, but LCDWZD keeps the accepted rows of a mixed delta while RPTDWZD stores all of them
    // or none.
    r["LCDWZD"] = units;
    units.AllOrNothing = true;
    r["RPTDWZD"] = units;
    r["LCLBZD"] = {"HZLBZD", true, AllColumns("HZLBZD"), {"LBZD_BH"}, true};
    // A new department and its parent's leaf flag are one change.
    r["dsRPTBMZD"] = {"RPTBMZD", true, AllColumns("RPTBMZD"), {"BMZD_BH"}, true, false, true};
    r["LCDWLB"] = {"HZDWLB", true, {"DWZD_BH", "LBZD_BH"}, {"DWZD_BH", "LBZD_BH"}, true};
    // With NoRows the dataset opens empty and ApplyUpdates takes inserts only; a modify or delete
    // is rejected.
    r["ImpDWSB"] = {"HZDWSB", true, {"DWZD_BH", "BBZD_ORDE"}, {"DWZD_BH", "BBZD_ORDE"}, true, true, true};
    r["ImpDeptRpt"] = {"RPTBMBB", true, {"BMZD_BH", "BBZD_BH", "BBZD_DATE"}, {"BMZD_BH", "BBZD_BH", "BBZD_DATE"},
                       true, true, true};
    // Same table and columns as ImpDeptRpt, but this one returns rows, which GetRecords limits to
    // a single date.
    r["ExpDeptRpt"] = {"RPTBMBB", true, {"BMZD_BH", "BBZD_BH", "BBZD_DATE"}, {"BMZD_BH", "BBZD_BH", "BBZD_DATE"},
                       true};
    r["dsHZDGSM"] = {"HZDGSM", true, AllColumns("HZDGSM"), FindTable("HZDGSM")->Key, true, false, true};
    r["dsHZDGSZ"] = {"HZDGSZ", true, AllColumns("HZDGSZ"), FindTable("HZDGSZ")->Key, true, false, true};
    r["dsHZFXB"] = {"HZFXB", true, AllColumns("HZFXB"), FindTable("HZFXB")->Key, true, false, true};
    r["dsHZFXDY"] = {"HZFXDY", true, AllColumns("HZFXDY"), FindTable("HZFXDY")->Key, true, false, true};
    // The two lookups are fixed tables without a year suffix, and read only: ApplyUpdates rejects
    // each row sent to them.
    r["uLCTZZD"] = {"LCTZZD", false, {"TZZD_BH", "TZZD_MC"}, {"TZZD_BH"}, false};
    r["qLCSBXZ"] = {"LCSBXZ", false, {"SBXZ_ID", "SBXZ_NAME"}, {"SBXZ_ID"}, false};
    return r;
  }();
  return registry;
}

// The prefix goes before each name: A and B with "X." give "X.A, X.B". An empty list gives an
// empty string.
std::string Join(const std::vector<std::string>& names, const std::string& prefix = "") {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + prefix + n;
  return out;
}

// What SetsmartLCBBZDParam left for the next opening of a dataset that reads
// it. The opening takes it whatever its outcome, so no later opening sees a
// stale one.
struct TSmartParam {
  // Tells "no selector was left" apart from a selector whose value is 0.
  bool Set = false;
  long Selector = 0;
  std::string Param;
};

// Moves the parameter out and resets the shared state before any SQL runs, which is how a failing
// query still uses it up. The string is cleared explicitly because a moved-from string has no
// guaranteed content.
TSmartParam TakeSmartParam(TAppClient::Impl& impl) {
  TSmartParam taken{impl.SmartSet, impl.SmartSelector, std::move(impl.SmartParam)};
  impl.SmartSet = false;
  impl.SmartSelector = 0;
  impl.SmartParam.clear();
  // The work dataset would otherwise still point at a selector that is gone. Opening it again
  // without a new one raises "no query was set" in GetRecords.
  if (impl.Work == TAppClient::Impl::TWork::Smart) impl.Work = TAppClient::Impl::TWork::None;
  return taken;
}

// Rows of our own select, with fields typed from the schema under the given names.
TDataPacket Named(TDataPacket p, const std::vector<std::string>& names) {
  // Fields are matched by position, so the names must follow the order and number of the selected
  // columns. The row values themselves are not converted. An empty packet gets its fields too,
  // which gives an empty dataset with the right structure.
  p.Fields.clear();
  for (const auto& n : names) p.Fields.push_back(FieldFor(n));
  return p;
}

// Only the first comma splits, so the rest may hold commas itself: "202603,'0101','0102'" gives
// "202603" and "'0101','0102'". Without a comma the whole text comes first and the second part is
// empty.
std::pair<std::string, std::string> SplitAtComma(const std::string& text) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return {text, ""};
  return {text.substr(0, comma), text.substr(comma + 1)};
}

// 3 gives "(?, ?, ?)". 0 gives "()", so callers deal with an empty list before they build their
// SQL.
std::string Placeholders(size_t n) {
  std::string out = "(";
  for (size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
  return out + ")";
}

// Only the delta's names are folded, so the name passed in must already be upper case. A field the
// delta lacks gives -1, which At reads as null.
int FieldIndex(const TDelta& delta, const std::string& name) {
  for (size_t i = 0; i < delta.FieldNames.size(); ++i)
    if (UpperAscii(delta.FieldNames[i]) == name) return static_cast<int>(i);
  return -1;
}

// Both databases refuse a text longer than its column, each in its own
// words; this refusal reads the same on both, in the user's language when
// the client carries one, and names the column, its limit and the value.
void CheckTextLengths(const TTableDef& table, const std::vector<std::string>& names,
                      const std::vector<TValue>& values, TMultLang* lang) {
  constexpr size_t kShownChars = 60;
  // Names and values run in parallel. ApplyUpdates therefore calls this before whereKeys appends
  // the old key values to the same parameter list.
  for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
    const TColumnDef* column = table.Column(names[i]);
    const auto* text = std::get_if<std::string>(&values[i]);
    // Numbers, nulls and columns that are not of type Text have no length to check here.
    if (!column || column->Type != TColType::Text || !text) continue;
    const size_t chars = CharCount(*text);
    if (chars <= static_cast<size_t>(column->Size)) continue;
    const std::string shown = chars > kShownChars ? CutChars(*text, kShownChars) + "..." : *text;
    if (lang)
      throw EDbError(lang->GetLang("Mosvantrel", "Public_DbTooLong", column->Name, std::to_string(column->Size),
                                   std::to_string(chars), shown));
    throw EDbError(column->Name + " holds at most " + std::to_string(column->Size) + " characters, not the " +
                   std::to_string(chars) + " of \"" + shown + "\"");
  }
}

// An index of -1, or one beyond a short row, yields the shared null. The returned reference
// otherwise points into the given vector and lasts no longer than it.
const TValue& At(const std::vector<TValue>& values, int index) {
  static const TValue null;
  return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : null;
}

}  // namespace

// Returns a pointer into the registry or to the caller's scratch, so scratch must live as long as
// the result is used. An unknown name, or a "Table" whose TableName is not a plain name from the
// schema, gives null, which the callers turn into an error.
const TProviderDef* TAppClient::Impl::FindProvider(const std::string& name, TProviderDef& scratch) {
  if (name == "Table") {
    const TTableDef* t = FindTable(TableName);
    if (!t || !IsPlainName(TableName)) return nullptr;
    // Not marked yearly, so no suffix is added to the table's name.
    scratch = {t->Name, false, AllColumns(t->Name), t->Key, true};
    // Without a key, the rows are ordered by all columns, and a change finds its row by comparing
    // all of them.
    if (scratch.Keys.empty()) scratch.Keys = scratch.Columns;
    return &scratch;
  }
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

// Providers with their own source or parameter are handled by name first; the rest go through
// FindProvider and one generic SELECT. An opening that reads the smart parameter takes it before
// its query runs.
TDataPacket TAppClient::Impl::GetRecords(const std::string& provider) {
  Backend();
  const std::string rd = ReportDict();
  if (provider == "Query") {
    if (QuerySql.empty()) throw EDbError("no query was set for the provider \"Query\"");
    return RunLibraryQuery(QuerySql, *Db, true);
  }
  if (provider == "RmtQuery") {
    if (!UnitDb) throw EDbError("no unit database is attached");
    return RunLibraryQuery(RmtSql, *UnitDb, false);
  }
  if (provider == "WorkDataSet") {
    // A query stays set and can be opened repeatedly, whereas a smart selector serves one opening.
    if (Work == TWork::Query) return RunLibraryQuery(QuerySql, *Db, true);
    if (Work == TWork::Smart) {
      const TSmartParam smart = TakeSmartParam(*this);
      return SmartRecords(smart.Selector, smart.Param);
    }
    throw EDbError("no query was set for the work dataset");
  }
  if (provider == "smartLCBBZD") {
    const TSmartParam smart = TakeSmartParam(*this);
    if (!smart.Set) throw EDbError("no selector was set for the provider \"smartLCBBZD\"");
    return SmartRecords(smart.Selector, smart.Param);
  }
  if (provider == "ExpDWSB") {
    const TSmartParam smart = TakeSmartParam(*this);
    // A parameter left for another selector is still taken but not used: after selector 6, for
    // example, this opening falls back to the working report date.
    return SmartRecords(8, smart.Set && smart.Selector == 8 ? smart.Param : C.WorkReportDate());
  }
  if (provider == "SelBBORDE") {
    // SetBbOrde narrows the next opening only.
    const bool narrowed = std::exchange(BbOrdeNarrowed, false);
    std::string sql = "SELECT BBZD_BH, BBZD_DATE, BBZD_ORDE FROM " + rd;
    std::vector<TValue> params;
    if (narrowed) {
      sql += " WHERE BBZD_DATE = ?";
      params.push_back(BbOrdeDate);
    }
    return Named(Select(sql + " ORDER BY BBZD_BH, BBZD_DATE", params), {"BBZD_BH", "BBZD_DATE", "BBZD_ORDE"});
  }
  TProviderDef scratch;
  const TProviderDef* def = FindProvider(provider, scratch);
  if (!def) throw EDbError("unknown provider \"" + provider + "\"");
  std::string table = def->Table + (def->Yearly ? Suffix() : "");
  std::string sql = "SELECT " + Join(def->Columns) + " FROM " + table;
  std::vector<TValue> params;
  // The false condition still returns the column list, so the client can insert into an empty
  // dataset.
  if (def->NoRows) sql += " WHERE 1 = 0";
  if (provider == "ExpDeptRpt") {
    // ExpDeptRpt is registered without NoRows, so this is the statement's only WHERE.
    sql += " WHERE BBZD_DATE = ?";
    const TSmartParam smart = TakeSmartParam(*this);
    const std::string date = smart.Set && smart.Selector == 801 ? smart.Param : C.WorkReportDate();
    params.assign(1, TValue(std::in_place_type<std::string>, date));
  }
  sql += " ORDER BY " + Join(provider == "ExpDeptRpt" ? std::vector<std::string>{"BBZD_DATE", "BMZD_BH", "BBZD_BH"}
                                                      : def->Keys);
  return Named(Select(sql, params), def->Columns);
}

// The layout of param depends on the selector: either one value, or two parts split at the first
// comma. The names given to Named must be kept in step with each SELECT list.
TDataPacket TAppClient::Impl::SmartRecords(long selector, const std::string& param) {
  const std::string rd = ReportDict();
  auto [first, rest] = SplitAtComma(param);
  switch (selector) {
    // The parameter is "date,unit" but the SQL asks for the unit first, hence {rest, first}:
    // "202603,0101" binds 0101, then 202603.
    case 5:
      return Named(Select("SELECT B.BBZD_BH, B.BBZD_MC, B.BBZD_ORDE FROM " + Y("HZDWSB") + " S JOIN " + rd +
                              " B ON B.BBZD_ORDE = S.BBZD_ORDE WHERE S.DWZD_BH = ? AND B.BBZD_DATE = ? "
                              "ORDER BY B.BBZD_BH",
                          {rest, first}),
                   {"BBZD_BH", "BBZD_MC", "BBZD_ORDE"});
    // The LEFT JOIN keeps a member whose unit is not in the unit table; its names are then null.
    // Selectors 81 and 811 do the same for member categories and departments.
    case 6:
      return Named(Select("SELECT L.DWZD_BH, D.DWZD_MC, D.DWZD_JC, L.LBZD_BH FROM " + Y("HZDWLB") + " L LEFT JOIN " +
                              Y("HZDWZD") + " D ON D.DWZD_BH = L.DWZD_BH WHERE L.LBZD_BH = ? ORDER BY L.DWZD_BH",
                          {param}),
                   {"DWZD_BH", "DWZD_MC", "DWZD_JC", "LBZD_BH"});
    case 81:
      return Named(Select("SELECT L.CON_LBBH, Z.LBZD_MC, Z.LBZD_CON_TYPE, L.LBZD_BH FROM " + Y("HZLBCONLB") +
                              " L LEFT JOIN " + Y("HZLBZD") +
                              " Z ON Z.LBZD_BH = L.CON_LBBH WHERE L.LBZD_BH = ? ORDER BY L.CON_LBBH",
                          {param}),
                   {"CON_LBBH", "LBZD_MC", "LBZD_CON_TYPE", "LBZD_BH"});
    case 811:
      return Named(Select("SELECT L.CON_BMBH, Z.BMZD_MC, Z.BMZD_JS, L.LBZD_BH FROM " + Y("HZLBCONBM") +
                              " L LEFT JOIN " + Y("RPTBMZD") +
                              " Z ON Z.BMZD_BH = L.CON_BMBH WHERE L.LBZD_BH = ? ORDER BY L.CON_BMBH",
                          {param}),
                   {"CON_BMBH", "BMZD_MC", "BMZD_JS", "LBZD_BH"});
    // The inner join on BBZD_ORDE drops assignments that have no report of the requested date.
    case 8:
      return Named(Select("SELECT S.DWZD_BH, B.BBZD_BH, B.BBZD_DATE FROM " + Y("HZDWSB") + " S JOIN " + rd +
                              " B ON B.BBZD_ORDE = S.BBZD_ORDE WHERE B.BBZD_DATE = ? ORDER BY S.DWZD_BH, B.BBZD_BH",
                          {param}),
                   {"DWZD_BH", "BBZD_BH", "BBZD_DATE"});
    case 801:
      return Named(Select("SELECT BMZD_BH, BBZD_BH, BBZD_DATE FROM " + Y("RPTBMBB") +
                              " WHERE BBZD_DATE = ? ORDER BY BBZD_DATE, BMZD_BH, BBZD_BH",
                          {param}),
                   {"BMZD_BH", "BBZD_BH", "BBZD_DATE"});
    case 502:
    case 512:
      return Named(Select("SELECT BBZD_BH, BBZD_ORDE, BBZD_MC, BBZD_SBXZ, BBZD_TZZD FROM " + rd +
                              " WHERE BBZD_DATE = ? ORDER BY BBZD_BH",
                          {param}),
                   {"BBZD_BH", "BBZD_ORDE", "BBZD_MC", "BBZD_SBXZ", "BBZD_TZZD"});
    // Department assignments refer to a report by code and date rather than by BBZD_ORDE, so both
    // belong in the join. An assignment without a dictionary entry stays, with a null title.
    case 510:
      return Named(Select("SELECT R.BBZD_BH, B.BBZD_MC, R.BBZD_DATE, R.BMZD_BH FROM " + Y("RPTBMBB") + " R LEFT JOIN " +
                              rd + " B ON B.BBZD_BH = R.BBZD_BH AND B.BBZD_DATE = R.BBZD_DATE "
                                   "WHERE R.BMZD_BH = ? AND R.BBZD_DATE = ? ORDER BY R.BBZD_BH",
                          {rest, first}),
                   {"BBZD_BH", "BBZD_MC", "BBZD_DATE", "BMZD_BH"});
    // The parameter is "date,'code','code'": units for 503, departments for 513. The list is
    // parsed and each code bound, so its text never enters the SQL.
    case 503:
    case 513: {
      auto owners = ParseInList(rest);
      if (!owners) throw EDbError("the owner list must be an SQL in-list of quoted codes");
      bool units = selector == 503;
      std::vector<std::string> names =
          units ? std::vector<std::string>{"BBZD_BH", "BBZD_MC", "BBZD_ORDE", "BBZD_SBXZ", "BBZD_TZZD", "DWZD_BH"}
                : std::vector<std::string>{"BBZD_BH", "BBZD_MC", "BBZD_SBXZ", "BBZD_TZZD", "BMZD_BH"};
      // "IN ()" is not valid SQL on PostgreSQL, so no owners means an empty dataset with the usual
      // fields, without a query.
      if (owners->empty()) return Named({}, names);
      // The date's placeholder comes before the owner list in both statements, so it is bound
      // first.
      std::vector<TValue> params = {first};
      for (const auto& o : *owners) params.push_back(o);
      std::string sql =
          units ? "SELECT B.BBZD_BH, B.BBZD_MC, B.BBZD_ORDE, B.BBZD_SBXZ, B.BBZD_TZZD, S.DWZD_BH FROM " + Y("HZDWSB") +
                      " S JOIN " + rd + " B ON B.BBZD_ORDE = S.BBZD_ORDE WHERE B.BBZD_DATE = ? AND S.DWZD_BH IN " +
                      Placeholders(owners->size()) + " ORDER BY S.DWZD_BH, B.BBZD_BH"
                : "SELECT R.BBZD_BH, B.BBZD_MC, B.BBZD_SBXZ, B.BBZD_TZZD, R.BMZD_BH FROM " + Y("RPTBMBB") +
                      " R JOIN " + rd +
                      " B ON B.BBZD_BH = R.BBZD_BH AND B.BBZD_DATE = R.BBZD_DATE WHERE R.BBZD_DATE = ? AND "
                      "R.BMZD_BH IN " + Placeholders(owners->size()) + " ORDER BY R.BMZD_BH, R.BBZD_BH";
      return Named(Select(sql, params), names);
    }
    default:
      throw EDbError("unknown selector " + std::to_string(selector));
  }
}

// The parameter is "unit,date", the reverse of selector 5. Returns 1 when each report due from the
// unit for that date has a receipt. In the demo data "0101,202603" has 3 due and 3 received,
// giving 1; "0102,202603" has 2 due and 1 received, giving 0.
int TAppClient::Impl::SubmissionComplete(const std::string& param) {
  auto [unit, date] = SplitAtComma(param);
  // The tables of the month's own year: the status query may show another year than the working one.
  const std::string suffix = mvtl::client::YearSuffix(date.substr(0, 4), C.CurrentYear);
  const std::string reportDict = (C.SystemKind == "BB" ? "LCBBZD" : "HZBBZD") + suffix;
  // EXISTS counts a report once however many receipts it has, so the sum cannot exceed the number
  // due.
  TDataPacket p = Select("SELECT COUNT(*), SUM(CASE WHEN EXISTS (SELECT 1 FROM HZDWBB" + suffix +
                             " R WHERE R.DWZD_BH = S.DWZD_BH AND R.BBZD_BH = B.BBZD_BH AND R.BBZD_DATE = B.BBZD_DATE)"
                             " THEN 1 ELSE 0 END) FROM HZDWSB" + suffix + " S JOIN " + reportDict +
                             " B ON B.BBZD_ORDE = S.BBZD_ORDE WHERE S.DWZD_BH = ? AND B.BBZD_DATE = ?",
                         {unit, date});
  if (p.Rows.empty() || IsNull(p.Rows[0][0])) return 0;
  // An aggregate may arrive as an integer or a double. SUM over no rows is null, which reads as 0.
  auto number = [](const TValue& v) -> std::int64_t {
    if (auto i = std::get_if<std::int64_t>(&v)) return *i;
    if (auto d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    return 0;
  };
  std::int64_t due = number(p.Rows[0][0]);
  std::int64_t received = number(p.Rows[0][1]);
  // A unit with nothing due has 0 of 0; the first condition keeps it from counting as complete.
  return due > 0 && received == due ? 1 : 0;
}

// Runs the delta in one write scope with a savepoint around each row, so a refused row is undone
// alone and the rest are still tried. Rejected holds indexes into delta.Rows, with the message at
// the same position in Errors. An unknown provider or a broken connection raises instead.
TApplyResult TAppClient::Impl::ApplyUpdates(const std::string& provider, const TDelta& delta) {
  TDbBackend& db = Backend();
  TProviderDef scratch;
  const TProviderDef* def = FindProvider(provider, scratch);
  if (!def) throw EDbError("unknown provider \"" + provider + "\"");
  TApplyResult result;
  if (delta.Rows.empty()) return result;
  if (!def->Editable) {
    for (size_t i = 0; i < delta.Rows.size(); ++i) {
      result.Rejected.push_back(i);
      result.Errors.push_back("the provider \"" + provider + "\" is read only");
    }
    return result;
  }
  const std::string table = def->Table + (def->Yearly ? Suffix() : "");
  std::vector<int> columnAt;  // delta position of each provider column
  for (const auto& c : def->Columns) columnAt.push_back(FieldIndex(delta, c));
  std::vector<int> keyAt;
  for (const auto& k : def->Keys) keyAt.push_back(FieldIndex(delta, k));

  // Appends the old key values to params, so for an update it must run after the SET values are in
  // place: the placeholders are numbered by position. NullSafeEq is used so that a null key value
  // can match too. A missing key field raises, which rejects only that row.
  auto whereKeys = [&](const std::vector<TValue>& old, std::vector<TValue>& params) {
    std::string where;
    for (size_t k = 0; k < def->Keys.size(); ++k) {
      if (keyAt[k] < 0) throw EDbError("the change lacks the key field " + def->Keys[k]);
      where += (k ? " AND " : " WHERE ") + def->Keys[k] + NullSafeEq();
      params.push_back(At(old, keyAt[k]));
    }
    return where;
  };

  auto applyOne = [&](const TDeltaRow& row) {
    std::vector<TValue> params;
    std::vector<std::string> names;
    for (size_t c = 0; c < def->Columns.size(); ++c) {
      // Columns the delta does not carry are left out of the statement, so an update leaves them
      // as stored.
      if (columnAt[c] < 0) continue;
      names.push_back(def->Columns[c]);
      if (row.Kind != TUpdateKind::ukDelete) params.push_back(At(row.New, columnAt[c]));
    }
    if (row.Kind != TUpdateKind::ukDelete) CheckTextLengths(*FindTable(def->Table), names, params, C.MultLang);
    switch (row.Kind) {
      case TUpdateKind::ukInsert:
        if (names.empty()) throw EDbError("the change holds no field of the provider");
        Write("INSERT INTO " + table + " (" + Join(names) + ") VALUES " + Placeholders(names.size()), params, true);
        return;
      case TUpdateKind::ukModify: {
        if (def->NoRows) throw EDbError("the provider only accepts new rows");
        std::string set;
        for (const auto& n : names) set += (set.empty() ? "" : ", ") + n + " = ?";
        std::string where = whereKeys(row.Old, params);
        // The row is looked up by its old key values. No row touched means that none has this key
        // any more, and the change is reported as rejected rather than passing silently.
        if (Write("UPDATE " + table + " SET " + set + where, params, true) == 0)
          throw EDbError("the record was changed or deleted by another user");
        return;
      }
      case TUpdateKind::ukDelete: {
        if (def->NoRows) throw EDbError("the provider only accepts new rows");
        params.clear();
        std::string where = whereKeys(row.Old, params);
        if (Write("DELETE FROM " + table + where, params, true) == 0)
          throw EDbError("the record was changed or deleted by another user");
        return;
      }
    }
  };

  // Leaving without reaching Commit, by return or exception, rolls back the whole call.
  TWriteScope scope(*this);
  for (size_t i = 0; i < delta.Rows.size(); ++i) {
    // On PostgreSQL a failed statement aborts the transaction until it returns to a savepoint;
    // without one, each row after the first refusal would fail as well.
    db.Script("SAVEPOINT mvtl_change");
    try {
      applyOne(delta.Rows[i]);
      db.Script("RELEASE SAVEPOINT mvtl_change");
    } catch (const EDbError& e) {
      // With the connection gone there is no savepoint to go back to, so the error ends the call.
      if (db.Broken()) throw;
      // ROLLBACK TO leaves the savepoint itself in place; the RELEASE removes it before the next
      // row sets one of the same name.
      db.Script("ROLLBACK TO SAVEPOINT mvtl_change; RELEASE SAVEPOINT mvtl_change");
      result.Rejected.push_back(i);
      result.Errors.push_back(e.what());
    }
  }
  if (def->AllOrNothing && !result.Rejected.empty()) {
    // The refused changes are counted; the others stay in the change log.
    size_t next = 0;
    // Rejected was filled in ascending order, so one pass with a single cursor separates the two
    // groups: with 3 rows and row 1 refused, rows 0 and 2 are withheld.
    for (size_t i = 0; i < delta.Rows.size(); ++i) {
      if (next < result.Rejected.size() && result.Rejected[next] == i) ++next;
      else result.Withheld.push_back(i);
    }
    return result;  // the scope rolls back
  }
  try {
    // A commit can still be refused, for instance when the backend sends deferred statements
    // together with it. Nothing is stored then, so the result is replaced by one that rejects each
    // row with the commit's message.
    scope.Commit();
  } catch (const EDbError& e) {
    if (db.Broken()) throw;
    // The server refused the whole call.
    TApplyResult all;
    for (size_t i = 0; i < delta.Rows.size(); ++i) {
      all.Rejected.push_back(i);
      all.Errors.push_back(e.what());
    }
    return all;
  }
  // Without AllOrNothing this may still list refused rows; the others are committed.
  return result;
}
