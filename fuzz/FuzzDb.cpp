/*
 * Builds a template database once, gives each input a fresh copy of it, and afterwards compares
 * the copy with a snapshot. Fresh must run before CheckInvariants, because it opens the client and
 * fills FTables, FCells and FReceipts. Rows turns every query result into a set of text lines, so
 * the snapshot checks are plain set lookups. A broken rule ends in Require, which aborts the
 * process.
 */
#include "fuzz/FuzzDb.h"

#include <filesystem>

#include "platform/client/DbBackend.h"
#include "platform/client/DemoData.h"
#include "platform/client/Schema.h"

using namespace mvtl::client;

namespace fuzz {

namespace {

// Null gets a visible marker, so a null cell and an empty string give different lines.
std::string Text(const TValue& v) {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&v)) return std::to_string(*d);
  return "<null>";
}

// Cells of every owner kind whose owner, report, row or column has no row in
// its dictionary.
const char* kOrphanCells[] = {
    "select DWZD_BH from HZDWSJ C where not exists (select 1 from HZDWZD D where D.DWZD_BH = C.DWZD_BH)",
    "select LBZD_BH from HZHZSJ C where not exists (select 1 from HZLBZD D where D.LBZD_BH = C.LBZD_BH)",
    "select BMZD_BH from HZBMSJ C where not exists (select 1 from RPTBMZD D where D.BMZD_BH = C.BMZD_BH)",
};

}  // namespace

TFuzzDb::TFuzzDb() {
  FTemplate = (FFolder.Path() / "template.db").string();
  FWork = (FFolder.Path() / "work.db").string();
  auto db = OpenSQLiteBackend(FTemplate);
  CreateSchema(*db, "2026", "2026");
  db->Begin();
  FillDefaultConfig(*db);
  db->CommitTransaction();
  FillDemoData(*db, "2026", "");
  FLang.SetPath(MVTL_SOURCE_DIR "/data/lang");
}

TFuzzDb::~TFuzzDb() = default;

TAppClient& TFuzzDb::Fresh() {
  // The client has the work file open, and Windows normally refuses to delete an open file, so it
  // goes first.
  FClient.reset();
  FFiles.Clear();
  // Removed first: the Windows C++ library takes any two files for the same
  // one when asked to overwrite, and refuses.
  std::filesystem::remove(FWork);
  std::filesystem::copy_file(FTemplate, FWork);
  FClient = std::make_unique<TAppClient>();
  TAppClient& c = *FClient;
  c.OpenSQLite(FWork);
  c.CurrentYear = "2026";
  c.WorkYear = "2026";
  c.WorkPeriod = kDemoPeriod;
  c.WorkDate = "20260331";
  c.SystemKind = "HZ";
  c.UserId = kDemoUser;
  c.MultLang = &FLang;
  c.MsgCaption = "Mosvantrel";
  // A fixed time, 1 April 2026 at 9:30, keeps a replayed input from depending on when it runs.
  c.SetClock([] { return TAppClient::TClockTime{2026, 4, 1, 9, 30, 0}; });
  c.RefreshTableNames();
  // The snapshot is taken here, after the setup and before the caller imports anything.
  FTables = Tables();
  FCells = Rows("select DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_SJ, DYZD_DATA from HZDWSJ");
  FReceipts = Rows("select DWZD_BH, BBZD_BH, BBZD_DATE, DWBB_JSRQ, DWBB_JSSJ from HZDWBB");
  return c;
}

// Each value is followed by a tab, the last one too, which reportOf relies on. Equal rows collapse
// into one line, and an empty result gives an empty set.
std::set<std::string> TFuzzDb::Rows(const std::string& sql) {
  std::set<std::string> out;
  for (const auto& row : FClient->Backend().Query(sql).Rows) {
    std::string line;
    for (const TValue& v : row) line += Text(v) + "\t";
    out.insert(line);
  }
  return out;
}

std::set<std::string> TFuzzDb::Tables() {
  return Rows("select name from sqlite_master where type = 'table'");
}

void TFuzzDb::CheckInvariants() {
  Require(!FClient->InTransaction(), "a transaction was left open");
  // Looks for added tables only; one that has disappeared is not reported.
  for (const std::string& table : Tables())
    Require(FTables.count(table) > 0, "a table was left behind: " + table);
  for (const char* sql : kOrphanCells) Require(Rows(sql).empty(), std::string("cells outside a dictionary: ") + sql);
  // The row and the column must each exist for the cell's own report and date; a match under
  // another date does not count.
  Require(Rows("select C.BBZD_BH from HZDWSJ C where not exists (select 1 from HZHZD H where H.BBZD_BH = C.BBZD_BH "
               "and H.BBZD_DATE = C.BBZD_DATE and H.HZD_ORDE = C.HZD_ORDE) or not exists (select 1 from HZLZD L "
               "where L.BBZD_BH = C.BBZD_BH and L.BBZD_DATE = C.BBZD_DATE and L.LZD_ORDE = C.LZD_ORDE)")
              .empty(),
          "unit cells outside their report's rows and columns");
  // Which unit reports changed, and which got a receipt.
  const std::set<std::string> cells =
      Rows("select DWZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, DYZD_SJ, DYZD_DATA from HZDWSJ");
  const std::set<std::string> receipts = Rows("select DWZD_BH, BBZD_BH, BBZD_DATE, DWBB_JSRQ, DWBB_JSSJ from HZDWBB");
  // Keeps the first three columns, which are unit, report and date in both queries. For
  // "A\tB\t202603\t5\t" the position moves to 2, 4 and 11, and the key is "A\tB\t202603\t".
  auto reportOf = [](const std::string& line) {
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) at = line.find('\t', at) + 1;
    return line.substr(0, at);
  };
  // Compared in both directions: a new cell shows up in the first loop, a deleted one in the
  // second, and an altered one in both. The queries must therefore list the same columns as those
  // in Fresh.
  std::set<std::string> changed, received;
  for (const auto& c : cells)
    if (!FCells.count(c)) changed.insert(reportOf(c));
  for (const auto& c : FCells)
    if (!cells.count(c)) changed.insert(reportOf(c));
  // A receipt counts when any of its five columns differs from the snapshot.
  for (const auto& r : receipts)
    if (!FReceipts.count(r)) received.insert(reportOf(r));
  for (const auto& report : changed) Require(received.count(report) > 0, "cells changed without a receipt: " + report);
}

}  // namespace fuzz
