// TImportUnitData: imports one data file of the application's earlier
// versions, cell by cell, into the consolidation database (or, in the report
// system, into the report system's cell table).
//
// The file: a header line, then one record per line of six comma-separated
// fields (report code, cell coordinate, line in a floating-row block, column
// in a floating-column block, value, an unused type), each optionally in
// double quotes. Every record becomes the delete and insert of one cell; a
// report the unit submits also gets its receipt replaced when its records
// begin.
//
// A file is one unit of work: everything it writes runs in one transaction,
// so a file that cannot be stored whole (a statement refused, a bad integer in
// a record, a failing query) leaves the database as it was and the failure
// reaches the caller as an exception.
#pragma once

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Encoding.h"

class TAppClient;
class TClientDataSet;
class TProgressBar;

// One named field of a record.
struct DFormat {
  std::string FieldName;
  std::string FieldValue;
};

class TImportUnitData {
 public:
  // A floating block: the coordinate of its first row or column and that
  // coordinate plus its count plus 1.
  using TBlock = std::pair<int, int>;

  TImportUnitData() = default;
  ~TImportUnitData();
  TImportUnitData(const TImportUnitData&) = delete;
  TImportUnitData& operator=(const TImportUnitData&) = delete;

  // ---- fields ----
  std::string LastReceiptKey;
  int LineCount = 0;
  std::string OpenedName;
  std::unique_ptr<std::istream> DataStream;  // the open data file; null when closed
  TClientDataSet* QueryDataSet = nullptr;
  TAppClient* Client = nullptr;
  std::string FileName;
  std::string UnitCode;
  std::string ReportDate;
  int TitleHeadRows = 0;
  int IsCategory = 0;
  std::string CategoryCode;
  TProgressBar* Progress = nullptr;
  std::string AmountUnit;

  void SetDataSet(TClientDataSet* dataSet) { QueryDataSet = dataSet; }
  void SetAppClient(TAppClient* client) { Client = client; }
  void SetFileName(const std::string& name) { FileName = name; }

  // Imports the file named by FileName: 0 when the unit or category is not
  // in its dictionary (nothing written), 1 otherwise, also when the file
  // could not be opened. Raises when the file could not be stored whole.
  int Import();

  // 1 when the data file is open and positioned after its header line.
  int OpenFile();
  // 1 when an open file was closed.
  int CloseFile();
  // Reads the next line into the FieldValues of `fields`; 0 at the end.
  int ReadRecord(std::vector<DFormat>& fields);

  static std::string StripQuotes(const std::string& text);
  // The column number of one or two column letters (A = 1, AA = 27); 0 for
  // an empty or invalid text.
  static int ColumnNumber(const std::string& letters);
  // Maps a coordinate of the earlier layout (base, plus the line or column
  // inside a floating block as offset) onto the report's coordinates, given
  // the report's floating blocks in ascending order.
  static int MappedCoordinate(int base, int offset, const std::vector<TBlock>& blocks);

 private:
  // Working state of one import.
  struct TState {
    std::vector<DFormat> Fields;
    std::map<std::string, bool> Submits;     // stored report code -> unit submits it
    std::map<std::string, bool> MayReceive;  // submitted report code -> user's right
    std::vector<TBlock> Rows;
    std::vector<TBlock> Columns;
    std::string LoadedReport;
    int Refused = 0;  // records passed over for a report the user may not receive
  };

  std::string Text(const std::string& key, const std::string& p1 = "", const std::string& p2 = "") const;
  // The first column of the first row of a query, as an integer (0 when none).
  int QueryInteger(const std::string& sql);
  bool Exists(const std::string& sql) { return QueryInteger(sql) == 1; }
  void LoadBlocks(const std::string& sql, std::vector<TBlock>& blocks);
  void LoadLayout(TState& state, const std::string& report, const std::string& suffix);
  bool UserMayReceive(TState& state, const std::string& submittedCode);
  void ImportRecord(TState& state, const std::string& suffix);
  void Exec(const std::string& sql);
};
