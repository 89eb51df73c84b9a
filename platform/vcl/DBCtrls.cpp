/*
 * Carries dataset events to data-aware controls and carries button clicks back to the dataset. A
 * data source observes one dataset, repeats each event to its registered links and then runs its
 * own handler. The navigator is one such link and recomputes its buttons from the dataset's state,
 * while a click travels from button to parent navigator to data source to dataset. The pointers
 * between data source, dataset and navigator own nothing, so each side unregisters or is told
 * before the other goes away. The last part binds layout property names to the setters.
 */
#include "platform/vcl/DBCtrls.h"

#include <algorithm>

#include "platform/vcl/Forms.h"

// ---------------------------------------------------------------- TDataSource

TDataSource::TDataSource(TComponent* Owner) : TComponent(Owner) {}

// Detaching comes first, so the dataset cannot report to a data source that is already being taken
// apart.
TDataSource::~TDataSource() {
  if (FDataSet) FDataSet->DetachObserver(this);
  // The list is copied and emptied before the links are told, so a link that calls RemoveLink in
  // reply does not disturb this loop.
  const auto links = FLinks;
  FLinks.clear();
  for (TDataSourceLink* link : links) link->DataSourceDestroyed(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  // Setting the same dataset again raises no event.
  if (dataSet == FDataSet) return;
  if (FDataSet) FDataSet->DetachObserver(this);
  FDataSet = dataSet;
  if (FDataSet) FDataSet->AttachObserver(this);
  // Sent for nullptr too, so links and OnDataChange also learn that the dataset was taken away.
  DataSetEvent(FDataSet, TDataEvent::deDataSetChange, nullptr);
}

TDataSetState TDataSource::State() const { return FDataSet ? FDataSet->State() : TDataSetState::dsInactive; }

// Null and repeated links are ignored, so a link is told of each event once however often it was
// added.
void TDataSource::AddLink(TDataSourceLink* link) {
  if (link && std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) FLinks.push_back(link);
}

void TDataSource::RemoveLink(TDataSourceLink* link) {
  FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
}

void TDataSource::DataSetEvent(TDataSet*, TDataEvent Event, TField* Field) {
  // Cleared before the links are told, so a link that asks for DataSet() during this event gets
  // nullptr and State() gives dsInactive.
  if (Event == TDataEvent::deDataSetDestroy) FDataSet = nullptr;
  const auto links = FLinks;  // a link may leave while told
  // The loop walks the copy but checks the live list. With links A and B, if A's handler removes
  // B, B is skipped; a link added meanwhile first hears the next event.
  for (TDataSourceLink* link : links)
    if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) link->DataSourceEvent(this, Event, Field);
  // The handlers run after the links, so OnDataChange finds the linked controls already informed.
  switch (Event) {
    case TDataEvent::deFieldChange:
      if (OnDataChange) OnDataChange(this, Field);
      break;
    // These concern more than one field, so the handler gets a null Field and must not dereference
    // it unchecked.
    case TDataEvent::deRecordChange:
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
    case TDataEvent::deDataSetDestroy:
      if (OnDataChange) OnDataChange(this, nullptr);
      break;
    case TDataEvent::deUpdateState:
      if (OnStateChange) OnStateChange(this);
      break;
    case TDataEvent::deUpdateRecord:
      if (OnUpdateData) OnUpdateData(this);
      break;
    // Layout changes go to the links only; no handler belongs to them.
    case TDataEvent::deLayoutChange:
      break;
  }
}

// ---------------------------------------------------------------- TwwDBNavigator

TwwDBNavigator* TwwNavButton::Navigator() const { return dynamic_cast<TwwDBNavigator*>(Parent()); }

// Under a parent that is not a navigator only the inherited click runs. If the operation throws,
// the inherited click is not reached.
void TwwNavButton::Click() {
  if (TwwDBNavigator* nav = Navigator()) nav->BtnClick(FStyle);
  TGraphicControl::Click();
}

TwwDBNavigator::TwwDBNavigator(TComponent* Owner) : TWinControl(Owner) { SetTabStop(false); }

TwwDBNavigator::~TwwDBNavigator() {
  // DataSourceDestroyed clears the pointer, so a non-null one here still has a list to leave.
  if (FDataSource) FDataSource->RemoveLink(this);
}

void TwwDBNavigator::SetDataSource(TDataSource* source) {
  if (source == FDataSource) return;
  if (FDataSource) FDataSource->RemoveLink(this);
  FDataSource = source;
  // AddLink sends no event, which is why the buttons are recomputed explicitly below.
  if (FDataSource) FDataSource->AddLink(this);
  UpdateButtons();
}

