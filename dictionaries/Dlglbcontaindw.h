// TwLbContain: the category-containment picker. Candidates on the left,
// members on the right; each move is one statement on the membership table
// of ContainKind, run at once inside the caller's transaction (OK commits,
// any other close rolls back). A move the database refuses leaves its row
// where it was and a box says why. The picker reads nothing from the database.
#pragma once

#include <string>

#include "platform/vcl/Forms.h"

class TAppClient;
class TButton;
class TListView;
class TPanel;

class TwLbContain : public TForm {
 public:
  explicit TwLbContain(TComponent* Owner);
  ~TwLbContain() override;

  TAppClient* AppClient = nullptr;
  std::string YearSuffix;
  std::string CategoryCode;
  int ContainKind = 0;  // 0 units (HZDWLB), 2 categories (HZLBCONLB), 3 departments (HZLBCONBM)

  TListView* lvEx = nullptr;
  TPanel* PanelExDwTitle = nullptr;
  TListView* lvContain = nullptr;
  TPanel* Panel = nullptr;
  TButton* btnOK = nullptr;
  TButton* btnCancel = nullptr;

  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void sbAddClick(TObject* Sender);
  void sbDelClick(TObject* Sender);
  void sbAddAllClick(TObject* Sender);
  void sbDelAllClick(TObject* Sender);

 private:
  void Move(TListView* from, TListView* to, bool adding);
  std::string Statement(const std::string& member, bool adding) const;
  std::string FStatement;  // the statement being built
  std::string FAdded;      // the code of the row just moved
};
