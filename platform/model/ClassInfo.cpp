/*
 * Answers run-time questions about classes from tables built once per class and linked by parent
 * pointers. Property lookups walk a flattened list made at construction, while method lookups
 * climb the parent chain. RegisterClass and FindClass share one name map through Registry(), so a
 * class must be registered before it can be found by name.
 */
#include "platform/model/ClassInfo.h"

#include <map>
#include <string>

#include "platform/model/Exception.h"
#include "platform/model/Object.h"
#include "platform/model/Text.h"

TClassInfo::TClassInfo(std::string_view name, const TClassInfo* parent, TProperties properties, TMethods methods,
                       Constructor constructor)
    : name_(name),
      parent_(parent),
      own_properties_(std::move(properties)),
      own_methods_(std::move(methods)),
      constructor_(constructor) {
  // The list points into own_properties_ here and in the bases, so those vectors must not change
  // after construction and a parent must outlive its descendants.
  if (parent_) all_properties_.assign(parent_->all_properties_.begin(), parent_->all_properties_.end());
  for (const TPropInfo& p : own_properties_) all_properties_.push_back(&p);
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c; c = c->parent_) {
    if (c == &other) return true;
  }
  return false;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  // Search from the most derived declaration so that a re-published property wins.
  for (auto it = all_properties_.rbegin(); it != all_properties_.rend(); ++it) {
    if (SameText((*it)->Name, name)) return *it;
  }
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
  for (const TClassInfo* c = this; c; c = c->parent_) {
    for (const TMethodInfo& m : c->own_methods_) {
      if (SameText(m.Name, name)) return &m;
    }
  }
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(TMethod method) const {
  for (const TClassInfo* c = this; c; c = c->parent_) {
    for (const TMethodInfo& m : c->own_methods_) {
      // Data is ignored, so a method bound to any instance matches its published entry.
      if (m.Code == method.Code) return &m;
    }
  }
  return nullptr;
}

TComponent* TClassInfo::Construct(TComponent* owner) const {
  if (!constructor_) throw EInvalidOperation("Class " + std::string(name_) + " cannot be constructed");
  return constructor_(owner);
}

namespace {
// Transparent, so that a class is looked up by its name without a copy.
struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return LessText(a, b); }
};

std::map<std::string, const TClassInfo*, CaseInsensitiveLess>& Registry() {
  // Built on first use, so registrations made by other files' static initialisers find a ready
  // map.
  static std::map<std::string, const TClassInfo*, CaseInsensitiveLess> registry;
  return registry;
}
}  // namespace

// A later class with the same name, case aside, replaces the earlier one.
void RegisterClass(const TClassInfo& info) { Registry()[std::string(info.Name())] = &info; }

const TClassInfo* FindClass(std::string_view name) {
  const auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo info = TClassInfo::Make<TObject, void>("TObject");
  return info;
}
