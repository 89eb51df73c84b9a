// Texts of the tree and the picker: from the companion packages' language
// file (project "Grelm") when the client has one, else the given English
// fallback; "%s" takes the parameters in order either way.
#pragma once

#include <string>

class TAppClient;

std::string YelbrixText(TAppClient* client, const std::string& key, const std::string& fallback,
                        const std::string& p1 = "", const std::string& p2 = "");