// The loop below counts down because deleting a component shortens the owner's list, and the lower
// indexes stay valid.
void TwwDBNavigator::SetVisibleButtons(TButtonSet buttons) {
  // Replace the buttons made here before (owned by the navigator); a layout's
  // buttons belong to the form and stay.
  for (int i = ComponentCount() - 1; i >= 0; --i)
    if (auto* own = dynamic_cast<TwwNavButton*>(Components(i))) delete own;
  // Drops bits beyond nbRefresh. Ten operations give a mask of (1 << 10) - 1 = 1023.
  FVisibleButtons = buttons & nbAllButtons;
  // Indexed by TNavigateBtn, so the order must match the enum.
  static const char* const names[] = {"First", "Prior", "Next", "Last", "Insert",
                                      "Delete", "Edit", "Post", "Cancel", "Refresh"};
  for (int b = nbFirst; b <= nbRefresh; ++b) {
    // A set of 5 (binary 101) creates the nbFirst and nbNext buttons only.
    if (!(FVisibleButtons & NavButton(TNavigateBtn(b)))) continue;
    // Owning the button is what marks it for replacement at the next call.
    auto* button = new TwwNavButton(this);
    button->SetName(Name() + names[b]);
    button->SetStyle(TNavigateBtn(b));
    button->SetParent(this);
  }
  UpdateButtons();
}

// Searches child controls rather than owned components, so it finds layout buttons too. If two
// share a style, the first child wins.
TwwNavButton* TwwDBNavigator::Button(TNavigateBtn button) const {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TwwNavButton*>(Controls(i)); b && b->Style() == button) return b;
  return nullptr;
}

