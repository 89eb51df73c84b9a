// What a client dataset and its remote server exchange: rows of a provider,
// and the changes (delta) a dataset sends back with ApplyUpdates.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A field value: null, integer, floating point or text (UTF-8).
using TValue = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool IsNull(const TValue& v) { return std::holds_alternative<std::monostate>(v); }

enum class TFieldType { ftString, ftInteger, ftFloat };

struct TFieldDef {
  std::string Name;
  TFieldType Type = TFieldType::ftString;
  int Size = 0;  // characters, for text fields; 0 when unknown
};

struct TDataPacket {
  std::vector<TFieldDef> Fields;
  std::vector<std::vector<TValue>> Rows;
};

enum class TUpdateKind { ukInsert, ukModify, ukDelete };

struct TDeltaRow {
  TUpdateKind Kind = TUpdateKind::ukModify;
  std::vector<TValue> Old;  // values as fetched (modify, delete); empty for insert
  std::vector<TValue> New;  // values to store (insert, modify); empty for delete
};

struct TDelta {
  std::vector<std::string> FieldNames;  // column order of Old and New
  std::vector<TDeltaRow> Rows;          // in the order the changes were made
};

struct TApplyResult {
  // Indexes into TDelta::Rows of the changes the server refused, with the reason.
  std::vector<std::size_t> Rejected;
  std::vector<std::string> Errors;
  // Changes the server would have taken but did not store because it refused
  // another change of the same call (a provider that stores all or nothing).
  std::vector<std::size_t> Withheld;
};

// The remote server of client datasets (the database client acts as one).
// Both calls raise Exception when the provider is unknown or the database fails.
class IAppServer {
 public:
  virtual ~IAppServer() = default;
  virtual TDataPacket AS_GetRecords(const std::string& providerName) = 0;
  // maxErrors -1: apply every change that can be applied, refuse the rest.
  virtual TApplyResult AS_ApplyUpdates(const std::string& providerName, const TDelta& delta,
                                       int maxErrors) = 0;
};
