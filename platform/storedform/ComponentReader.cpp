#include "platform/storedform/ComponentReader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/model/Color.h"
#include "platform/model/Text.h"
#include "platform/storedform/Extended.h"
#include "platform/storedform/ReadError.h"

namespace {

const char* KindName(TStoredValue::Kind kind) {
  switch (kind) {
    case TStoredValue::Kind::Integer: return "an integer";
    case TStoredValue::Kind::Float: return "a float";
    case TStoredValue::Kind::String: return "a string";
    case TStoredValue::Kind::Ident: return "an identifier";
    case TStoredValue::Kind::Set: return "a set";
  }
  return "a value";
}

// Where an entry is being applied, for the messages: "Error reading Tela3D.Fog.Density: ...".
struct TEntryContext {
  const TStoredEntry& Entry;
  std::string Owner;  // component name, or its class name when unnamed

  [[noreturn]] void Fail(const std::string& problem) const {
    throw EReadError(Entry.Pos, "Error reading " + Owner + "." + Entry.Name + ": " + problem);
  }
  [[noreturn]] void Expected(const char* what) const {
    Fail(std::string("Invalid property value: expected ") + what + ", found " + KindName(Entry.Value.ValueKind));
  }
};

// One stored value as a registered value's reader callback sees it.
class TEntryValueReader final : public TValueReader {
 public:
  explicit TEntryValueReader(const TEntryContext& ctx) : ctx_(ctx) {}

  long double ReadFloat() override {
    const TStoredValue& v = Take();
    if (v.ValueKind == TStoredValue::Kind::Float) return v.Real;
    if (v.ValueKind == TStoredValue::Kind::Integer) return static_cast<long double>(v.Int);
    ctx_.Expected("a float");
  }
  std::int64_t ReadInteger() override {
    const TStoredValue& v = Take();
    if (v.ValueKind != TStoredValue::Kind::Integer) ctx_.Expected("an integer");
    return v.Int;
  }

 private:
  const TStoredValue& Take() {
    if (taken_) ctx_.Fail("Read past the stored value");
    taken_ = true;
    return ctx_.Entry.Value;
  }
  const TEntryContext& ctx_;
  bool taken_ = false;
};

// Picks the reader callback of one registered value by name.
class TFindRegisteredValue final : public TFiler {
 public:
  explicit TFindRegisteredValue(std::string_view name) : name_(name) {}
  void RegisterValue(std::string_view name, ReadFn read, WriteFn, bool) override {
    if (!found_ && SameText(name, name_)) found_ = std::move(read);
  }
  const ReadFn& Found() const { return found_; }

 private:
  std::string_view name_;
  ReadFn found_;
};

std::int64_t OrdinalValue(const TEntryContext& ctx, const TPropInfo& prop) {
  const TStoredValue& v = ctx.Entry.Value;
  const bool is_ident = v.ValueKind == TStoredValue::Kind::Ident;
  const bool is_int = v.ValueKind == TStoredValue::Kind::Integer;
  switch (prop.Kind) {
    case TPropKind::Integer:
      if (is_ident && prop.Idents) {
        for (const auto& [value, name] : *prop.Idents) {
          if (SameText(name, v.Text)) return value;
        }
        ctx.Fail("Invalid property value " + v.Text);
      }
      if (!is_int) ctx.Expected("an integer");
      if (v.Int < INT32_MIN || v.Int > INT32_MAX) ctx.Fail("Integer out of range: " + std::to_string(v.Int));
      return v.Int;
    case TPropKind::Color:
      if (is_ident) {
        if (const auto color = IdentToColor(v.Text)) return *color;
        ctx.Fail("Invalid colour " + v.Text);
      }
      if (!is_int) ctx.Expected("a colour");
      // Hexadecimal colours ($80000005) are written unsigned; keep their 32 bits.
      if (v.Int < INT32_MIN || v.Int > UINT32_MAX) ctx.Fail("Colour out of range: " + std::to_string(v.Int));
      return static_cast<TColor>(static_cast<std::uint32_t>(v.Int));
    case TPropKind::Boolean:
      if (is_ident && SameText(v.Text, "True")) return 1;
      if (is_ident && SameText(v.Text, "False")) return 0;
      ctx.Expected("True or False");
    case TPropKind::Enum:
      if (!is_ident) ctx.Expected("an identifier");
      for (std::size_t i = 0; i < prop.Enum->Names.size(); ++i) {
        if (SameText(prop.Enum->Names[i], v.Text)) return static_cast<std::int64_t>(i);
      }
      ctx.Fail("Invalid property value " + v.Text);
    case TPropKind::Set: {
      if (v.ValueKind != TStoredValue::Kind::Set) ctx.Expected("a set");
      std::uint64_t bits = 0;
      for (const std::string& member : v.Members) {
        std::size_t i = 0;
        while (i < prop.Enum->Names.size() && i < 64 && !SameText(prop.Enum->Names[i], member)) ++i;
        if (i == prop.Enum->Names.size() || i == 64) ctx.Fail("Invalid set member " + member);
        bits |= std::uint64_t{1} << i;
      }
      return static_cast<std::int64_t>(bits);
    }
    default: break;
  }
  ctx.Fail("Invalid property value");
}

// The component class a description object names.
const TClassInfo& ComponentClass(const TStoredObject& obj) {
  const TClassInfo* cls = FindClass(obj.ClassName);
  if (!cls) {
    throw EReadError(obj.Pos, "Class " + obj.ClassName +
                                  " not found: it is not registered (a program's own class registers with "
                                  "DEFINE_CLASS_INFO, in a source file the program links)");
  }
  if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanConstruct())
    throw EReadError(obj.Pos, "Class " + obj.ClassName + " is not a component class");
  return *cls;
}

