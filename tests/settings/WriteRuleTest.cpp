// The write rule of every property: compare, validate, store, notify once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/settings/SettingsTestSupport.h"

namespace {

// Checks what a property write does to the value and to the listener. A fixture builds a fresh
// object, hooks a listener and writes through typed accessors or published entries; the tests then
// look at the stored value and at the senders. Equal values, NaN and values outside the camera's
// limits must leave both untouched, while an accepted change gives exactly one notification. Float
// fields, camera limits and ordinal properties have separate tables because they need different
// inputs.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct FloatSetting {
  const char* name;
  std::unique_ptr<TPersistent> (*make)();
  const char* path;  // the published property that reads the same field
  float (*get)(TPersistent&);
  void (*put)(TPersistent&, float);
};

// The accessors cast with As, which throws if a row pairs a maker with the wrong class. Camera
// vector rows build the whole camera, because its listener is the one that should hear the change.
const FloatSetting kFloatSettings[] = {
    {"Vector_X", Make<TOGLVector>, "X", [](TPersistent& o) { return As<TOGLVector>(o).X(); },
     [](TPersistent& o, float v) { As<TOGLVector>(o).PutX(v); }},
    {"Vector_Y", Make<TOGLVector>, "Y", [](TPersistent& o) { return As<TOGLVector>(o).Y(); },
     [](TPersistent& o, float v) { As<TOGLVector>(o).PutY(v); }},
    {"Vector_Z", Make<TOGLVector>, "Z", [](TPersistent& o) { return As<TOGLVector>(o).Z(); },
     [](TPersistent& o, float v) { As<TOGLVector>(o).PutZ(v); }},
    {"Coordinates_Length", Make<TOGLCoordinates>, "Length",
     [](TPersistent& o) { return As<TOGLCoordinates>(o).Length(); },
     [](TPersistent& o, float v) { As<TOGLCoordinates>(o).SetLength(v); }},
    {"Fog_Density", Make<TOGLFog>, "Density", [](TPersistent& o) { return As<TOGLFog>(o).Density(); },
     [](TPersistent& o, float v) { As<TOGLFog>(o).SetDensity(v); }},
    {"Fog_StartDepth", Make<TOGLFog>, "StartDepth", [](TPersistent& o) { return As<TOGLFog>(o).StartDepth(); },
     [](TPersistent& o, float v) { As<TOGLFog>(o).SetStartDepth(v); }},
    {"Fog_EndDepth", Make<TOGLFog>, "EndDepth", [](TPersistent& o) { return As<TOGLFog>(o).EndDepth(); },
     [](TPersistent& o, float v) { As<TOGLFog>(o).SetEndDepth(v); }},
    // A camera vector notifies the camera's listener, with the camera as sender.
    {"Camera_PositionX", Make<TOGLCamera>, "Position.X",
     [](TPersistent& o) { return As<TOGLCamera>(o).Position()->X(); },
     [](TPersistent& o, float v) { As<TOGLCamera>(o).Position()->PutX(v); }},
    {"Camera_PositionY", Make<TOGLCamera>, "Position.Y",
     [](TPersistent& o) { return As<TOGLCamera>(o).Position()->Y(); },
     [](TPersistent& o, float v) { As<TOGLCamera>(o).Position()->PutY(v); }},
    {"Camera_PositionZ", Make<TOGLCamera>, "Position.Z",
     [](TPersistent& o) { return As<TOGLCamera>(o).Position()->Z(); },
     [](TPersistent& o, float v) { As<TOGLCamera>(o).Position()->PutZ(v); }},
    {"Camera_RotationX", Make<TOGLCamera>, "Rotation.X",
     [](TPersistent& o) { return As<TOGLCamera>(o).Rotation()->X(); },
     [](TPersistent& o, float v) { As<TOGLCamera>(o).Rotation()->PutX(v); }},
    {"Camera_RotationY", Make<TOGLCamera>, "Rotation.Y",
     [](TPersistent& o) { return As<TOGLCamera>(o).Rotation()->Y(); },
     [](TPersistent& o, float v) { As<TOGLCamera>(o).Rotation()->PutY(v); }},
    {"Camera_RotationZ", Make<TOGLCamera>, "Rotation.Z",
     [](TPersistent& o) { return As<TOGLCamera>(o).Rotation()->Z(); },
     [](TPersistent& o, float v) { As<TOGLCamera>(o).Rotation()->PutZ(v); }},
    {"Camera_ViewNear", Make<TOGLCamera>, "ViewNear", [](TPersistent& o) { return As<TOGLCamera>(o).ViewNear(); },
     [](TPersistent& o, float v) { As<TOGLCamera>(o).SetViewNear(v); }},
    {"Camera_ViewFar", Make<TOGLCamera>, "ViewFar", [](TPersistent& o) { return As<TOGLCamera>(o).ViewFar(); },
     [](TPersistent& o, float v) { As<TOGLCamera>(o).SetViewFar(v); }},
    {"Camera_ViewAngle", Make<TOGLCamera>, "ViewAngle", [](TPersistent& o) { return As<TOGLCamera>(o).ViewAngle(); },
     [](TPersistent& o, float v) { As<TOGLCamera>(o).SetViewAngle(v); }},
};

