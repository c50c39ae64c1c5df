// Helpers shared by the settings tests: a recording listener, and reading and
// writing every settings value of an object through its published table (the
// same path the stored form takes).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "components/OGLCam.h"
#include "components/OGLClass.h"

struct Listener {
  std::vector<TObject*> senders;
  std::function<void()> on_call;  // runs inside the notification, to see intermediate states

  void Heard(TObject* sender) {
    senders.push_back(sender);
    if (on_call) on_call();
  }
  TNotifyEvent Hook() { return TNotifyEvent::Bind<&Listener::Heard>(this); }
  int Calls() const { return static_cast<int>(senders.size()); }
};

// Names parameterised tests after the case's `name`.
struct ParamName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& test) const {
    return test.param.name;
  }
};

template <class T>
std::unique_ptr<TPersistent> Make() {
  if constexpr (std::is_base_of_v<TComponent, T>) {
    return std::make_unique<T>(nullptr);
  } else {
    return std::make_unique<T>();
  }
}

template <class T>
T& As(TPersistent& object) {
  return dynamic_cast<T&>(object);
}

// The change hook of a settings object or a notifying component; null for others.
inline TNotifyEvent* FindHook(TPersistent& object) {
  if (auto* property = dynamic_cast<TOGLProperty*>(&object)) return &property->OnSettingsChange;
  if (auto* component = dynamic_cast<TOGLComponent*>(&object)) return &component->OnSettingsChange;
  return nullptr;
}

inline TNotifyEvent& HookOf(TPersistent& object) {
  TNotifyEvent* hook = FindHook(object);
  if (hook == nullptr) throw std::logic_error("not a notifying object");
  return *hook;
}

// The published properties an object declares below the component base
// (Name and Tag are not settings: copies never take them).
inline std::vector<const TPropInfo*> SettingsProperties(const TObject& object) {
  std::vector<const TPropInfo*> result;
  const auto inherited = TComponent::StaticClass().Properties();
  for (const TPropInfo* p : object.ClassType().Properties()) {
    if (std::find(inherited.begin(), inherited.end(), p) == inherited.end()) result.push_back(p);
  }
  return result;
}

// Every settings value by path ("Position.X", "Color.Color"), in table order.
using Values = std::vector<std::pair<std::string, double>>;

inline void CollectValues(const TObject& object, const std::string& prefix, Values& out) {
  for (const TPropInfo* p : SettingsProperties(object)) {
    const std::string path = prefix + std::string(p->Name);
    if (p->Kind == TPropKind::Object) {
      CollectValues(*p->GetObject(object), path + ".", out);
    } else if (p->Kind == TPropKind::Float) {
      out.emplace_back(path, p->GetFloat(object));
    } else {
      out.emplace_back(path, static_cast<double>(p->GetOrdinal(object)));
    }
  }
}

inline Values ValuesOf(const TObject& object) {
  Values values;
  CollectValues(object, "", values);
  return values;
}

// An ordinal value other than `value` that the property accepts.
inline std::int64_t OtherOrdinal(const TPropInfo& p, std::int64_t value) {
  switch (p.Kind) {
    case TPropKind::Boolean: return value == 0 ? 1 : 0;
    case TPropKind::Enum: return (value + 1) % static_cast<std::int64_t>(p.Enum->Names.size());
    default: return value ^ 0x00A05A;
  }
}

// Gives every settings value a valid value other than the constructor's,
// each float a different one.
inline void Scramble(TObject& object, int& counter) {
  for (const TPropInfo* p : SettingsProperties(object)) {
    ++counter;
    if (p->Kind == TPropKind::Object) {
      Scramble(*p->GetObject(object), counter);
    } else if (p->Kind == TPropKind::Float) {
      p->SetFloat(object, static_cast<float>(counter) + 0.25f);
    } else {
      p->SetOrdinal(object, OtherOrdinal(*p, p->GetOrdinal(object)));
    }
  }
}

inline void Scramble(TObject& object) {
  int counter = 0;
  Scramble(object, counter);
}
