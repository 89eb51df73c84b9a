object SelectDlg: TForm
  Caption = 'Select'
  BorderStyle = bsDialog
  Position = poScreenCenter
  KeyPreview = True
  ClientWidth = 640
  ClientHeight = 488
  OnShow = FormShow
  OnKeyDown = FormKeyDown
  object LabelOwner: TLabel
    Left = 8
    Top = 8
    Caption = 'Owners'
  end
  object GridOwner: TwwDBGrid
    Left = 8
    Top = 28
    Width = 300
    Height = 300
    DataSource = DSOwner
    ReadOnly = True
    Options = [dgTitles, dgIndicator, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection, dgMultiSelect]
    MultiSelectOptions = [msoShiftSelect]
  end
  object cbAllOwner: TCheckBox
    Left = 8
    Top = 334
    Caption = 'All'
    OnClick = cbAllOwnerClick
  end
  object LabelReport: TLabel
    Left = 332
    Top = 8
    Caption = 'Reports'
  end
  object GridReport: TwwDBGrid
    Left = 332
    Top = 28
    Width = 300
    Height = 300
    DataSource = DSReport
    ReadOnly = True
    Options = [dgTitles, dgIndicator, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection, dgMultiSelect]
    MultiSelectOptions = [msoShiftSelect]
  end
  object cbAllReport: TCheckBox
    Left = 332
    Top = 334
    Caption = 'All'
    OnClick = cbAllReportClick
  end
  object LabelPeriod: TLabel
    Left = 8
    Top = 362
    Caption = 'Period'
  end
  object EditPeriod: TEdit
    Left = 60
    Top = 358
    Width = 80
    MaxLength = 6
  end
  object btnPeriod: TButton
    Left = 148
    Top = 356
    Caption = 'List'
    OnClick = btnPeriodClick
  end
  object rgMode: TRadioGroup
    Visible = False
    Left = 8
    Top = 388
    Width = 300
    Height = 56
    Caption = 'Consolidation mode'
    Items.Strings = (
      'Standard'
      'Alternative')
    ItemIndex = 0
  end
  object cbRecalc: TCheckBox
    Visible = False
    Left = 332
    Top = 392
    Width = 300
    Caption = 'Recalculate and save the reports afterwards'
  end
  object cbSkip: TCheckBox
    Visible = False
    Left = 332
    Top = 416
    Width = 300
    Caption = 'Recalculate only, do not consolidate'
  end
  object btnOK: TButton
    Left = 472
    Top = 452
    Caption = 'OK'
    Default = True
    ModalResult = 1
    OnClick = btnOKClick
  end
  object btnCancel: TButton
    Left = 556
    Top = 452
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
  end
  object CDSOwner: TClientDataSet
  end
  object DSOwner: TDataSource
    DataSet = CDSOwner
  end
  object CDSReport: TClientDataSet
  end
  object DSReport: TDataSource
    DataSet = CDSReport
  end
end
