// The binary encoding of descriptions.
//
//   description := signature object
//   signature   := "OGLF" 0x01
//   object      := name(class) name(object, may be empty) { name(value) value } 0x00 { object } 0x00
//   name        := length byte, then that many bytes (1..255, except where empty is allowed)
//   value       := tag payload
//
// Tags: 1..4 signed integers of 1, 2, 4, 8 bytes (the smallest that holds the
// value), 5 a 10-byte x87 extended float, 6 a UTF-8 string with a 4-byte
// length, 7 an identifier (name), 8 False, 9 True, 10 a set: names up to an
// empty one. All numbers little-endian.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/storedform/Description.h"
#include "platform/storedform/DescriptionSink.h"

inline constexpr std::string_view kBinaryMagic{"OGLF", 4};  // then the version
inline constexpr std::string_view kBinarySignature{"OGLF\x01", 5};

bool IsBinaryDescription(std::string_view data);  // starts with the signature
// EReadError with byte offset; a signature of another version says so.
void ParseBinary(std::string_view data, TDescriptionSink& sink);
TStoredObject ParseBinary(std::string_view data);
// A sink that appends the binary form of what it is given, signature first, to `out`.
std::unique_ptr<TDescriptionSink> BinaryWriter(std::string& out);
std::string FormatBinary(const TStoredObject& root);
