// TAppClient: statements, transactions, look-ups, rights and test hooks.
// Providers live in Providers.cpp, consolidation in Consolidation.cpp.
#include "platform/client/AppClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <limits>
#include <optional>

#include "platform/client/ClientImpl.h"
#include "platform/client/Schema.h"
#include "platform/client/SqlText.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/Paths.h"

using namespace mvtl::client;

namespace {

// Carries the library's SQL to a database backend and keeps the transaction state around it.
// Statement text goes through RunLibraryStatement and RunLibraryQuery, the client's own
// parameterised SQL through Select and Write. Inserts into the staging table are held in memory
// and sent in bulk; Backend sends them before it hands out the connection, so later statements
// find the rows. When rows already reported as stored are refused, Doomed is set and Commit rolls
// back. TWriteScope groups the client's own writes, TClientTransaction those of a caller.
std::string TwoDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

std::string DateText(const TAppClient::TClockTime& t) {
  return std::to_string(t.Year) + TwoDigits(t.Month) + TwoDigits(t.Day);
}

std::string TimeText(const TAppClient::TClockTime& t) {
  return TwoDigits(t.Hour) + TwoDigits(t.Minute) + TwoDigits(t.Second);
}

// Accepts a number only when it fills the whole text: "12" parses, while "12a", " 12" and an empty
// text fail.
bool ParseInt(const std::string& text, long& value) {
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  return res.ec == std::errc() && res.ptr == text.data() + text.size() && !text.empty();
}

// Rights table names are joined into SQL text, where a parameter cannot stand, so the rights
// methods accept only the names on this list.
bool IsRightsTable(const std::string& table) {
  return table == "HZDWQX" || table == "HZBMQX" || table == "HZLBQX" || table == "HZBBQX" || table == "BBQX";
}

// Null gives an empty text, so callers cannot tell it from a stored empty string. A double is
// written with six decimals: 1.5 becomes "1.500000".
std::string Text(const TValue& v) {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&v)) return std::to_string(*d);
  return {};
}

}  // namespace

// ---------------------------------------------------------------- Impl

TDbBackend& TAppClient::Impl::Backend() {
  if (!Db) throw EDbError("the client is not connected to a database");
  ++ServerCalls;
  if (StagingEmptyPending && !InTrn) EmptyStagingNow();
  SendHeldRows();
  return *Db;
}

std::string TAppClient::Impl::EmptyingText() {
  // TRUNCATE gives the table a new file, which writes the catalogue and
  // makes the commit wait for the disk; DELETE leaves dead rows that the
  // server never vacuums from a temporary table, so every later report
  // would scan them. Every so often TRUNCATE clears them.
  return (++StagingEmptyings % kTruncateEvery == 0 ? "TRUNCATE " : "DELETE FROM ") + StagingTable;
}

void TAppClient::Impl::EmptyStagingNow() {
  StagingEmptyPending = false;
  try {
    Db->Script(EmptyingText());
  } catch (const EDbError&) {
    if (Db->Broken()) throw;
    StagingEmptyPending = true;  // tried again at the next reach, or folded into the next transaction
  }
}

// Counts down to the statement that is to fail: with FailAt 3 the first two calls return false,
// the third reaches 0 and returns true. At 0 the countdown is off, so the fault fires once.
bool TAppClient::Impl::Injected() {
  if (FailAt > 0 && --FailAt == 0) return true;
  return false;
}

void TAppClient::Impl::NoteDoom() {
  // SQLite rolls a transaction back by itself on I/O errors, a full disk or
  // a lost lock; whatever follows must not run outside it unnoticed. A
  // whole transaction falls with any of its statements.
  if (InTrn && (Whole || !Db->EngineInTransaction())) Doomed = true;
}

void TAppClient::Impl::ForgetTransactionState() {
  DropHeldRows();
  // A temporary table created inside a rolled-back transaction is gone,
  // and so are statistics taken in it.
  if (StagingInTrn) StagingTable.clear();
  StagingInTrn = false;
  StagingEmptyPending = (StagingEmptyPending || StagingEmptiedInTrn) && !StagingTable.empty();
  StagingEmptiedInTrn = false;
  if (AnalysedInTrn) AnalysedStaging.clear();
  AnalysedInTrn = false;
  Whole = false;
}

int TAppClient::Impl::RunLibraryStatement(const std::string& sql, long& counter) {
  if (!Db) throw EDbError("the client is not connected to a database");
  ++counter;
  if (LogOn) Log.push_back(sql);
  auto refuse = [this](const std::string& why, TDbCause cause = TDbCause::Other) {
    StatementError = why;
    StatementCause = cause;
    return 0;
  };
  if (!Statements.Read(sql, Postgres())) return refuse("the statement text must hold exactly one statement");
  TStatement& one = Statements.Statement();
  // A shaped statement begins with a write verb: no transaction control.
  if (!one.Shaped && IsTransactionControl(one.Text)) return refuse("a statement may not control transactions");
  if (InTrn && Doomed) return refuse("the transaction was rolled back by the database");
  if (Injected()) return refuse("injected fault");
  if (HoldStagingRow(one)) {
    StatementError.clear();
    return 1;
  }
  const bool empties = EmptiesStagingTable(one);
  if (empties && !InTrn) {
    // Saves the round trip: the next transaction, which fills the table, carries it.
    StagingEmptyPending = true;
    StatementError.clear();
    return 1;
  }
  TDbBackend& db = Backend();  // sends the rows held so far
  if (InTrn && Doomed) return refuse("the rows held for the staging table were refused: " + HeldRowsError);
  try {
    TStatement emptying;
    if (empties) {
      emptying = one;
      emptying.Text = EmptyingText();
    }
    const TStatement& run = empties ? emptying : one;
    if (InTrn && Whole) db.Defer(run.Text);
    else db.RunText(run, InTrn && Postgres());
    StatementError.clear();
    return 1;
  } catch (const EDbError& e) {
    if (db.Broken()) throw;
    NoteDoom();
    return refuse(e.what(), e.Cause());
  }
}

