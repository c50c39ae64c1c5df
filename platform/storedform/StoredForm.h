/// @file
/// Reading and writing component descriptions, in text or binary encoding.
///
///   std::string text = WriteComponent(form, TDescriptionFormat::Text);
///   ReadComponent(text, *otherForm);                 // into an existing root
///   std::unique_ptr<TComponent> c = ReadNewComponent(bytes);  // root made from its class name
///
/// Reading detects the encoding by the binary signature. Every malformed input
/// ends in one EReadError naming the place (line:column, or byte offset) and
/// the problem; no component made by the failed read survives it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/model/Component.h"
#include "platform/model/Export.h"
#include "platform/storedform/Description.h"
#include "platform/storedform/DescriptionSink.h"
#include "platform/storedform/ReadError.h"

/// A description's encoding: text (.dfm) or binary (.bin).
enum class TDescriptionFormat { Text, Binary };

/// The encoding of `data`: binary when it starts with the binary signature, else text.
OGL_EXPORT TDescriptionFormat DetectFormat(std::string_view data);
OGL_EXPORT TStoredObject ParseDescription(std::string_view data);  ///< the tree of `data`, either encoding
/// Reads `data` (either encoding) and hands it to `sink` element by element.
OGL_EXPORT void ParseDescription(std::string_view data, TDescriptionSink& sink);
/// Writes the tree `description` in `format`.
OGL_EXPORT std::string FormatDescription(const TStoredObject& description, TDescriptionFormat format);
/// Reads `data` (either encoding) and writes it in `format`, element by element.
OGL_EXPORT std::string ConvertDescription(std::string_view data, TDescriptionFormat format);

/// The description of `root` and the components it owns, in `format`: every
/// published value that differs from a new component's.
OGL_EXPORT std::string WriteComponent(const TComponent& root, TDescriptionFormat format = TDescriptionFormat::Text);

/// Reads into `root`, whose class must be the description's class or derive from it.
/// A component the root already owns under a name the description uses (and of
/// the same class) is read into rather than made again.
/// On EReadError the root keeps the values applied before the error and is no
/// longer loading; components the read created are destroyed; Loaded is not called.
OGL_EXPORT void ReadComponent(std::string_view data, TComponent& root);

/// Constructs the root (no owner) from the class the description names, then reads into it.
OGL_EXPORT std::unique_ptr<TComponent> ReadNewComponent(std::string_view data);
/// The same; `made` is called for each component the read constructs, the root
/// first, once it has its name, owner and parent and before any of its values
/// (a tool gives a control that has no parent window a host window there).
OGL_EXPORT std::unique_ptr<TComponent> ReadNewComponent(std::string_view data,
                                                        const std::function<void(TComponent&)>& made);
