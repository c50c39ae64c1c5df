#include "platform/storedform/ComponentReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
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
  std::string_view Name;
  const TStoredValue& Value;
  const TSourcePos& Pos;
  const std::string& Owner;  // component name, or its class name when unnamed

  [[noreturn]] void Fail(TReadErrorCode code, const std::string& problem) const {
    throw EReadError(code, Pos, "Error reading " + Owner + "." + std::string(Name) + ": " + problem);
  }
  [[noreturn]] void Expected(const char* what) const {
    Fail(TReadErrorCode::TypeMismatch,
         std::string("Invalid property value: expected ") + what + ", found " + KindName(Value.ValueKind));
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
    if (taken_) ctx_.Fail(TReadErrorCode::TypeMismatch, "Read past the stored value");
    taken_ = true;
    return ctx_.Value;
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

// The number an ordinal property takes for the stored value.
std::int64_t ParseOrdinal(const TEntryContext& ctx, const TPropInfo& prop) {
  const TStoredValue& v = ctx.Value;
  const bool is_ident = v.ValueKind == TStoredValue::Kind::Ident;
  const bool is_int = v.ValueKind == TStoredValue::Kind::Integer;
  switch (prop.Kind) {
    case TPropKind::Integer:
      if (is_ident && prop.Idents) {
        for (const auto& [value, name] : *prop.Idents) {
          if (SameText(name, v.Text)) return value;
        }
        ctx.Fail(TReadErrorCode::InvalidValue, "Invalid property value " + v.Text);
      }
      if (!is_int) ctx.Expected("an integer");
      if (v.Int < INT32_MIN || v.Int > INT32_MAX)
        ctx.Fail(TReadErrorCode::OutOfRange, "Integer out of range: " + std::to_string(v.Int));
      return v.Int;
    case TPropKind::Color:
      if (is_ident) {
        if (const auto color = IdentToColor(v.Text)) return *color;
        ctx.Fail(TReadErrorCode::InvalidValue, "Invalid colour " + v.Text);
      }
      if (!is_int) ctx.Expected("a colour");
      // Hexadecimal colours ($80000005) are written unsigned; keep their 32 bits.
      if (v.Int < INT32_MIN || v.Int > UINT32_MAX)
        ctx.Fail(TReadErrorCode::OutOfRange, "Colour out of range: " + std::to_string(v.Int));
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
      ctx.Fail(TReadErrorCode::InvalidValue, "Invalid property value " + v.Text);
    case TPropKind::Set: {
      if (v.ValueKind != TStoredValue::Kind::Set) ctx.Expected("a set");
      std::uint64_t bits = 0;
      for (const std::string& member : v.Members) {
        std::size_t i = 0;
        while (i < prop.Enum->Names.size() && i < 64 && !SameText(prop.Enum->Names[i], member)) ++i;
        if (i == prop.Enum->Names.size() || i == 64)
          ctx.Fail(TReadErrorCode::InvalidValue, "Invalid set member " + member);
        bits |= std::uint64_t{1} << i;
      }
      return static_cast<std::int64_t>(bits);
    }
    default: break;
  }
  ctx.Fail(TReadErrorCode::InvalidValue, "Invalid property value");
}

// The component class a description object names.
const TClassInfo& ComponentClass(std::string_view class_name, const TSourcePos& pos) {
  const TClassInfo* cls = FindClass(class_name);
  if (!cls) {
    throw EReadError(TReadErrorCode::UnknownClass, pos,
                     "Class " + std::string(class_name) +
                         " not found: it is not registered (a program's own class registers with "
                         "DEFINE_CLASS_INFO, in a source file the program links)");
  }
  if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanConstruct())
    throw EReadError(TReadErrorCode::NotAComponentClass, pos,
                     "Class " + std::string(class_name) + " is not a component class");
  return *cls;
}

// A new component of that class; a constructor's refusal becomes the read's error.
TComponent* Construct(const TClassInfo& cls, const TSourcePos& pos, TComponent* owner) {
  try {
    return cls.Construct(owner);
  } catch (const Exception& e) {
    throw EReadError(TReadErrorCode::CreationFailed, pos,
                     "Error creating " + std::string(cls.Name()) + ": " + e.Message());
  }
}

