object FmDWZD: TwFmDWZD
  Left = 200
  Top = 120
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = '公司维护'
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
    object BtnQuery: TToolButton
      Left = 240
      Width = 60
      Caption = '包含报表'
      Visible = False
      OnClick = BtnQueryClick
    end
    object BtnNC: TToolButton
      Left = 300
      Width = 60
      Caption = '去除包含'
      Visible = False
      OnClick = BtnNCClick
    end
    object BtnExit: TToolButton
      Left = 360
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
    Images = ImageListTree
    StateImages = ImageListTree
    TabOrder = 0
    wwDataSet = CDSDwzd
    wwEditBh = EditBh
    wwEditMc = EditMc
    wwGradeTotal = 4
    wwIfGrade = True
    OnChanging = DbtvChanging
    OnChange = DbtvChange
    wwSaveFielding = DbtvwwSaveFielding
    wwBeforeAddDbTableSibling = DbtvwwBeforeAddDbTableSibling
    wwBeforeAddDbTableChildren = DbtvwwBeforeAddDbTableChildren
    wwShowExBhAndMcField = DbtvwwShowExBhAndMcField
    wwShowExBhAndMcNULL = DbtvwwShowExBhAndMcNULL
  end
  object PageCtrl: TPageControl
    Left = 200
    Top = 30
    Width = 352
    Height = 343
    Align = alClient
    ActivePage = TabSheetDWXX
    TabOrder = 1
    OnChange = PageCtrlChange
    object TabSheetDWXX: TTabSheet
      Caption = '公司信息'
      object label1: TLabel
        Left = 24
        Top = 32
        Width = 70
        Height = 13
        Caption = '公司编号：'
      end
      object LabelSAP: TLabel
        Left = 24
        Top = 152
        Width = 70
        Height = 13
        Caption = 'SAP公司：'
      end
      object Label2: TLabel
        Left = 24
        Top = 72
        Width = 70
        Height = 13
        Caption = '公司名称：'
      end
      object Label3: TLabel
        Left = 24
        Top = 112
        Width = 70
        Height = 13
        Caption = '公司简称：'
      end
      object EditBh: TEdit
        Tag = 0
        Left = 100
        Top = 28
        Width = 120
        Height = 21
        MaxLength = 4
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
        OnExit = EditMcExit
        OnKeyPress = EditKeyPress
      end
      object EditJc: TEdit
        Tag = 2
        Left = 100
        Top = 108
        Width = 220
        Height = 21
        MaxLength = 16
        TabOrder = 2
        OnChange = EditJcChange
        OnKeyPress = EditKeyPress
      end
      object BUCODE: TComboEdit
        Tag = 3
        Left = 100
        Top = 148
        Width = 220
        Height = 21
        TabOrder = 3
        OnButtonClick = BUCODEButtonClick
        OnChange = BUCODEChange
      end
    end
    object TabSheetSBBB: TTabSheet
      Caption = '包含报表'
      object BBList: TwwDBGrid
        Left = 0
        Top = 0
        Width = 344
        Height = 315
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
    end
  end
  object CDSDwzd: TClientDataSet
    ProviderName = 'LCDWZD'
    IndexFieldNames = 'DWZD_BH'
    BeforePost = CDSDwzdBeforePost
    AfterDelete = CDSDwzdAfterDelete
  end
  object SBBB: TwwClientDataSet
    ProviderName = 'smartLCBBZD'
    IndexFieldNames = 'BBZD_BH'
    ReadOnly = True
  end
  object SBBBBBZD_BH: TStringField
    DataSet = SBBB
    FieldName = 'BBZD_BH'
    Size = 8
    DisplayLabel = '报表编号'
    DisplayWidth = 8
  end
  object SBBBBBZD_MC: TStringField
    DataSet = SBBB
    FieldName = 'BBZD_MC'
    Size = 60
    DisplayLabel = '报表名称'
    DisplayWidth = 60
  end
  object SBBBBBZD_ORDE: TStringField
    DataSet = SBBB
    FieldName = 'BBZD_ORDE'
    Size = 9
    Visible = False
  end
  object DataSourceSBBB: TwwDataSource
    DataSet = SBBB
  end
  object CDS: TClientDataSet
    ProviderName = 'Query'
  end
  object DicHelp: Tww_DicHelp
    Format = '000000000'
    Title = 'SAP客户代码'
    CodeField = 'BUCODE'
    NameField = 'BUNAME'
    DataSet = CDS
  end
  object ImageListTree: TImageList
  end
end
