// One connection to the consolidation database: SQLite (a file) or PostgreSQL
// (a connection string). The client keeps the transaction rules above it; a
// backend only runs statements and raises EDbError with the database's
// message when one fails.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/client/AppClient.h"
#include "platform/client/SqlText.h"
#include "platform/vcl/DataPacket.h"

namespace mvtl::client {

class TDbBackend {
 public:
  virtual ~TDbBackend() = default;
  virtual int Kind() const = 0;  // 2 SQLite, 3 PostgreSQL

  // Our own SQL, '?' placeholders bound to `params`; prepared once per text.
  virtual TDataPacket Query(const std::string& sql, const std::vector<TValue>& params = {}) = 0;
  // Returns the number of rows changed.
  virtual long long Exec(const std::string& sql, const std::vector<TValue>& params = {}) = 0;
  // Several statements of our own (schema scripts), no parameters.
  virtual void Script(const std::string& sql) = 0;

  // One statement of library text, already checked to be one statement.
  // With `underSavepoint` (PostgreSQL inside a transaction) a failure rolls
  // back to a savepoint taken just before, so the transaction lives on.
  virtual TDataPacket RunText(const TStatement& statement, bool underSavepoint) = 0;

  // Rows of `width` values each, one after the other, into `table` (columns
  // "(A,B,...)") by inserts of many rows; SQLite only. Raises EDbError with
  // the database's message; rows inserted before the refused one stay.
  virtual void InsertRows(const std::string& table, const std::string& columns, size_t width,
                          const std::vector<TValue>& values);

  // One statement run at the head of the next text sent, its result read
  // then: a refusal raises there (or refuses the commit), and the
  // transaction is aborted. PostgreSQL inside a transaction only.
  virtual void Defer(const std::string& sql);

  virtual void Begin() = 0;
  // False when the database did not commit (it rolled back instead);
  // CommitRefusal then says why, when the database said.
  virtual bool CommitTransaction() = 0;
  EDbError CommitRefusal{""};
  virtual void RollbackTransaction() = 0;  // never raises
  virtual bool EngineInTransaction() = 0;
  // True when the connection itself is gone (a failure to raise, not to count).
  virtual bool Broken() = 0;
  // The replies waited for from a server so far (none for a file).
  virtual long long RoundTrips() const { return 0; }
};

inline void TDbBackend::Defer(const std::string&) { throw EDbError("this database runs each statement at once"); }

inline void TDbBackend::InsertRows(const std::string&, const std::string&, size_t, const std::vector<TValue>&) {
  throw EDbError("this database takes its rows as one insert");
}

// Raises EDbError when the file cannot be opened.
std::unique_ptr<TDbBackend> OpenSQLiteBackend(const std::string& path);
// Raises EDbError when the server cannot be reached.
std::unique_ptr<TDbBackend> OpenPostgresBackend(const std::string& conninfo);
// The same; a database the server lacks is created first (UTF-8, bytewise
// order), when the user may create databases, and `created` is set.
std::unique_ptr<TDbBackend> OpenOrCreatePostgresBackend(const std::string& conninfo, bool& created);

}  // namespace mvtl::client