// The value the published table reads at `path`.
double PublishedValue(const TPersistent& object, const std::string& path) {
  // Searches the flattened list, so a nested path such as "Position.X" is found just like a direct
  // one.
  for (const auto& [name, value] : ValuesOf(object)) {
    if (name == path) return value;
  }
  ADD_FAILURE() << "no published value " << path;
  // NaN equals nothing, so the caller's comparison fails as well and a missing path cannot pass by
  // chance.
  return kNaN;
}

class FloatWriteRule : public ::testing::TestWithParam<FloatSetting> {
 protected:
  void SetUp() override {
    object = GetParam().make();
    // Hooked after construction, so each test starts with an empty record.
    HookOf(*object) = listener.Hook();
  }
  float Get() { return GetParam().get(*object); }
  void Put(float v) { GetParam().put(*object, v); }

  std::unique_ptr<TPersistent> object;
  Listener listener;
};

TEST_P(FloatWriteRule, DifferentValueIsStoredAndNotifiesOnceWithTheOwnerAsSender) {
  // Adding 1.5 keeps the camera values valid: ViewNear goes from 0.1 to about 1.6 and ViewAngle
  // from 45 to 46.5.
  const float value = Get() + 1.5f;
  Put(value);
  EXPECT_EQ(Get(), value);
  // Reads the field a second time through the published table, which would expose a property bound
  // to a different field than the accessor.
  EXPECT_EQ(PublishedValue(*object, GetParam().path), value);
  EXPECT_EQ(listener.senders, std::vector<TObject*>{object.get()});
}

TEST_P(FloatWriteRule, EqualValueNotifiesNobody) {
  Put(Get());
  EXPECT_EQ(listener.Calls(), 0);
}

TEST_P(FloatWriteRule, NaNIsIgnored) {
  const float before = Get();
  Put(kNaN);
  // NaN is unequal to everything, itself included, so a plain "differs from the stored value" test
  // would let it in. The negated one covers the other sign bit.
  Put(-kNaN);
  EXPECT_EQ(Get(), before);
  EXPECT_EQ(listener.Calls(), 0);
}

TEST_P(FloatWriteRule, ZeroesOfEitherSignCompareEqual) {
  // Brings the field to positive zero where zero is allowed. ViewNear refuses it and keeps 0.1,
  // which is positive too, so the checks below hold for that row as well.
  Put(0.0f);
  // The write above may have notified, for example when Length goes from 1 to 0, so the record is
  // emptied before the silent write.
  listener.senders.clear();
  Put(-0.0f);
  EXPECT_FALSE(std::signbit(Get()));
  EXPECT_EQ(listener.Calls(), 0);

  Put(1.0f);
  Put(-0.0f);
  // The sign is read back and not assumed, because ViewNear refuses -0 and keeps 1. What matters
  // is that a following +0 neither replaces the stored value nor notifies.
  const bool stored_negative_zero = std::signbit(Get());
  listener.senders.clear();
  Put(0.0f);
  EXPECT_EQ(std::signbit(Get()), stored_negative_zero);
  EXPECT_EQ(listener.Calls(), 0);
}

INSTANTIATE_TEST_SUITE_P(AllFloats, FloatWriteRule, ::testing::ValuesIn(kFloatSettings), ParamName{});

struct CameraBound {
  const char* name;
  float (TOGLCamera::*get)() const;
  void (TOGLCamera::*put)(float);
  float value;
  bool accepted;
};