// Does not look at the button's Enabled; without a dataset it does nothing. An exception from the
// operation skips the final UpdateButtons.
void TwwDBNavigator::BtnClick(TNavigateBtn button) {
  TDataSet* ds = FDataSource ? FDataSource->DataSet() : nullptr;
  if (!ds) return;
  switch (button) {
    case nbFirst: ds->First(); break;
    case nbPrior: ds->Prior(); break;
    case nbNext: ds->Next(); break;
    case nbLast: ds->Last(); break;
    case nbInsert: ds->Insert(); break;
    case nbEdit: ds->Edit(); break;
    case nbPost: ds->Post(); break;
    case nbCancel: ds->Cancel(); break;
    case nbRefresh: ds->Refresh(); break;
    case nbDelete: {
      if (FConfirmDelete) {
        TForm* form = ParentForm();
        // A navigator that is not on a form falls back to the platform's application for the
        // message box.
        const TApplication& app = form ? form->App() : PlatformApplication();
        if (app.MessageBox("Delete record?", "Confirm", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
      }
      ds->Delete();
      break;
    }
  }
  UpdateButtons();
}

void TwwDBNavigator::UpdateButtons() {
  TDataSet* ds = FDataSource ? FDataSource->DataSet() : nullptr;
  // False when there is no dataset, so the tests below short-circuit and never touch a null ds.
  const bool active = ds && ds->Active();
  const bool editing = active && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
  const bool canModify = active && !ds->ReadOnly();
  // An inactive dataset counts as being at both ends and empty, which switches the movement
  // buttons off.
  const bool atStart = !active || ds->Bof();
  const bool atEnd = !active || ds->Eof();
  const bool empty = !active || ds->IsEmpty();
  for (int i = 0; i < ControlCount(); ++i) {
    auto* b = dynamic_cast<TwwNavButton*>(Controls(i));
    if (!b) continue;
    // In dsBrowse on a writable, non-empty dataset with Bof true and Eof false, First, Prior, Post
    // and Cancel are off and the other six are on.
    bool enabled = false;
    switch (b->Style()) {
      case nbFirst: case nbPrior: enabled = active && !atStart; break;
      case nbNext: case nbLast: enabled = active && !atEnd; break;
      case nbInsert: enabled = canModify; break;
      case nbDelete: enabled = canModify && !empty; break;
      case nbEdit: enabled = canModify && !editing && !empty; break;
      case nbPost: case nbCancel: enabled = editing; break;
      case nbRefresh: enabled = active; break;
    }
    b->SetEnabled(enabled);
  }
}

void TwwDBNavigator::DataSourceEvent(TDataSource*, TDataEvent Event, TField*) {
  // The two events about field contents are skipped, so writing a field does not trigger a pass
  // over all buttons.
  if (Event != TDataEvent::deFieldChange && Event != TDataEvent::deUpdateRecord) UpdateButtons();
}

void TwwDBNavigator::DataSourceDestroyed(TDataSource*) {
  // Must be cleared before UpdateButtons, which would otherwise read the data source being
  // destroyed; with nullptr it disables every button.
  FDataSource = nullptr;
  UpdateButtons();
}

// ---------------------------------------------------------------- form layouts

#include "platform/vcl/FormLayout.h"

void registerGridClass();  // DBGrids.cpp

void RegisterDataComponentClasses() {
  registerGridClass();
  // Datasets: what a layout sets on them; the remote server is set in code.
  auto dataSet = RegisterComponentClass<TClientDataSet>("TClientDataSet", "TComponent");
  dataSet.String("ProviderName", &TClientDataSet::SetProviderName)
      .String("IndexFieldNames", &TDataSet::SetIndexFieldNames)
      .String("Filter", &TDataSet::SetFilter)
      .Bool("Filtered", &TDataSet::SetFiltered)
      .Bool("ReadOnly", &TDataSet::SetReadOnly)
      .Bool("ValidateWithMask", &TDataSet::SetValidateWithMask)
      .Event("BeforePost", &TDataSet::BeforePost)
      .Event("AfterPost", &TDataSet::AfterPost)
      .Event("AfterDelete", &TDataSet::AfterDelete)
      .Event("AfterScroll", &TDataSet::AfterScroll)
      .Event("AfterOpen", &TDataSet::AfterOpen);
  // These names get no setter; the ones bound above are what reaches the dataset.
  for (const char* inert : {"Active", "Aggregates", "Params", "RemoteServer", "StoreDefs", "PacketRecords",
                            "FetchOnDemand", "ControlType.*", "PictureMasks.*", "IndexDefs", "FieldDefs",
                            "ConnectionBroker", "Left", "Top", "DesignInfo"})
    dataSet.Inert(inert);
  // Names TClientDataSet as its base, so that class is registered first and its bindings are not
  // repeated.
  RegisterComponentClass<TwwClientDataSet>("TwwClientDataSet", "TClientDataSet");

  auto field = RegisterComponentClass<TStringField>("TStringField", "TComponent");
  field.String("FieldName", &TField::SetFieldName)
      .Int("Size", &TField::SetSize)
      .String("DisplayLabel", &TField::SetDisplayLabel)
      .Int("DisplayWidth", &TField::SetDisplayWidth)
      .Enum("Alignment", &TField::SetAlignment,
            std::vector<std::pair<std::string, TAlignment>>{{"taLeftJustify", TAlignment::taLeftJustify},
                                                            {"taRightJustify", TAlignment::taRightJustify},
                                                            {"taCenter", TAlignment::taCenter}})
      .Bool("Visible", &TField::SetVisible)
      .String("EditMask", &TField::SetEditMask)
      .Reference("DataSet", &TField::SetDataSet);
  for (const char* inert : {"Origin", "ProviderFlags", "Required", "FixedChar", "ReadOnly", "Index",
                            "DisplayFormat", "EditFormat", "FieldKind", "Transliterate"})
    field.Inert(inert);

  auto source = RegisterComponentClass<TDataSource>("TDataSource", "TComponent");
  source.Reference("DataSet", &TDataSource::SetDataSet)
      .Event("OnDataChange", &TDataSource::OnDataChange)
      .Event("OnStateChange", &TDataSource::OnStateChange)
      .Event("OnUpdateData", &TDataSource::OnUpdateData)
      .Inert("AutoEdit")
      .Inert("Enabled")
      .Inert("Left")
      .Inert("Top")
      .Inert("DesignInfo");
  RegisterComponentClass<TwwDataSource>("TwwDataSource", "TDataSource");

  // Each name stands for one bit of TButtonSet, for example nbNext is 1 << 2 = 4.
  const std::vector<std::pair<std::string, unsigned>> buttons = {
      {"nbFirst", NavButton(nbFirst)},   {"nbPrior", NavButton(nbPrior)}, {"nbNext", NavButton(nbNext)},
      {"nbLast", NavButton(nbLast)},     {"nbInsert", NavButton(nbInsert)}, {"nbDelete", NavButton(nbDelete)},
      {"nbEdit", NavButton(nbEdit)},     {"nbPost", NavButton(nbPost)},   {"nbCancel", NavButton(nbCancel)},
      {"nbRefresh", NavButton(nbRefresh)}};
  auto nav = RegisterComponentClass<TwwDBNavigator>("TwwDBNavigator");
  nav.Reference("DataSource", &TwwDBNavigator::SetDataSource)
      .Set("VisibleButtons", &TwwDBNavigator::SetVisibleButtons, buttons)
      .Bool("ConfirmDelete", &TwwDBNavigator::SetConfirmDelete);
  for (const char* inert : {"AutosizeStyle", "Flat", "ShowHint", "RepeatInterval.*", "Layout", "Options",
                            "ParentShowHint", "ImageList", "Hints.*"})
    nav.Inert(inert);

  // Each style is accepted under two spellings: "nbsFirst" and "nbFirst" both give nbFirst. The
  // names array must follow the enum order here as well.
  std::vector<std::pair<std::string, TNavigateBtn>> styles;
  static const char* const names[] = {"First", "Prior", "Next", "Last", "Insert",
                                      "Delete", "Edit", "Post", "Cancel", "Refresh"};
  for (int b = nbFirst; b <= nbRefresh; ++b) {
    styles.emplace_back(std::string("nbs") + names[b], TNavigateBtn(b));
    styles.emplace_back(std::string("nb") + names[b], TNavigateBtn(b));
  }
  auto navButton = RegisterComponentClass<TwwNavButton>("TwwNavButton");
  navButton.Enum("Style", &TwwNavButton::SetStyle, styles);
  for (const char* inert : {"Index", "ImageIndex", "NumGlyphs", "Spacing", "Glyph.Data", "Margin"})
    navButton.Inert(inert);
}
