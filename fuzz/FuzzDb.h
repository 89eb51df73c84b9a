// A fresh consolidation database per input, for the whole-import targets: an
// SQLite file with the schema and the demo group, copied from one built when
// the target first runs, and a client on it set up as the host sets one up
// (working year 2026, period 03, the demo user, a fixed clock, the shipped
// Chinese texts).
//
// CheckInvariants holds what every import must leave, whatever the input: no
// open transaction, no table beyond the schema's (no staging table left), no
// cell whose owner, report, row or column is missing from its dictionary,
// and no unit's cells changed without a new receipt for that report.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "lang/Multlang.h"
#include "platform/client/AppClient.h"

namespace fuzz {

class TFuzzDb {
 public:
  TFuzzDb();
  ~TFuzzDb();
  TFuzzDb(const TFuzzDb&) = delete;
  TFuzzDb& operator=(const TFuzzDb&) = delete;

  // A fresh copy of the demo database and a client on it; the former client
  // is closed first. Also takes the snapshot CheckInvariants compares with.
  TAppClient& Fresh();
  TAppClient& Client() { return *FClient; }
  // The folder for the input's files (emptied by Fresh).
  const TScratch& Files() const { return FFiles; }
  void CheckInvariants();

 private:
  std::set<std::string> Tables();
  std::set<std::string> Rows(const std::string& sql);

  TScratch FFolder;
  TScratch FFiles;
  std::string FTemplate;
  std::string FWork;
  TMultLang FLang{nullptr};
  std::unique_ptr<TAppClient> FClient;
  std::set<std::string> FTables;
  std::set<std::string> FCells;
  std::set<std::string> FReceipts;
};

}  // namespace fuzz
