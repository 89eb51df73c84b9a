object wBMZD: TwBMZD
  Left = 200
  Top = 120
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = '部门字典维护'
  ClientHeight = 373
  ClientWidth = 552
  Position = poScreenCenter
  KeyPreview = True
  OnShow = FormShow
  OnCloseQuery = FormCloseQuery
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  object ToolBar: TToolBar
    Left = 0
    Top = 0
    Width = 552
    Height = 30
    Align = alTop
    ShowCaptions = True
    object BtnAdd: TToolButton
      Left = 0
      Width = 60
      Caption = '增 加'
      OnClick = BtnAddClick
    end
    object BtnAddChild: TToolButton
      Left = 60
      Width = 60
      Caption = '增加下级'
      OnClick = BtnAddChildClick
    end
    object BtnDel: TToolButton
      Left = 120
      Width = 60
      Caption = '删 除'
      OnClick = BtnDelClick
    end
    object BtnSave: TToolButton
      Left = 180
      Width = 60
      Caption = '保 存'
      OnClick = BtnSaveClick
    end
    object BtnExit: TToolButton
      Left = 240
      Width = 60
      Caption = '退 出'
      OnClick = BtnExitClick
    end
  end
  object Dbtv: TwwDbTreeView
    Left = 0
    Top = 30
    Width = 200
    Height = 343
    Align = alLeft
    ReadOnly = True
    HideSelection = False
    TabOrder = 0
    wwDataSet = CDSBmzd
    wwEditBh = EditBh
    wwEditMc = EditMc
    wwGradeTotal = 4
    wwIfGrade = True
    wwAddChildButton = BtnAddChild
    wwAddChildMenuItem = pmAddChild
    OnChanging = DbtvChanging
    OnChange = DbtvChange
    wwSaveFielding = DbtvwwSaveFielding
    wwBeforeAddDbTableSibling = DbtvwwBeforeAddDbTableSibling
    wwBeforeAddDbTableChildren = DbtvwwBeforeAddDbTableChildren
  end
  object PageCtrl: TPageControl
    Left = 200
    Top = 30
    Width = 352
    Height = 343
    Align = alClient
    ActivePage = TabSheetXX
    TabOrder = 1
    OnChange = PageCtrlChange
    object TabSheetXX: TTabSheet
      Caption = '说明信息'
      object label1: TLabel
        Left = 24
        Top = 32
        Width = 70
        Height = 13
        Caption = '部门编号：'
      end
      object Label2: TLabel
        Left = 24
        Top = 72
        Width = 70
        Height = 13
        Caption = '部门名称：'
      end
      object EditBh: TEdit
        Tag = 0
        Left = 100
        Top = 28
        Width = 120
        Height = 21
        MaxLength = 4
        ImeMode = imClose
        TabOrder = 0
        OnKeyPress = EditKeyPress
      end
      object EditMc: TEdit
        Tag = 1
        Left = 100
        Top = 68
        Width = 220
        Height = 21
        MaxLength = 40
        TabOrder = 1
        OnChange = EditMcChange
        OnKeyPress = EditKeyPress
      end
    end
    object TabSheetCONBB: TTabSheet
      Caption = '包含报表'
      object BBList: TwwDBGrid
        Left = 0
        Top = 0
        Width = 344
        Height = 288
        Align = alClient
        DataSource = DataSourceSBBB
        Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgWordWrap, dgMultiSelect]
        MultiSelectOptions = [msoAutoUnselect, msoShiftSelect]
        KeyOptions = []
        ReadOnly = True
        FixedCols = 0
        ShowHorzScrollBar = True
        TitleAlignment = taLeftJustify
        TitleLines = 1
        TabOrder = 0
        OnKeyDown = BBListKeyDown
        OnKeyUp = BBListKeyUp
      end
      object BtnSeleSBBB: TButton
        Left = 180
        Top = 290
        Width = 75
        Height = 25
        Caption = '选择(&S)'
        Hint = '选择责任中心上报报表'
        Visible = False
        TabOrder = 1
        OnClick = BtnSeleSBBBClick
      end
      object BtnDeleSBBB: TButton
        Left = 262
        Top = 290
        Width = 75
        Height = 25
        Caption = '不包含(&U)'
        Hint = '从上报报表清单中删除你选择的报表'
        Visible = False
        TabOrder = 2
        OnClick = BtnDeleSBBBClick
      end
    end
  end
  object CDSBmzd: TClientDataSet
    ProviderName = 'dsRPTBMZD'
    IndexFieldNames = 'BMZD_BH'
    BeforePost = CDSBmzdBeforePost
    AfterDelete = CDSBmzdAfterDelete
  end
  object CONBB: TwwClientDataSet
    ProviderName = 'smartLCBBZD'
    IndexFieldNames = 'BBZD_BH'
    ReadOnly = True
  end
  object DataSourceSBBB: TwwDataSource
    DataSet = CONBB
  end
  object PMTv: TPopupMenu
    object pmAddChild: TMenuItem
      Caption = '增加下级'
      OnClick = BtnAddChildClick
    end
  end
end