// Unlike RunLibraryStatement this reports each refusal by throwing. Only a query on the main
// connection sends the held rows and minds the transaction state; with main false, the query
// leaves both untouched.
TDataPacket TAppClient::Impl::RunLibraryQuery(const std::string& sql, TDbBackend& db, bool main) {
  ++Counts.Queries;
  if (LogOn) Log.push_back(sql);
  auto one = ParseStatement(sql, db.Kind() == 3);
  if (!one) throw EDbError("the query text must hold exactly one statement");
  if (IsTransactionControl(one->Text)) throw EDbError("a query may not control transactions");
  if (main) SendHeldRows();
  // Stands after SendHeldRows because that call may itself have doomed the transaction; the query
  // would otherwise read a staging table that lacks rows.
  if (main && InTrn && Doomed) throw EDbError("the transaction was rolled back by the database");
  if (Injected()) throw EDbError("injected fault");
  try {
    return db.RunText(*one, main && InTrn && db.Kind() == 3);
  } catch (const EDbError&) {
    if (main) NoteDoom();
    throw;
  }
}

namespace {

// True when the client can be sure the database takes `v` into `column` as
// the statement would have: a text it can measure, an integer the server's
// INTEGER holds, a number.
bool Vouched(const TValue& v, const TColumnDef& column) {
  if (IsNull(v)) return true;
  switch (column.Type) {
    case TColType::Text: {
      const auto* s = std::get_if<std::string>(&v);
      if (!s) return false;
      // Most texts are plain ASCII: one look at each byte settles them.
      if (std::all_of(s->begin(), s->end(), [](char c) { return c > 0 && c < 0x7f; }))
        return s->size() <= static_cast<size_t>(column.Size);
      // The size limit counts characters here, not bytes: two ASCII letters and two three-byte
      // characters take 8 bytes but fit a column of size 4. A zero byte is refused, as PostgreSQL
      // text cannot hold one.
      return IsValidUtf8(*s) && s->find('\0') == std::string::npos &&
             CharCount(*s) <= static_cast<size_t>(column.Size);
    }
    case TColType::Integer: {
      const auto* i = std::get_if<std::int64_t>(&v);
      return i && *i >= std::numeric_limits<std::int32_t>::min() && *i <= std::numeric_limits<std::int32_t>::max();
    }
    case TColType::Double: return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v);
  }
  // Not vouching is no error: the row is then not held, and the database judges the statement
  // itself.
  return false;
}

// A vouched number as the server reads it.
std::string NumberText(const TValue& v, TColType type) {
  if (type == TColType::Integer) return std::to_string(std::get<std::int64_t>(v));
  double d = 0;
  if (const auto* i = std::get_if<std::int64_t>(&v)) d = static_cast<double>(*i);
  else d = std::get<double>(v);
  if (d == 0) d = 0;  // the server's -0.0 literal is a numeric zero
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
}

// Rows of `width` values each as one insert of unnested arrays, a literal
// for each column: vouched values in an array's text form.
std::string UnnestInsert(const std::string& table, const std::string& columns,
                         const std::vector<const TColumnDef*>& defs, const std::vector<TValue>& values) {
  const size_t width = defs.size();
  const size_t rows = width ? values.size() / width : 0;
  std::string sql = "INSERT INTO " + table + " " + columns + " SELECT * FROM unnest(";
  sql.reserve(sql.size() + values.size() * 12);
  for (size_t c = 0; c < width; ++c) {
    const TColumnDef& column = *defs[c];
    sql += c ? ",'{" : "'{";
    for (size_t r = 0; r < rows; ++r) {
      if (r) sql += ',';
      const TValue& v = values[r * width + c];
      if (IsNull(v)) {
        sql += "NULL";
      } else if (column.Type != TColType::Text) {
        sql += NumberText(v, column.Type);
      } else {
        sql += '"';
        for (char ch : std::get<std::string>(v)) {
          if (ch == '"' || ch == '\\') sql += '\\';
          if (ch == '\'') sql += '\'';
          sql += ch;
        }
        sql += '"';
      }
    }
    sql += column.Type == TColType::Text ? "}'::text[]" : column.Type == TColType::Integer ? "}'::int8[]" : "}'::float8[]";
  }
  sql += ")";
  return sql;
}

