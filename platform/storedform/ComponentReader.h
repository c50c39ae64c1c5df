// Applies a parsed description to components: creates the components it
// names, applies every value in description order through the published
// properties (or, for names no property has, the values registered in
// RegisterStoredValues), resolves component references at the end, binds
// events to the root's published methods, and calls Loaded.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/model/Component.h"
#include "platform/storedform/Description.h"
#include "platform/storedform/DescriptionSink.h"

// The description's class must be the root's class or one of its bases. A
// component the root already owns under a name the description uses, of the
// same class, takes that block's values instead of a new one being made (and
// is Loaded again at the end).
// On error (EReadError) every component created so far is destroyed and the
// root is left with the values applied before the error, not loading.
void ApplyDescription(const TStoredObject& description, TComponent& root);

// Constructs the root from the description's class name, then applies the rest.
std::unique_ptr<TComponent> CreateFromDescription(const TStoredObject& description);

// Sees a component a read has just constructed (the root too), named, owned
// and given its parent, before any of its values.
using TComponentMade = std::function<void(TComponent&)>;

// The same, straight from the encoded `data` as `parse` reads it, without a
// tree: each value is applied as it is read.
void ApplyDescription(std::string_view data, void (*parse)(std::string_view, TDescriptionSink&), TComponent& root);
std::unique_ptr<TComponent> CreateFromDescription(std::string_view data,
                                                  void (*parse)(std::string_view, TDescriptionSink&),
                                                  const TComponentMade& made = {});

// The same, from whatever `feed` hands to the sink it is given: a parser, or
// a parser through a filter of the caller's that refuses what it must not read.
void ApplyDescription(const std::function<void(TDescriptionSink&)>& feed, TComponent& root);
