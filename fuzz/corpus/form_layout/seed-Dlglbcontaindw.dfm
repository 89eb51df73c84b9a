object wLbContain: TwLbContain
  Left = 230
  Top = 150
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = '选择责任中心'
  ClientHeight = 373
  ClientWidth = 545
  Position = poScreenCenter
  FormStyle = fsStayOnTop
  KeyPreview = True
  OnShow = FormShow
  OnKeyDown = FormKeyDown
  object PnlEx: TPanel
    Left = 0
    Top = 0
    Width = 250
    Height = 330
    Align = alLeft
    object PanelExDwTitle: TPanel
      Left = 0
      Top = 0
      Width = 250
      Height = 20
      Align = alTop
      Caption = '责任中心列表（未选择）：'
    end
    object lvEx: TListView
      Left = 0
      Top = 20
      Width = 250
      Height = 310
      Align = alClient
      Columns = <
        item
          Caption = '责任中心编号'
          Width = 100
        end
        item
          Caption = '责任中心名称'
          Width = 259
        end>
      MultiSelect = True
      RowSelect = True
      GridLines = True
      ReadOnly = True
      SortType = stText
      ViewStyle = vsReport
      TabOrder = 0
      OnDblClick = sbAddClick
    end
  end
  object PnlButton: TPanel
    Left = 250
    Top = 0
    Width = 45
    Height = 330
    Align = alLeft
    object sbAdd: TSpeedButton
      Left = 8
      Top = 60
      Width = 28
      Height = 25
      Caption = '>'
      Hint = '上报'
      OnClick = sbAddClick
    end
    object sbDel: TSpeedButton
      Left = 8
      Top = 100
      Width = 28
      Height = 25
      Caption = '<'
      Hint = '不上报'
      OnClick = sbDelClick
    end
    object sbAddAll: TSpeedButton
      Left = 8
      Top = 140
      Width = 28
      Height = 25
      Caption = '>>'
      Hint = '全部上报'
      OnClick = sbAddAllClick
    end
    object sbDelAll: TSpeedButton
      Left = 8
      Top = 180
      Width = 28
      Height = 25
      Caption = '<<'
      Hint = '全部不上报'
      OnClick = sbDelAllClick
    end
  end
  object PnlContain: TPanel
    Left = 295
    Top = 0
    Width = 250
    Height = 330
    Align = alClient
    object Panel: TPanel
      Left = 0
      Top = 0
      Width = 250
      Height = 20
      Align = alTop
      Caption = '责任中心列表（已选择）：'
    end
    object lvContain: TListView
      Left = 0
      Top = 20
      Width = 250
      Height = 310
      Align = alClient
      Columns = <
        item
          Caption = '责任中心编号'
          Width = 100
        end
        item
          Caption = '责任中心名称'
          Width = 259
        end>
      MultiSelect = True
      RowSelect = True
      GridLines = True
      ReadOnly = True
      SortType = stText
      ViewStyle = vsReport
      TabOrder = 0
      OnDblClick = sbDelClick
    end
  end
  object PnlBottom: TPanel
    Left = 0
    Top = 330
    Width = 545
    Height = 43
    Align = alBottom
    object btnOK: TButton
      Left = 372
      Top = 9
      Width = 75
      Height = 25
      Caption = '确定(&K)'
      Default = True
      ModalResult = 1
      TabOrder = 0
    end
    object btnCancel: TButton
      Left = 460
      Top = 9
      Width = 75
      Height = 25
      Caption = '取消(&C)'
      ModalResult = 2
      TabOrder = 1
    end
  end
end
