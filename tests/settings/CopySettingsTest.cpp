// Copying settings between objects, and writing the object-valued properties.
#include <gtest/gtest.h>

#include "tests/settings/SettingsTestSupport.h"

namespace {

// Checks copying between settings objects of equal, related and unrelated classes, and writing the
// object-valued properties of fog and camera. The tests snapshot values through the published
// table, hook a recording listener to the target, perform one copy or write, then compare values,
// object identity and the recorded senders. A refused source must leave the values alone and raise
// no exception. Notification differs by route: fog announces a colour write even when the value is
// refused, while a camera vector write is announced only when the vector really copies.
struct SettingsClass {
  const char* name;
  std::unique_ptr<TPersistent> (*make)();
  const TClassInfo& (*accepts)();  // the sources it copies from: this class and its descendants
  int notifications;               // listener calls of one successful copy
};

// The three vector classes accept TOGLVector and its descendants, so a position can be copied from
// a rotation. The other classes here accept their own kind.
const SettingsClass kTargets[] = {
    {"Vector", Make<TOGLVector>, TOGLVector::StaticClass, 1},
    {"Position", Make<TOGLPosition>, TOGLVector::StaticClass, 1},
    {"Rotation", Make<TOGLRotation>, TOGLVector::StaticClass, 1},
    {"Color", Make<TOGLColor>, TOGLColor::StaticClass, 1},
    {"Coordinates", Make<TOGLCoordinates>, TOGLCoordinates::StaticClass, 1},
    {"Fog", Make<TOGLFog>, TOGLFog::StaticClass, 1},
    // Position, rotation, then the camera itself.
    {"Camera", Make<TOGLCamera>, TOGLCamera::StaticClass, 3},
};

struct Source {
  const char* name;
  std::unique_ptr<TPersistent> (*make)();  // null: an empty source
};

const Source kSources[] = {
    {"Empty", nullptr},
    {"Vector", Make<TOGLVector>},
    {"Position", Make<TOGLPosition>},
    {"Rotation", Make<TOGLRotation>},
    {"Color", Make<TOGLColor>},
    {"Coordinates", Make<TOGLCoordinates>},
    {"Fog", Make<TOGLFog>},
    {"Camera", Make<TOGLCamera>},
    {"PlainComponent", Make<TComponent>},
};

// Runs 7 targets against 9 sources, 63 pairs in all, including an empty source and a component
// without settings.
class CopyMatrix : public ::testing::TestWithParam<std::tuple<SettingsClass, Source>> {};

TEST_P(CopyMatrix, CopiesOnlyFromItsOwnKindAndKeepsItsOwnHook) {
  const auto& [target_class, source_kind] = GetParam();
  const auto target = target_class.make();
  const auto source = source_kind.make ? source_kind.make() : nullptr;
  // Makes the source differ from a fresh target, since a copy that did nothing would otherwise
  // pass. It runs before the source is hooked, so these writes are not counted. For a camera it
  // gives Position.X 2.25 and ViewAngle 11.25, which the camera's range checks accept.
  if (source) Scramble(*source);
  Listener target_listener, source_listener;
  HookOf(*target) = target_listener.Hook();
  // An empty source and the plain component have no hook, hence FindHook, which returns null, and
  // not HookOf, which throws.
  if (TNotifyEvent* hook = source ? FindHook(*source) : nullptr) *hook = source_listener.Hook();
  const Values target_before = ValuesOf(*target);
  const Values source_before = source ? ValuesOf(*source) : Values{};

  EXPECT_NO_THROW(target->CopySettings(source.get()));

  // Only a source of the accepted class or below it counts: a camera refuses a TComponent, because
  // that is its base and not its descendant.
  const bool accepted = source && source->InheritsFrom(target_class.accepts());
  if (accepted) {
    EXPECT_EQ(ValuesOf(*target), source_before);
    // The vector holds `notifications` copies of the target's address. For a camera that is three
    // times the camera itself, even for the two calls that begin in its position and rotation.
    EXPECT_EQ(target_listener.senders, std::vector<TObject*>(target_class.notifications, target.get()));
  } else {
    EXPECT_EQ(ValuesOf(*target), target_before);
    EXPECT_EQ(target_listener.Calls(), 0);
  }
  // The hook is not a setting: after a copy the target must still report to its own listener and
  // not to the source's.
  EXPECT_EQ(HookOf(*target), target_listener.Hook());
  EXPECT_EQ(source_listener.Calls(), 0);
  if (source) {
    EXPECT_EQ(ValuesOf(*source), source_before);
  }
}

INSTANTIATE_TEST_SUITE_P(AllPairs, CopyMatrix,
                         ::testing::Combine(::testing::ValuesIn(kTargets), ::testing::ValuesIn(kSources)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + "_from_" + std::get<1>(test.param).name;
                         });

class CopyEqual : public ::testing::TestWithParam<SettingsClass> {};

// Both objects are fresh and therefore equal, yet a copy notifies in full. This differs from the
// single property setters, which stay silent on an equal value.
TEST_P(CopyEqual, StillNotifies) {
  const auto target = GetParam().make();
  const auto source = GetParam().make();
  Listener listener;
  HookOf(*target) = listener.Hook();
  target->CopySettings(source.get());
  EXPECT_EQ(listener.Calls(), GetParam().notifications);
}

INSTANTIATE_TEST_SUITE_P(SettingsClasses, CopyEqual, ::testing::ValuesIn(kTargets), ParamName{});

// The values of `base` with those under `prefix` taken from `from`.
Values Merge(Values base, const Values& from, const std::string& prefix) {
  // Pairs entries by index, so both lists have to come from the same class. The prefix carries its
  // dot, as in "Position.", to match only the values inside that subobject.
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (base[i].first.starts_with(prefix)) base[i] = from[i];
  }
  return base;
}

