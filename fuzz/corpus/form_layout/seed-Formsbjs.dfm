object wSBJS: TwSBJS
  Left = 250
  Top = 150
  BorderStyle = bsDialog
  Caption = 'Receive submitted data'
  ClientHeight = 440
  ClientWidth = 640
  Position = poScreenCenter
  KeyPreview = True
  OnShow = FormShow
  OnKeyDown = FormKeyDown
  OnDestroy = FormDestroy
  object rgrpJSFS: TRadioGroup
    Left = 8
    Top = 4
    Width = 624
    Height = 44
    Caption = 'Receive from'
    Columns = 3
    TabOrder = 0
    OnClick = rgrpJSFSClick
  end
  object btnSelFile: TBitBtn
    Left = 8
    Top = 56
    Width = 120
    Height = 25
    Caption = 'Descriptions...'
    TabOrder = 1
    OnClick = btnSelFileClick
  end
  object BtnQuerySC: TBitBtn
    Left = 136
    Top = 56
    Width = 120
    Height = 25
    Caption = 'Category...'
    TabOrder = 2
    OnClick = BtnQuerySCClick
  end
  object lvSC: TListView
    Left = 8
    Top = 88
    Width = 306
    Height = 290
    Columns = <
      item
        Caption = 'Category code'
        Width = 100
      end
      item
        Caption = 'Category name'
        Width = 190
      end>
    MultiSelect = True
    RowSelect = True
    ReadOnly = True
    HideSelection = False
    SortType = stText
    ViewStyle = vsReport
    TabOrder = 3
    OnMouseUp = lvDWMouseUp
    OnKeyUp = lvDWKeyUp
  end
  object lvDW: TListView
    Left = 8
    Top = 88
    Width = 306
    Height = 290
    Columns = <
      item
        Caption = 'Unit code'
        Width = 100
      end
      item
        Caption = 'Unit name'
        Width = 190
      end>
    MultiSelect = True
    RowSelect = True
    ReadOnly = True
    HideSelection = False
    SortType = stText
    ViewStyle = vsReport
    TabOrder = 4
    OnMouseUp = lvDWMouseUp
    OnKeyUp = lvDWKeyUp
  end
  object lvBB: TListView
    Left = 326
    Top = 88
    Width = 306
    Height = 290
    Columns = <
      item
        Caption = 'Report code'
        Width = 100
      end
      item
        Caption = 'Report name'
        Width = 190
      end>
    MultiSelect = True
    RowSelect = True
    ReadOnly = True
    HideSelection = False
    SortType = stText
    ViewStyle = vsReport
    TabOrder = 5
  end
  object cbAllDW: TCheckBox
    Left = 8
    Top = 384
    Width = 120
    Height = 17
    Caption = 'All units'
    TabOrder = 6
    OnClick = cbAllDWClick
  end
  object cbAllBB: TCheckBox
    Left = 326
    Top = 384
    Width = 120
    Height = 17
    Caption = 'All reports'
    TabOrder = 7
    OnClick = cbAllBBClick
  end
  object LabelJedw: TLabel
    Left = 8
    Top = 412
    Width = 80
    Height = 13
    Caption = 'Amount unit'
  end
  object RptTz: TComboBox
    Left = 96
    Top = 408
    Width = 150
    Height = 21
    Style = csDropDownList
    TabOrder = 8
    OnChange = RptTzChange
  end
  object cbCheck: TCheckBox
    Left = 260
    Top = 410
    Width = 150
    Height = 17
    Caption = 'Check received data'
    TabOrder = 9
  end
  object btnOK: TButton
    Left = 470
    Top = 406
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 10
    OnClick = btnOKClick
  end
  object Button2: TButton
    Left = 557
    Top = 406
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 11
  end
  object SelInf: TOpenDialog
    Filter = 'Submission descriptions (*.inf)|*.inf'
    Options = [ofReadOnly, ofAllowMultiSelect, ofPathMustExist, ofFileMustExist]
  end
  object DicHelp: Tww_DicHelp
  end
  object CDS: TClientDataSet
    ProviderName = 'LCLBZD'
  end
  object TzzdQuery: TClientDataSet
    ProviderName = 'uLCTZZD'
  end
end
