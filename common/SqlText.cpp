/*
 * Builds the parts of SQL statements that depend on a value, the working year or the kind of
 * database. The results are plain strings for callers to join into a statement.
 */
#include "common/SqlText.h"

#include "platform/client/AppClient.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/System.h"

std::string QuoteLiteral(const std::string& value) {
  if (value.find('\0') != std::string::npos) throw Exception("A text value for SQL holds a NUL character");
  std::string out;
  out.reserve(value.size() + 2);
  out += '\'';
  for (char c : value) {
    // The added quote goes in before the original one: O'Neil becomes 'O''Neil'.
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

std::string SqlNumber(double value) { return FormatNumber(value); }

std::string YearSuffix(const std::string& workYear, const std::string& currentYear) {
  // Compared as text: "2022" against "2023" gives "2022", while an equal or later year gives "".
  return workYear < currentYear ? workYear : std::string();
}

std::string YearSuffix(const TAppClient& client) { return YearSuffix(client.WorkYear, client.CurrentYear); }

bool RowValueDialect(const TAppClient& client) { return client.DbKind == 2 || client.DbKind == 3; }

std::string NumberColumnType(const TAppClient& client) { return RowValueDialect(client) ? "float" : "u001"; }