// The words and marks of a statement's shape.
std::vector<std::string> ShapeTokens(const std::string& shape) {
  std::vector<std::string> tokens;
  for (size_t i = 0; i < shape.size();) {
    const unsigned char c = static_cast<unsigned char>(shape[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (std::isalnum(c) || c == '_' || c >= 0x80) {
      size_t j = i;
      while (j < shape.size() && (std::isalnum(static_cast<unsigned char>(shape[j])) || shape[j] == '_' ||
                                  static_cast<unsigned char>(shape[j]) >= 0x80))
        ++j;
      tokens.push_back(UpperAscii(shape.substr(i, j - i)));
      i = j;
    } else {
      tokens.emplace_back(1, shape[i++]);
    }
  }
  return tokens;
}

}  // namespace

const TAppClient::Impl::THeldShape& TAppClient::Impl::StagingShape(const std::string& shape) {
  auto kept = std::find_if(HeldShapes.begin(), HeldShapes.end(),
                           [&](const THeldShape& h) { return h.Shape == shape && h.Table == StagingTable; });
  if (kept == HeldShapes.end()) {
    if (HeldShapes.size() < kHeldShapes) HeldShapes.emplace_back();
    kept = std::prev(HeldShapes.end());  // the least recently used goes
    RecogniseStagingInsert(shape, *kept);
  }
  std::rotate(HeldShapes.begin(), kept, std::next(kept));
  return HeldShapes.front();
}

void TAppClient::Impl::RecogniseStagingInsert(const std::string& shape, THeldShape& h) const {
  h.Shape = shape;
  h.Table = StagingTable;
  h.Holds = false;
  h.Columns.clear();
  h.Negated.clear();
  h.ColumnList = "(";
  const std::vector<std::string> t = ShapeTokens(shape);
  size_t k = 0;
  auto next = [&](const char* expected) { return k < t.size() && t[k] == expected ? (++k, true) : false; };
  if (!next("INSERT") || !next("INTO") || k >= t.size() || t[k++] != UpperAscii(StagingTable) || !next("("))
    return;
  const TTableDef& table = ReceiveStagingTable();
  do {
    const TColumnDef* column = k < t.size() ? table.Column(t[k++]) : nullptr;
    if (!column || std::find(h.Columns.begin(), h.Columns.end(), column) != h.Columns.end()) return;
    h.ColumnList += (h.Columns.empty() ? "" : ",") + column->Name;
    h.Columns.push_back(column);
  } while (next(","));
  h.ColumnList += ")";
  if (!next(")") || !next("VALUES") || !next("(")) return;
  for (size_t c = 0; c < h.Columns.size(); ++c) {
    if (c > 0 && !next(",")) return;
    h.Negated.push_back(next("-"));
    if (!next("?")) return;
  }
  h.Holds = next(")") && k == t.size();
}

bool TAppClient::Impl::HoldStagingRow(TStatement& st) {
  // Only inside a transaction, and only rows of the staging table whose
  // every value the client can vouch for: any other statement runs as it
  // stands and gives its own result at once.
  if (!InTrn || Doomed || StagingTable.empty() || !st.Shaped) return false;
  const THeldShape& Staged = StagingShape(st.Shape);
  const size_t width = Staged.Columns.size();
  if (!Staged.Holds || st.Literals.size() != width) return false;
  // A number vouched for is vouched for negated too.
  for (size_t c = 0; c < width; ++c) {
    const TValue& value = st.Literals[c];
    const bool number = std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value);
    if ((Staged.Negated[c] && !number) || !Vouched(value, *Staged.Columns[c])) return false;
  }
  const bool full = HeldValues.size() > kHeldValues;
  if (!HeldValues.empty() && (Staged.ColumnList != HeldColumns || full)) {
    SendHeldRows();
    if (Doomed) return false;
  }
  if (HeldValues.empty()) {  // else they are these rows' columns already
    HeldColumns = Staged.ColumnList;
    HeldDefs = Staged.Columns;
  }
  // Held, the statement is done with: its literals are taken over.
  for (size_t c = 0; c < width; ++c) {
    TValue& value = st.Literals[c];
    if (Staged.Negated[c]) {
      if (auto* i = std::get_if<std::int64_t>(&value)) *i = -*i;
      else if (auto* d = std::get_if<double>(&value)) *d = -*d;
    }
    HeldValues.push_back(std::move(value));
  }
  return true;
}

// True only for a DELETE of the whole staging table on PostgreSQL. A WHERE clause adds tokens or
// literals and fails the test, so a partial delete is never turned into a TRUNCATE.
bool TAppClient::Impl::EmptiesStagingTable(const TStatement& st) const {
  if (!Postgres() || StagingTable.empty() || !st.Shaped || !st.Literals.empty()) return false;
  const std::vector<std::string> t = ShapeTokens(st.Shape);
  return t.size() == 3 && t[0] == "DELETE" && t[1] == "FROM" && t[2] == UpperAscii(StagingTable);
}

void TAppClient::Impl::SendHeldRows() {
  if (HeldValues.empty() || !Db) return;
  std::vector<TValue> values = std::move(HeldValues);
  HeldValues.clear();
  try {
    // On a server they travel with the next statement or the COMMIT.
    if (Postgres()) Db->Defer(UnnestInsert(StagingTable, HeldColumns, HeldDefs, values));
    else Db->InsertRows(StagingTable, HeldColumns, HeldDefs.size(), values);
  } catch (const EDbError& e) {
    if (Db->Broken()) throw;
    // Statements that already reported success were refused after all: the
    // transaction must store nothing.
    HeldRowsError = e.what();
    Doomed = true;
    return;
  }
  if (Postgres()) AnalyseStagingOnce();
}

void TAppClient::Impl::AnalyseStagingOnce() {
  if (AnalysedStaging == StagingTable) return;
  if (Whole) {
    // Among the transaction's statements: no round trip of its own, and
    // no savepoint to fall back to either.
    Db->Defer("ANALYZE " + StagingTable);
    AnalysedStaging = StagingTable;
    AnalysedInTrn = true;
    return;
  }
  // Only a hint to the planner: its failure must not touch the transaction.
  // The rows go first, with the savepoint.
  try {
    Db->Script("SAVEPOINT mvtl_stats; ANALYZE " + StagingTable + "; RELEASE SAVEPOINT mvtl_stats");
    AnalysedStaging = StagingTable;
    AnalysedInTrn = InTrn;
  } catch (const EDbError& first) {
    if (Db->Broken()) throw;
    try {
      Db->Script("ROLLBACK TO SAVEPOINT mvtl_stats; RELEASE SAVEPOINT mvtl_stats");
    } catch (const EDbError&) {
      if (Db->Broken()) throw;
      // The rows were refused, or the transaction could not be brought back
      // to before the ANALYZE.
      HeldRowsError = first.what();
      Doomed = true;
    }
  }
}

