// The selection dialogs of owners (units, departments or consolidation
// categories) and reports: one contract shared by TDwbbDlg, TOpenDeptRptDlg
// and TOpenLbTabDailog.
//
// Create with no owner, set AppClient and the caption, Execute: the dialog
// lists the owners and the reports of ReportDate from the database; the user
// selects rows in both grids (several each) and confirms. Afterwards the
// caller walks OwnerGrid's and ReportGrid's lists of selected-row bookmarks
// (in the order the rows were selected), positioning OwnerData and
// ReportData on each, and ends with Delete and destruction.
//
// Datasets: OwnerData field 0 is the owner's code, field 1 its name (named
// DWZD_MC, BMZD_MC or LBZD_MC); ReportData has BBZD_BH, BBZD_ORDE, BBZD_MC
// and BBZD_DATE.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/DBClient.h"
#include "platform/vcl/Forms.h"

class TAppClient;
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TDataSource;
class TwwDBGrid;

class TGrelmSelectDlg : public TForm {
 public:
  ~TGrelmSelectDlg() override;

  TAppClient* AppClient = nullptr;
  // The period whose reports are listed: set before Execute (empty: the
  // client's WorkYear followed by WorkPeriod), read after it.
  std::string ReportDate;
  // true lets the user change the period in the dialog (the report list then
  // follows it); false keeps ReportDate as given.
  void SetType(bool periodEditable) { FPeriodEditable = periodEditable; }
  bool PeriodEditable() const { return FPeriodEditable; }

  // Shows the dialog modally; true when the user confirmed. A failure while
  // listing is shown in the standard error box over the dialog.
  bool Execute();
  // Releases the selections and closes both datasets.
  virtual void Delete();

  TClientDataSet* OwnerData = nullptr;
  TwwDBGrid* OwnerGrid = nullptr;
  TClientDataSet* ReportData = nullptr;
  TwwDBGrid* ReportGrid = nullptr;

  // The selected rows' bookmarks, in selection order (copies of the grids' lists).
  std::vector<TBookmark> SelectedOwners() const;
  std::vector<TBookmark> SelectedReports() const;

  // Handlers of the layout.
  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void btnOKClick(TObject* Sender);
  void btnPeriodClick(TObject* Sender);
  void cbAllOwnerClick(TObject* Sender);
  void cbAllReportClick(TObject* Sender);

 protected:
  // All three share one layout; `formName` names the window (the desktop
  // and scripts tell the dialogs apart by it) and `caption` is its default.
  TGrelmSelectDlg(TComponent* Owner, const std::string& formName, const std::string& caption);
  // The owners' select: code first, name second, ordered by code.
  virtual std::string OwnerSql(const std::string& yearSuffix) const = 0;
  // The Grelm text key of the owner list's title.
  virtual std::string OwnerTitleKey() const = 0;
  // Called after a confirmed close, before Execute returns.
  virtual void Confirmed() {}
  // A Grelm language text, or `fallback` when there is none.
  std::string Text(const std::string& key, const std::string& fallback) const;
  // A grid column's title (a text key) and width in characters; 0 hides it.
  struct TColumnTitle {
    std::string Key;
    std::string Fallback;
    int Width = 0;
  };
  // Titles the fields of `data` in order; fields past `columns` are hidden.
  void TitleColumns(TDataSet& data, const std::vector<TColumnTitle>& columns) const;

  TCheckBox* cbAllOwner = nullptr;
  TCheckBox* cbAllReport = nullptr;
  TEdit* EditPeriod = nullptr;
  TButton* btnPeriod = nullptr;

 private:
  void OpenReports(const std::string& period);
  static void SelectAll(TwwDBGrid* grid, TDataSet* data, bool select);

  bool FPeriodEditable = false;
};
