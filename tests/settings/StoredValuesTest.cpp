// What the stored form sees: the published tables and the registered values.
#include <gtest/gtest.h>

#include <optional>

#include "tests/settings/SettingsTestSupport.h"

namespace {

// Checks the two things the stored form works from: each class's published property table, and the
// values an object registers with a filer. TableOf turns a class's table into plain rows that can
// be compared and printed. For registered values, a recording filer keeps the read and write
// callbacks, and the tests run them later against a reader or writer that holds one number. The
// property of the same name then sets or reads the field independently of the callback.
struct Published {
  std::string_view name;
  TPropKind kind;
  std::optional<std::int64_t> default_value;
  std::string_view type = {};  // enumeration or subobject class
  friend bool operator==(const Published&, const Published&) = default;
};

// Lets a failed comparison print readable rows; an absent default is left out, so it can be told
// from a default of 0.
std::ostream& operator<<(std::ostream& os, const Published& p) {
  os << p.name << " kind " << static_cast<int>(p.kind) << " type " << p.type;
  if (p.default_value) os << " default " << *p.default_value;
  return os;
}

// Keeps the table's own order. The type stays empty for a property that has neither an enumeration
// nor a subobject class, which matches the rows that name none.
std::vector<Published> TableOf(const TClassInfo& info) {
  std::vector<Published> result;
  for (const TPropInfo* p : info.Properties()) {
    std::string_view type;
    if (p->Enum) type = p->Enum->TypeName;
    if (p->ValueClass) type = p->ValueClass().Name();
    result.push_back({p->Name, p->Kind, p->DefaultValue, type});
  }
  return result;
}

using K = TPropKind;
// Must stand before kTables, which copies it into three rows during initialisation; within a file,
// such variables are initialised in order of definition.
const std::vector<Published> kVector = {{"X", K::Float, {}}, {"Y", K::Float, {}}, {"Z", K::Float, {}}};

struct TableCase {
  const char* name;
  // The address of StaticClass, not its result, so the class information is asked for only when
  // the test runs.
  const TClassInfo& (*info)();
  std::vector<Published> expected;
};

// Empty braces mean that no default is declared, which is not the same as 0: Color declares 0,
// while ColorX declares none. The camera's rows begin with the inherited Name and Tag, because the
// table includes the base's properties.
const TableCase kTables[] = {
    {"Vector", TOGLVector::StaticClass, kVector},
    {"Position", TOGLPosition::StaticClass, kVector},
    {"Rotation", TOGLRotation::StaticClass, kVector},
    {"Color", TOGLColor::StaticClass, {{"Color", K::Color, 0}}},
    {"Coordinates",
     TOGLCoordinates::StaticClass,
     {{"Visible", K::Boolean, {}},
      {"Length", K::Float, {}},
      {"ColorX", K::Color, {}},
      {"ColorY", K::Color, {}},
      {"ColorZ", K::Color, {}}}},
    {"Fog",
     TOGLFog::StaticClass,
     {{"Enabled", K::Boolean, 0},
      {"Mode", K::Enum, fmExp, "TFogMode"},
      {"Density", K::Float, {}},
      {"StartDepth", K::Float, {}},
      {"EndDepth", K::Float, {}},
      {"Color", K::Object, {}, "TOGLColor"},
      {"Quality", K::Enum, quDontCare, "TQuality"}}},
    {"Camera",
     TOGLCamera::StaticClass,
     {{"Name", K::String, {}},
      {"Tag", K::Integer, 0},
      {"Position", K::Object, {}, "TOGLPosition"},
      {"Rotation", K::Object, {}, "TOGLRotation"},
      {"ViewNear", K::Float, {}},
      {"ViewFar", K::Float, {}},
      {"ViewAngle", K::Float, {}},
      {"Projection", K::Enum, prPerspective, "TOGLProjection"}}},
};

class PublishedTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(PublishedTable, ListsThePropertiesInStoredOrder) { EXPECT_EQ(TableOf(GetParam().info()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(SettingsClasses, PublishedTable, ::testing::ValuesIn(kTables), ParamName{});

// The position of a name is its ordinal, so inserting or reordering a member changes what the
// later ordinals mean.
TEST(PublishedEnums, NameTheirMembersInOrdinalOrder) {
  using Names = std::vector<std::string_view>;
  EXPECT_EQ(EnumTypeInfo<TFogMode>().Names, (Names{"fmLinear", "fmExp", "fmExp2"}));
  EXPECT_EQ(EnumTypeInfo<TQuality>().Names, (Names{"quFastest", "quNicest", "quDontCare"}));
  EXPECT_EQ(EnumTypeInfo<TPolygonMode>().Names, (Names{"pmPoint", "pmLine", "pmFill"}));
  EXPECT_EQ(EnumTypeInfo<TCullFace>().Names, (Names{"cfNone", "cfFront", "cfBack"}));
  EXPECT_EQ(EnumTypeInfo<TShadeModel>().Names, (Names{"smFlat", "smSmooth"}));
}

class RecordingFiler : public TFiler {
 public:
  virtual ~RecordingFiler() = default;
  struct Entry {
    std::string name;
    // The callbacks take no object, as they act on the one that registered them; that object must
    // be alive when they run.
    ReadFn read;
    WriteFn write;
    bool has_data;
  };
  void RegisterValue(std::string_view name, ReadFn read, WriteFn write, bool hasData) override {
    // The name is copied into a string, so an entry does not depend on the caller's text staying
    // alive.
    entries.push_back({std::string(name), std::move(read), std::move(write), hasData});
  }
  std::vector<Entry> entries;
};

class OneFloat : public TValueReader, public TValueWriter {
 public:
  explicit OneFloat(long double value = 0.0L) : value(value) {}
  virtual ~OneFloat() = default;
  long double ReadFloat() override { return value; }
  std::int64_t ReadInteger() override { return static_cast<std::int64_t>(value); }
  void WriteFloat(long double v) override {
    value = v;
    ++writes;
  }
  // Goes through WriteFloat so that integer writes are counted as well.
  void WriteInteger(std::int64_t v) override { WriteFloat(static_cast<long double>(v)); }
  long double value;
  int writes = 0;
};

struct StoredCase {
  const char* name;
  std::unique_ptr<TPersistent> (*make)();
  std::vector<std::string> registered;  // in order
  std::size_t first_own;                // entries before it are the component base's
};

// Color registers nothing, so for it the check is that the list is empty, and the loops over its
// own values do not run. Camera has first_own 2 because Left and Top come before its three floats.
const StoredCase kStored[] = {
    {"Vector", Make<TOGLVector>, {"X", "Y", "Z"}, 0},
    {"Position", Make<TOGLPosition>, {"X", "Y", "Z"}, 0},
    {"Rotation", Make<TOGLRotation>, {"X", "Y", "Z"}, 0},
    {"Color", Make<TOGLColor>, {}, 0},
    {"Coordinates", Make<TOGLCoordinates>, {"Length"}, 0},
    {"Fog", Make<TOGLFog>, {"Density", "StartDepth", "EndDepth"}, 0},
    {"Camera", Make<TOGLCamera>, {"Left", "Top", "ViewNear", "ViewFar", "ViewAngle"}, 2},
};

class StoredValues : public ::testing::TestWithParam<StoredCase> {
 protected:
  void SetUp() override {
    object = GetParam().make();
    // Hooked before the values are registered, so a notification sent during registration would be
    // counted too.
    HookOf(*object) = listener.Hook();
    object->RegisterStoredValues(filer);
  }
  // The registered values of the class itself, each with the published property of its name.
  std::vector<std::pair<RecordingFiler::Entry*, const TPropInfo*>> Own() {
    // Holds pointers into filer.entries; registering more values could move the entries and leave
    // these dangling.
    std::vector<std::pair<RecordingFiler::Entry*, const TPropInfo*>> result;
    // Starts after the base's entries: Left and Top are not in the camera's published table, so
    // looking them up would fail the test.
    for (std::size_t i = GetParam().first_own; i < filer.entries.size(); ++i) {
      const TPropInfo* p = object->ClassType().FindProperty(filer.entries[i].name);
      EXPECT_NE(p, nullptr) << filer.entries[i].name;
      // The failed expectation above does not stop the function, so a missing property is skipped
      // here and the callers can use the pointer unchecked.
      if (p) result.emplace_back(&filer.entries[i], p);
    }
    return result;
  }

  std::unique_ptr<TPersistent> object;
  Listener listener;
  RecordingFiler filer;
};

TEST_P(StoredValues, RegistersItsFloatsInOrderAlwaysWithData) {
  std::vector<std::string> names;
  for (const auto& e : filer.entries) names.push_back(e.name);
  EXPECT_EQ(names, GetParam().registered);
  for (const auto& [entry, property] : Own()) {
    EXPECT_TRUE(entry->has_data) << entry->name;
    EXPECT_EQ(property->Kind, TPropKind::Float) << entry->name;
  }
}

TEST_P(StoredValues, WriterWritesTheFieldWidenedExactly) {
  for (const auto& [entry, property] : Own()) {
    property->SetFloat(*object, 0.2f);
    OneFloat out;
    entry->write(out);
    EXPECT_EQ(out.writes, 1) << entry->name;
    // The exact value of the single 0.2f. Widening adds no error, whereas a writer that passed on
    // the decimal 0.2 would give a different number.
    EXPECT_EQ(out.value, 0.20000000298023223876953125L) << entry->name;
  }
}

TEST_P(StoredValues, ReaderStoresTheNearestSingleWithoutValidationOrNotification) {
  for (const auto& [entry, property] : Own()) {
    // 0.1 in long double is finer than a single can hold, so the reader has to round, and the
    // result must equal 0.1f.
    OneFloat tenth(0.1L);
    entry->read(tenth);
    EXPECT_EQ(property->GetFloat(*object), 0.1f) << entry->name;
    // Zero and 200 fail the camera's checks; the reader stores them all the same.
    for (const long double value : {0.0L, 200.0L}) {
      OneFloat in(value);
      entry->read(in);
      EXPECT_EQ(property->GetFloat(*object), static_cast<float>(value)) << entry->name;
    }
  }
  // Nothing in this test sets a property, so a call counted here could only come from registration
  // or from the readers.
  EXPECT_EQ(listener.Calls(), 0);
}

INSTANTIATE_TEST_SUITE_P(SettingsClasses, StoredValues, ::testing::ValuesIn(kStored), ParamName{});

}  // namespace
