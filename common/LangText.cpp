/*
 * Fetches texts by project and key from the client's language object and translates whole forms
 * with it. LangText is ProjectText with the project fixed to kProject, so its guard against a
 * missing language object is the one in ProjectText.
 */
#include "common/LangText.h"

#include "lang/Multlang.h"
#include "platform/client/AppClient.h"

namespace {

constexpr const char* kProject = "Mosvantrel";

}  // namespace

std::string LangText(const TAppClient& client, const std::string& key, const std::string& p1, const std::string& p2,
                     const std::string& p3, const std::string& p4, const std::string& p5, const std::string& p6) {
  return ProjectText(client, kProject, key, p1, p2, p3, p4, p5, p6);
}

std::string ProjectText(const TAppClient& client, const std::string& project, const std::string& key,
                        const std::string& p1, const std::string& p2, const std::string& p3, const std::string& p4,
                        const std::string& p5, const std::string& p6) {
  if (!client.MultLang) return {};
  return client.MultLang->GetLang(project, key, p1, p2, p3, p4, p5, p6);
}

void TranslateForm(const TAppClient& client, TForm& form) {
  if (!client.MultLang) return;
  // SetLang takes no project argument, so the project name has to be set before it.
  client.MultLang->SetProjectName(kProject);
  client.MultLang->SetLang(&form, 0, 0, 0);
}
