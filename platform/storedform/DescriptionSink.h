/// @file
/// What a reader of either encoding hands on, element by element, so that a
/// description can be applied or converted as it is read, without a tree of it.
///
/// Order: BeginObject, that object's values, its children (each Begin..End),
/// EndObject. Every value of an object comes before its first child.
#pragma once

#include <string_view>
#include <vector>

#include "platform/model/Export.h"
#include "platform/storedform/Description.h"

/// What takes a description element by element, as a reader of either encoding hands it on.
class OGL_EXPORT TDescriptionSink {
 public:
  virtual ~TDescriptionSink() = default;
  /// The start of an object of `class_name` called `name`; `name` may be empty.
  virtual void BeginObject(std::string_view class_name, std::string_view name, const TSourcePos& pos) = 0;
  /// `name` is dotted for subobject values; `value` lives only for the call.
  virtual void Value(std::string_view name, const TStoredValue& value, const TSourcePos& pos) = 0;
  /// The end of the object begun last and not yet ended.
  virtual void EndObject() = 0;
};

/// Builds the tree of a description.
class OGL_EXPORT TTreeBuilder final : public TDescriptionSink {
 public:
  void BeginObject(std::string_view class_name, std::string_view name, const TSourcePos& pos) override;
  void Value(std::string_view name, const TStoredValue& value, const TSourcePos& pos) override;
  void EndObject() override;
  /// The tree built, moved out.
  TStoredObject Take() { return std::move(root_); }

 private:
  TStoredObject root_;
  std::vector<TStoredObject*> open_;  ///< the objects begun and not yet ended, innermost last
};

/// Hands a tree to a sink as a reader would.
OGL_EXPORT void Replay(const TStoredObject& object, TDescriptionSink& sink);

/// Counts what a description holds, the same way for both encodings, and ends
/// the read with EReadError once a limit is passed. The size counted is at
/// least what the text writer would write for it, so that whatever one
/// encoding accepts converts into something the other accepts.
class OGL_EXPORT TDescriptionBudget {
 public:
  /// Counts an object at `pos`, nested `depth` deep.
  void Object(const TSourcePos& pos, int depth, std::string_view class_name, std::string_view name);
  /// Counts a value at `pos` of an object nested `depth` deep.
  void Value(const TSourcePos& pos, int depth, std::string_view name, const TStoredValue& value);

 private:
  void Add(const TSourcePos& pos, std::size_t bytes);
  std::size_t objects_ = 0;
  std::size_t text_size_ = 0;
};
