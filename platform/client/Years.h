// The years of a consolidation database. The newest year is the one whose
// tables carry no suffix; it is a property of the database, never of the
// clock, so `mvtl init` records it in the configuration table (HZLSCFG) and
// every opening of the database reads it from there. A database made before
// the record was kept is read from its tables where they name one year.
#pragma once

#include <string>
#include <vector>

namespace mvtl::client {

class TDbBackend;

inline constexpr const char* kNewestYearKey = "MVTL_NEWEST_YEAR";

// The recorded newest year; empty when none is recorded.
std::string RecordedNewestYear(TDbBackend& db);
// The year every period in the tables without a suffix names, when they
// name exactly one and it is after every suffixed year; else empty.
std::string InferredNewestYear(TDbBackend& db);
// Recorded, else inferred, else empty.
std::string NewestYear(TDbBackend& db);
// Writes the record (in the caller's transaction, if any).
void RecordNewestYear(TDbBackend& db, const std::string& year);

// The years that have suffixed tables, ascending.
std::vector<std::string> SuffixedYears(TDbBackend& db);
// True when the year's tables exist: the unsuffixed ones for the newest
// year, the suffixed ones for a past year.
bool HasYearTables(TDbBackend& db, const std::string& year, const std::string& newestYear);

// Base names of the year tables a new year starts with, copied from the
// year before: what a head office sets up once (dictionaries and their
// trees, category members, unit code correspondence, report formats and
// assignments, detail and analysis definitions). Periods in them move to
// the same month of the new year.
const std::vector<std::string>& CarriedYearTables();

// The statements that open `newYear` after `newestYear`: each year table is
// renamed to its suffixed name (its key and indexes with it), fresh tables
// without a suffix are made, the carried tables copied over, and the new
// year recorded. Run them in one transaction.
std::vector<std::string> NewYearStatements(int dbKind, const std::string& newestYear, const std::string& newYear);

}  // namespace mvtl::client
