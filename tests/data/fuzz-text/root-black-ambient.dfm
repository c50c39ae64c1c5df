object Holder: TSettingsHolder
    ColorAmbient.Color = clBlack
   
end
