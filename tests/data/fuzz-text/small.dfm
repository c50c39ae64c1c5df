object Cam: TOGLCamera
  ViewAngle = 200.0
  Position.Z = NAN
  Unknown = [a, b]
end
