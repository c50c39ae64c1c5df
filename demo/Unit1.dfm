object Form1: TForm1
  Left = 150
  Top = 124
  Width = 557
  Height = 392
  Caption = 'Exemplo B'#225'sico de Open GL'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 424
    Top = 328
    Width = 119
    Height = 13
    Caption = 'Posi'#231#227'o da C'#226'mera em Z'
  end
  object Label2: TLabel
    Left = 520
    Top = 344
    Width = 12
    Height = 13
    Caption = '10'
  end
  object LblDeslocX: TLabel
    Left = 344
    Top = 344
    Width = 43
    Height = 13
    Caption = 'Desloc X'
  end
  object LblRotY: TLabel
    Left = 344
    Top = 320
    Width = 27
    Height = 13
    Caption = 'Rot Y'
  end
  object Tela3D: TOGLView
    Left = 8
    Top = 0
    Width = 489
    Height = 313
    ColorAmbient.Color = 3355443
    BackgroundColor = clTeal
    Coordinates.Visible = False
    Coordinates.Length = 1.0
    Coordinates.ColorX = clRed
    Coordinates.ColorY = clGreen
    Coordinates.ColorZ = clBlue
    Coordinates.Length = 1.0
    Camera = Cam
    Fog.Density = 1.0
    Fog.EndDepth = 1.0
    Fog.Color.Color = clWhite
    Fog.Density = 1.0
    Fog.StartDepth = 0.0
    Fog.EndDepth = 1.0
    Lighting = False
    OnPaint = Tela3DPaint
    TabOrder = 0
  end
  object ScrollCamZ: TScrollBar
    Left = 520
    Top = 240
    Width = 17
    Height = 89
    Kind = sbVertical
    Position = 10
    TabOrder = 1
    OnChange = ScrollCamZChange
  end
  object DeslocX: TScrollBar
    Left = 208
    Top = 344
    Width = 121
    Height = 16
    Max = 10
    Min = -10
    TabOrder = 2
    OnChange = DeslocXChange
  end
  object RotY: TScrollBar
    Left = 208
    Top = 320
    Width = 121
    Height = 16
    Max = 360
    TabOrder = 3
    OnChange = RotYChange
  end
  object Cam: TOGLCamera
    Position.Y = 0.20000000298023223877
    Position.Z = 10.0
    Position.X = 0.0
    Position.Y = 0.20000000298023223877
    Position.Z = 10.0
    Rotation.X = 0.0
    Rotation.Y = 0.0
    Rotation.Z = 0.0
    ViewNear = 0.100000001490116119385
    ViewFar = 1000.0
    ViewAngle = 45.0
    Left = 160
    Top = 320
    ViewNear = 0.100000001490116119385
    ViewFar = 1000.0
    ViewAngle = 45.0
  end
end
