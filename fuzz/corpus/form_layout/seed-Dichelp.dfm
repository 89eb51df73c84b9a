object DicHelpForm: TDicHelpForm
  Caption = 'Select'
  BorderStyle = bsDialog
  Position = poScreenCenter
  KeyPreview = True
  ClientWidth = 360
  ClientHeight = 420
  OnKeyDown = FormKeyDown
  object tvDic: TTreeView
    Left = 8
    Top = 8
    Width = 344
    Height = 368
    ReadOnly = True
    HideSelection = False
    OnDblClick = tvDicDblClick
  end
  object btnOK: TButton
    Left = 192
    Top = 386
    Caption = 'OK'
    Default = True
    ModalResult = 1
    OnClick = btnOKClick
  end
  object btnCancel: TButton
    Left = 276
    Top = 386
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
  end
end
