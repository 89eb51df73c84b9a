object wSBJSResult: TwSBJSResult
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Receive log'
  ClientHeight = 420
  ClientWidth = 600
  Position = poScreenCenter
  KeyPreview = True
  OnShow = FormShow
  OnKeyUp = FormKeyUp
  object MemoJSQK: TMemo
    Left = 0
    Top = 0
    Width = 600
    Height = 380
    ReadOnly = True
    ScrollBars = ssBoth
    WordWrap = False
    TabOrder = 0
  end
  object btnClose: TButton
    Left = 512
    Top = 388
    Width = 75
    Height = 25
    Caption = 'Close'
    Default = True
    Cancel = True
    ModalResult = 1
    TabOrder = 1
  end
end
