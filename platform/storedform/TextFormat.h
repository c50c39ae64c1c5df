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

#include <memory>
#include <string>
#include <string_view>

#include "platform/storedform/Description.h"
#include "platform/storedform/DescriptionSink.h"

// EReadError with line:column. A UTF-8 byte-order mark at the start is skipped;
// lines end with LF, CR LF or CR.
void ParseText(std::string_view text, TDescriptionSink& sink);
TStoredObject ParseText(std::string_view text);
// The characters the writer puts after "Name =" for a string value in a
// line indented by `indent`: what the size limit counts for it.
std::size_t StringTextSize(std::string_view text, std::size_t indent);
// A sink that appends the text of what it is given to `out`.
std::unique_ptr<TDescriptionSink> TextWriter(std::string& out);
std::string FormatText(const TStoredObject& root);
