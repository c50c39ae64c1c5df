// The settings objects and the camera through the stored form: what is
// written, in which order, and how each stored copy reaches the objects.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "components/OGLCam.h"
#include "platform/storedform/ComponentWriter.h"
#include "platform/storedform/StoredForm.h"
#include "tests/storedform/TestClasses.h"

namespace {

// Keeps order and repeats, since a name that is written twice is part of what the tests compare.
std::vector<std::string> EntryNames(const TStoredObject& obj) {
  std::vector<std::string> names;
  for (const TStoredEntry& e : obj.Entries) names.push_back(e.Name);
  return names;
}

// Position.Y and Position.Z appear twice: the published pass leaves out floats that are zero, such
// as Position.X and all of Rotation, and the defined pass then writes every one. The camera's own
// View values follow the same pattern after its two settings objects.
TEST(StoredCamera, WritesPublishedThenDefinedValuesInTableOrder) {
  TOGLCamera fresh(nullptr);
  EXPECT_EQ(EntryNames(DescribeComponent(fresh)),
            (std::vector<std::string>{"Position.Y", "Position.Z", "Position.X", "Position.Y", "Position.Z",
                                      "Rotation.X", "Rotation.Y", "Rotation.Z", "ViewNear", "ViewFar", "ViewAngle",
                                      "ViewNear", "ViewFar", "ViewAngle"}));

  // The main window's camera: moved back, far plane further, placed on the design surface.
  TOGLCamera cam(nullptr);
  cam.SetName("Cam");
  cam.Position()->PutZ(10.0f);
  cam.SetViewFar(1000.0f);
  // Left and Top are absent from the fresh camera's list above; once set, they come between the
  // published View values and their defined copies.
  cam.SetDesignPosition(160, 320);
  // The digits are those of the stored single: 0.2 has no exact binary form and shows its
  // rounding, while 10.0 and 1000.0 are exact.
  EXPECT_EQ(WriteComponent(cam),
            "object Cam: TOGLCamera\n"
            "  Position.Y = 0.20000000298023223877\n"
            "  Position.Z = 10.0\n"
            "  Position.X = 0.0\n"
            "  Position.Y = 0.20000000298023223877\n"
            "  Position.Z = 10.0\n"
            "  Rotation.X = 0.0\n"
            "  Rotation.Y = 0.0\n"
            "  Rotation.Z = 0.0\n"
            "  ViewNear = 0.100000001490116119385\n"
            "  ViewFar = 1000.0\n"
            "  ViewAngle = 45.0\n"
            "  Left = 160\n"
            "  Top = 320\n"
            "  ViewNear = 0.100000001490116119385\n"
            "  ViewFar = 1000.0\n"
            "  ViewAngle = 45.0\n"
            "end\n");
}

TEST(StoredCamera, EveryStoredCopyGoesThroughTheWriteAccessor) {
  struct Case {
    const char* name;
    const char* values;
    // Expected values after the read. Where a row leaves a value alone, this is the constructor's:
    // position 0, 0.2, 2, near 0.1, far 10, angle 45.
    float x, y, z, near, far, angle;
    int notifications;  // the camera's listener; a second equal copy changes nothing
  };
  // Notifications count changes from the constructor's values. In the first row only Z (2 to 10)
  // and ViewFar (10 to 1000) change, so the count is 2 despite the repeats; in the "defined only"
  // row X, Y, Z and ViewFar change once each, so it is 4. The rows also fix the limits: near must
  // be above 0, the angle may be 0 to 180 inclusive, and far takes even 0 and -5.
  const Case cases[] = {
      {"both copies",
       "Position.Y = 0.2\nPosition.Z = 10.0\nPosition.X = 0.0\nPosition.Y = 0.2\nPosition.Z = 10.0\n"
       "ViewFar = 1000.0\nViewFar = 1000.0\n",
       0, 0.2f, 10, 0.1f, 1000, 45, 2},
      {"published only: a missing zero keeps the constructor value", "Position.Z = 10.0\nViewFar = 1000.0\n", 0, 0.2f,
       10, 0.1f, 1000, 45, 2},
      {"defined only: zeros restored", "Position.X = 1.0\nPosition.Y = 0.0\nPosition.Z = 0.0\nViewFar = 0.0\n", 1, 0, 0,
       0.1f, 0, 45, 4},
      {"refused in both copies", "ViewNear = 0.0\nViewAngle = 200.0\nViewNear = 0.0\nViewAngle = 200.0\n", 0, 0.2f, 2,
       0.1f, 10, 45, 0},
      {"refused negative near, angle above 180", "ViewNear = -1.0\nViewAngle = 180.5\n", 0, 0.2f, 2, 0.1f, 10, 45, 0},
      {"angle 0 accepted", "ViewAngle = 0.0\nViewAngle = 0.0\n", 0, 0.2f, 2, 0.1f, 10, 0, 1},
      {"angle 180 accepted, integers taken as floats", "ViewAngle = 180\nViewFar = -5\nViewNear = 3\n", 0, 0.2f, 2, 3,
       -5, 180, 3},
      {"NaN ignored", "ViewFar = NAN\nPosition.Z = NAN\n", 0, 0.2f, 2, 0.1f, 10, 45, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOGLCamera cam(nullptr);
    int notified = 0;
    struct TCounter {
      int* n;
      void Hit(TObject*) { ++*n; }
    } counter{&notified};
    cam.OnSettingsChange = TNotifyEvent::Bind<&TCounter::Hit>(&counter);
    ReadComponent(std::string("object Cam: TOGLCamera\n") + c.values + "end\n", cam);
    EXPECT_EQ(cam.Position()->X(), c.x);
    EXPECT_EQ(cam.Position()->Y(), c.y);
    EXPECT_EQ(cam.Position()->Z(), c.z);
    EXPECT_EQ(cam.ViewNear(), c.near);
    EXPECT_EQ(cam.ViewFar(), c.far);
    EXPECT_EQ(cam.ViewAngle(), c.angle);
    EXPECT_EQ(notified, c.notifications);
  }
}

// Bit patterns are compared because == takes -0.0 and 0.0 as equal.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(StoredCamera, SinglesSurviveBothEncodingsBitForBit) {
  // 0.2, 0.1 and a third have no exact binary form, so they show any digit lost in text; 3.0e38 is
  // close to the largest single, about 3.4e38.
  const float values[] = {0.2f, 0.1f, 1.0f / 3.0f, 1e-30f, 3.0e38f, -7.25f};
  for (TDescriptionFormat format : {TDescriptionFormat::Text, TDescriptionFormat::Binary}) {
    for (float v : values) {
      TOGLCamera cam(nullptr);
      cam.Position()->PutX(v);
      cam.Rotation()->PutZ(-v);
      cam.SetViewFar(v);
      TOGLCamera back(nullptr);
      ReadComponent(WriteComponent(cam, format), back);
      EXPECT_EQ(Bits(back.Position()->X()), Bits(v));
      EXPECT_EQ(Bits(back.Rotation()->Z()), Bits(-v));
      EXPECT_EQ(Bits(back.ViewFar()), Bits(v));
    }
  }
}

// A holder inside a root: the owner's constructor sets an ambient colour and a fog colour other than black.
struct HolderFixture : testing::Test {
  // Must be declared before `holder`: members are initialised in declaration order, and the
  // holder's constructor needs a finished root as its owner.
  TTestRoot root{nullptr};
  TSettingsHolder* holder = new TSettingsHolder(&root);
  HolderFixture() {
    root.SetName("Root");
    holder->SetName("Holder");
  }
  // Writes the root, reads it into `copy` and returns the holder inside that copy. The pointer
  // lasts until the next ReadBack or the end of the fixture, because reset destroys the previous
  // copy.
  TSettingsHolder* ReadBack(TDescriptionFormat format) {
    auto read = ReadNewComponent(WriteComponent(root, format));
    copy.reset(static_cast<TTestRoot*>(read.release()));
    return static_cast<TSettingsHolder*>(copy->FindComponent("Holder"));
  }
  std::unique_ptr<TTestRoot> copy;
};

TEST_F(HolderFixture, ZeroFogValuesComeBackThroughTheDefinedCopy) {
  // The published pass skips zeros, so only the defined copy can bring these back; a value missing
  // from the description keeps what the constructor set.
  holder->Fog()->SetDensity(0.0f);
  holder->Fog()->SetEndDepth(0.0f);
  holder->Coordinates()->SetLength(0.0f);
  const std::string text = WriteComponent(root);
  EXPECT_NE(text.find("    Fog.Color.Color = clWhite\n    Fog.Density = 0.0\n    Fog.StartDepth = 0.0\n"
                      "    Fog.EndDepth = 0.0\n"),
            std::string::npos)
      << text;
  for (TDescriptionFormat format : {TDescriptionFormat::Text, TDescriptionFormat::Binary}) {
    TSettingsHolder* back = ReadBack(format);
    EXPECT_EQ(back->Fog()->Density(), 0.0f);
    EXPECT_EQ(back->Fog()->EndDepth(), 0.0f);
    EXPECT_EQ(back->Coordinates()->Length(), 0.0f);
  }
}

TEST_F(HolderFixture, BlackSurvivesWhereTheOwnerStartsWithAnotherColour) {
  // The holder's constructor sets the ambient colour to 3355443, which is 0x333333. If black were
  // left out of the description, the read would end with that grey.
  holder->ColorAmbient()->SetColor(clBlack);
  holder->Fog()->Color()->SetColor(clBlack);
  const std::string text = WriteComponent(root);
  EXPECT_NE(text.find("ColorAmbient.Color = clBlack"), std::string::npos) << text;
  EXPECT_NE(text.find("Fog.Color.Color = clBlack"), std::string::npos) << text;
  for (TDescriptionFormat format : {TDescriptionFormat::Text, TDescriptionFormat::Binary}) {
    TSettingsHolder* back = ReadBack(format);
    EXPECT_EQ(back->ColorAmbient()->Color(), clBlack);
    EXPECT_EQ(back->Fog()->Color()->Color(), clBlack);
  }

  // A description that leaves the colours out still gets the constructor's.
  auto read = ReadNewComponent("object Root: TTestRoot\n  object Holder: TSettingsHolder\n  end\nend\n");
  const auto* plain = static_cast<TSettingsHolder*>(read->FindComponent("Holder"));
  EXPECT_EQ(plain->ColorAmbient()->Color(), 3355443);
  EXPECT_EQ(plain->Fog()->Color()->Color(), clWhite);
}

// The same rule for a root that is no form: its own constructor's colours are
// compared too, or black would come back as the constructor's grey.
TEST(StoredRoot, BlackSurvivesWhereTheRootStartsWithAnotherColour) {
  // Has no owner and is itself the outermost object of the description, unlike the fixture's
  // holder.
  TSettingsHolder holder(nullptr);
  holder.SetName("Holder");
  holder.ColorAmbient()->SetColor(clBlack);
  for (TDescriptionFormat format : {TDescriptionFormat::Text, TDescriptionFormat::Binary}) {
    const std::unique_ptr<TComponent> back = ReadNewComponent(WriteComponent(holder, format));
    EXPECT_EQ(static_cast<const TSettingsHolder&>(*back).ColorAmbient()->Color(), clBlack);
  }
}

TEST_F(HolderFixture, ValuesEqualToTheirDefaultsAreLeftOut) {
  const std::string text = WriteComponent(root);
  // `line` is searched for in the whole text, so a false row means it occurs nowhere, not even
  // inside a class name. "Camera" can be tested this way only because the fixture makes no
  // TOGLCamera.
  struct Case {
    const char* line;
    bool written;
  };
  const Case cases[] = {
      {"Fog.Enabled", false},
      {"Fog.Mode", false},
      {"Fog.Quality", false},
      {"Tag", false},
      {"Camera", false},
      {"OnPaint", false},
      // Without a declared default, Booleans and colours are always written.
      {"Coordinates.Visible = False", true},
      {"Coordinates.ColorY = clGreen", true},
  };
  for (const Case& c : cases) EXPECT_EQ(text.find(c.line) != std::string::npos, c.written) << c.line << "\n" << text;
}

}  // namespace