// The smallest positive single, used to test a limit as close to zero as the type allows.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// ViewNear must be above zero, ViewAngle lies between 0 and 180 with both ends included, and
// ViewFar takes negatives and even 0.05, below the default near value of 0.1. An accepted row has
// to differ from the constructor's value (0.1, 10 or 45), since an equal write would not notify
// and the expected single call would be missing.
const CameraBound kCameraBounds[] = {
    {"NearZero", &TOGLCamera::ViewNear, &TOGLCamera::SetViewNear, 0.0f, false},
    {"NearNegativeZero", &TOGLCamera::ViewNear, &TOGLCamera::SetViewNear, -0.0f, false},
    {"NearSmallestPositive", &TOGLCamera::ViewNear, &TOGLCamera::SetViewNear, kTiny, true},
    {"NearSmallestNegative", &TOGLCamera::ViewNear, &TOGLCamera::SetViewNear, -kTiny, false},
    {"NearNegative", &TOGLCamera::ViewNear, &TOGLCamera::SetViewNear, -1.0f, false},
    {"NearNaN", &TOGLCamera::ViewNear, &TOGLCamera::SetViewNear, kNaN, false},
    {"NearLarge", &TOGLCamera::ViewNear, &TOGLCamera::SetViewNear, 1e30f, true},
    {"AngleZero", &TOGLCamera::ViewAngle, &TOGLCamera::SetViewAngle, 0.0f, true},
    {"Angle180", &TOGLCamera::ViewAngle, &TOGLCamera::SetViewAngle, 180.0f, true},
    {"AngleMinusHalf", &TOGLCamera::ViewAngle, &TOGLCamera::SetViewAngle, -0.5f, false},
    {"AngleSmallestNegative", &TOGLCamera::ViewAngle, &TOGLCamera::SetViewAngle, -kTiny, false},
    {"Angle180AndAHalf", &TOGLCamera::ViewAngle, &TOGLCamera::SetViewAngle, 180.5f, false},
    {"AngleJustAbove180", &TOGLCamera::ViewAngle, &TOGLCamera::SetViewAngle, std::nextafter(180.0f, 200.0f), false},
    {"AngleNaN", &TOGLCamera::ViewAngle, &TOGLCamera::SetViewAngle, kNaN, false},
    {"FarNegative", &TOGLCamera::ViewFar, &TOGLCamera::SetViewFar, -5.0f, true},
    {"FarBelowNear", &TOGLCamera::ViewFar, &TOGLCamera::SetViewFar, 0.05f, true},
    {"FarZero", &TOGLCamera::ViewFar, &TOGLCamera::SetViewFar, 0.0f, true},
};

class CameraBounds : public ::testing::TestWithParam<CameraBound> {};

TEST_P(CameraBounds, AcceptsOnlyValuesInRange) {
  const CameraBound& c = GetParam();
  TOGLCamera camera(nullptr);
  Listener listener;
  camera.OnSettingsChange = listener.Hook();
  const float before = (camera.*c.get)();

  (camera.*c.put)(c.value);

  if (c.accepted) {
    EXPECT_EQ((camera.*c.get)(), c.value);
    EXPECT_EQ(listener.Calls(), 1);
  } else {
    // A refused value is dropped, not clamped: an angle of 180.5 leaves 45 in place and does not
    // become 180.
    EXPECT_EQ((camera.*c.get)(), before);
    EXPECT_EQ(listener.Calls(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(ViewValues, CameraBounds, ::testing::ValuesIn(kCameraBounds), ParamName{});

// Booleans, enumerations and colours, through their published entries.
class OrdinalWriteRule : public ::testing::TestWithParam<std::unique_ptr<TPersistent> (*)()> {};

TEST_P(OrdinalWriteRule, EqualIsIgnoredDifferentIsStoredAndNotifiesOnce) {
  // The parameter is itself a maker function, so the second pair of parentheses calls it.
  const auto object = GetParam()();
  Listener listener;
  HookOf(*object) = listener.Hook();
  for (const TPropInfo* p : SettingsProperties(*object)) {
    if (p->Kind == TPropKind::Float || p->Kind == TPropKind::Object) continue;
    SCOPED_TRACE(std::string(p->Name));
    // One listener serves all properties of the object, so its record is emptied for each of them.
    listener.senders.clear();
    const std::int64_t before = p->GetOrdinal(*object);
    p->SetOrdinal(*object, before);
    EXPECT_EQ(listener.Calls(), 0);

    // Gives a valid different value for the kind: Enabled 0 becomes 1, Mode 1 becomes 2, and
    // ColorX 0x0000FF becomes 0x00A0A5.
    const std::int64_t other = OtherOrdinal(*p, before);
    p->SetOrdinal(*object, other);
    EXPECT_EQ(p->GetOrdinal(*object), other);
    EXPECT_EQ(listener.senders, std::vector<TObject*>{object.get()});
  }
}

TEST(ColorWriteRule, ComparesAllThirtyTwoBits) {
  TOGLColor color;
  Listener listener;
  color.OnSettingsChange = listener.Hook();
  // A new colour holds 0, so the two values differ only in the high byte. Comparing just the three
  // colour bytes would call them equal and drop the write.
  color.SetColor(SystemColor(0));  // the low bytes of black, with the high byte set
  EXPECT_EQ(color.Color(), SystemColor(0));
  EXPECT_EQ(listener.Calls(), 1);
}

// Lists the classes that have ordinal settings; the vectors and the camera have only floats and
// subobjects, so the loop would find nothing to check in them.
INSTANTIATE_TEST_SUITE_P(SettingsClasses, OrdinalWriteRule,
                         ::testing::Values(Make<TOGLColor>, Make<TOGLCoordinates>, Make<TOGLFog>));

}  // namespace
