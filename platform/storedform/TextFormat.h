// The text encoding of descriptions:
//
//   object Form1: TForm1
//     Caption = 'Exemplo B'#225'sico de Open GL'
//     Fog.Color.Color = clWhite
//     Position.Y = 0.20000000298023223877
//     Font.Style = [fsBold]
//     object Cam: TOGLCamera
//       ...
//     end
//   end
//
// Strings are quoted with '' for a quote; characters outside printable ASCII
// are #nnn code points; long strings are split into 'pieces' joined by +.
// Floats always carry a point or an exponent, integers never do.
#pragma once

#include <string>
#include <string_view>

#include "platform/storedform/Description.h"

TStoredObject ParseText(std::string_view text);  // EReadError with line:column
std::string FormatText(const TStoredObject& root);
