// The consolidation database described once: every table with its columns,
// types and key. The DDL of both backends is generated from this description.
//
// Year tables carry the working year's suffix when that year is a past one
// (see YearSuffix); the others exist once per database.
#pragma once

#include <string>
#include <vector>

namespace mvtl::client {

class TDbBackend;

enum class TColType { Text, Integer, Double };

struct TColumnDef {
  std::string Name;
  TColType Type = TColType::Text;
  int Size = 0;  // characters of a text column
};

struct TIndexDef {
  std::vector<std::string> Columns;
  bool Unique = false;
};

struct TTableDef {
  std::string Name;  // base name, without a year
  bool Yearly = true;
  std::vector<TColumnDef> Columns;  // in physical order
  std::vector<std::string> Key;     // primary key; empty for none
  bool DeferrableKey = false;       // cell data: a shift may violate it transiently
  std::vector<TIndexDef> Indexes;

  const TColumnDef* Column(const std::string& name) const;  // case-insensitive
};

const std::vector<TTableDef>& SchemaTables();
// The description of a table by its base name or by a year-suffixed name
// (HZDWSJ2023 → HZDWSJ); nullptr when unknown.
const TTableDef* FindTable(const std::string& name);

// The suffix of year tables: the working year when it sorts before the
// current year, else empty.
std::string YearSuffix(const std::string& workYear, const std::string& currentYear);

// The receive staging table the client issues through GetTmpTblName("DWSJ");
// a temporary table of one connection, not part of SchemaTables.
const TTableDef& ReceiveStagingTable();

// CREATE statements of one table for a backend kind (2 SQLite, 3 PostgreSQL).
// Both backends refuse a text longer than its column: PostgreSQL by the
// column's type, SQLite by a check on its length in characters.
std::vector<std::string> CreateTableStatements(const TTableDef& table, const std::string& suffix, int dbKind);
// CREATE TEMPORARY TABLE of `table` under `name`, without key; its indexes
// follow on SQLite only.
std::vector<std::string> CreateTemporaryTableStatements(const TTableDef& table, const std::string& name, int dbKind);

// The names of the database's own tables, in upper case.
std::vector<std::string> DatabaseTables(TDbBackend& db);

// True when the database holds every table that exists once per database,
// as one made by CreateSchema does (the host's `mvtl init`).
bool HasSchema(TDbBackend& db);

// Creates what is missing: the fixed tables and the compatibility objects,
// and the year tables of `workYear` (suffixed by the rule above). Idempotent.
void CreateSchema(TDbBackend& db, const std::string& workYear, const std::string& currentYear);

}  // namespace mvtl::client
