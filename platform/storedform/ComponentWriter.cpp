#include "platform/storedform/ComponentWriter.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/model/Color.h"
#include "platform/model/Exception.h"

namespace {

// Collects the values an object registers, for those whose has-data flag is set.
class TCollectRegisteredValues final : public TFiler, private TValueWriter {
 public:
  TCollectRegisteredValues(const std::string& prefix, std::vector<TStoredEntry>& out) : prefix_(prefix), out_(out) {}

  void RegisterValue(std::string_view name, ReadFn, WriteFn write, bool has_data) override {
    if (!has_data) return;
    const std::size_t before = out_.size();
    name_ = prefix_ + std::string(name);
    write(*this);
    if (out_.size() != before + 1) throw Exception("Stored value " + name_ + " must write exactly one value");
  }

 private:
  void WriteFloat(long double value) override { out_.push_back(TStoredEntry{name_, TStoredValue::Float(value), {}}); }
  void WriteInteger(std::int64_t value) override {
    out_.push_back(TStoredEntry{name_, TStoredValue::Integer(value), {}});
  }

  const std::string& prefix_;
  std::vector<TStoredEntry>& out_;
  std::string name_;
};

std::string PropPath(const TPersistent& obj, const TPropInfo& prop) {
  return std::string(obj.ClassName()) + "." + std::string(prop.Name);
}

// The stored value of an ordinal property's number.
TStoredValue FormatOrdinal(const TPersistent& obj, const TPropInfo& prop, std::int64_t v) {
  switch (prop.Kind) {
    case TPropKind::Integer:
      if (prop.Idents) {
        for (const auto& [value, name] : *prop.Idents) {
          if (value == v) return TStoredValue::Ident(std::string(name));
        }
      }
      return TStoredValue::Integer(v);
    case TPropKind::Color:
      if (const auto name = ColorToIdent(static_cast<TColor>(v))) return TStoredValue::Ident(std::string(*name));
      return TStoredValue::Integer(v);
    case TPropKind::Boolean: return TStoredValue::Ident(v ? "True" : "False");
    case TPropKind::Enum:
      if (v < 0 || static_cast<std::size_t>(v) >= prop.Enum->Names.size())
        throw Exception("Cannot write " + PropPath(obj, prop) + ": " + std::to_string(v) + " is not a member of " +
                        std::string(prop.Enum->TypeName));
      return TStoredValue::Ident(std::string(prop.Enum->Names[static_cast<std::size_t>(v)]));
    case TPropKind::Set: {
      std::vector<std::string> members;
      for (std::size_t i = 0; i < prop.Enum->Names.size() && i < 64; ++i) {
        if ((static_cast<std::uint64_t>(v) >> i) & 1u) members.emplace_back(prop.Enum->Names[i]);
      }
      return TStoredValue::Set(std::move(members));
    }
    default: break;
  }
  throw Exception("Cannot write " + PropPath(obj, prop));
}

class TComponentWriter {
 public:
  explicit TComponentWriter(const TComponent& root) : root_(root) {}

  TStoredObject Component(const TComponent& c) {
    // A name the heading cannot hold would make a description nobody can read.
    if (!c.Name().empty() && !IsComponentName(c.Name()))
      throw Exception("Cannot write a " + std::string(c.ClassName()) + " named '" + c.Name() + "': not a valid name");
    TStoredObject obj;
    obj.ClassName = std::string(c.ClassName());
    obj.Name = c.Name();
    TFreshInstance fresh{&c != &root_ || !c.ReadsDescriptionWhenMade() ? &c : nullptr, nullptr, false};
    Values(c, "", {}, fresh, obj.Entries);
    c.GetChildren([&](TComponent* child) { obj.Children.push_back(Component(*child)); }, &root_);
    return obj;
  }

 private:
  // A freshly constructed component of the same class, made when first needed:
  // it tells what an owner's constructor puts into its subobjects. None for a
  // root whose constructor reads a description of its own (a form's).
  struct TFreshInstance {
    const TComponent* Of;
    std::unique_ptr<TComponent> Instance;
    bool Tried;

    const TPersistent* Subobject(const std::vector<const TPropInfo*>& path) {
      if (!Of) return nullptr;
      if (!Tried) {
        Tried = true;
        try {
          if (Of->ClassType().CanConstruct()) Instance.reset(Of->ClassType().Construct(nullptr));
        } catch (const Exception&) {
          // Without a fresh instance the declared defaults alone decide.
        }
      }
      const TPersistent* obj = Instance.get();
      for (const TPropInfo* p : path) {
        if (!obj) break;
        obj = p->GetObject(*obj);
      }
      return obj;
    }
  };

  void Values(const TPersistent& obj, const std::string& prefix, const std::vector<const TPropInfo*>& path,
              TFreshInstance& fresh, std::vector<TStoredEntry>& out) {
    for (const TPropInfo* prop : obj.ClassType().Properties()) {
      if (!prop->IsStored(obj)) continue;
      const std::string name = prefix + std::string(prop->Name);
      const auto add = [&](TStoredValue v) { out.push_back(TStoredEntry{name, std::move(v), {}}); };
      switch (prop->Kind) {
        case TPropKind::Float:
          if (const float v = prop->GetFloat(obj); v != 0) add(TStoredValue::Float(v));
          break;
        case TPropKind::String:
          if (std::string v = prop->GetString(obj); !v.empty()) add(TStoredValue::String(std::move(v)));
          break;
        case TPropKind::Object:
          if (const TPersistent* sub = prop->GetObject(obj)) {
            std::vector<const TPropInfo*> sub_path = path;
            sub_path.push_back(prop);
            Values(*sub, name + ".", sub_path, fresh, out);
          }
          break;
        case TPropKind::Component: {
          const auto* ref = dynamic_cast<const TComponent*>(prop->GetObject(obj));
          if (ref && !ref->Name().empty()) add(TStoredValue::Ident(ref->Name()));
          break;
        }
        case TPropKind::Event: {
          // Only a method of the root can be named; a handler bound elsewhere is not stored.
          const TMethod m = prop->GetMethod(obj);
          if (!m || m.Data != dynamic_cast<const void*>(&root_)) break;
          if (const TMethodInfo* info = root_.ClassType().FindMethod(m))
            add(TStoredValue::Ident(std::string(info->Name)));
          break;
        }
        default: {
          const std::int64_t v = prop->GetOrdinal(obj);
          if (prop->DefaultValue && v == *prop->DefaultValue && !DiffersFromFresh(obj, *prop, v, path, fresh)) break;
          add(FormatOrdinal(obj, *prop, v));
          break;
        }
      }
    }
    // Registering is the objects' one hook for both directions, hence not const;
    // writing only calls the write callbacks, which leave the object as it is.
    TCollectRegisteredValues collect(prefix, out);
    const_cast<TPersistent&>(obj).RegisterStoredValues(collect);
  }

  // A subobject value equal to its declared default is still written where the
  // owner's constructor sets another one (a black fog colour over the white
  // the fog starts with), or reading would bring back the constructor's value.
  static bool DiffersFromFresh(const TPersistent& obj, const TPropInfo& prop, std::int64_t v,
                               const std::vector<const TPropInfo*>& path, TFreshInstance& fresh) {
    if (path.empty()) return false;
    const TPersistent* twin = fresh.Subobject(path);
    return twin && &twin->ClassType() == &obj.ClassType() && prop.GetOrdinal(*twin) != v;
  }

  const TComponent& root_;
};

}  // namespace

TStoredObject DescribeComponent(const TComponent& root) { return TComponentWriter(root).Component(root); }
