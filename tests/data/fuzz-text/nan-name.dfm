object NAN: TOGLCamera
end
