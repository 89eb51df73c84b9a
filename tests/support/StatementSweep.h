// A failure at every statement of a write path. SweepStatements runs the
// path once cleanly to count its statements and keep the state it leaves,
// then once per statement N with the N-th refused, once with the first
// commit refused and once with the first StartTRN refused, each time from
// the original state, and compares every table of the database (tables
// appearing or vanishing too) with what the path documents:
//
// - A path is made of units of work (a report, a file, a dictionary save).
//   `UnitOf` names the unit a row belongs to; the default, one unit for the
//   whole path, suits a path that stores all or nothing.
// - Each run returns the units it reports as stored. Their rows must be as
//   the clean run left them; every other unit's rows as they were before.
//   An exception out of the path reports nothing stored. WholeOrAsItWas
//   and AnyState mark units with a looser outcome.
// - No run leaves a transaction open.
// - The id counter may move on in any run (a gap in ids, as a sequence leaves).
//
//   SweepStatements(Db(), {.Run = [&] { return Import(file) == 0 ? Stored() : Nothing(); }});
//
// The database is put back between runs from a copy of every table taken
// before the first, through TTestDb's direct connection.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TestDb.h"

class ScriptedDesktop;

using TStoredUnits = std::set<std::string>;
inline TStoredUnits Stored() { return {""}; }
inline TStoredUnits Nothing() { return {}; }
// Marks for a run's result, for outcomes a path documents besides stored
// and not stored: a unit that may be either whole as the clean run left it
// or as it was (a run ended by an error before its log was shown), and a
// unit whose rows are not compared at all (a failed step the user chose to
// go past, which may leave the unit partly replaced).
inline std::string WholeOrAsItWas(const std::string& unit) { return "?" + unit; }
inline std::string AnyState(const std::string& unit) { return "*" + unit; }

struct TSweepPath {
  std::function<TStoredUnits()> Run{};
  // The unit of work of a row ("table" and the row's values as text, tab
  // separated); empty: the whole path is one unit.
  std::function<std::string(const std::string& table, const std::string& row)> UnitOf{};
  // Run before every run, also the clean one (queue a desktop's answers).
  std::function<void()> Prepare{};
  // A desktop whose failures are not the sweep's business while a fault is
  // injected (a refused statement may show another box); its leftover
  // steps and answers are dropped after each run, so Prepare may queue
  // answers for boxes that only a fault shows.
  ScriptedDesktop* Desktop = nullptr;
  // The clean run must change something (false for paths that may not).
  bool MustChange = true;
  // Columns (table → position) holding ids from the id counter: a run may
  // store a row under another id than the clean run's, as ids may skip.
  std::map<std::string, std::size_t> IdColumns{};
};

// Units of work of one owner's report: the rows of `tables` (owner code and
// report code their first columns) belong to "owner<TAB>report".
std::function<std::string(const std::string&, const std::string&)> OwnerReportUnits(std::set<std::string> tables);

// Every table of the database, as sorted rows of text.
struct TDbState {
  std::map<std::string, std::vector<std::string>> Tables;
};
TDbState ReadDbState(TTestDb& db);

// Sweeps the path; failures are reported as test failures naming the fault.
// Returns the number of statements of the clean run.
long SweepStatements(TTestDb& db, const TSweepPath& path);
