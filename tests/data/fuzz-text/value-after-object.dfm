object Root: TTestRoot
  object Holder: TSettingsHolder
    Camera = Cam
  end
  object Cam: TOGLCamera
  end
  Tag = 1
end
