// The PostgreSQL backend over libpq. Values travel as text; results are
// converted by column type. Names come back folded to lower case, so they are
// returned in upper case, as the library writes them. A build without the
// client library (Windows) has only the refusal at the end.
#ifndef MVTL_NO_POSTGRES
#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <cstdlib>
#include <unordered_map>

#include "platform/client/DbBackend.h"
#include "platform/client/SqlText.h"

namespace mvtl::client {

namespace {

constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700,
              kBpchar = 1042, kVarchar = 1043;

using TResult = std::unique_ptr<PGresult, void (*)(PGresult*)>;

TResult Own(PGresult* r) { return TResult(r, PQclear); }

// '?' placeholders of our own SQL to $1, $2 … (our SQL has no '?' in literals).
std::string Numbered(const std::string& sql) {
  std::string out;
  int n = 0;
  for (char c : sql) {
    if (c == '?') {
      out += '$';
      out += std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

std::string FormatDouble(double d) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
}

// libpq's messages end in a line break.
std::string WithoutTrailingBlanks(std::string message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

double ParseDouble(const char* text) {
  double d = 0;
  std::from_chars(text, text + std::strlen(text), d);
  return d;
}

class TPostgresBackend : public TDbBackend {
 public:
  // database: when not empty, in place of the connection string's database.
  explicit TPostgresBackend(const std::string& conninfo, const std::string& database = "") {
    if (database.empty()) {
      FConn = PQconnectdb(conninfo.c_str());
    } else {
      // The first dbname is expanded as the whole connection string; the second overrides its database.
      const char* keywords[] = {"dbname", "dbname", nullptr};
      const char* values[] = {conninfo.c_str(), database.c_str(), nullptr};
      FConn = PQconnectdbParams(keywords, values, 1);
    }
    if (PQstatus(FConn) != CONNECTION_OK) {
      std::string message = PQerrorMessage(FConn);
      PQfinish(FConn);
      FConn = nullptr;
      throw EDbError(message);
    }
    PQsetClientEncoding(FConn, "UTF8");
    Script("SET standard_conforming_strings = on; SET client_min_messages = warning;");
  }

  ~TPostgresBackend() override { PQfinish(FConn); }

  int Kind() const override { return 3; }

  TDataPacket Query(const std::string& sql, const std::vector<TValue>& params) override {
    if (!FPending.empty() && params.empty()) {
      // Text without parameters can carry what is pending.
      TResult r = Exec(PendingPrefix() + sql);
      Check(r.get());
      return Packet(r.get());
    }
    SendPending();
    return Packet(Prepared(sql, params).get());
  }

  long long Exec(const std::string& sql, const std::vector<TValue>& params) override {
    SendPending();
    TResult r = Prepared(sql, params);
    const char* n = PQcmdTuples(r.get());
    return n && *n ? std::atoll(n) : 0;
  }

  void Script(const std::string& sql) override {
    TResult r = Exec(PendingPrefix() + sql);
    Check(r.get());
  }

  TDataPacket RunText(const TStatement& statement, bool underSavepoint) override {
    const std::string& sql = statement.Text;
    if (!underSavepoint) {
      SendPending();
      // The extended protocol refuses a second statement on its own.
      ++FRoundTrips;
      TResult r = Own(PQexecParams(FConn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0));
      Check(r.get());
      return Packet(r.get());
    }
    // One round trip: what is pending, savepoint, statement, release. The
    // text was checked to be one statement, so the result after the
    // savepoint's is the statement's. A refusal of what was pending leaves
    // the transaction aborted: it never reached the savepoint.
    const size_t first = FPending.size();  // the result of the savepoint
    std::string batch = PendingPrefix() + "SAVEPOINT mvtl_stmt; " + sql + StatementEnd() + "RELEASE SAVEPOINT mvtl_stmt";
    std::vector<TResult> results = Batch(batch);
    for (size_t i = 0; i < results.size(); ++i) {
      ExecStatusType status = PQresultStatus(results[i].get());
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::string message = ServerReason(results[i].get());
        const TDbCause cause = CauseOf(results[i].get());
        if (i > first) Script("ROLLBACK TO SAVEPOINT mvtl_stmt; RELEASE SAVEPOINT mvtl_stmt");
        throw EDbError(message, 0, cause);
      }
    }
    if (results.size() != first + 3) {
      // Whatever ran beyond the one statement is undone with it.
      if (results.size() > first) Script("ROLLBACK TO SAVEPOINT mvtl_stmt; RELEASE SAVEPOINT mvtl_stmt");
      throw EDbError("unexpected reply to a statement");
    }
    return Packet(results[first + 1].get());
  }

  // BEGIN travels with the transaction's first text, saving a round trip.
  void Begin() override {
    FPending.push_back("BEGIN");
    FPendingBytes += 5;
  }

  void Defer(const std::string& sql) override {
    FPending.push_back(sql);
    FPendingBytes += sql.size();
    if (FPendingBytes >= kPendingBytes) SendPending();
  }

  bool CommitTransaction() override {
    if (FPending.size() == 1 && FPending[0] == "BEGIN") {
      FPending.clear();  // nothing was sent: nothing to commit
      FPendingBytes = 0;
      return true;
    }
    // What is pending and the COMMIT, in one round trip; the first refusal
    // among them is the commit's.
    std::vector<TResult> results = Batch(PendingPrefix() + "COMMIT");
    for (const TResult& r : results) {
      if (PQresultStatus(r.get()) != PGRES_COMMAND_OK && PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        CommitRefusal = EDbError(ServerReason(r.get()), 0, CauseOf(r.get()));
        RollbackTransaction();
        return false;
      }
    }
    // A transaction in the aborted state answers COMMIT with ROLLBACK.
    return !results.empty() && std::string(PQcmdStatus(results.back().get())) == "COMMIT";
  }

  void RollbackTransaction() override {
    FPending.clear();
    FPendingBytes = 0;
    if (PQtransactionStatus(FConn) != PQTRANS_IDLE) Exec("ROLLBACK");
  }

  bool EngineInTransaction() override {
    if (!FPending.empty()) return true;
    // An aborted transaction stores nothing any more.
    return PQtransactionStatus(FConn) == PQTRANS_INTRANS;
  }

  bool Broken() override { return PQstatus(FConn) != CONNECTION_OK; }

  long long RoundTrips() const override { return FRoundTrips; }

 private:
  // The line break ends a line comment a library text may close with.
  static const char* StatementEnd() { return "\n; "; }

  // The pending statements as the head of the next text sent, once.
  std::string PendingPrefix() {
    std::string prefix;
    prefix.reserve(FPendingBytes + 3 * FPending.size());
    for (const std::string& statement : FPending) prefix += statement + StatementEnd();
    FPending.clear();
    FPendingBytes = 0;
    return prefix;
  }
  // The extended protocol carries one statement: what is pending goes first,
  // on its own. A refusal among it raises; the transaction is then aborted.
  void SendPending() {
    if (FPending.empty()) return;
    std::string text = PendingPrefix();
    text.resize(text.size() - 2);  // the last "; "
    for (const TResult& r : Batch(text)) Check(r.get());
  }

  // Several statements in one round trip, every result read. The server
  // runs none after the first it refuses.
  std::vector<TResult> Batch(const std::string& text) {
    if (!PQsendQuery(FConn, text.c_str())) throw EDbError(WithoutTrailingBlanks(PQerrorMessage(FConn)));
    ++FRoundTrips;
    std::vector<TResult> results;
    while (PGresult* r = PQgetResult(FConn)) results.push_back(Own(r));
    return results;
  }

  TResult Exec(const std::string& sql) {
    ++FRoundTrips;
    return Own(PQexec(FConn, sql.c_str()));
  }

  void Check(PGresult* r) {
    ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) return;
    throw EDbError(ServerReason(r), 0, CauseOf(r));
  }

  static TDbCause CauseOf(const PGresult* r) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    if (!state) return TDbCause::Other;
    const std::string code = state;
    if (code == "53100") return TDbCause::DiskFull;                     // disk_full
    if (code == "55P03" || code == "40P01") return TDbCause::Busy;      // lock_not_available, deadlock_detected
    return TDbCause::Other;
  }

  // The server's own reason and its detail, as SQLite gives one: without
  // libpq's severity prefix and the CONTEXT lines of the server's functions.
  std::string ServerReason(PGresult* r) const {
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!primary) return WithoutTrailingBlanks(r ? PQresultErrorMessage(r) : PQerrorMessage(FConn));
    std::string reason = primary;
    if (const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL)) reason += " (" + std::string(detail) + ")";
    return WithoutTrailingBlanks(reason);
  }