// A new component of that class; a constructor's refusal becomes the read's error.
TComponent* Construct(const TClassInfo& cls, const TStoredObject& obj, TComponent* owner) {
  try {
    return cls.Construct(owner);
  } catch (const Exception& e) {
    throw EReadError(obj.Pos, "Error creating " + obj.ClassName + ": " + e.Message());
  }
}

class TComponentReader {
 public:
  explicit TComponentReader(TComponent& root) : root_(root) {}

  void Run(const TStoredObject& description) {
    CheckRootClass(description);
    try {
      root_.SetLoading(true);
      if (!description.Name.empty()) root_.SetName(description.Name);
      ApplyEntries(description, root_);
      ReadChildren(description, root_);
      ResolveFixups();
      // Components in creation order, the root last; each stops loading first.
      for (TComponent* c : read_) {
        c->SetLoading(false);
        c->Loaded();
      }
      root_.SetLoading(false);
      root_.Loaded();
    } catch (...) {
      // Leave nothing half-read behind: the created components go, last first.
      for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
        read_.erase(std::find(read_.begin(), read_.end(), *it));
        delete *it;
      }
      for (TComponent* c : read_) c->SetLoading(false);
      root_.SetLoading(false);
      throw;
    }
  }

 private:
  struct TFixup {
    TPersistent* Target;
    const TPropInfo* Prop;
    const TStoredEntry* Entry;
    std::string Owner;
  };

  void CheckRootClass(const TStoredObject& description) const {
    for (const TClassInfo* c = &root_.ClassType(); c; c = c->Parent()) {
      if (SameText(c->Name(), description.ClassName)) return;
    }
    throw EReadError(description.Pos, "Cannot read a " + description.ClassName + " into a " +
                                          std::string(root_.ClassName()));
  }

  static std::string OwnerName(const TComponent& c) {
    return c.Name().empty() ? std::string(c.ClassName()) : c.Name();
  }

  void ReadChildren(const TStoredObject& obj, TComponent& parent) {
    for (const TStoredObject& child : obj.Children) {
      const TClassInfo& cls = ComponentClass(child);
      TComponent* c = child.Name.empty() ? nullptr : root_.FindComponent(child.Name);
      if (c) {
        // A component the root built before this read (a form's constructor
        // reading its own description) takes the values; a second one of the
        // same name in this description is an error.
        if (&c->ClassType() != &cls || std::find(read_.begin(), read_.end(), c) != read_.end())
          throw EReadError(child.Pos, "A component named " + child.Name + " already exists");
      } else {
        c = Construct(cls, child, &root_);
        created_.push_back(c);
      }
      read_.push_back(c);
      c->SetLoading(true);
      c->SetName(child.Name);
      c->SetParentComponent(&parent);
      ApplyEntries(child, *c);
      ReadChildren(child, *c);
    }
  }

  void ApplyEntries(const TStoredObject& obj, TComponent& component) {
    const std::string owner = OwnerName(component);
    for (const TStoredEntry& entry : obj.Entries) {
      const TEntryContext ctx{entry, owner};
      try {
        ApplyEntry(ctx, component);
      } catch (const EReadError&) {
        throw;
      } catch (const Exception& e) {
        ctx.Fail(e.Message());  // a write accessor refused the value loudly
      }
    }
  }

  void ApplyEntry(const TEntryContext& ctx, TComponent& component) {
    // Walk the published subobjects named before the last point; their values
    // are applied in place, the owner's write accessor is not involved.
    TPersistent* target = &component;
    const std::string& name = ctx.Entry.Name;
    std::size_t start = 0;
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', start)) {
      const TPropInfo* prop = target->ClassType().FindProperty(std::string_view(name).substr(start, dot - start));
      if (!prop || prop->Kind != TPropKind::Object) ctx.Fail("Property " + name + " does not exist");
      target = prop->GetObject(*target);
      if (!target) ctx.Fail("Property " + name.substr(0, dot) + " holds no object");
      start = dot + 1;
    }
    const std::string_view last = std::string_view(name).substr(start);
    if (const TPropInfo* prop = target->ClassType().FindProperty(last)) {
      ApplyProperty(ctx, *target, *prop);
      return;
    }
    TFindRegisteredValue finder(last);
    target->RegisterStoredValues(finder);
    if (!finder.Found()) ctx.Fail("Property " + name + " does not exist");
    TEntryValueReader reader(ctx);
    finder.Found()(reader);
  }

  void ApplyProperty(const TEntryContext& ctx, TPersistent& target, const TPropInfo& prop) {
    const TStoredValue& v = ctx.Entry.Value;
    switch (prop.Kind) {
      case TPropKind::Float:
        if (v.ValueKind == TStoredValue::Kind::Float) {
          prop.SetFloat(target, ToSingle(v.Real));
        } else if (v.ValueKind == TStoredValue::Kind::Integer) {
          prop.SetFloat(target, ToSingle(static_cast<long double>(v.Int)));
        } else {
          ctx.Expected("a float");
        }
        return;
      case TPropKind::String:
        if (v.ValueKind != TStoredValue::Kind::String) ctx.Expected("a string");
        if (&prop == NameProperty()) CheckNewName(ctx, target, v.Text);
        prop.SetString(target, v.Text);
        return;
      case TPropKind::Object:
        ctx.Fail("Invalid property value: " + std::string(prop.Name) + " is an object; its values are named " +
                 std::string(prop.Name) + ".<value>");
      case TPropKind::Component:
        if (v.ValueKind != TStoredValue::Kind::Ident) ctx.Expected("a component name");
        // Resolved once every component of the description exists.
        fixups_.push_back(TFixup{&target, &prop, &ctx.Entry, ctx.Owner});
        return;
      case TPropKind::Event: {
        if (v.ValueKind != TStoredValue::Kind::Ident) ctx.Expected("a method name");
        if (SameText(v.Text, "nil")) {
          prop.SetMethod(target, TMethod{});
          return;
        }
        const TMethodInfo* method = root_.ClassType().FindMethod(v.Text);
        if (!method) ctx.Fail("Method " + v.Text + " not found in " + std::string(root_.ClassName()));
        if (method->EventType != prop.EventType)
          ctx.Fail("Method " + v.Text + " does not fit event " + std::string(prop.Name));
        // The method's thunk expects the address of the whole root object.
        prop.SetMethod(target, TMethod{dynamic_cast<void*>(&root_), method->Code});
        return;
      }
      default: prop.SetOrdinal(target, OrdinalValue(ctx, prop)); return;
    }
  }

  static const TPropInfo* NameProperty() {
    static const TPropInfo* const name = TComponent::StaticClass().FindProperty("Name");
    return name;
  }

  // A name set through a value must still be one the description could hold
  // in its heading, and unique among the root's components.
  void CheckNewName(const TEntryContext& ctx, const TPersistent& target, const std::string& name) const {
    if (!name.empty() && !IsComponentName(name)) ctx.Fail("Invalid component name '" + name.substr(0, 40) + "'");
    const TComponent* same = root_.FindComponent(name);
    if (same && same != &target) ctx.Fail("A component named " + name + " already exists");
  }

  void ResolveFixups() {
    for (const TFixup& f : fixups_) {
      const TEntryContext ctx{*f.Entry, f.Owner};
      const std::string& name = f.Entry->Value.Text;
      TComponent* found = nullptr;
      if (!SameText(name, "nil")) {
        found = root_.FindComponent(name);
        if (!found && SameText(root_.Name(), name)) found = &root_;
        if (!found) ctx.Fail("Component " + name + " not found");
        if (!found->InheritsFrom(f.Prop->ValueClass()))
          ctx.Fail("Invalid property value: " + name + " is a " + std::string(found->ClassName()) + ", not a " +
                   std::string(f.Prop->ValueClass().Name()));
      }
      try {
        f.Prop->SetObject(*f.Target, found);
      } catch (const Exception& e) {
        ctx.Fail(e.Message());
      }
    }
  }

  TComponent& root_;
  std::vector<TComponent*> read_;     // in description order, created or already there
  std::vector<TComponent*> created_;  // by this read, destroyed again when it fails
  std::vector<TFixup> fixups_;
};

}  // namespace

void ApplyDescription(const TStoredObject& description, TComponent& root) { TComponentReader(root).Run(description); }

std::unique_ptr<TComponent> CreateFromDescription(const TStoredObject& description) {
  std::unique_ptr<TComponent> root(Construct(ComponentClass(description), description, nullptr));
  ApplyDescription(description, *root);
  return root;
}