// Names kept once however often they are used, so that references cost little each.
class TNamePool {
 public:
  std::uint32_t Add(std::string_view name) {
    const auto found = index_.find(name);
    if (found != index_.end()) return found->second;
    const auto id = static_cast<std::uint32_t>(names_.size());
    index_.emplace(names_.emplace_back(name), id);
    return id;
  }
  const std::string& operator[](std::uint32_t id) const { return names_[id]; }

 private:
  std::deque<std::string> names_;  // stable, for the views of the index
  std::unordered_map<std::string_view, std::uint32_t> index_;
};

// Applies a description as a reader hands it on: each object's component is
// made at its heading, each value applied when it comes, references at the end.
class TComponentReader final : public TDescriptionSink {
 public:
  // Reads into `root`, or, when it is null, into a root made from the first
  // object's class; `made` sees each component the read constructs.
  TComponentReader(TComponent* root, TComponentMade made) : root_(root), made_(std::move(made)) {}

  void BeginObject(std::string_view class_name, std::string_view name, const TSourcePos& pos) override {
    if (open_.empty()) {
      BeginRoot(class_name, name, pos);
      return;
    }
    const TClassInfo& cls = ComponentClass(class_name, pos);
    TComponent* c = name.empty() ? nullptr : root_->FindComponent(name);
    if (c) {
      // A component the root built before this read (a form's constructor
      // reading its own description) takes the values; a second one of the
      // same name in this description is an error.
      if (&c->ClassType() != &cls || std::find(read_.begin(), read_.end(), c) != read_.end())
        throw EReadError(TReadErrorCode::DuplicateName, pos,
                         "A component named " + std::string(name) + " already exists");
    } else {
      c = Construct(cls, pos, root_);
      created_.push_back(c);
    }
    read_.push_back(c);
    c->SetLoading(true);
    c->SetName(std::string(name));
    c->SetParentComponent(open_.back().Component);
    if (!created_.empty() && created_.back() == c) Made(*c, pos);
    Open(*c);
  }

  void Value(std::string_view name, const TStoredValue& value, const TSourcePos& pos) override {
    const TEntryContext ctx{name, value, pos, *open_.back().Owner};
    try {
      ApplyEntry(ctx, *open_.back().Component);
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      ctx.Fail(TReadErrorCode::ValueRefused, e.Message());  // a write accessor refused the value loudly
    }
  }

  void EndObject() override { open_.pop_back(); }

  // After the whole description: references, then Loaded.
  void Finish() {
    ResolveFixups();
    // Components in creation order, the root last; each stops loading first.
    for (TComponent* c : read_) {
      c->SetLoading(false);
      c->Loaded();
    }
    root_->SetLoading(false);
    root_->Loaded();
  }

