object wLBZDMaintain: TwLBZDMaintain
  Left = 210
  Top = 130
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = '汇总类别维护'
  ClientHeight = 375
  ClientWidth = 518
  Position = poScreenCenter
  FormStyle = fsStayOnTop
  KeyPreview = True
  OnShow = FormShow
  OnClose = FormClose
  OnKeyDown = FormKeyDown
  object ToolBar: TToolBar
    Left = 0
    Top = 0
    Width = 518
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
    object BtnLbCon: TToolButton
      Left = 240
      Width = 60
      Caption = '包 含'
      OnClick = BtnLbConClick
    end
    object BtnExit: TToolButton
      Left = 300
      Width = 60
      Caption = '退 出'
      OnClick = BtnExitClick
    end
  end
  object Dbtv: TwwDbTreeView
    Left = 0
    Top = 30
    Width = 200
    Height = 345
    Align = alLeft
    ReadOnly = True
    HideSelection = False
    PopupMenu = PMTv
    TabOrder = 0
    wwDataSet = CDSLbzd
    wwEditBh = EditLbbh
    wwEditMc = EditLbmc
    wwGradeTotal = 6
    wwIfGrade = True
    wwAddChildButton = BtnAddChild
    wwAddChildMenuItem = pmAddChild
    OnChanging = DbtvChanging
    OnChange = DbtvChange
    wwSaveFielding = DbtvwwSaveFielding
    wwRefreshTreeView = DbtvwwRefreshTreeView
    wwBeforeAddDbTableSibling = DbtvwwBeforeAddDbTableSibling
    wwBeforeAddDbTableChildren = DbtvwwBeforeAddDbTableChildren
    wwShowExBhAndMcField = DbtvwwShowExBhAndMcField
    wwShowExBhAndMcNULL = DbtvwwShowExBhAndMcNULL
  end
  object PnlEdit: TPanel
    Left = 200
    Top = 30
    Width = 318
    Height = 100
    Align = alTop
    object LabelBh: TLabel
      Left = 12
      Top = 12
      Width = 60
      Height = 13
      Caption = '类别编号：'
    end
    object LabelMc: TLabel
      Left = 12
      Top = 42
      Width = 60
      Height = 13
      Caption = '类别名称：'
    end
    object LabelConType: TLabel
      Left = 12
      Top = 72
      Width = 60
      Height = 13
      Caption = '包含类型：'
    end
    object EditLbbh: TEdit
      Tag = 0
      Left = 80
      Top = 8
      Width = 120
      Height = 21
      MaxLength = 12
      ImeMode = imClose
      TabOrder = 0
      OnKeyPress = EditLbmcKeyPress
    end
    object EditLbmc: TEdit
      Tag = 1
      Left = 80
      Top = 38
      Width = 220
      Height = 21
      ImeMode = imClose
      TabOrder = 1
      OnChange = EditLbmcChange
      OnKeyPress = EditLbmcKeyPress
    end
    object CBConType: TComboBox
      Tag = 2
      Left = 80
      Top = 68
      Width = 120
      Height = 21
      Style = csDropDownList
      TabOrder = 2
      OnChange = CBConTypeChange
      OnKeyPress = EditLbmcKeyPress
    end
  end
  object PageControl: TPageControl
    Left = 200
    Top = 130
    Width = 318
    Height = 245
    Align = alClient
    ActivePage = TabSheetLBDW
    TabOrder = 2
    object TabSheetLBDW: TTabSheet
      Caption = '包含成员'
      object GridLbCon: TwwDBGrid
        Left = 0
        Top = 0
        Width = 310
        Height = 217
        Align = alClient
        DataSource = DSLbCon
        Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgWordWrap, dgMultiSelect]
        KeyOptions = []
        ReadOnly = True
        TabOrder = 0
      end
    end
  end
  object CDSLbzd: TClientDataSet
    ProviderName = 'LCLBZD'
    IndexFieldNames = 'LBZD_BH'
    BeforePost = CDSLbzdBeforePost
  end
  object CDSLbCon: TwwClientDataSet
    ProviderName = 'smartLCBBZD'
    ReadOnly = True
  end
  object DSLbCon: TwwDataSource
    DataSet = CDSLbCon
  end
  object PMTv: TPopupMenu
    object pmadd: TMenuItem
      Caption = '增加'
      ShortCut = 16449
      OnClick = BtnAddClick
    end
    object pmAddChild: TMenuItem
      Caption = '增加下级'
      ShortCut = 16451
      OnClick = BtnAddChildClick
    end
    object pmdel: TMenuItem
      Caption = '删除'
      ShortCut = 16452
      OnClick = BtnDelClick
    end
    object pmsave: TMenuItem
      Caption = '保存'
      ShortCut = 16467
      OnClick = BtnSaveClick
    end
    object pmLbdw: TMenuItem
      Caption = '包含'
      ShortCut = 16471
      OnClick = BtnLbConClick
    end
  end
end
