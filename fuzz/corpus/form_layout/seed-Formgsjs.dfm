object wGSJS: TwGSJS
  Left = 250
  Top = 150
  BorderStyle = bsDialog
  Caption = '公式接收'
  ClientHeight = 420
  ClientWidth = 640
  Position = poScreenCenter
  KeyPreview = True
  OnShow = FormShow
  OnKeyDown = FormKeyDown
  OnDestroy = FormDestroy
  object btnSelFile: TButton
    Left = 8
    Top = 8
    Width = 120
    Height = 25
    Caption = '选择文件(&F)...'
    TabOrder = 0
    OnClick = btnSelFileClick
  end
  object lvDW: TListView
    Left = 8
    Top = 40
    Width = 306
    Height = 310
    Columns = <
      item
        Caption = '单位编号'
        Width = 100
      end
      item
        Caption = '单位名称'
        Width = 190
      end>
    MultiSelect = True
    RowSelect = True
    ReadOnly = True
    HideSelection = False
    SortType = stText
    ViewStyle = vsReport
    TabOrder = 1
    OnMouseUp = lvDWMouseUp
    OnKeyUp = lvDWKeyUp
  end
  object lvBB: TListView
    Left = 326
    Top = 40
    Width = 306
    Height = 310
    Columns = <
      item
        Caption = '报表编号'
        Width = 100
      end
      item
        Caption = '报表名称'
        Width = 190
      end>
    MultiSelect = True
    RowSelect = True
    ReadOnly = True
    HideSelection = False
    SortType = stText
    ViewStyle = vsReport
    TabOrder = 2
  end
  object cbAllDW: TCheckBox
    Left = 8
    Top = 358
    Width = 120
    Height = 17
    Caption = '全部单位'
    TabOrder = 3
    OnClick = cbAllDWClick
  end
  object cbAllBB: TCheckBox
    Left = 326
    Top = 358
    Width = 120
    Height = 17
    Caption = '全部报表'
    TabOrder = 4
    OnClick = cbAllBBClick
  end
  object cbExp: TCheckBox
    Left = 8
    Top = 388
    Width = 120
    Height = 17
    Caption = '计算公式'
    TabOrder = 5
  end
  object cbVer: TCheckBox
    Left = 136
    Top = 388
    Width = 120
    Height = 17
    Caption = '审核公式'
    TabOrder = 6
  end
  object btnOK: TButton
    Left = 470
    Top = 384
    Width = 75
    Height = 25
    Caption = '确定'
    Default = True
    ModalResult = 1
    TabOrder = 7
  end
  object Button2: TButton
    Left = 557
    Top = 384
    Width = 75
    Height = 25
    Cancel = True
    Caption = '取消'
    ModalResult = 2
    TabOrder = 8
  end
  object SelInf: TOpenDialog
    Filter = '公式描述文件 (*.inf)|*.inf'
    Options = [ofReadOnly, ofAllowMultiSelect, ofPathMustExist, ofFileMustExist]
  end
end