  TResult Prepared(const std::string& sql, const std::vector<TValue>& params) {
    auto it = FCache.find(sql);
    if (it == FCache.end()) {
      std::string name = "mvtl_";
      name += std::to_string(FCache.size() + 1);
      ++FRoundTrips;
      TResult r = Own(PQprepare(FConn, name.c_str(), Numbered(sql).c_str(), 0, nullptr));
      Check(r.get());
      it = FCache.emplace(sql, name).first;
    }
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
      const TValue& v = params[i];
      if (IsNull(v)) continue;
      if (auto p = std::get_if<std::int64_t>(&v)) texts[i] = std::to_string(*p);
      else if (auto d = std::get_if<double>(&v)) texts[i] = FormatDouble(*d);
      else texts[i] = std::get<std::string>(v);
      values[i] = texts[i].c_str();
    }
    ++FRoundTrips;
    TResult r = Own(PQexecPrepared(FConn, it->second.c_str(), static_cast<int>(params.size()), values.data(),
                                   nullptr, nullptr, 0));
    Check(r.get());
    return r;
  }

  TDataPacket Packet(PGresult* r) {
    TDataPacket packet;
    int columns = PQnfields(r);
    std::vector<Oid> types(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      Oid t = PQftype(r, c);
      types[static_cast<size_t>(c)] = t;
      TFieldType type = TFieldType::ftString;
      if (t == kInt2 || t == kInt4 || t == kInt8 || t == kBool) type = TFieldType::ftInteger;
      else if (t == kFloat4 || t == kFloat8 || t == kNumeric) type = TFieldType::ftFloat;
      int mod = PQfmod(r, c);
      int size = (t == kVarchar || t == kBpchar) && mod > 4 ? mod - 4 : 0;
      packet.Fields.push_back({UpperAscii(PQfname(r, c)), type, size});
    }
    int rows = PQntuples(r);
    packet.Rows.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
      std::vector<TValue> row;
      row.reserve(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(r, i, c)) {
          row.emplace_back(std::monostate{});
          continue;
        }
        const char* text = PQgetvalue(r, i, c);
        Oid t = types[static_cast<size_t>(c)];
        if (t == kInt2 || t == kInt4 || t == kInt8) row.emplace_back(static_cast<std::int64_t>(std::atoll(text)));
        else if (t == kBool) row.emplace_back(static_cast<std::int64_t>(text[0] == 't'));
        else if (t == kFloat4 || t == kFloat8 || t == kNumeric) row.emplace_back(ParseDouble(text));
        else row.emplace_back(std::string(text, static_cast<size_t>(PQgetlength(r, i, c))));
      }
      packet.Rows.push_back(std::move(row));
    }
    return packet;
  }

  PGconn* FConn = nullptr;
  // Statements sent at the head of the next text: the BEGIN of a
  // transaction and what was deferred in it.
  std::vector<std::string> FPending;
  size_t FPendingBytes = 0;
  static constexpr size_t kPendingBytes = 4 << 20;
  long long FRoundTrips = 0;
  std::unordered_map<std::string, std::string> FCache;
};

}  // namespace

