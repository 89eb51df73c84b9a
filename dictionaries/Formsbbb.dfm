object FmSBBB: TFmSBBB
  Left = 220
  Top = 140
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = '包含报表'
  ClientHeight = 376
  ClientWidth = 556
  Position = poScreenCenter
  KeyPreview = True
  OnShow = FormShow
  OnKeyDown = FormKeyDown
  object PnlFilter: TPanel
    Left = 0
    Top = 0
    Width = 556
    Height = 36
    Align = alTop
    TabOrder = 0
    object Label4: TLabel
      Left = 8
      Top = 12
      Width = 60
      Height = 13
      Caption = '金额单位：'
    end
    object RptTz: TComboBox
      Left = 72
      Top = 8
      Width = 120
      Height = 21
      Style = csDropDownList
      TabOrder = 0
      OnChange = RptTzChange
    end
    object Label6: TLabel
      Left = 208
      Top = 12
      Width = 60
      Height = 13
      Caption = '上报性质：'
    end
    object RptType: TComboBox
      Left = 272
      Top = 8
      Width = 120
      Height = 21
      Style = csDropDownList
      TabOrder = 1
      OnChange = RptTzChange
    end
  end
  object PnlSBBB: TPanel
    Left = 324
    Top = 36
    Width = 232
    Height = 300
    Align = alRight
    object PanelSelectRpt: TPanel
      Left = 0
      Top = 0
      Width = 232
      Height = 20
      Align = alTop
      Caption = ' 本月包含报表'
    end
    object lvDest: TListView
      Left = 0
      Top = 20
      Width = 232
      Height = 280
      Align = alClient
      Columns = <
        item
          Caption = '报表编号'
          Width = 60
        end
        item
          Caption = '报表名称'
          Width = 259
        end>
      MultiSelect = True
      RowSelect = True
      GridLines = True
      SortType = stText
      ReadOnly = True
      ViewStyle = vsReport
      TabOrder = 0
      OnDblClick = sbDelClick
    end
  end
  object PnlButton: TPanel
    Left = 284
    Top = 36
    Width = 40
    Height = 300
    Align = alRight
    object sbAdd: TSpeedButton
      Left = 6
      Top = 60
      Width = 28
      Height = 25
      Caption = '>'
      Hint = '上报'
      OnClick = sbAddClick
    end
    object sbDel: TSpeedButton
      Left = 6
      Top = 100
      Width = 28
      Height = 25
      Caption = '<'
      Hint = '不上报'
      OnClick = sbDelClick
    end
    object sbAddAll: TSpeedButton
      Left = 6
      Top = 140
      Width = 28
      Height = 25
      Caption = '>>'
      Hint = '全部上报'
      OnClick = sbAddAllClick
    end
    object sbDelAll: TSpeedButton
      Left = 6
      Top = 180
      Width = 28
      Height = 25
      Caption = '<<'
      Hint = '全部不上报'
      OnClick = sbDelAllClick
    end
  end
  object PnlAllBB: TPanel
    Left = 52
    Top = 36
    Width = 232
    Height = 300
    Align = alRight
    object PanelOtherRpt: TPanel
      Left = 0
      Top = 0
      Width = 232
      Height = 20
      Align = alTop
      Caption = ' 本月可上报报表'
    end
    object lvSrc: TListView
      Left = 0
      Top = 20
      Width = 232
      Height = 280
      Align = alClient
      Columns = <
        item
          Caption = '报表编号'
          Width = 60
        end
        item
          Caption = '报表名称'
          Width = 259
        end>
      MultiSelect = True
      RowSelect = True
      GridLines = True
      SortType = stText
      ReadOnly = True
      ViewStyle = vsReport
      TabOrder = 0
      OnDblClick = sbAddClick
    end
  end
  object PnlOpen: TPanel
    Left = 44
    Top = 36
    Width = 8
    Height = 300
    Align = alRight
    Caption = '<'
    Hint = '显示选中责任中心'
    OnClick = PnlOpenClick
  end
  object PnlDW: TPanel
    Left = -182
    Top = 36
    Width = 226
    Height = 300
    Align = alRight
    object PanelMain: TPanel
      Left = 0
      Top = 0
      Width = 226
      Height = 20
      Align = alTop
      Caption = ' 选中的责任中心'
    end
    object lvDW: TListView
      Left = 0
      Top = 20
      Width = 226
      Height = 280
      Align = alClient
      Columns = <
        item
          Caption = '编号'
          Width = 100
        end
        item
          Caption = '名称'
          Width = 159
        end>
      RowSelect = True
      ReadOnly = True
      ViewStyle = vsReport
      TabOrder = 0
      OnDblClick = sbAddClick
    end
  end
  object lvSrcAll: TListView
    Left = 0
    Top = 0
    Width = 0
    Height = 0
    Visible = False
    Columns = <
      item
      end
      item
      end
      item
      end
      item
      end
      item
      end>
    MultiSelect = True
    ViewStyle = vsReport
    OnDblClick = sbAddClick
  end
  object lvDestAll: TListView
    Left = 0
    Top = 0
    Width = 0
    Height = 0
    Visible = False
    Columns = <
      item
      end
      item
      end
      item
      end
      item
      end
      item
      end>
    MultiSelect = True
    ViewStyle = vsReport
    OnDblClick = sbDelClick
  end
  object PnlCommand: TPanel
    Left = 0
    Top = 336
    Width = 556
    Height = 40
    Align = alBottom
    TabOrder = 1
    object btnOK: TButton
      Left = 388
      Top = 8
      Width = 75
      Height = 25
      Caption = '确定(&K)'
      Default = True
      ModalResult = 1
      TabOrder = 0
    end
    object btnCancel: TButton
      Left = 472
      Top = 8
      Width = 75
      Height = 25
      Caption = '取消(&C)'
      ModalResult = 2
      TabOrder = 1
    end
  end
  object BbxzQuery: TClientDataSet
    ProviderName = 'qLCSBXZ'
  end
  object TzzdQuery: TClientDataSet
    ProviderName = 'uLCTZZD'
  end
end
