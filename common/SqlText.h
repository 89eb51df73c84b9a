// The one place where values become SQL text.
//
// Every text value the library writes into SQL goes through QuoteLiteral and
// every number through SqlNumber, so nothing from outside is ever spliced in
// raw.
#pragma once

#include <concepts>
#include <string>

class TAppClient;

// 'value' with every single quote doubled. Raises Exception for a NUL byte,
// which the database clients would cut the statement at.
std::string QuoteLiteral(const std::string& value);

// A finite number in the canonical, locale-independent form of FormatNumber;
// raises EConvertError for infinity and NaN.
std::string SqlNumber(double value);
template <std::integral T>
std::string SqlNumber(T value) {
  return std::to_string(value);
}

// The year-table suffix: client.WorkYear when it sorts before
// client.CurrentYear (ordinal), else "".
std::string YearSuffix(const TAppClient& client);
// The same rule for a year chosen elsewhere (the submission-status query).
std::string YearSuffix(const std::string& workYear, const std::string& currentYear);

// What differs between the databases the library's SQL is written for:
// SQLite (DbKind 2) and PostgreSQL (3) take row-value updates
// ("set (A, B) = (select ...)") and the number type "float"; the other
// kinds take updates joined with "from" and the number type "u001".
bool RowValueDialect(const TAppClient& client);
// The type of a number column in a table the library creates itself.
std::string NumberColumnType(const TAppClient& client);
