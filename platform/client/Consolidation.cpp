// Server-side consolidation (CountData) and the category clean-up of the
// application server (DeleteLb).
#include <set>

#include "platform/client/ClientImpl.h"
#include "platform/vcl/Encoding.h"

using namespace mvtl::client;

namespace {

std::string Utf8(const std::wstring& text) {
  std::string out;
  for (wchar_t wc : text) AppendUtf8(out, static_cast<std::uint32_t>(wc));
  return out;
}

std::string Text(const TValue& v) {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  return {};
}

}  // namespace

int TAppServerImpl::DeleteLb(const std::wstring& categoryCode) {
  return FClient.FImpl->DeleteCategory(Utf8(categoryCode));
}

int TAppClient::Impl::DeleteCategory(const std::string& code) {
  DeletedCategories.push_back(code);
  try {
    TWriteScope scope(*this);
    Write("DELETE FROM " + Y("HZDWLB") + " WHERE LBZD_BH = ?", {code});
    Write("DELETE FROM " + Y("HZLBCONLB") + " WHERE LBZD_BH = ? OR CON_LBBH = ?", {code, code});
    Write("DELETE FROM " + Y("HZLBCONBM") + " WHERE LBZD_BH = ?", {code});
    Write("DELETE FROM " + Y("HZHZSJ") + " WHERE LBZD_BH = ?", {code});
    scope.Commit();
    return 1;
  } catch (const EDbError&) {
    if (Db && Db->Broken()) throw;
    return 0;
  }
}

