// Construction defaults, hooks after construction, destruction and colour conversion.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/settings/SettingsTestSupport.h"

// Checks what a settings object holds right after construction, whom it tells while it is
// destroyed, and how a TColor becomes four floats. The parameterised tests take one table row
// each: a factory or a colour, with the values expected from it. Object values are read through
// the published properties, so nested ones such as the camera's position are compared too. The
// separate tests cover hook wiring, the class registry and ownership. The size checks here stop
// the build if one of these enumerations takes more than a byte.
static_assert(sizeof(TFogMode) == 1 && sizeof(TQuality) == 1 && sizeof(TPolygonMode) == 1 && sizeof(TCullFace) == 1 &&
              sizeof(TShadeModel) == 1);

namespace {

struct Defaults {
  const char* name;
  // A function rather than an object, so that the table builds no settings object and each test
  // gets a fresh one.
  std::unique_ptr<TPersistent> (*make)();
  // Compared as a sequence, so the entries must stand in published order, with subobjects expanded
  // in place.
  Values expected;
};

// Fractions need the f suffix: the value read back is a widened single, and 0.2f widened does not
// equal the double 0.2.
const Defaults kDefaults[] = {
    {"Vector", Make<TOGLVector>, {{"X", 0}, {"Y", 0}, {"Z", 0}}},
    {"Position", Make<TOGLPosition>, {{"X", 0}, {"Y", 0}, {"Z", 0}}},
    {"Rotation", Make<TOGLRotation>, {{"X", 0}, {"Y", 0}, {"Z", 0}}},
    {"Color", Make<TOGLColor>, {{"Color", 0}}},
    {"Coordinates",
     Make<TOGLCoordinates>,
     {{"Visible", 0}, {"Length", 1}, {"ColorX", 0x0000FF}, {"ColorY", 0x008000}, {"ColorZ", 0xFF0000}}},
    {"Fog",
     Make<TOGLFog>,
     {{"Enabled", 0},
      {"Mode", fmExp},
      {"Density", 1},
      {"StartDepth", 0},
      {"EndDepth", 1},
      {"Color.Color", 0xFFFFFF},
      {"Quality", quDontCare}}},
    {"Camera",
     Make<TOGLCamera>,
     {{"Position.X", 0},
      {"Position.Y", 0.2f},
      {"Position.Z", 2},
      {"Rotation.X", 0},
      {"Rotation.Y", 0},
      {"Rotation.Z", 0},
      {"ViewNear", 0.1f},
      {"ViewFar", 10},
      {"ViewAngle", 45},
      {"Projection", 0}}},
};

class Construction : public ::testing::TestWithParam<Defaults> {};

TEST_P(Construction, SetsTheDefaultsAndLeavesTheHookEmpty) {
  const auto object = GetParam().make();
  EXPECT_EQ(ValuesOf(*object), GetParam().expected);
  EXPECT_FALSE(HookOf(*object));
}

INSTANTIATE_TEST_SUITE_P(SettingsClasses, Construction, ::testing::ValuesIn(kDefaults), ParamName{});

TEST(Construction, CameraHooksItsOwnVectorsAndFogLeavesItsColourUnhooked) {
  TOGLCamera camera(nullptr);
  const TNotifyEvent vector_changed = TNotifyEvent::Bind<&TOGLCamera::VectorChanged>(&camera);
  EXPECT_EQ(camera.Position()->OnSettingsChange, vector_changed);
  EXPECT_EQ(camera.Rotation()->OnSettingsChange, vector_changed);

  TOGLFog fog;
  EXPECT_FALSE(fog.Color()->OnSettingsChange);
}

TEST(Construction, CameraComesFromTheClassRegistryWithItsOwner) {
  TComponent owner(nullptr);
  const TClassInfo* info = FindClass("toglcamera");
  ASSERT_NE(info, nullptr);
  // The registry hands back a raw pointer; the camera belongs to `owner`, which deletes it at the
  // end of the test.
  auto* camera = dynamic_cast<TOGLCamera*>(info->Construct(&owner));
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(camera->Position()->Z(), 2.0f);
}

// Unhooks itself from the camera when told that the camera goes, as a view would.
class Watcher : public TComponent {
 public:
  explicit Watcher(TOGLCamera* camera) : TComponent(nullptr), camera_(camera) { camera->FreeNotification(this); }
  void Notification(TComponent* component, TOperation operation) override {
    if (component == camera_ && operation == TOperation::Remove) {
      // Works only while the camera's position still exists, so the value 2 proves that partners
      // are told before the camera's parts go.
      seen_z = camera_->Position()->Z();
      camera_->OnSettingsChange = nullptr;
      camera_ = nullptr;
    }
  }
  float seen_z = 0.0f;

