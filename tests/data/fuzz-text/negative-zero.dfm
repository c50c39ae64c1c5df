object Cam: TOGLCamera
  Rotation.X = 5
  Rotation.X = -0.0
end
