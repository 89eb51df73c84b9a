#include "common/FileErrors.h"

#include "common/LangText.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Encoding.h"

std::string BadBytesPlace(const TAppClient& client, const EDecodeError& e) {
  if (!client.MultLang) return e.what();
  return LangText(client, "Public_FileBadBytes", e.FileName(), std::to_string(e.Line()), CodePageName(e.CodePage()));
}
