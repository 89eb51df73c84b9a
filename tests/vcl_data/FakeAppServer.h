// An in-memory remote server for client-dataset tests: providers hold a
// packet each; applied deltas change those packets, except for the changes a
// test tells it to refuse.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/vcl/DataPacket.h"
#include "platform/vcl/System.h"

class FakeAppServer : public IAppServer {
 public:
  std::map<std::string, TDataPacket> Providers;
  std::set<std::size_t> RejectRows;  // delta row indexes to refuse
  bool FailApply = false;
  int FetchCount = 0;
  std::vector<TDelta> Deltas;  // every delta received

  TDataPacket AS_GetRecords(const std::string& providerName) override {
    ++FetchCount;
    auto it = Providers.find(providerName);
    if (it == Providers.end()) throw Exception("Unknown provider " + providerName);
    return it->second;
  }

  TApplyResult AS_ApplyUpdates(const std::string& providerName, const TDelta& delta, int) override {
    Deltas.push_back(delta);
    if (FailApply) throw Exception("database is locked");
    TDataPacket& table = Providers.at(providerName);
    TApplyResult result;
    for (std::size_t i = 0; i < delta.Rows.size(); ++i) {
      const TDeltaRow& row = delta.Rows[i];
      if (RejectRows.count(i)) {
        result.Rejected.push_back(i);
        result.Errors.push_back("refused row " + std::to_string(i));
        continue;
      }
      auto& rows = table.Rows;
      auto match = rows.end();
      for (auto r = rows.begin(); r != rows.end() && !row.Old.empty(); ++r)
        if (*r == row.Old) match = r;
      switch (row.Kind) {
        case TUpdateKind::ukInsert: rows.push_back(row.New); break;
        case TUpdateKind::ukModify: if (match != rows.end()) *match = row.New; break;
        case TUpdateKind::ukDelete: if (match != rows.end()) rows.erase(match); break;
      }
    }
    return result;
  }
};