 private:
  TOGLCamera* camera_;
};

TEST(Destruction, CameraNotifiesNoListenerAndIsWholeWhilePartnersAreTold) {
  TComponent owner(nullptr);
  auto* camera = new TOGLCamera(&owner);
  Listener listener;
  camera->OnSettingsChange = listener.Hook();
  Watcher watcher(camera);

  // Deleted by hand while the owner lives; the camera must leave the owner's list, or the owner
  // would delete it again.
  delete camera;

  EXPECT_EQ(watcher.seen_z, 2.0f);
  EXPECT_EQ(listener.Calls(), 0);
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Destruction, OwnerDestroysItsCamera) {
  // Declared outside the block so that it outlives the owner and can still be asked afterwards.
  Listener listener;
  {
    TComponent owner(nullptr);
    auto* camera = new TOGLCamera(&owner);
    camera->OnSettingsChange = listener.Hook();
  }
  EXPECT_EQ(listener.Calls(), 0);
}

struct ColorCase {
  const char* name;
  TColor color;
  float rgba[4];
};

// Red is the low byte. 0x008000 puts 128 in green, and the long literal is the single nearest to
// 128/255, written out in full.
const ColorCase kColors[] = {
    {"Red", 0x0000FF, {1.0f, 0.0f, 0.0f, 1.0f}},
    {"HalfGreen", 0x008000, {0.0f, 0.501960813999176025390625f, 0.0f, 1.0f}},
    {"White", clWhite, {1.0f, 1.0f, 1.0f, 1.0f}},
    {"AmbientGrey", 0x333333, {0.2f, 0.2f, 0.2f, 1.0f}},  // 51/255 is exactly 0.2
    // A system colour: its low three bytes as they stand (index 15 in red).
    {"ButtonFace", clBtnFace, {0.0588235296308994293212890625f, 0.0f, 0.0f, 1.0f}},
};

class ToGLColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ToGLColor, GivesTheBytesOver255AndOpaqueAlpha) {
  TOGLColor color;
  color.SetColor(GetParam().color);
  // No channel can be -1, so one that ToGLColor left unwritten would show.
  float out[4] = {-1, -1, -1, -1};
  color.ToGLColor(out);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], GetParam().rgba[i]) << "channel " << i;
}

INSTANTIATE_TEST_SUITE_P(Colors, ToGLColor, ::testing::ValuesIn(kColors), ParamName{});

TEST(ToGLColorBytes, EachByteGivesTheNearestSingle) {
  TOGLColor color;
  for (int k = 0; k < 256; ++k) {
    // Puts k in the green byte alone; red and blue must then stay exactly 0.
    color.SetColor(k << 8);
    float out[4];
    color.ToGLColor(out);
    const float got = out[1];
    // A single times 255 is exact in double, so the distances compare exactly.
    const auto distance = [k](float f) { return std::fabs(static_cast<double>(f) * 255.0 - k); };
    // The result is nearest if neither adjacent single is closer. The targets 2 and -1 lie outside
    // the range of results, so a neighbour exists even at 1.0 and 0.0, where nextafter towards the
    // same value would return it unchanged.
    EXPECT_LE(distance(got), distance(std::nextafter(got, 2.0f))) << k;
    EXPECT_LE(distance(got), distance(std::nextafter(got, -1.0f))) << k;
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
  }
}

}  // namespace
