object Root: TTestRoot
  Tag = 3
  object Holder: TSettingsHolder
    ColorAmbient.Color = clBlack
    Coordinates.Visible = True
    Coordinates.Length = 2.5
    Coordinates.ColorX = clRed
    Coordinates.ColorY = $00FF00
    Coordinates.ColorZ = 16711680
    Coordinates.Length = 2.5
    Camera = Cam
    Fog.Enabled = True
    Fog.Mode = fmLinear
    Fog.Density = 0.20000000298023223877
    Fog.Color.Color = clWindowText
    Fog.Quality = quNicest
    Fog.Density = 0.20000000298023223877
    Fog.StartDepth = 0.0
    Fog.EndDepth = 1.0
    OnPaint = HolderPaint
  end
  object Cam: TOGLCamera
    Position.Y = 0.20000000298023223877
    Position.Z = 10.0
    Position.X = 0.0
    Position.Y = 0.20000000298023223877
    Position.Z = 10.0
    Rotation.X = -INF
    ViewNear = 0.100000001490116119385
    ViewFar = 1000
    ViewAngle = 45.0
    Left = 160
    Top = 320
    ViewNear = 0.100000001490116119385
    ViewFar = 1.5E+30
    ViewAngle = 180
  end
end
