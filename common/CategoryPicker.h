// The consolidation-category picker of the receive dialog and the
// earlier-version wizard: the category dictionary in a dataset, shown as a
// graded tree by a dictionary picker.
#pragma once

#include <string>

class TAppClient;
class TClientDataSet;
class Tww_DicHelp;

// Opens the category dictionary of `client` in `data`, ordered by code, with
// the picker's code structure.
void OpenCategoryDictionary(TAppClient* client, TClientDataSet* data, Tww_DicHelp* picker);

// Opens the dictionary and shows the picker titled `title`; true when a
// category was picked (the picker's PickedCode and PickedName then hold it).
bool PickCategory(TAppClient* client, TClientDataSet* data, Tww_DicHelp* picker, const std::string& title);
