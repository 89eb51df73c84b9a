// Data sources and the record navigator.
//
// Rules:
// - A data source connects data-aware controls to one dataset. It tells its
//   links everything the dataset reports, and a deDataSetChange when it is
//   given another dataset. OnDataChange(Sender, Field) runs when the data
//   shown changes: a field (Field given), the record, the rows, the position;
//   OnStateChange when the dataset's State changes. A dataset or data source
//   that is destroyed is forgotten by everything linked to it.
// - TwwDBNavigator has one button per TNavigateBtn in VisibleButtons, or the
//   TwwNavButton children a form layout gives it (each names its operation
//   through Style). Clicking a button runs the dataset operation (First,
//   Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh) and then
//   the button's OnClick; an exception the operation raises (a refused post)
//   reaches the caller, i.e. the modal loop's error box. A button is enabled
//   when its operation makes sense in the dataset's present state.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/DBClient.h"

class TDataSource;

// What a data-aware control implements to follow a data source.
class TDataSourceLink {
 public:
  virtual ~TDataSourceLink() = default;
  virtual void DataSourceEvent(TDataSource* Source, TDataEvent Event, TField* Field) = 0;
  // The data source is being destroyed: forget it.
  virtual void DataSourceDestroyed(TDataSource* Source) = 0;
};

class TDataSource : public TComponent, private TDataSetObserver {
 public:
  explicit TDataSource(TComponent* Owner);
  ~TDataSource() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* dataSet);
  // The dataset's state; dsInactive without a dataset.
  TDataSetState State() const;

  std::function<void(TObject* Sender, TField* Field)> OnDataChange;
  TNotifyEvent OnStateChange;
  TNotifyEvent OnUpdateData;  // controls are asked to write their input (UpdateRecord)

  void AddLink(TDataSourceLink* link);
  void RemoveLink(TDataSourceLink* link);

 private:
  void DataSetEvent(TDataSet* DataSet, TDataEvent Event, TField* Field) override;

  TDataSet* FDataSet = nullptr;
  std::vector<TDataSourceLink*> FLinks;
};

// The component pack's data source: the same contract.
class TwwDataSource : public TDataSource {
 public:
  using TDataSource::TDataSource;
};

// Registers the data classes (datasets, TStringField, data sources, grid,
// navigator) for form layouts. Meant to be called from the registry's set-up
// of the standard classes, as the common controls are; not from a static
// initializer, which may run before the standard classes' own tables are
// initialised and so leave properties such as Align without their values.
void RegisterDataComponentClasses();

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using TButtonSet = unsigned;  // bit (1 << TNavigateBtn)
inline constexpr TButtonSet NavButton(TNavigateBtn b) { return 1u << b; }
inline constexpr TButtonSet nbAllButtons = (1u << (nbRefresh + 1)) - 1;

class TwwDBNavigator;

// One button of a navigator.
class TwwNavButton : public TGraphicControl {
 public:
  explicit TwwNavButton(TComponent* Owner) : TGraphicControl(Owner) {}
  TNavigateBtn Style() const { return FStyle; }
  void SetStyle(TNavigateBtn style) { FStyle = style; }
  TwwDBNavigator* Navigator() const;
  // Runs the navigator's operation for Style, then OnClick.
  void Click() override;

 private:
  TNavigateBtn FStyle = nbFirst;
};

class TwwDBNavigator : public TWinControl, private TDataSourceLink {
 public:
  explicit TwwDBNavigator(TComponent* Owner);
  ~TwwDBNavigator() override;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* source);

  // Creates a standard button for each operation of the set, replacing those
  // made here before; a layout's own buttons are kept as they are.
  TButtonSet VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TButtonSet buttons);
  // Asks "Delete record?" before deleting; off by default.
  bool ConfirmDelete() const { return FConfirmDelete; }
  void SetConfirmDelete(bool confirm) { FConfirmDelete = confirm; }

  // The button for this operation among the navigator's children, or nullptr.
  TwwNavButton* Button(TNavigateBtn button) const;
  // Runs the operation, as a click of its button does.
  void BtnClick(TNavigateBtn button);
  // Sets each button's Enabled from the dataset's state.
  void UpdateButtons();

  void Loaded() override { UpdateButtons(); }

 private:
  void DataSourceEvent(TDataSource* Source, TDataEvent Event, TField* Field) override;
  void DataSourceDestroyed(TDataSource* Source) override;

  TDataSource* FDataSource = nullptr;
  TButtonSet FVisibleButtons = 0;
  bool FConfirmDelete = false;
};
