// The SQLite backend: one file, WAL, synchronous=NORMAL, a busy timeout and
// case-sensitive LIKE (as the server databases compare).
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/client/DbBackend.h"
#include "platform/client/SqlText.h"

namespace mvtl::client {

namespace {

TDbCause CauseOf(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return TDbCause::Busy;
    case SQLITE_FULL:
      return TDbCause::DiskFull;
    default:
      return TDbCause::Other;
  }
}

// Size of a declared text column, "VARCHAR(40)" → 40; 0 when none.
int DeclaredSize(const char* decl) {
  if (!decl) return 0;
  const char* open = std::strchr(decl, '(');
  return open ? std::atoi(open + 1) : 0;
}

TFieldType DeclaredType(const char* decl, int storage) {
  if (decl) {
    std::string d = UpperAscii(decl);
    if (d.find("INT") != std::string::npos) return TFieldType::ftInteger;
    if (d.find("DOUB") != std::string::npos || d.find("REAL") != std::string::npos ||
        d.find("FLOA") != std::string::npos || d.find("U001") != std::string::npos ||
        d.find("NUMERIC") != std::string::npos)
      return TFieldType::ftFloat;
    return TFieldType::ftString;
  }
  if (storage == SQLITE_INTEGER) return TFieldType::ftInteger;
  if (storage == SQLITE_FLOAT) return TFieldType::ftFloat;
  return TFieldType::ftString;
}

class TSQLiteBackend : public TDbBackend {
 public:
  explicit TSQLiteBackend(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
      std::string message = FDb ? sqlite3_errmsg(FDb) : "cannot open database";
      sqlite3_close(FDb);
      FDb = nullptr;
      throw EDbError(message + ": " + path, rc);
    }
    sqlite3_extended_result_codes(FDb, 1);
    sqlite3_busy_timeout(FDb, kDbBusySeconds * 1000);
    // Temporary tables (the receive staging table) live in memory: they
    // hold one report's cells at a time and never outlive the connection.
    Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA case_sensitive_like=ON; "
           "PRAGMA foreign_keys=OFF; PRAGMA temp_store=MEMORY;");
  }

  ~TSQLiteBackend() override {
    for (auto& [text, stmt] : FCache) sqlite3_finalize(stmt);
    for (auto& [shape, entry] : FShapes) sqlite3_finalize(entry.Stmt);
    sqlite3_close(FDb);
  }

  int Kind() const override { return 2; }

  TDataPacket Query(const std::string& sql, const std::vector<TValue>& params) override {
    sqlite3_stmt* stmt = Cached(sql);
    Bind(stmt, params);
    TDataPacket packet = Step(stmt, true);
    return packet;
  }

  long long Exec(const std::string& sql, const std::vector<TValue>& params) override {
    sqlite3_stmt* stmt = Cached(sql);
    Bind(stmt, params);
    Step(stmt, false);
    return sqlite3_changes64(FDb);
  }

  void Script(const std::string& sql) override {
    char* error = nullptr;
    int rc = sqlite3_exec(FDb, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
      std::string message = error ? error : sqlite3_errmsg(FDb);
      sqlite3_free(error);
      throw EDbError(message, rc, CauseOf(rc));
    }
  }

  TDataPacket RunText(const TStatement& statement, bool) override {
    if (statement.Shaped) {
      if (sqlite3_stmt* shaped = ShapeStatement(statement)) {
        // The literals are bound where they lie, without a copy: they stay
        // put for the step, and the bindings go before the caller reuses them.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> unbind(shaped, sqlite3_clear_bindings);
        Bind(shaped, statement.Literals, SQLITE_STATIC);
        return Step(shaped, true);
      }
    }
    const std::string& sql = statement.Text;
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(FDb, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) throw Error(rc);
    if (!raw) throw EDbError("empty statement");
    if (tail && *tail) {
      // Anything but blanks, comments and ';' after the statement is a second one.
      sqlite3_stmt* next = nullptr;
      int nextRc = sqlite3_prepare_v2(FDb, tail, -1, &next, nullptr);
      sqlite3_finalize(next);
      if (nextRc != SQLITE_OK || next) throw EDbError("more than one statement");
    }
    return Step(raw, true);
  }

  void InsertRows(const std::string& table, const std::string& columns, size_t width,
                  const std::vector<TValue>& values) override {
    if (width == 0) return;
    const size_t rows = values.size() / width;
    for (size_t done = 0; done < rows;) {
      // Inserts of 64, 32, ... 1 rows: a handful of prepared statements
      // serves every count of rows.
      size_t chunk = kRowsPerInsert;
      while (chunk > rows - done) chunk /= 2;
      std::string sql = "INSERT INTO " + table + " " + columns + " VALUES ";
      std::string row = "(";
      for (size_t c = 0; c < width; ++c) row += c ? ",?" : "?";
      row += ")";
      for (size_t r = 0; r < chunk; ++r) sql += (r ? "," : "") + row;
      sqlite3_stmt* stmt = Cached(sql);
      // The values stay put until the step is done; the bindings go with it.
      std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> unbind(stmt, sqlite3_clear_bindings);
      for (size_t i = 0; i < chunk * width; ++i)
        BindValue(stmt, static_cast<int>(i + 1), values[done * width + i], SQLITE_STATIC);
      Step(stmt, false);
      done += chunk;
    }
  }

  void Begin() override { Script("BEGIN IMMEDIATE"); }

  bool CommitTransaction() override {
    if (sqlite3_get_autocommit(FDb)) return false;
    int rc = sqlite3_exec(FDb, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      CommitRefusal = Error(rc);
      RollbackTransaction();
      return false;
    }
    return true;
  }

  void RollbackTransaction() override {
    if (!sqlite3_get_autocommit(FDb)) sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  bool EngineInTransaction() override { return !sqlite3_get_autocommit(FDb); }
  bool Broken() override { return FDb == nullptr; }

 private:
  EDbError Error(int rc) { return EDbError(sqlite3_errmsg(FDb), rc, CauseOf(rc)); }

  sqlite3_stmt* Cached(const std::string& sql) {
    auto it = FCache.find(sql);
    if (it != FCache.end()) {
      sqlite3_reset(it->second);
      sqlite3_clear_bindings(it->second);
      return it->second;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(FDb, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) throw Error(rc);
    FCache.emplace(sql, stmt);
    return stmt;
  }

  // The prepared statement of a shape, reset for new values; nullptr when the
  // shape does not prepare as one statement taking its literals (the text
  // then runs as it stands and reports its own error).
  sqlite3_stmt* ShapeStatement(const TStatement& statement) {
    ++FUses;
    // A run of rows repeats one shape: comparing it with the last one spares
    // hashing the whole text for every row.
    if (FLast && FLast->first == statement.Shape) {
      FLast->second.LastUse = FUses;
      sqlite3_reset(FLast->second.Stmt);
      return FLast->second.Stmt;
    }
    auto it = FShapes.find(statement.Shape);
    if (it != FShapes.end()) {
      FLast = &*it;
      it->second.LastUse = FUses;
      sqlite3_reset(it->second.Stmt);
      return it->second.Stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(FDb, statement.Shape.c_str(), static_cast<int>(statement.Shape.size()), &stmt, &tail);
    bool fits = rc == SQLITE_OK && stmt &&
                sqlite3_bind_parameter_count(stmt) == static_cast<int>(statement.Literals.size());
    for (const char* t = tail; fits && t && *t; ++t) fits = *t == ' ' || *t == '\t' || *t == '\r' || *t == '\n';
    if (!fits) {
      sqlite3_finalize(stmt);
      return nullptr;
    }
    if (FShapes.size() >= kShapeCacheSize) {
      // The least recently used shape makes room.
      auto oldest = FShapes.begin();
      for (auto e = FShapes.begin(); e != FShapes.end(); ++e)
        if (e->second.LastUse < oldest->second.LastUse) oldest = e;
      sqlite3_finalize(oldest->second.Stmt);
      FShapes.erase(oldest);
    }
    FLast = &*FShapes.emplace(statement.Shape, TShapeEntry{stmt, FUses}).first;
    return stmt;
  }

  void Bind(sqlite3_stmt* stmt, const std::vector<TValue>& params, sqlite3_destructor_type keep = SQLITE_TRANSIENT) {
    for (size_t i = 0; i < params.size(); ++i) BindValue(stmt, static_cast<int>(i + 1), params[i], keep);
  }

  void BindValue(sqlite3_stmt* stmt, int n, const TValue& v, sqlite3_destructor_type keep) {
    int rc = SQLITE_OK;
    if (IsNull(v)) rc = sqlite3_bind_null(stmt, n);
    else if (auto p = std::get_if<std::int64_t>(&v)) rc = sqlite3_bind_int64(stmt, n, *p);
    else if (auto d = std::get_if<double>(&v)) rc = sqlite3_bind_double(stmt, n, *d);
    else {
      const std::string& s = std::get<std::string>(v);
      // A length of -1 tells the engine the text ends in a NUL, which spares
      // it a terminated copy of the value wherever a function reads it (the
      // length checks of every text column); a text holding a NUL itself
      // must give its length.
      const bool terminated = std::memchr(s.data(), '\0', s.size()) == nullptr;
      rc = sqlite3_bind_text(stmt, n, s.c_str(), terminated ? -1 : static_cast<int>(s.size()), keep);
    }
    if (rc != SQLITE_OK) throw Error(rc);
  }

  TDataPacket Step(sqlite3_stmt* stmt, bool rows) {
    TDataPacket packet;
    int columns = sqlite3_column_count(stmt);
    bool typed = false;
    for (;;) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        EDbError error = Error(rc);
        sqlite3_reset(stmt);
        throw error;
      }
      if (!rows) continue;
      if (!typed) {
        for (int c = 0; c < columns; ++c) {
          const char* decl = sqlite3_column_decltype(stmt, c);
          packet.Fields.push_back(
              {sqlite3_column_name(stmt, c), DeclaredType(decl, sqlite3_column_type(stmt, c)), DeclaredSize(decl)});
        }
        typed = true;
      }
      std::vector<TValue> row;
      row.reserve(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
          case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
          case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c))); break;
          case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, c)); break;
          default: {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                         static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
          }
        }
      }
      packet.Rows.push_back(std::move(row));
    }
    if (rows && !typed) {
      for (int c = 0; c < columns; ++c) {
        const char* decl = sqlite3_column_decltype(stmt, c);
        packet.Fields.push_back({sqlite3_column_name(stmt, c), DeclaredType(decl, SQLITE_TEXT), DeclaredSize(decl)});
      }
    }
    sqlite3_reset(stmt);
    return packet;
  }

  struct TShapeEntry {
    sqlite3_stmt* Stmt;
    std::uint64_t LastUse;
  };
  // Library statements by shape: a few kinds of statement, each run many
  // times with other values.
  static constexpr std::size_t kShapeCacheSize = 32;
  static constexpr std::size_t kRowsPerInsert = 64;

  sqlite3* FDb = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> FCache;
  std::unordered_map<std::string, TShapeEntry> FShapes;
  std::pair<const std::string, TShapeEntry>* FLast = nullptr;  // never dangles: the evicted entry is never the last used
  std::uint64_t FUses = 0;
};

}  // namespace

std::unique_ptr<TDbBackend> OpenSQLiteBackend(const std::string& path) {
  return std::make_unique<TSQLiteBackend>(path);
}

}  // namespace mvtl::client