TEST(CameraCopy, ListenerSeesPositionThenRotationThenTheViewValues) {
  TOGLCamera target(nullptr), source(nullptr);
  Scramble(source);
  const Values before = ValuesOf(target);
  const Values wanted = ValuesOf(source);
  std::vector<Values> seen;
  Listener listener;
  // Takes a snapshot inside each notification, which shows how far the copy had come at that
  // moment.
  listener.on_call = [&] { seen.push_back(ValuesOf(target)); };
  target.OnSettingsChange = listener.Hook();

  target.CopySettings(&source);

  const Values after_position = Merge(before, wanted, "Position.");
  const Values after_rotation = Merge(after_position, wanted, "Rotation.");
  // At the first call Position.X is already 2.25 while Rotation.X is still 0 and ViewNear still
  // 0.1; the view values appear only at the third call.
  EXPECT_EQ(seen, (std::vector<Values>{after_position, after_rotation, wanted}));
}

TEST(FogCopy, CopiesTheColourIntoItsOwnObject) {
  TOGLFog target, source;
  TOGLColor* own = target.Color();
  source.Color()->SetColor(clRed);
  target.CopySettings(&source);
  // The colour's value is copied into the existing object. Taking over the source's pointer would
  // leave two fogs sharing one colour.
  EXPECT_EQ(target.Color(), own);
  EXPECT_EQ(own->Color(), clRed);
}

struct ObjectWrite {
  const char* name;
  std::unique_ptr<TPersistent> (*make)();  // null: an empty value
  void (*prepare)(TPersistent&);           // gives the value its colour or coordinates
};

// Fog starts out white, so EqualColor writes what is already there. The first three rows hold no
// TOGLColor and must leave the colour white, but still notify once.
const ObjectWrite kFogColorWrites[] = {
    {"Empty", nullptr, nullptr},
    {"Coordinates", Make<TOGLCoordinates>, nullptr},
    {"Fog", Make<TOGLFog>, nullptr},
    {"EqualColor", Make<TOGLColor>, [](TPersistent& o) { As<TOGLColor>(o).SetColor(clWhite); }},
    {"OtherColor", Make<TOGLColor>, [](TPersistent& o) { As<TOGLColor>(o).SetColor(clRed); }},
};

class FogColorWrite : public ::testing::TestWithParam<ObjectWrite> {};

