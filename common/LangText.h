// Texts of project "Mosvantrel" through the client's language object. A
// client without one gives empty texts and leaves a form's captions as laid
// out, so a command runs the same with or without it.
#pragma once

#include <string>

class TAppClient;
class TForm;

std::string LangText(const TAppClient& client, const std::string& key, const std::string& p1 = "",
                     const std::string& p2 = "", const std::string& p3 = "", const std::string& p4 = "",
                     const std::string& p5 = "", const std::string& p6 = "");
// The same for a text of another project (the companion packages' texts).
std::string ProjectText(const TAppClient& client, const std::string& project, const std::string& key,
                        const std::string& p1 = "", const std::string& p2 = "", const std::string& p3 = "",
                        const std::string& p4 = "", const std::string& p5 = "", const std::string& p6 = "");

// The form's captions and hints in the client's language.
void TranslateForm(const TAppClient& client, TForm& form);
