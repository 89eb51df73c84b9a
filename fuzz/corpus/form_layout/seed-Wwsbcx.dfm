object wSbcx: TwSbcx
  Left = 240
  Top = 140
  BorderStyle = bsDialog
  Caption = 'Submission status'
  ClientHeight = 520
  ClientWidth = 600
  Position = poScreenCenter
  KeyPreview = True
  OnShow = FormShow
  OnKeyDown = FormKeyDown
  OnClose = FormClose
  object PnlTop: TPanel
    Left = 0
    Top = 0
    Width = 600
    Height = 40
    Align = alTop
    TabOrder = 0
    object Label1: TLabel
      Left = 12
      Top = 13
      Width = 30
      Height = 13
      Caption = 'Year'
    end
    object Year: TSpinEdit
      Left = 48
      Top = 9
      Width = 70
      Height = 22
      Enabled = False
      MinValue = 1900
      MaxValue = 9999
      TabOrder = 0
      OnChange = YearChange
    end
    object Label2: TLabel
      Left = 132
      Top = 13
      Width = 36
      Height = 13
      Caption = 'Month'
    end
    object Month: TSpinEdit
      Left = 172
      Top = 9
      Width = 50
      Height = 22
      MinValue = 1
      MaxValue = 12
      TabOrder = 1
      OnChange = YearChange
    end
    object CheckBoxShow: TCheckBox
      Left = 240
      Top = 12
      Width = 160
      Height = 17
      Caption = 'Show details'
      TabOrder = 2
      OnClick = CheckBoxShowClick
    end
    object bttnExit: TButton
      Left = 512
      Top = 8
      Width = 75
      Height = 25
      Caption = 'Close'
      Default = True
      ModalResult = 1
      TabOrder = 3
      OnClick = bttnExitClick
    end
  end
  object PageControl: TPageControl
    Left = 0
    Top = 294
    Width = 600
    Height = 226
    ActivePage = TabSheetNoSb
    Align = alBottom
    TabOrder = 2
    OnChange = PageControlChange
    object TabSheetNoSb: TTabSheet
      PageControl = PageControl
      Caption = 'Not submitted'
      object GridNoSb: TwwDBGrid
        Left = 0
        Top = 0
        Width = 592
        Height = 198
        Align = alClient
        DataSource = DSNoSb
        Options = [dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection]
        ReadOnly = True
        TabOrder = 0
      end
    end
    object TabSheetNoVer: TTabSheet
      PageControl = PageControl
      Caption = 'Not verified'
      object GridNoVer: TwwDBGrid
        Left = 0
        Top = 0
        Width = 592
        Height = 198
        Align = alClient
        DataSource = DSNoVer
        Options = [dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection]
        ReadOnly = True
        TabOrder = 0
      end
    end
    object TabSheetSb: TTabSheet
      PageControl = PageControl
      Caption = 'Reports to submit'
      object GridSb: TwwDBGrid
        Left = 0
        Top = 0
        Width = 592
        Height = 198
        Align = alClient
        DataSource = DSSb
        Options = [dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection]
        ReadOnly = True
        TabOrder = 0
      end
    end
    object TabSheetZero: TTabSheet
      PageControl = PageControl
      Caption = 'Submitted empty'
      object GridZero: TwwDBGrid
        Left = 0
        Top = 0
        Width = 592
        Height = 198
        Align = alClient
        DataSource = DSZero
        Options = [dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection]
        ReadOnly = True
        TabOrder = 0
      end
    end
  end
  object Grid: TStringGrid
    Left = 0
    Top = 40
    Width = 600
    Height = 254
    Align = alClient
    ColCount = 6
    RowCount = 2
    FixedCols = 0
    FixedRows = 1
    DefaultRowHeight = 20
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect]
    TabOrder = 1
    OnSelectCell = GridSelectCell
  end
  object wwCDSWork: TwwClientDataSet
    ProviderName = 'Query'
  end
  object CDSNoSb: TClientDataSet
    ProviderName = 'Query'
  end
  object DSNoSb: TwwDataSource
    DataSet = CDSNoSb
  end
  object CDSNoVer: TClientDataSet
    ProviderName = 'Query'
  end
  object DSNoVer: TwwDataSource
    DataSet = CDSNoVer
  end
  object CDSSb: TClientDataSet
    ProviderName = 'Query'
  end
  object DSSb: TwwDataSource
    DataSet = CDSSb
  end
  object CDSZero: TClientDataSet
    ProviderName = 'Query'
  end
  object DSZero: TwwDataSource
    DataSet = CDSZero
  end
end