TEST_P(FogColorWrite, CopiesAColourAndAlwaysNotifiesOnce) {
  const ObjectWrite& w = GetParam();
  auto value = w.make ? w.make() : nullptr;
  // Rows with an empty value have no prepare function either, so `value` is dereferenced only when
  // it exists.
  if (w.prepare) w.prepare(*value);
  // The cast gives null both for an empty value and for another class, so one expectation covers
  // the two refusals.
  const auto* as_color = dynamic_cast<const TOGLColor*>(value.get());
  TOGLFog fog;
  TOGLColor* own = fog.Color();
  Listener listener;
  fog.OnSettingsChange = listener.Hook();

  fog.SetColor(value.get());

  EXPECT_EQ(fog.Color(), own);
  EXPECT_EQ(own->Color(), as_color ? as_color->Color() : clWhite);
  EXPECT_EQ(listener.senders, std::vector<TObject*>{&fog});
}

INSTANTIATE_TEST_SUITE_P(Values, FogColorWrite, ::testing::ValuesIn(kFogColorWrites), ParamName{});

// The listener of the fog hears about its colour only when the write goes through SetColor of the
// fog itself.
TEST(FogColor, ChangingTheOwnColourReachesNoListener) {
  TOGLFog fog;
  Listener listener;
  fog.OnSettingsChange = listener.Hook();
  fog.Color()->SetColor(clRed);
  EXPECT_EQ(listener.Calls(), 0);
}

// Gives 1, 2, 3, which differs in each coordinate from both the camera's default position (0, 0.2,
// 2) and its rotation (0, 0, 0).
void SetVector(TPersistent& o) {
  auto& v = As<TOGLVector>(o);
  v.PutX(1.0f);
  v.PutY(2.0f);
  v.PutZ(3.0f);
}

// Sets the camera's own position (0, 0.2, 2), so that writing it changes nothing.
void SetCameraPosition(TPersistent& o) {
  auto& v = As<TOGLVector>(o);
  v.PutY(0.2f);
  v.PutZ(2.0f);
}

struct CameraVectorWrite {
  ObjectWrite value;
  bool to_position;
  int notifications;
};

// Refused values give no notification here, unlike a fog colour write. Equal vectors still give
// one, because the write is a copy; a new rotation is already 0, 0, 0 and needs no preparation.
const CameraVectorWrite kCameraVectorWrites[] = {
    {{"EmptyToPosition", nullptr, nullptr}, true, 0},
    {{"EmptyToRotation", nullptr, nullptr}, false, 0},
    {{"ColorToPosition", Make<TOGLColor>, nullptr}, true, 0},
    {{"CameraToRotation", Make<TOGLCamera>, nullptr}, false, 0},
    {{"EqualPosition", Make<TOGLPosition>, SetCameraPosition}, true, 1},
    {{"RotationToPosition", Make<TOGLRotation>, SetVector}, true, 1},
    {{"PositionToRotation", Make<TOGLPosition>, SetVector}, false, 1},
    {{"EqualRotation", Make<TOGLRotation>, nullptr}, false, 1},
};

class CameraVectorWriteTest : public ::testing::TestWithParam<CameraVectorWrite> {};

TEST_P(CameraVectorWriteTest, CopiesOnlyAVectorAndNotifiesThroughIt) {
  const CameraVectorWrite& w = GetParam();
  auto value = w.value.make ? w.value.make() : nullptr;
  if (w.value.prepare) w.value.prepare(*value);
  TOGLCamera camera(nullptr);
  // The cast gives both branches of the conditional the common base pointer type.
  TOGLVector* own = w.to_position ? static_cast<TOGLVector*>(camera.Position()) : camera.Rotation();
  const Values own_before = ValuesOf(*own);
  Listener listener;
  camera.OnSettingsChange = listener.Hook();

  if (w.to_position) {
    camera.SetPosition(value.get());
  } else {
    camera.SetRotation(value.get());
  }

  EXPECT_EQ(w.to_position ? static_cast<TOGLVector*>(camera.Position()) : camera.Rotation(), own);
  const auto* as_vector = dynamic_cast<const TOGLVector*>(value.get());
  EXPECT_EQ(ValuesOf(*own), as_vector ? ValuesOf(*as_vector) : own_before);
  EXPECT_EQ(listener.senders, std::vector<TObject*>(w.notifications, &camera));
}

INSTANTIATE_TEST_SUITE_P(Values, CameraVectorWriteTest, ::testing::ValuesIn(kCameraVectorWrites),
                         [](const auto& test) { return std::string(test.param.value.name); });

}  // namespace
