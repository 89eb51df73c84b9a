#include "entry/Funcunit.h"

#include <cstdio>
#include <vector>

#include "common/SqlText.h"
#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/lintavo/TextFuncs.h"

namespace {

std::string HexCode(int n) {
  char code[3];
  std::snprintf(code, sizeof code, "%02X", n);
  return code;
}

std::vector<std::string> UnitCodes(std::string list) {
  std::vector<std::string> codes;
  while (!list.empty()) {
    std::string code = asGetToken(list, ',');
    if (code.empty()) break;
    codes.push_back(code);
  }
  return codes;
}

}  // namespace

std::string CreateTempLb(TAppClient& client, const std::string& unitList) {
  const std::string suffix = YearSuffix(client);
  const std::string name = client.MultLang ? client.MultLang->GetLang("Mosvantrel", "FU_CTL_1") : std::string();
  const std::vector<std::string> units = UnitCodes(unitList);

  for (int n = kFirstTempCategory; n <= kLastTempCategory; ++n) {
    const std::string code = QuoteLiteral(HexCode(n));
    TClientTransaction transaction(client);
    if (!client.InTransaction()) return {};  // no unit of work, no category
    // The dictionary's key refuses a code that is taken: try the next one.
    if (!client.ExecSqlNoTrn("insert into HZLBZD" + suffix +
                             " (LBZD_ORDE, LBZD_BH, LBZD_MC, LBZD_JS, LBZD_MX, LBZD_CON_TYPE) values (" + code + ", " +
                             code + ", " + QuoteLiteral(name) + ", '1', '1', '0')"))
      continue;
    // Links left behind by a category deleted without its members would
    // otherwise be consolidated with the new one.
    if (!client.ExecSqlNoTrn("delete from HZDWLB" + suffix + " where LBZD_BH = " + code)) return {};
    for (const std::string& unit : units) {
      if (!client.ExecSqlNoTrn("insert into HZDWLB" + suffix + " (LBZD_BH, DWZD_BH) values (" + code + ", " +
                               QuoteLiteral(unit) + ")"))
        return {};  // a category without all its members would consolidate the wrong units
    }
    if (!transaction.Commit()) return {};
    return HexCode(n);
  }
  return {};
}
