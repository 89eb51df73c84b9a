/*
 * Looks a text up in the client's language table and, when there is no table or its answer is
 * empty, builds it from the fallback instead.
 */
#include "platform/yelbrix/YelbrixText.h"

#include "lang/Multlang.h"
#include "platform/client/AppClient.h"

std::string YelbrixText(TAppClient* client, const std::string& key, const std::string& fallback,
                        const std::string& p1, const std::string& p2) {
  if (client && client->MultLang) {
    const std::string text = client->MultLang->GetLang("Grelm", key, p1, p2);
    if (!text.empty()) return text;
  }
  std::string out;
  const std::string* params[] = {&p1, &p2};
  size_t next = 0;
  for (size_t i = 0; i < fallback.size(); ++i) {
    if (fallback.compare(i, 2, "%s") == 0) {
      // Parameters are not scanned again, and a third "%s" yields nothing.
      if (next < 2) out += *params[next++];
      ++i;
    } else {
      out += fallback[i];
    }
  }
  return out;
}