std::unique_ptr<TDbBackend> OpenPostgresBackend(const std::string& conninfo) {
  return std::make_unique<TPostgresBackend>(conninfo);
}

std::unique_ptr<TDbBackend> OpenOrCreatePostgresBackend(const std::string& conninfo, bool& created) {
  created = false;
  try {
    return OpenPostgresBackend(conninfo);
  } catch (const EDbError& refused) {
    // The database's name, as the connection string or the environment gives it.
    std::string name;
    char* error = nullptr;
    if (PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error)) {
      for (PQconninfoOption* o = options; o->keyword; ++o)
        if (std::strcmp(o->keyword, "dbname") == 0 && o->val) name = o->val;
      PQconninfoFree(options);
    }
    PQfreemem(error);
    if (name.empty() && std::getenv("PGDATABASE")) name = std::getenv("PGDATABASE");
    if (name.empty()) throw;
    std::unique_ptr<TDbBackend> server;
    for (const char* maintenance : {"postgres", "template1"}) {
      try {
        server = std::make_unique<TPostgresBackend>(conninfo, maintenance);
        break;
      } catch (const EDbError&) {
      }
    }
    // The server cannot be reached, or the database is there and refused us for another reason.
    if (!server || !server->Query("SELECT 1 FROM pg_database WHERE datname = ?", {name}).Rows.empty()) throw;
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    try {
      // Text compares by bytes, as on SQLite.
      server->Script("CREATE DATABASE " + quoted + " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
    } catch (const EDbError& e) {
      throw EDbError("the database " + name + " does not exist and cannot be created: " + e.what(), refused.Code());
    }
    created = true;
    return OpenPostgresBackend(conninfo);
  }
}

}  // namespace mvtl::client

#else

#include "platform/client/DbBackend.h"

namespace mvtl::client {

std::unique_ptr<TDbBackend> OpenPostgresBackend(const std::string&) {
  throw EDbError("This build has no PostgreSQL client; use an SQLite database");
}

std::unique_ptr<TDbBackend> OpenOrCreatePostgresBackend(const std::string& conninfo, bool&) {
  return OpenPostgresBackend(conninfo);
}

}  // namespace mvtl::client

#endif