  // After an error: nothing half-read is left behind.
  void Abandon() {
    // The created components go, last first.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      read_.erase(std::find(read_.begin(), read_.end(), *it));
      delete *it;
    }
    for (TComponent* c : read_) c->SetLoading(false);
    if (root_) root_->SetLoading(false);
    made_root_.reset();
  }

  std::unique_ptr<TComponent> TakeMadeRoot() { return std::move(made_root_); }

 private:
  struct TFixup {
    TPersistent* Target;
    const TPropInfo* Prop;
    std::uint32_t Component;  // the name referred to, in names_
    std::uint32_t Entry;      // the value's name, in names_
    const std::string* Owner;
    TSourcePos Pos;
  };

  void BeginRoot(std::string_view class_name, std::string_view name, const TSourcePos& pos) {
    if (!root_) {
      made_root_.reset(Construct(ComponentClass(class_name, pos), pos, nullptr));
      root_ = made_root_.get();
    }
    CheckRootClass(class_name, pos);
    root_->SetLoading(true);
    if (!name.empty()) root_->SetName(std::string(name));
    if (made_root_) Made(*root_, pos);
    Open(*root_);
  }

  void Made(TComponent& c, const TSourcePos& pos) {
    if (!made_) return;
    try {
      made_(c);
    } catch (const Exception& e) {
      throw EReadError(TReadErrorCode::CreationFailed, pos,
                       "Error creating " + std::string(c.ClassName()) + ": " + e.Message());
    }
  }

  void Open(TComponent& c) {
    owners_.push_back(c.Name().empty() ? std::string(c.ClassName()) : c.Name());
    open_.push_back({&c, &owners_.back()});
  }

  void CheckRootClass(std::string_view class_name, const TSourcePos& pos) const {
    for (const TClassInfo* c = &root_->ClassType(); c; c = c->Parent()) {
      if (SameText(c->Name(), class_name)) return;
    }
    throw EReadError(TReadErrorCode::WrongRootClass, pos,
                     "Cannot read a " + std::string(class_name) + " into a " + std::string(root_->ClassName()));
  }

  void ApplyEntry(const TEntryContext& ctx, TComponent& component) {
    // Walk the published subobjects named before the last point; their values
    // are applied in place, the owner's write accessor is not involved.
    TPersistent* target = &component;
    const std::string_view name = ctx.Name;
    std::size_t start = 0;
    for (std::size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', start)) {
      const TPropInfo* prop = target->ClassType().FindProperty(name.substr(start, dot - start));
      if (!prop || prop->Kind != TPropKind::Object)
        ctx.Fail(TReadErrorCode::UnknownProperty, "Property " + std::string(name) + " does not exist");
      target = prop->GetObject(*target);
      if (!target)
        ctx.Fail(TReadErrorCode::UnknownProperty, "Property " + std::string(name.substr(0, dot)) + " holds no object");
      start = dot + 1;
    }
    const std::string_view last = name.substr(start);
    if (const TPropInfo* prop = target->ClassType().FindProperty(last)) {
      ApplyProperty(ctx, *target, *prop);
      // The write rule takes a zero for the zero of the other sign and keeps the
      // one it has; the value registered under the same name keeps the sign.
      if (prop->Kind == TPropKind::Float && IsZeroOfOtherSign(ctx.Value, prop->GetFloat(*target)))
        ApplyRegistered(ctx, *target, last, false);
      return;
    }
    ApplyRegistered(ctx, *target, last, true);
  }

  static bool IsZeroOfOtherSign(const TStoredValue& v, float field) {
    return v.ValueKind == TStoredValue::Kind::Float && v.Real == 0 && field == 0 &&
           std::signbit(v.Real) != std::signbit(field);
  }

  void ApplyRegistered(const TEntryContext& ctx, TPersistent& target, std::string_view last, bool required) {
    TFindRegisteredValue finder(last);
    target.RegisterStoredValues(finder);
    if (!finder.Found()) {
      if (required) ctx.Fail(TReadErrorCode::UnknownProperty, "Property " + std::string(ctx.Name) + " does not exist");
      return;
    }
    TEntryValueReader reader(ctx);
    finder.Found()(reader);
  }

  void ApplyProperty(const TEntryContext& ctx, TPersistent& target, const TPropInfo& prop) {
    const TStoredValue& v = ctx.Value;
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
        ctx.Fail(TReadErrorCode::TypeMismatch, "Invalid property value: " + std::string(prop.Name) +
                                                   " is an object; its values are named " + std::string(prop.Name) +
                                                   ".<value>");
      case TPropKind::Component:
        if (v.ValueKind != TStoredValue::Kind::Ident) ctx.Expected("a component name");
        AddFixup(ctx, target, prop);
        return;
      case TPropKind::Event: {
        if (v.ValueKind != TStoredValue::Kind::Ident) ctx.Expected("a method name");
        if (SameText(v.Text, "nil")) {
          prop.SetMethod(target, TMethod{});
          return;
        }
        const TMethodInfo* method = root_->ClassType().FindMethod(v.Text);
        if (!method)
          ctx.Fail(TReadErrorCode::UnknownMethod,
                   "Method " + v.Text + " not found in " + std::string(root_->ClassName()));
        if (method->EventType != prop.EventType)
          ctx.Fail(TReadErrorCode::MethodMismatch,
                   "Method " + v.Text + " does not fit event " + std::string(prop.Name));
        // The method's thunk expects the address of the whole root object.
        prop.SetMethod(target, TMethod{dynamic_cast<void*>(root_), method->Code});
        return;
      }
      default: prop.SetOrdinal(target, ParseOrdinal(ctx, prop)); return;
    }
  }

  static const TPropInfo* NameProperty() {
    static const TPropInfo* const name = TComponent::StaticClass().FindProperty("Name");
    return name;
  }

  // A name set through a value must still be one the description could hold
  // in its heading, and unique among the root's components.
  void CheckNewName(const TEntryContext& ctx, const TPersistent& target, const std::string& name) const {
    if (!name.empty() && !IsComponentName(name))
      ctx.Fail(TReadErrorCode::InvalidName, "Invalid component name '" + name.substr(0, 40) + "'");
    const TComponent* same = root_->FindComponent(name);
    if (same && same != &target)
      ctx.Fail(TReadErrorCode::DuplicateName, "A component named " + name + " already exists");
  }

  // Resolved once every component of the description exists. The same
  // reference again right after itself changes nothing and is kept once.
  void AddFixup(const TEntryContext& ctx, TPersistent& target, const TPropInfo& prop) {
    const std::uint32_t component = names_.Add(ctx.Value.Text);
    if (!fixups_.empty() && fixups_.back().Target == &target && fixups_.back().Prop == &prop &&
        fixups_.back().Component == component)
      return;
    fixups_.push_back(TFixup{&target, &prop, component, names_.Add(ctx.Name), &ctx.Owner, ctx.Pos});
  }

  void ResolveFixups() {
    for (const TFixup& f : fixups_) {
      const std::string& name = names_[f.Component];
      const TStoredValue value = TStoredValue::Ident(name);
      const TEntryContext ctx{names_[f.Entry], value, f.Pos, *f.Owner};
      TComponent* found = nullptr;
      if (!SameText(name, "nil")) {
        found = root_->FindComponent(name);
        if (!found && SameText(root_->Name(), name)) found = root_;
        if (!found) ctx.Fail(TReadErrorCode::UnknownComponent, "Component " + name + " not found");
        if (!found->InheritsFrom(f.Prop->ValueClass()))
          ctx.Fail(TReadErrorCode::TypeMismatch, "Invalid property value: " + name + " is a " +
                                                     std::string(found->ClassName()) + ", not a " +
                                                     std::string(f.Prop->ValueClass().Name()));
      }
      try {
        f.Prop->SetObject(*f.Target, found);
      } catch (const Exception& e) {
        ctx.Fail(TReadErrorCode::ValueRefused, e.Message());
      }
    }
  }

  TComponent* root_;
  TComponentMade made_;
  std::unique_ptr<TComponent> made_root_;
  struct TOpenObject {
    TComponent* Component;
    const std::string* Owner;  // its name for messages, in owners_
  };
  std::vector<TOpenObject> open_;     // the objects begun and not yet ended, innermost last
  std::deque<std::string> owners_;    // one for each object read, kept for the references' messages
  std::vector<TComponent*> read_;     // in description order, created or already there
  std::vector<TComponent*> created_;  // by this read, destroyed again when it fails
  std::deque<TFixup> fixups_;         // a deque: no copy of them all as it grows
  TNamePool names_;
};