void TAppClient::Impl::DropHeldRows() { HeldValues.clear(); }

// For the client's own reads. Going through Backend means held rows are sent first and are visible
// to the query. Errors are thrown to the caller.
TDataPacket TAppClient::Impl::Select(const std::string& sql, const std::vector<TValue>& params) {
  TDbBackend& db = Backend();
  ++Counts.Internal;
  if (Injected()) throw EDbError("injected fault");
  return db.Query(sql, params);
}

// With apply set, the statement counts among Applies instead of Internal, which lets a test tell
// the two kinds apart.
long long TAppClient::Impl::Write(const std::string& sql, const std::vector<TValue>& params, bool apply) {
  TDbBackend& db = Backend();
  ++(apply ? Counts.Applies : Counts.Internal);
  if (Injected()) throw EDbError("injected fault");
  return db.Exec(sql, params);
}

// Gives the first column of the first row as text; no row and a null both give an empty text.
std::string TAppClient::Impl::SelectText(const std::string& sql, const std::vector<TValue>& params) {
  TDataPacket p = Select(sql, params);
  if (p.Rows.empty() || p.Rows[0].empty()) return {};
  return Text(p.Rows[0][0]);
}

std::string TAppClient::Impl::Suffix() const { return mvtl::client::YearSuffix(C.WorkYear, C.CurrentYear); }

