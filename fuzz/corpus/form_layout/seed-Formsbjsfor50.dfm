object wFormSBJSFor50: TwFormSBJSFor50
  Left = 260
  Top = 160
  BorderStyle = bsDialog
  Caption = 'Receive data of the earlier versions'
  ClientHeight = 360
  ClientWidth = 480
  Position = poScreenCenter
  OnShow = FormShow
  object pnButtons: TPanel
    Left = 0
    Top = 316
    Width = 480
    Height = 44
    Align = alBottom
    TabOrder = 3
    object bnPrio: TButton
      Left = 200
      Top = 10
      Width = 85
      Height = 25
      Caption = '< Back'
      Enabled = False
      TabOrder = 0
      OnClick = bnPrioClick
    end
    object bnNext: TButton
      Left = 290
      Top = 10
      Width = 85
      Height = 25
      Caption = 'Next >'
      Default = True
      TabOrder = 1
      OnClick = bnNextClick
    end
    object bnFinish: TButton
      Left = 385
      Top = 10
      Width = 85
      Height = 25
      Cancel = True
      Caption = 'Close'
      ModalResult = 2
      TabOrder = 2
      OnClick = bnFinishClick
    end
  end
  object pnStep3: TPanel
    Left = 0
    Top = 0
    Width = 480
    Height = 316
    Align = alClient
    TabOrder = 2
    object Label3: TLabel
      Left = 16
      Top = 16
      Width = 440
      Height = 13
      Caption = 'Press Import to read the chosen files into the database.'
    end
    object pbExportProcess: TProgressBar
      Left = 16
      Top = 140
      Width = 448
      Height = 18
      Min = 0
      Max = 100
      TabOrder = 0
    end
  end
  object pnStep2: TPanel
    Left = 0
    Top = 0
    Width = 480
    Height = 316
    Align = alClient
    TabOrder = 1
    object Label6: TLabel
      Left = 16
      Top = 8
      Width = 200
      Height = 13
      Caption = 'Data files of the units'
    end
    object flbINF: TFileListBox
      Left = 16
      Top = 26
      Width = 448
      Height = 220
      Mask = '*.??a'
      MultiSelect = True
      TabOrder = 0
    end
    object cbAllDw: TCheckBox
      Left = 16
      Top = 254
      Width = 150
      Height = 17
      Caption = 'All files'
      TabOrder = 1
      OnClick = cbAllDwClick
    end
    object BtnQuerySC: TButton
      Left = 16
      Top = 250
      Width = 150
      Height = 25
      Caption = 'Category...'
      TabOrder = 2
      OnClick = BtnQuerySCClick
    end
    object Label2: TLabel
      Left = 16
      Top = 286
      Width = 80
      Height = 13
      Caption = 'Amount unit'
    end
    object RptTz: TComboBox
      Left = 104
      Top = 282
      Width = 160
      Height = 21
      Style = csDropDownList
      TabOrder = 3
      OnChange = RptTzChange
    end
  end
  object pnStep1: TPanel
    Left = 0
    Top = 0
    Width = 480
    Height = 316
    Align = alClient
    TabOrder = 0
    object Label1: TLabel
      Left = 16
      Top = 8
      Width = 300
      Height = 13
      Caption = 'Choose the directory of the data files'
    end
    object CLDrvLst: TDriveComboBox
      Left = 16
      Top = 26
      Width = 448
      Height = 19
      DirList = CLDirLst
      TabOrder = 0
    end
    object CLDirLst: TDirectoryListBox
      Left = 16
      Top = 52
      Width = 448
      Height = 230
      FileList = flbINF
      DirLabel = Dir
      TabOrder = 1
    end
    object Dir: TLabel
      Left = 16
      Top = 290
      Width = 448
      Height = 13
    end
  end
  object UTable: TClientDataSet
    ProviderName = 'Query'
  end
  object TzzdQuery: TClientDataSet
    ProviderName = 'uLCTZZD'
  end
  object CDS: TClientDataSet
  end
  object DicHelp: Tww_DicHelp
    DataSet = CDS
  end
end
