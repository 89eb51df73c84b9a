// Form-layout registrations of the common controls, grids, spin edits, file
// controls and dialogs.
#include <strings.h>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FileCtrl.h"
#include "platform/vcl/FormLayout.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Spin.h"

// Ties component class names, as spelled in a form layout, to C++ types, so that a loader can turn
// layout text into calls on live controls. A registration is a chain of entries: Int, Bool,
// String, Enum and Set convert a value and pass it to a setter, Reference passes another
// component, and Event fills a handler field. Inert entries name a property without any setter, so
// it can appear in a layout with no effect on the control. Custom entries run a lambda where a
// value needs its own checks or structure. These registrations have to run before a layout that
// uses the classes is loaded.
void RegisterComponentCommonClasses() {
  // ActivePage is a Reference because its value is another component, a sheet, not a literal. The
  // events are given as pointers to the handler fields themselves, since those have no setter.
  RegisterComponentClass<TPageControl>("TPageControl")
      .Reference("ActivePage", &TPageControl::SetActivePage)
      .Event("OnChange", &TPageControl::OnChange)
      .Event("OnChanging", &TPageControl::OnChanging)
      .Inert("TabIndex")
      .Inert("Images")
      .Inert("MultiLine")
      .Inert("Style")
      .Inert("TabPosition");
  // PageControl is Custom because the component named must be of one particular class, and the
  // sheet is attached to it at once.
  RegisterComponentClass<TTabSheet>("TTabSheet")
      .Custom("PageControl",
              [](TTabSheet& t, const TLayoutValue& v, TLayoutContext& x) {
                // The cast gives null both for no component and for one of another class, so the
                // single check below covers both cases.
                auto* pc = dynamic_cast<TPageControl*>(x.AsComponent(v));
                if (!pc) x.Fail(v.Text + " is not a page control");
                // This forwards to SetParent, so a sheet's parent and its page control are set
                // through one path.
                t.SetPageControl(pc);
              })
      .Bool("TabVisible", &TTabSheet::SetTabVisible)
      .Inert("ImageIndex");

  // SortType matters beyond storage: stText and stBoth make Sorted() true, while stNone and stData
  // leave it false.
  RegisterComponentClass<TListView>("TListView")
      .Custom("Columns",
              [](TListView& lv, const TLayoutValue& v, TLayoutContext& x) {
                if (v.Kind != TLayoutValue::Collection) x.Fail("a collection < ... > expected");
                // Clearing first makes the layout's collection replace the columns instead of
                // adding to them. It also destroys the old TListColumn objects, so pointers to
                // them must not be kept across this step.
                lv.Columns().Clear();
                // One column is added per entry, in entry order. An entry with no properties still
                // yields a column, with an empty caption and the default width of 50.
                for (const auto& entry : v.Entries) {
                  // The list holds columns through unique_ptr, so this pointer stays good when
                  // later additions make the vector grow.
                  TListColumn* column = lv.Columns().Add();
                  for (const TLayoutProperty& p : entry) {
                    // A context built with the property's own line lets a bad value be reported
                    // there and not at the start of the collection.
                    TLayoutContext px(x.Form(), p.Line);
                    // Names match without regard to case, so "WIDTH" with 120 reaches
                    // SetWidth(120). AutoSize, Alignment, MinWidth and MaxWidth are accepted and
                    // dropped: for "MaxWidth" the last comparison gives 0, the condition turns
                    // false and no branch runs. A name such as "Tag" differs from them all and
                    // fails.
                    if (strcasecmp(p.Name.c_str(), "Caption") == 0)
                      column->SetCaption(px.AsString(p.Value));
                    else if (strcasecmp(p.Name.c_str(), "Width") == 0)
                      column->SetWidth(static_cast<int>(px.AsInteger(p.Value)));
                    else if (strcasecmp(p.Name.c_str(), "AutoSize") != 0 &&
                             strcasecmp(p.Name.c_str(), "Alignment") != 0 &&
                             strcasecmp(p.Name.c_str(), "MinWidth") != 0 && strcasecmp(p.Name.c_str(), "MaxWidth") != 0)
                      px.Fail("unknown column property " + p.Name);
                  }
                }
              })
      .Enum("ViewStyle", &TListView::SetViewStyle,
            std::vector<std::pair<std::string, TViewStyle>>{
                {"vsIcon", vsIcon}, {"vsSmallIcon", vsSmallIcon}, {"vsList", vsList}, {"vsReport", vsReport}})
      .Enum("SortType", &TListView::SetSortType,
            std::vector<std::pair<std::string, TSortType>>{
                {"stNone", stNone}, {"stData", stData}, {"stText", stText}, {"stBoth", stBoth}})
      .Bool("MultiSelect", &TListView::SetMultiSelect)
      .Bool("RowSelect", &TListView::SetRowSelect)
      .Bool("ReadOnly", &TListView::SetReadOnly)
      .Bool("HideSelection", &TListView::SetHideSelection)
      .Bool("Checkboxes", &TListView::SetCheckboxes)
      .Event("OnSelectItem", &TListView::OnSelectItem)
      .Event("OnDeletion", &TListView::OnDeletion)
      .Event("OnColumnClick", &TListView::OnColumnClick)
      .Inert("GridLines")
      .Inert("ColumnClick")
      .Inert("LargeImages")
      .Inert("SmallImages")
      .Inert("StateImages")
      .Inert("ShowColumnHeaders")
      .Inert("FlatScrollBars")
      .Inert("HotTrack");

  // Items.Data has no setter, so this registration builds no nodes from a layout.
  RegisterComponentClass<TTreeView>("TTreeView")
      .Bool("ReadOnly", &TTreeView::SetReadOnly)
      .Bool("HideSelection", &TTreeView::SetHideSelection)
      .Event("OnChange", &TTreeView::OnChange)
      .Event("OnChanging", &TTreeView::OnChanging)
      .Event("OnDeletion", &TTreeView::OnDeletion)
      .Event("OnExpanded", &TTreeView::OnExpanded)
      .Inert("Images")
      .Inert("StateImages")
      .Inert("Indent")
      .Inert("AutoExpand")
      .Inert("ShowButtons")
      .Inert("ShowLines")
      .Inert("ShowRoot")
      .Inert("RowSelect")
      .Inert("Items.Data");

  // Position is clamped to the range in force when it is set. With the default maximum of 100, a
  // Position of 150 is stored as 100, and raising Max to 200 afterwards leaves it at 100.
  RegisterComponentClass<TProgressBar>("TProgressBar")
      .Int("Min", &TProgressBar::SetMin)
      .Int("Max", &TProgressBar::SetMax)
      .Int("Position", &TProgressBar::SetPosition)
      .Int("Step", &TProgressBar::SetStep)
      .Inert("Smooth");
  RegisterComponentClass<TToolBar>("TToolBar")
      .Inert("ButtonWidth")
      .Inert("ButtonHeight")
      .Inert("Images")
      .Inert("Flat")
      .Inert("ShowCaptions")
      .Inert("EdgeBorders")
      .Inert("List");
  // Down is stored whatever the Style is, so neither depends on the other being set first.
  RegisterComponentClass<TToolButton>("TToolButton")
      .Enum("Style", &TToolButton::SetStyle,
            std::vector<std::pair<std::string, TToolButtonStyle>>{{"tbsButton", tbsButton},
                                                                  {"tbsCheck", tbsCheck},
                                                                  {"tbsDropDown", tbsDropDown},
                                                                  {"tbsSeparator", tbsSeparator},
                                                                  {"tbsDivider", tbsDivider}})
      .Bool("Down", &TToolButton::SetDown)
      .Int("ImageIndex", &TToolButton::SetImageIndex)
      .Inert("Grouped")
      .Inert("Wrap");
  RegisterComponentClass<TImageList>("TImageList")
      .Int("Width", &TImageList::SetWidth)
      .Int("Height", &TImageList::SetHeight)
      .Inert("Bitmap")
      .Inert("BkColor")
      .Inert("Masked");
  RegisterComponentClass<TStatusBar>("TStatusBar").String("SimpleText", &TStatusBar::SetSimpleText).Inert("SimplePanel");

  // DefaultColWidth is the only column width applied from here, as ColWidths is inert.
  RegisterComponentClass<TStringGrid>("TStringGrid")
      .Int("ColCount", &TStringGrid::SetColCount)
      .Int("RowCount", &TStringGrid::SetRowCount)
      .Int("FixedCols", &TStringGrid::SetFixedCols)
      .Int("FixedRows", &TStringGrid::SetFixedRows)
      .Int("DefaultColWidth", &TStringGrid::SetDefaultColWidth)
      .Set("Options", &TStringGrid::SetOptions,
           {{"goFixedVertLine", goFixedVertLine},
            {"goFixedHorzLine", goFixedHorzLine},
            {"goVertLine", goVertLine},
            {"goHorzLine", goHorzLine},
            {"goRangeSelect", goRangeSelect},
            {"goDrawFocusSelected", goDrawFocusSelected},
            {"goRowSizing", goRowSizing},
            {"goColSizing", goColSizing},
            {"goRowMoving", goRowMoving},
            {"goColMoving", goColMoving},
            {"goEditing", goEditing},
            {"goTabs", goTabs},
            {"goRowSelect", goRowSelect},
            {"goAlwaysShowEditor", goAlwaysShowEditor},
            {"goThumbTracking", goThumbTracking}})
      .Event("OnSelectCell", &TStringGrid::OnSelectCell)
      .Event("OnSetEditText", &TStringGrid::OnSetEditText)
      .Inert("DefaultRowHeight")
      .Inert("ScrollBars")
      .Inert("FixedColor")
      .Inert("ColWidths")
      .Inert("RowHeights");

  // The second argument names the class whose registration this one builds on, so just the numeric
  // properties are listed.
  RegisterComponentClass<TSpinEdit>("TSpinEdit", "TEdit")
      .Int("Value", &TSpinEdit::SetValue)
      .Int("MinValue", &TSpinEdit::SetMinValue)
      .Int("MaxValue", &TSpinEdit::SetMaxValue)
      .Int("Increment", &TSpinEdit::SetIncrement);

  // DirList is inert, so naming a directory list here does not link the two controls.
  RegisterComponentClass<TDriveComboBox>("TDriveComboBox")
      .Event("OnChange", &TDriveComboBox::OnChange)
      .Inert("DirList");
  RegisterComponentClass<TFileListBox>("TFileListBox")
      .String("Mask", &TFileListBox::SetMask)
      .Bool("MultiSelect", &TFileListBox::SetMultiSelect)
      .Event("OnChange", &TFileListBox::OnChange)
      .Inert("ItemHeight")
      .Inert("ShowGlyphs")
      .Inert("FileEdit");
  // Unlike the drive box's DirList, FileList is a live link and reaches SetFileList.
  RegisterComponentClass<TDirectoryListBox>("TDirectoryListBox")
      .Reference("FileList", &TDirectoryListBox::SetFileList)
      .Event("OnChange", &TDirectoryListBox::OnChange)
      .Inert("DirLabel")
      .Inert("ItemHeight");

  // This table is a local that dies on return, so the registration must hold its own copy of the
  // pairs.
  const std::vector<std::pair<std::string, unsigned>> options = {{"ofReadOnly", ofReadOnly},
                                                                 {"ofOverwritePrompt", ofOverwritePrompt},
                                                                 {"ofHideReadOnly", ofHideReadOnly},
                                                                 {"ofNoChangeDir", ofNoChangeDir},
                                                                 {"ofShowHelp", ofShowHelp},
                                                                 {"ofNoValidate", ofNoValidate},
                                                                 {"ofAllowMultiSelect", ofAllowMultiSelect},
                                                                 {"ofExtensionDifferent", ofExtensionDifferent},
                                                                 {"ofPathMustExist", ofPathMustExist},
                                                                 {"ofFileMustExist", ofFileMustExist},
                                                                 {"ofCreatePrompt", ofCreatePrompt},
                                                                 {"ofShareAware", ofShareAware},
                                                                 {"ofNoReadOnlyReturn", ofNoReadOnlyReturn},
                                                                 {"ofNoTestFileCreate", ofNoTestFileCreate},
                                                                 {"ofEnableSizing", ofEnableSizing}};
  RegisterComponentClass<TOpenDialog>("TOpenDialog")
      .String("FileName", &TOpenDialog::SetFileName)
      .String("Filter", &TOpenDialog::SetFilter)
      .Int("FilterIndex", &TOpenDialog::SetFilterIndex)
      .String("InitialDir", &TOpenDialog::SetInitialDir)
      .String("DefaultExt", &TOpenDialog::SetDefaultExt)
      .String("Title", &TOpenDialog::SetTitle)
      .Set("Options", &TOpenDialog::SetOptions, options)
      .Inert("Left")
      .Inert("Top");
  // No properties are chained, so file name, filter and options come from the TOpenDialog
  // registration, and a property added there serves both dialogs.
  RegisterComponentClass<TSaveDialog>("TSaveDialog", "TOpenDialog");
}
