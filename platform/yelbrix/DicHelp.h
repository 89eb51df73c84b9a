// Tww_DicHelp: a dictionary picker over a dataset. Execute shows the
// dataset's rows ("code name"; as a tree when graded) in a modal window; OK
// or a double click on a row picks it. Returns non-zero when a row was
// picked; PickedCode()/PickedName() then hold its code and name.
//
// Graded (SetGraded(true)): with a graded code structure (SetFormat) a row
// goes under the nearest row whose code is its code's prefix at a level
// above; without one, but with a LevelField, a row of level n goes under the
// last row of level n - 1 before it. Ungraded: a flat list in dataset order.
#pragma once

#include <string>

#include "platform/vcl/Classes.h"
#include "platform/yelbrix/CodeFormat.h"

class TDataSet;

class Tww_DicHelp : public TComponent {
 public:
  explicit Tww_DicHelp(TComponent* Owner);

  void SetFormat(const std::string& format) { FFormat = TCodeFormat(format); }
  bool Graded() const { return FGraded; }
  void SetGraded(bool graded) { FGraded = graded; }
  std::string Title;  // the window's caption
  std::string CodeField;
  std::string LevelField;
  std::string NameField;
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* dataSet) { FDataSet = dataSet; }

  int Execute();
  const std::string& PickedCode() const { return FPickedCode; }
  const std::string& PickedName() const { return FPickedName; }

 private:
  TCodeFormat FFormat;
  bool FGraded = false;
  TDataSet* FDataSet = nullptr;
  std::string FPickedCode;
  std::string FPickedName;
};