// One read from start to end, undone on any error.
std::unique_ptr<TComponent> Read(TComponent* root, const std::function<void(TDescriptionSink&)>& parse,
                                 TComponentMade made = {}) {
  TComponentReader reader(root, std::move(made));
  try {
    parse(reader);
    reader.Finish();
  } catch (...) {
    reader.Abandon();
    throw;
  }
  return reader.TakeMadeRoot();
}

}  // namespace

void ApplyDescription(const TStoredObject& description, TComponent& root) {
  Read(&root, [&](TDescriptionSink& sink) { Replay(description, sink); });
}

std::unique_ptr<TComponent> CreateFromDescription(const TStoredObject& description) {
  return Read(nullptr, [&](TDescriptionSink& sink) { Replay(description, sink); });
}

void ApplyDescription(std::string_view data, void (*parse)(std::string_view, TDescriptionSink&), TComponent& root) {
  Read(&root, [&](TDescriptionSink& sink) { parse(data, sink); });
}

std::unique_ptr<TComponent> CreateFromDescription(std::string_view data,
                                                  void (*parse)(std::string_view, TDescriptionSink&),
                                                  const TComponentMade& made) {
  return Read(
      nullptr, [&](TDescriptionSink& sink) { parse(data, sink); }, made);
}

void ApplyDescription(const std::function<void(TDescriptionSink&)>& feed, TComponent& root) { Read(&root, feed); }