int TAppClient::Impl::CountData(const std::string& owner, const std::string& date, const std::string& report) {
  try {
    TDataPacket cat = Select("SELECT LBZD_CON_TYPE FROM " + Y("HZLBZD") + " WHERE LBZD_BH = ?", {owner});
    if (cat.Rows.empty()) return 0;
    std::string type = Text(cat.Rows[0][0]);
    // The members come as one column BH from a select whose parameters lead
    // the statement's.
    std::string members, cells, ownerColumn;
    std::vector<TValue> memberParams = {owner};
    if (type == "0") {
      members = "SELECT DWZD_BH BH FROM " + Y("HZDWLB") + " WHERE LBZD_BH = ?";
      cells = Y("HZDWSJ");
      ownerColumn = "DWZD_BH";
    } else if (type == "1") {
      // A category of categories sums the units it reaches, never its
      // members' stored results: those may be stale or missing, depending on
      // what was consolidated before and in which order. A unit reached
      // through two members counts once; a category reached again from
      // itself is refused.
      std::set<std::string> seen;
      std::vector<std::string> todo = {owner};
      while (!todo.empty()) {
        std::string current = todo.back();
        todo.pop_back();
        for (const auto& row : Select("SELECT CON_LBBH FROM " + Y("HZLBCONLB") + " WHERE LBZD_BH = ?", {current}).Rows) {
          std::string member = Text(row[0]);
          if (member == owner) return 0;
          if (seen.insert(member).second) todo.push_back(member);
        }
      }
      // The owner itself is of type 1, so the type leaves out its own rows.
      std::string list = "?";
      for (const auto& category : seen) {
        list += ", ?";
        memberParams.emplace_back(category);
      }
      members = "SELECT DISTINCT W.DWZD_BH BH FROM " + Y("HZDWLB") + " W JOIN " + Y("HZLBZD") +
                " Z ON Z.LBZD_BH = W.LBZD_BH AND Z.LBZD_CON_TYPE = '0' WHERE W.LBZD_BH IN (" + list + ")";
      cells = Y("HZDWSJ");
      ownerColumn = "DWZD_BH";
    } else if (type == "2") {
      members = "SELECT CON_BMBH BH FROM " + Y("HZLBCONBM") + " WHERE LBZD_BH = ?";
      cells = Y("HZBMSJ");
      ownerColumn = "BMZD_BH";
    } else {
      return 0;
    }
    std::string target = report;
    TDataPacket redirect = Select("SELECT BBBH_BIG FROM HZSTOB WHERE BBBH_SMALL = ?", {report});
    if (!redirect.Rows.empty() && !Text(redirect.Rows[0][0]).empty()) target = Text(redirect.Rows[0][0]);

    const std::string rows = Y("HZHZD"), cols = Y("HZLZD"), result = Y("HZHZSJ");
    // The members' numeric cells are summed per cell first, starting from
    // the members and their cells of the report (the cell key's prefix);
    // the few sums then map to the target's ids through the coordinates, so
    // a redirected result lands on the big report's rows and columns
    // (without a redirect the mapping is the identity). SQLite keeps the
    // order of a CROSS JOIN, so it cannot start from the dictionaries and
    // rescan the members' cells for each of their rows.
    const std::string join = Postgres() ? ", " : " CROSS JOIN ";
    const std::string sums =
        "SELECT C.HZD_ORDE, C.LZD_ORDE, MAX(C.H_BZBM) H_BZBM, MAX(C.L_BZBM) L_BZBM, SUM(C.DYZD_DATA) DYZD_DATA FROM (" +
        members + ") M" + join + cells + " C WHERE C." + ownerColumn +
        " = M.BH AND C.BBZD_BH = ? AND C.BBZD_DATE = ? AND C.DYZD_DATA IS NOT NULL GROUP BY C.HZD_ORDE, C.LZD_ORDE";
    const std::string mapped =
        " FROM (" + sums + ") S" + join + rows + " SH" + join + rows + " TH" + join + cols + " SL" + join + cols +
        " TL WHERE SH.BBZD_BH = ? AND SH.BBZD_DATE = ? AND SH.HZD_ORDE = S.HZD_ORDE"
        " AND TH.BBZD_BH = ? AND TH.BBZD_DATE = SH.BBZD_DATE AND TH.HZD_ZB = SH.HZD_ZB"
        " AND SL.BBZD_BH = SH.BBZD_BH AND SL.BBZD_DATE = SH.BBZD_DATE AND SL.LZD_ORDE = S.LZD_ORDE"
        " AND TL.BBZD_BH = ? AND TL.BBZD_DATE = SH.BBZD_DATE AND TL.LZD_ZB = SL.LZD_ZB"
        " AND (SL.LZD_SZ IN ('1', 'Y') OR SL.LZD_HZ IN ('1', 'Y'))";
    TWriteScope scope(*this);
    if (target == report) {
      Write("DELETE FROM " + result + " WHERE LBZD_BH = ? AND BBZD_BH = ? AND BBZD_DATE = ?", {owner, target, date});
    } else {
      // Only the part of the big report that the small one covers is replaced.
      Write("DELETE FROM " + result + " WHERE LBZD_BH = ? AND BBZD_BH = ? AND BBZD_DATE = ? AND HZD_ORDE IN ("
            "SELECT TH.HZD_ORDE FROM " + rows + " SH JOIN " + rows + " TH ON TH.BBZD_BH = ? AND TH.BBZD_DATE = "
            "SH.BBZD_DATE AND TH.HZD_ZB = SH.HZD_ZB WHERE SH.BBZD_BH = ? AND SH.BBZD_DATE = ?) AND LZD_ORDE IN ("
            "SELECT TL.LZD_ORDE FROM " + cols + " SL JOIN " + cols + " TL ON TL.BBZD_BH = ? AND TL.BBZD_DATE = "
            "SL.BBZD_DATE AND TL.LZD_ZB = SL.LZD_ZB WHERE SL.BBZD_BH = ? AND SL.BBZD_DATE = ?)",
            {owner, target, date, target, report, date, target, report, date});
    }
    std::vector<TValue> params = {owner, target, date};
    params.insert(params.end(), memberParams.begin(), memberParams.end());
    for (const std::string& value : {report, date, report, date, target, target}) params.emplace_back(value);
    Write("INSERT INTO " + result +
              " (LBZD_BH, BBZD_BH, BBZD_DATE, HZD_ORDE, LZD_ORDE, H_BZBM, L_BZBM, DYZD_SJ, DYZD_DATA) "
              "SELECT ?, ?, ?, TH.HZD_ORDE, TL.LZD_ORDE, MAX(S.H_BZBM), MAX(S.L_BZBM), NULL, SUM(S.DYZD_DATA)" +
              mapped + " GROUP BY TH.HZD_ORDE, TL.LZD_ORDE",
          params);
    scope.Commit();
    return 1;
  } catch (const EDbError&) {
    if (Db && Db->Broken()) throw;
    return 0;
  }
}
