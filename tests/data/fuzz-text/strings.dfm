object TComponent
  Name = 'Posi'#231#227'o da C'#226'mera em Z'
  Tag = -2147483648
  object TOGLCamera
    Name =
      'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +
      'b'#10'c''d'
  end
end
