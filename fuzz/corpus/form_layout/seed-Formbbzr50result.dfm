object wBBZR50Result: TwBBZR50Result
  Left = 280
  Top = 180
  BorderStyle = bsDialog
  Caption = '兼容报表格式转入变动表列表'
  ClientHeight = 305
  ClientWidth = 506
  Font.Charset = GB2312_CHARSET
  Font.Height = -12
  Font.Name = '宋体'
  Position = poScreenCenter
  KeyPreview = True
  OnShow = FormShow
  OnKeyUp = FormKeyUp
  object Memo: TMemo
    Left = 0
    Top = 0
    Width = 506
    Height = 277
    Align = alTop
    TabOrder = 2
  end
  object BtnSave: TButton
    Left = 359
    Top = 283
    Width = 73
    Height = 20
    Caption = '保存(&S)...'
    TabOrder = 1
    OnClick = BtnSaveClick
  end
  object btnClose: TButton
    Left = 440
    Top = 283
    Width = 63
    Height = 20
    Caption = '关闭(&C)'
    Default = True
    Cancel = True
    ModalResult = 1
    TabOrder = 0
  end
end