TAppClient::TClockTime TAppClient::Impl::Now() const {
  // A clock set by SetClock replaces the system time wherever the client asks for the current
  // moment.
  if (Clock) return Clock();
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // The C library counts years from 1900 and months from 0, hence the two corrections.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Draws random tags until one is new to this client. The loop ends only on an unused tag, so
// length must leave ample room: 6 characters give 36^6, about 2.2 billion.
std::string TAppClient::Impl::UniqueTag(size_t length) {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (;;) {
    std::string tag;
    for (size_t i = 0; i < length; ++i) tag += kAlphabet[Random() % 36];
    if (IssuedTags.insert(tag).second) return tag;
  }
}

// ---------------------------------------------------------------- TWriteScope

namespace mvtl::client {

// Inside a library transaction the scope is a savepoint, otherwise a transaction of its own.
// Backend runs first, so rows held earlier are sent before the savepoint and are not undone with
// it. The test of Doomed follows, as that sending may have set it.
TWriteScope::TWriteScope(TAppClient::Impl& impl) : I(impl) {
  TDbBackend& db = I.Backend();
  if (I.InTrn) {
    if (I.Doomed) throw EDbError("the transaction was rolled back by the database");
    db.Script("SAVEPOINT mvtl_write");
    FNested = true;
  } else {
    db.Begin();
    ++I.Counts.Begins;
  }
}

// Leaving the scope without Commit, for instance through an exception, undoes its writes. When
// nested, only the work since the savepoint is lost and the outer transaction goes on.
TWriteScope::~TWriteScope() {
  if (FDone) return;
  try {
    if (FNested) I.Db->Script("ROLLBACK TO SAVEPOINT mvtl_write; RELEASE SAVEPOINT mvtl_write");
    else I.Db->RollbackTransaction();
  } catch (...) {
    // Rolling back cannot be reported from a destructor; the connection
    // reports its state at the next statement.
  }
}

void TWriteScope::Commit() {
  FDone = true;
  // Releasing the savepoint stores nothing for good: the writes join the outer transaction and
  // still vanish if that one rolls back.
  if (FNested) {
    I.Db->Script("RELEASE SAVEPOINT mvtl_write");
    return;
  }
  ++I.Counts.Commits;
  if (I.FailCommit) {
    I.FailCommit = false;
    I.Db->RollbackTransaction();
    throw EDbError("injected commit failure");
  }
  if (!I.Db->CommitTransaction()) throw EDbError("the database did not commit");
}

}  // namespace mvtl::client

// ---------------------------------------------------------------- TAppClient

TAppClient::TAppClient() : TComponent(nullptr), FImpl(std::make_unique<Impl>(*this)) {
  // CurrentYear is the database's newest year, which the host reads when it
  // opens one; the clock only proposes the working period.
  TClockTime now = FImpl->Now();
  WorkYear = std::to_string(now.Year);
  WorkPeriod = TwoDigits(now.Month);
  WorkDate = WorkYear + WorkPeriod + "01";
  CurrentDate = DateText(now);
  MsgCaption = "Mosvantrel";
  TempTableTag = FImpl->UniqueTag(6);
  RefreshTableNames();
  WorkDataSet = new TClientDataSet(this);
  WorkDataSet->SetName("WorkDataSet");
  WorkDataSet->SetRemoteServer(this);
  WorkDataSet->SetProviderName("WorkDataSet");
}

TAppClient::~TAppClient() {
  // The work dataset is owned as a component; close it while the server lives.
  if (WorkDataSet) WorkDataSet->Close();
  Disconnect();
}

// The old connection is closed first. If opening throws, the client stays disconnected and DbKind
// keeps its former value.
void TAppClient::OpenSQLite(const std::string& path) {
  Disconnect();
  FImpl->Db = OpenSQLiteBackend(path);
  DbKind = 2;
}

void TAppClient::OpenPostgreSQL(const std::string& conninfo) {
  Disconnect();
  FImpl->Db = OpenPostgresBackend(conninfo);
  DbKind = 3;
}

void TAppClient::Disconnect() {
  if (!FImpl->Db) return;
  FImpl->OrdeBlockNext = FImpl->OrdeBlockEnd = 0;  // reserved in that database only
  FImpl->DropHeldRows();
  if (FImpl->InTrn) FImpl->Db->RollbackTransaction();
  FImpl->InTrn = false;
  FImpl->Doomed = false;
  FImpl->Whole = false;
  FImpl->StagingEmptyPending = FImpl->StagingEmptiedInTrn = false;
  FImpl->StagingTable.clear();
  FImpl->AnalysedStaging.clear();
  FImpl->UnitDb.reset();
  FImpl->Db.reset();
}

bool TAppClient::Connected() const { return FImpl->Db != nullptr; }

// The names are worked out once and stored, not on use, so this must run again after WorkYear,
// CurrentYear or SystemKind changes. CellDefTable and MasterVerifyTable carry no year suffix.
void TAppClient::RefreshTableNames() {
  std::string s = YearSuffix();
  bool bb = SystemKind == "BB";
  RowDictTable = (bb ? "LCHZD" : "HZHZD") + s;
  ColDictTable = (bb ? "LCLZD" : "HZLZD") + s;
  CellDefTable = "HZDYZD";
  MasterVerifyTable = "HZJYGS";
  UnitCalcTable = "HZDWGS" + s;
  DeptCalcTable = "HZBMGS" + s;
  CatCalcTable = "HZLBGS" + s;
  UnitVerifyTable = "HZDWJY" + s;
  CatVerifyTable = "HZLBJY" + s;
  DeptVerifyTable = "HZBMJY" + s;
}

std::string TAppClient::YearSuffix() const { return FImpl->Suffix(); }
// Year and period joined: "2024" and "03" give "202403". The look-ups below use it when no report
// date is given.
std::string TAppClient::WorkReportDate() const { return WorkYear.substr(0, 4) + WorkPeriod; }
bool TAppClient::InTransaction() const { return FImpl->InTrn; }
TDbBackend& TAppClient::Backend() { return FImpl->Backend(); }

// ---- statements and transactions ----

int TAppClient::ExecSql(const std::string& sql) { return FImpl->RunLibraryStatement(sql, FImpl->Counts.ExecSql); }

int TAppClient::ExecSqlNoTrn(const std::string& sql) {
  return FImpl->RunLibraryStatement(sql, FImpl->Counts.ExecSqlNoTrn);
}

const std::string& TAppClient::StatementError() const { return FImpl->StatementError; }

TDbCause TAppClient::StatementCause() const { return FImpl->StatementCause; }

bool TAppClient::ConnectionLost() const { return FImpl->Db && FImpl->Db->Broken(); }

int TAppClient::StartTRN() { return FImpl->StartTransaction(false); }

int TAppClient::StartWholeTRN() { return FImpl->StartTransaction(true); }

int TAppClient::Impl::StartTransaction(bool whole) {
  if (InTrn) {
    Backend();
    return 1;
  }
  // Not Backend(): a pending emptying of the staging table goes with this transaction.
  if (!Db) throw EDbError("the client is not connected to a database");
  ++ServerCalls;
  if (FailBegin) {
    FailBegin = false;
    return 0;
  }
  try {
    Db->Begin();
  } catch (const EDbError& e) {
    if (Db->Broken()) throw;
    StatementError = e.what();
    StatementCause = e.Cause();
    return 0;
  }
  ++Counts.Begins;
  InTrn = true;
  Doomed = false;
  Whole = whole && Postgres();
  if (StagingEmptyPending) {
    StagingEmptyPending = false;
    StagingEmptiedInTrn = true;
    Db->Defer(EmptyingText());
  }
  return 1;
}

int TAppClient::Commit() {
  ++FImpl->Counts.Commits;
  if (!FImpl->InTrn) return 0;
  TDbBackend& db = FImpl->Backend();
  FImpl->InTrn = false;
  bool doomed = FImpl->Doomed;
  FImpl->Doomed = false;
  bool committed = false;
  if (!doomed && FImpl->FailCommit) {
    FImpl->FailCommit = false;
  } else if (!doomed) {
    committed = db.CommitTransaction();
    if (!committed && db.Broken()) throw EDbError("the connection to the database was lost");
    if (!committed) {
      FImpl->StatementError = db.CommitRefusal.what();
      FImpl->StatementCause = db.CommitRefusal.Cause();
    }
  }
  if (!committed) {
    db.RollbackTransaction();
    FImpl->ForgetTransactionState();
    return 0;
  }
  FImpl->StagingInTrn = false;
  FImpl->StagingEmptiedInTrn = false;
  FImpl->AnalysedInTrn = false;
  FImpl->Whole = false;
  return 1;
}

int TAppClient::Rollback() {
  ++FImpl->Counts.Rollbacks;
  if (!FImpl->InTrn) return 0;
  FImpl->InTrn = false;
  FImpl->Doomed = false;
  // Uses Db directly, because Backend would first send held rows that are about to be thrown away.
  FImpl->Db->RollbackTransaction();
  FImpl->ForgetTransactionState();
  return 1;
}

// ---- queries ----

void TAppClient::SetSql(const std::string& sql) {
  FImpl->QuerySql = sql;
  FImpl->Work = Impl::TWork::Query;
}

void TAppClient::SetTableName(const std::string& table) { FImpl->TableName = table; }

int TAppClient::SetMulTyDB(unsigned, std::string& unitCode, unsigned) {
  FImpl->UnitDb.reset();
  if (!IsPlainName(unitCode)) return 0;
  try {
    if (DbKind == 3) {
      if (UnitDbConnTemplate.empty()) return 0;
      std::string conninfo = UnitDbConnTemplate;
      for (size_t at; (at = conninfo.find("{UNIT}")) != std::string::npos;) conninfo.replace(at, 6, unitCode);
      FImpl->UnitDb = OpenPostgresBackend(conninfo);
    } else {
      if (UnitDbFolder.empty()) return 0;
      std::string path = UnitDbFolder + "/" + unitCode + ".db";
      std::FILE* f = OpenFile(path, "rb");
      if (!f) return 0;  // opening would create an empty database
      std::fclose(f);
      FImpl->UnitDb = OpenSQLiteBackend(path);
    }
  } catch (const EDbError&) {
    return 0;
  }
  return 1;
}

void TAppClient::SetRmtSql(const std::string& sql) { FImpl->RmtSql = sql; }

int TAppClient::SetsmartLCBBZDParam(const std::string& param, long selector) {
  static const long kSelectors[] = {5, 6, 8, 81, 502, 503, 510, 512, 513, 801, 811};
  // This selector is carried out at once and gives its own result. The listed ones are only
  // stored, with Work set so that a later step uses them; an unknown one returns 0 and leaves
  // earlier settings alone.
  if (selector == 36) return FImpl->SubmissionComplete(param);
  for (long s : kSelectors) {
    if (s != selector) continue;
    FImpl->SmartSet = true;
    FImpl->SmartParam = param;
    FImpl->SmartSelector = selector;
    FImpl->Work = Impl::TWork::Smart;
    return 1;
  }
  return 0;
}

int TAppClient::SetBbOrde(long kind, const std::string&, const std::string& reportDate, const std::string&) {
  // Any other kind is refused and leaves an earlier narrowing as it was.
  if (kind != 704) return 0;
  FImpl->BbOrdeNarrowed = true;
  FImpl->BbOrdeDate = reportDate;
  return 1;
}

int TAppClient::SetOpenRptPrepare(long kind, long flag) {
  FImpl->OpenRptCalls.push_back({kind, flag});
  return 1;
}

// ---- rights ----

int TAppClient::GetUserGran(const std::string& table, const std::string& code, const std::string& level) {
  if (!IsRightsTable(table)) return 0;
  if (UserId.empty()) return 1;
  std::string held =
      FImpl->SelectText("SELECT QX_LEVEL FROM " + table + " WHERE QX_USER = ? AND QX_CODE = ?", {UserId, code});
  if (held.empty()) return 0;
  long h = 0, w = 0;
  // Levels are compared as numbers when both are numbers, so "10" reaches "9", which a comparison
  // of texts would deny. Otherwise the two must be equal.
  if (ParseInt(held, h) && ParseInt(level, w)) return h >= w ? 1 : 0;
  return held == level ? 1 : 0;
}

// Gives the six flags as text: all "1" for an empty UserId, all "0" for an unknown table, a
// missing row or a null.
std::string TAppClient::GetUserGrans(const std::string& table, const std::string& code) {
  if (!IsRightsTable(table)) return "000000";
  if (UserId.empty()) return "111111";
  TDataPacket p =
      FImpl->Select("SELECT QX_FLAGS FROM " + table + " WHERE QX_USER = ? AND QX_CODE = ?", {UserId, code});
  if (p.Rows.empty() || IsNull(p.Rows[0][0])) return "000000";
  return Text(p.Rows[0][0]);
}

int TAppClient::SetUserGrans(const std::string& table, const std::string& code) {
  if (!IsRightsTable(table)) return 0;
  if (UserId.empty()) return 1;
  try {
    // Deleting and inserting in one scope replaces the row whether or not it existed. If the
    // insert fails, the scope undoes the delete before the handler below runs, so the old rights
    // remain.
    TWriteScope scope(*FImpl);
    FImpl->Write("DELETE FROM " + table + " WHERE QX_USER = ? AND QX_CODE = ?", {UserId, code});
    FImpl->Write("INSERT INTO " + table + " (QX_USER, QX_CODE, QX_LEVEL, QX_FLAGS) VALUES (?, ?, ?, ?)",
                 {UserId, code, std::string("3"), std::string("111111")});
    scope.Commit();
    return 1;
  } catch (const EDbError&) {
    if (FImpl->Db && FImpl->Db->Broken()) throw;
    return 0;
  }
}

// ---- look-ups ----

std::string TAppClient::GetLsCfg(const std::string& key, const std::string& defaultValue) {
  TDataPacket p = FImpl->Select("SELECT CFG_VALUE FROM HZLSCFG WHERE CFG_KEY = ?", {key});
  // The default stands in for a missing row or a null; a stored empty text is returned as it is.
  if (p.Rows.empty() || IsNull(p.Rows[0][0])) return defaultValue;
  return Text(p.Rows[0][0]);
}

std::string TAppClient::GetOrde(const std::string&) {
  // One counter for every kind, so an id never repeats across dictionaries;
  // the in-memory mark keeps ids distinct even when a transaction that
  // issued some is rolled back. Outside a transaction of the library a block
  // of ids is reserved and committed at once, so an import of many rows
  // does not commit once per row; inside one a single id is taken, as a
  // rollback takes its reservation back. The block is used only while the
  // counter stands at or beyond its end: a counter set back (a database put
  // back from a copy) takes it back too.
  long long next = 0;
  bool fromBlock = false;
  if (!FImpl->InTrn) {
    TDataPacket counter = FImpl->Select("SELECT ORDE_NEXT FROM HZORDEID WHERE ORDE_KIND = 'ORDE'");
    // The block may be used only while the counter is at or past its end. If the block ends at
    // 1100 but the counter reads 1050, the reservation is gone and a new one is made.
    fromBlock = FImpl->OrdeBlockNext < FImpl->OrdeBlockEnd && !counter.Rows.empty() &&
                std::get<std::int64_t>(counter.Rows[0][0]) >= FImpl->OrdeBlockEnd;
  }
  if (fromBlock) {
    next = FImpl->OrdeBlockNext++;
  } else {
    const long long take = FImpl->InTrn ? 1 : Impl::kOrdeBlock;
    TWriteScope scope(*FImpl);
    // The UPDATE both reserves the ids and returns the new counter, so no other client can slip in
    // between reading and writing. With the counter at 1500 and take 1 it returns 1501, and the id
    // is 1500.
    TDataPacket p = FImpl->Select(
        "UPDATE HZORDEID SET ORDE_NEXT = ORDE_NEXT + ? WHERE ORDE_KIND = 'ORDE' RETURNING ORDE_NEXT", {take});
    if (p.Rows.empty()) {
      // The first use of a database creates the counter; ids start at 1000 and the stored value is
      // the first one not yet reserved.
      FImpl->Write("INSERT INTO HZORDEID (ORDE_KIND, ORDE_NEXT) VALUES ('ORDE', ?)", {1000 + take});
      next = 1000;
    } else {
      next = std::get<std::int64_t>(p.Rows[0][0]) - take;
    }
    scope.Commit();
    // The block is recorded only after the commit, so a failed reservation hands out no ids. Its
    // first id is used now, hence next + 1; inside a transaction both marks become 0 and no block
    // is kept.
    FImpl->OrdeBlockNext = FImpl->InTrn ? 0 : next + 1;
    FImpl->OrdeBlockEnd = FImpl->InTrn ? 0 : next + take;
  }
  // Say id 1500 was issued in a transaction that was rolled back: the counter offers 1500 again,
  // OrdeHigh is 1500, and the id becomes 1501.
  if (next <= FImpl->OrdeHigh) next = FImpl->OrdeHigh + 1;
  FImpl->OrdeHigh = next;
  std::string digits = std::to_string(next);
  // Padded with zeros to nine digits, so 1500 gives "000001500" and ids sort as text in the order
  // of their numbers; a longer number is not cut.
  return std::string(digits.size() < 9 ? 9 - digits.size() : 0, '0') + digits;
}

std::string TAppClient::GetBbOrde(const std::string& reportCode, const std::string& reportDate) {
  std::string date = reportDate.empty() ? WorkReportDate() : reportDate;
  const Impl::TKnownReport& known = FImpl->KnownReport;
  // Asked right after ExistsBb of the same report, as the receive does:
  // that reading answers both, as if they were one query.
  if (known.AtCall == FImpl->ServerCalls && known.Dict == FImpl->ReportDict() && known.Code == reportCode &&
      known.Date == date)
    return known.Orde;
  return FImpl->SelectText("SELECT BBZD_ORDE FROM " + FImpl->ReportDict() + " WHERE BBZD_BH = ? AND BBZD_DATE = ?",
                           {reportCode, date});
}

// An empty date means the current working period. If several rows match, the one with the lowest
// HZD_ORDE is returned; none gives an empty text. pGetLzdOrde does the same for columns.
std::string TAppClient::pGetHzdOrde(const std::string& reportCode, const std::string& reportDate, int row, int) {
  std::string date = reportDate.empty() ? WorkReportDate() : reportDate;
  return FImpl->SelectText("SELECT HZD_ORDE FROM " + FImpl->RowDict() +
                               " WHERE BBZD_BH = ? AND BBZD_DATE = ? AND HZD_ZB = ? ORDER BY HZD_ORDE",
                           {reportCode, date, static_cast<std::int64_t>(row)});
}

std::string TAppClient::pGetLzdOrde(const std::string& reportCode, const std::string& reportDate, int column, int) {
  std::string date = reportDate.empty() ? WorkReportDate() : reportDate;
  return FImpl->SelectText("SELECT LZD_ORDE FROM " + FImpl->ColDict() +
                               " WHERE BBZD_BH = ? AND BBZD_DATE = ? AND LZD_ZB = ? ORDER BY LZD_ORDE",
                           {reportCode, date, static_cast<std::int64_t>(column)});
}

std::string TAppClient::GetDwjc(const std::string& unitCode) {
  return FImpl->SelectText("SELECT DWZD_JC FROM " + FImpl->Y("HZDWZD") + " WHERE DWZD_BH = ?", {unitCode});
}

std::string TAppClient::GetDBDate(const std::string& what) {
  bool time = what == "Time";
  if (!time && what != "Date") return {};
  // One reading of the client's own clock: a receipt's date (CurrentDate,
  // read after this) and its time name the same moment, also across
  // midnight, and both backends stamp alike whatever the server's zone.
  const TClockTime now = FImpl->Now();
  CurrentDate = DateText(now);
  return time ? TimeText(now) : CurrentDate;
}

// Only "DWSJ" creates a table, once, and returns the same name until it is forgotten by a
// disconnect or a rollback. The other bases just get a fresh name on each call, and the caller
// creates the table.
std::string TAppClient::GetTmpTblName(const std::string& base) {
  if (base == "DWSJ") {
    if (FImpl->StagingTable.empty()) {
      std::string name = "DWSJ" + FImpl->UniqueTag(7);
      for (const std::string& statement : mvtl::client::CreateTemporaryTableStatements(
               mvtl::client::ReceiveStagingTable(), name, FImpl->Backend().Kind()))
        FImpl->Write(statement);
      // Stored only after the statements succeeded, so a failed creation is tried again under a
      // new name. StagingInTrn notes whether a rollback would take the table away.
      FImpl->StagingTable = name;
      FImpl->StagingInTrn = FImpl->InTrn;
    }
    return FImpl->StagingTable;
  }
  if (base == "BbfxSQLTmpTbl") return "BbfxSQ" + FImpl->UniqueTag(7);
  return base + FImpl->UniqueTag(7);
}

// ---- existence tests and consolidation ----

bool TAppClient::ExistsBb(const std::string& reportCode, const std::string& reportDate, int) {
  TDataPacket p = FImpl->Select("SELECT BBZD_ORDE FROM " + FImpl->ReportDict() + " WHERE BBZD_BH = ? AND BBZD_DATE = ?",
                                {reportCode, reportDate});
  FImpl->KnownReport = {FImpl->ServerCalls, FImpl->ReportDict(), reportCode, reportDate,
                        p.Rows.empty() || p.Rows[0].empty() ? std::string() : Text(p.Rows[0][0])};
  return !p.Rows.empty();
}

int TAppClient::ExistsAddRpt(const std::string& reportKey, const std::string& ownerCode, const std::string& reportDate,
                             long ownerKind) {
  TDataPacket p;
  // The meaning of reportKey depends on ownerKind: for 0 it is matched with BBZD_ORDE and the date
  // is not used, for 1 with BBZD_BH together with the date. Any other kind finds nothing and gives
  // 0.
  if (ownerKind == 0)
    p = FImpl->Select("SELECT 1 FROM " + FImpl->Y("HZDWSB") + " WHERE DWZD_BH = ? AND BBZD_ORDE = ?",
                      {ownerCode, reportKey});
  else if (ownerKind == 1)
    p = FImpl->Select("SELECT 1 FROM " + FImpl->Y("RPTBMBB") + " WHERE BMZD_BH = ? AND BBZD_BH = ? AND BBZD_DATE = ?",
                      {ownerCode, reportKey, reportDate});
  return p.Rows.empty() ? 0 : 1;
}

int TAppClient::CountData(const std::string& ownerCode, const std::string&, const std::string& reportDate,
                          const std::string& reportCode, long) {
  return FImpl->CountData(ownerCode, reportDate, reportCode);
}

ITAppServer* TAppClient::AppServer() { return &FImpl->Server; }

// ---- remote server ----

TDataPacket TAppClient::AS_GetRecords(const std::string& providerName) { return FImpl->GetRecords(providerName); }

TApplyResult TAppClient::AS_ApplyUpdates(const std::string& providerName, const TDelta& delta, int) {
  return FImpl->ApplyUpdates(providerName, delta);
}

// ---- test hooks ----

const TAppClient::TStatementCounts& TAppClient::Counts() const { return FImpl->Counts; }
void TAppClient::ResetCounts() { FImpl->Counts = {}; }
// Makes the n-th statement from now fail, counting from 1 and including the client's own SQL; 0
// switches the fault off.
void TAppClient::FailStatement(long n) { FImpl->FailAt = n; }

void TAppClient::LogStatements(bool on) {
  FImpl->LogOn = on;
  // Switching in either direction empties the log, so a caller must read it before turning it off.
  FImpl->Log.clear();
}

const std::vector<std::string>& TAppClient::StatementLog() const { return FImpl->Log; }
void TAppClient::FailNextCommit() { FImpl->FailCommit = true; }
void TAppClient::FailNextBegin() { FImpl->FailBegin = true; }
void TAppClient::ClearFaults() {
  FImpl->FailAt = 0;
  FImpl->FailCommit = false;
  FImpl->FailBegin = false;
}

void TAppClient::SetClock(std::function<TClockTime()> clock) {
  FImpl->Clock = std::move(clock);
  // Only CurrentDate follows the new clock; the working year, period and date keep their values.
  // An empty function returns to the system time.
  CurrentDate = DateText(FImpl->Now());
}

const std::vector<TAppClient::TOpenRptCall>& TAppClient::OpenRptPrepareCalls() const { return FImpl->OpenRptCalls; }
const std::vector<std::string>& TAppClient::DeletedCategories() const { return FImpl->DeletedCategories; }

// ---------------------------------------------------------------- TClientTransaction

TClientTransaction::TClientTransaction(TAppClient& client) : TClientTransaction(client, true, false) {}

TClientTransaction TClientTransaction::TryStart(TAppClient& client) { return TClientTransaction(client, false, false); }

TClientTransaction TClientTransaction::TryStartWhole(TAppClient& client) {
  return TClientTransaction(client, false, true);
}

TClientTransaction::TClientTransaction(TAppClient& client, bool raise, bool whole)
    : FClient(client), FOwner(!client.InTransaction()) {
  // Statements meant to stand or fall together must never run on their own.
  if (FOwner && ((whole ? FClient.StartWholeTRN() : FClient.StartTRN()) == 0 || !FClient.InTransaction())) {
    if (raise) throw EDbError("The transaction could not be started");
    FStarted = false;
    FDone = true;
  }
}

TClientTransaction::~TClientTransaction() { Rollback(); }

void TClientTransaction::Rollback() {
  if (FDone) return;
  FDone = true;
  if (!FOwner) return;
  try {
    FClient.Rollback();
  } catch (...) {
    // A lost connection has rolled back already.
  }
}

int TClientTransaction::Commit() {
  if (FDone) return 0;
  FDone = true;
  return FOwner ? FClient.Commit() : 1;
}
