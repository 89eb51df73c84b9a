object FmRedirectHZ: TFmRedirectHZ
  Left = 300
  Top = 200
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = '汇总重定向设置'
  ClientHeight = 180
  ClientWidth = 310
  Position = poScreenCenter
  KeyPreview = True
  OnShow = FormShow
  OnKeyDown = FormKeyDown
  OnCloseQuery = FormCloseQuery
  object DBNav: TwwDBNavigator
    Left = 0
    Top = 0
    Width = 230
    Height = 25
    DataSource = DS
    ShowHint = True
    object wwDBNavigator1Prior: TwwNavButton
      Left = 0
      Top = 0
      Width = 46
      Height = 25
      Hint = '上一条'
      Style = nbPrior
    end
    object wwDBNavigator1Next: TwwNavButton
      Left = 46
      Top = 0
      Width = 46
      Height = 25
      Hint = '下一条'
      Style = nbNext
    end
    object wwDBNavigator1Insert: TwwNavButton
      Left = 92
      Top = 0
      Width = 46
      Height = 25
      Hint = '增加'
      Style = nbInsert
    end
    object wwDBNavigator1Delete: TwwNavButton
      Left = 138
      Top = 0
      Width = 46
      Height = 25
      Hint = '删除'
      Style = nbDelete
    end
    object wwDBNavigator1Post: TwwNavButton
      Left = 184
      Top = 0
      Width = 46
      Height = 25
      Hint = '保存'
      Style = nbPost
    end
  end
  object BtnClose: TButton
    Left = 234
    Top = 0
    Width = 75
    Height = 25
    Caption = '关闭(&C)'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object DBGrid: TwwDBGrid
    Left = 0
    Top = 26
    Width = 310
    Height = 154
    DataSource = DS
    Options = [dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgCancelOnExit, dgWordWrap]
    TabOrder = 0
  end
  object DS: TwwDataSource
    DataSet = CDS
  end
  object CDS: TwwClientDataSet
    ProviderName = 'Table'
    ValidateWithMask = True
  end
  object CDSBBBH_SMALL: TStringField
    DataSet = CDS
    DisplayLabel = '源报表'
    DisplayWidth = 12
    FieldName = 'BBBH_SMALL'
    Alignment = taCenter
    EditMask = '>AAAAAAAA;1;_'
    Size = 8
  end
  object CDSBBBH_BIG: TStringField
    DataSet = CDS
    DisplayLabel = '汇总结果存放报表'
    DisplayWidth = 16
    FieldName = 'BBBH_BIG'
    Alignment = taCenter
    EditMask = '>AAAAAAAA;1;_'
    Size = 8
  end
end
