// The camera path as a component: keyframes from its camera, poses written
// back into it, and keyframes through both encodings of a description.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "components/OGLCameraPath.h"
#include "platform/storedform/StoredForm.h"

namespace {

// Exercises the camera path in both directions: AddKeyFrame samples the camera into a list sorted
// by time, and SetPathTime writes the pose for a time back into the camera. InsertKeyFrame takes a
// complete keyframe and needs no camera, so the description tests use it to set up exact values.
// Those tests write a path out, read it back and compare bit patterns, in the text and the binary
// format; hand-written texts then cover what the reader refuses. This listener counts the camera's
// change notifications.
struct Listener {
  int calls = 0;
  void Heard(TObject*) { ++calls; }
};

TEST(CameraPath, TakesKeyFramesFromItsCameraInOrderOfTime) {
  TOGLCamera camera(nullptr);
  TOGLCameraPath path(nullptr);
  EXPECT_EQ(path.AddKeyFrame(0, {}), -1) << "no camera";
  path.SetCamera(&camera);

  camera.Position()->PutX(1.5f);
  camera.Rotation()->PutY(30.0f);
  // The result is the keyframe's index in time order: time 2 goes to 0, time 1 then goes in before
  // it at 0, and time 3 lands at 2.
  EXPECT_EQ(path.AddKeyFrame(2.0, {0, 0, -1}, TCameraProjection::Orthographic), 0);
  camera.Position()->PutX(-1.0f);
  EXPECT_EQ(path.AddKeyFrame(1.0, {}), 0);
  EXPECT_EQ(path.AddKeyFrame(3.0, {}), 2);
  ASSERT_EQ(path.KeyFrameCount(), 3);
  // Time 2 has moved to index 1 and keeps the camera as it was then, although X has changed since.
  // Y and Z were not set here, so they are a new camera's values; 0.2f is the float widened to
  // double, which is not equal to 0.2.
  EXPECT_EQ(path.KeyFrame(1),
            (TCameraKeyFrame{2.0, {{1.5, 0.2f, 2.0}, {0, 30, 0}}, {0, 0, -1}, TCameraProjection::Orthographic}));
  EXPECT_EQ(path.KeyFrame(0).pose.position.x, -1.0);
  EXPECT_EQ(path.StartTime(), 1.0);
  // Last time minus first: 3 - 1.
  EXPECT_EQ(path.Duration(), 2.0);

  // The same time again replaces the keyframe.
  camera.Position()->PutZ(7.0f);
  EXPECT_EQ(path.AddKeyFrame(2.0, {}), 1);
  EXPECT_EQ(path.KeyFrameCount(), 3);
  EXPECT_EQ(path.KeyFrame(1).pose.position.z, 7.0);
  // Replacing covers the whole keyframe: the call names no projection, so the default takes the
  // place of Orthographic.
  EXPECT_EQ(path.KeyFrame(1).projection, TCameraProjection::Perspective);

  // Times and coordinates that are no numbers are refused.
  EXPECT_EQ(path.AddKeyFrame(NAN, {}), -1);
  EXPECT_EQ(path.AddKeyFrame(INFINITY, {}), -1);
  EXPECT_EQ(path.AddKeyFrame(5.0, {NAN, 0, 0}), -1);
  // Time 5 was free, so the refused target left no partial keyframe behind.
  EXPECT_EQ(path.KeyFrameCount(), 3);

  // Valid indices are 0 to 2 here, so 3 is the first one past the end.
  EXPECT_FALSE(path.RemoveKeyFrame(3));
  EXPECT_FALSE(path.RemoveKeyFrame(-1));
  EXPECT_TRUE(path.RemoveKeyFrame(0));
  // The keyframe at time 1 was the first; with it gone the path starts at 2.
  EXPECT_EQ(path.StartTime(), 2.0);
  path.ClearKeyFrames();
  EXPECT_EQ(path.KeyFrameCount(), 0);
  // An empty path has a duration of 0 instead of failing for want of a first and last keyframe.
  EXPECT_EQ(path.Duration(), 0.0);
}

TEST(CameraPath, WritesThePoseAtThePathTimeIntoTheCamera) {
  TOGLCamera camera(nullptr);
  TOGLCameraPath path(nullptr);
  path.SetCamera(&camera);
  path.InsertKeyFrame({0, {{0, 0, 5}, {0, 0, 0}}, {0, 0, 0}, TCameraProjection::Perspective});
  path.InsertKeyFrame({2, {{5, 0, 0}, {0, 90, 0}}, {1, 0, 0}, TCameraProjection::Orthographic});

  Listener listener;
  // Bound after the camera is attached and the keyframes are in, so only SetPathTime's writes are
  // counted.
  camera.OnSettingsChange = TNotifyEvent::Bind<&Listener::Heard>(&listener);
  path.SetPathTime(2.0);
  EXPECT_EQ(path.PathTime(), 2.0);
  EXPECT_EQ(camera.Position()->X(), 5.0f);
  EXPECT_EQ(camera.Position()->Z(), 0.0f);
  EXPECT_EQ(camera.Rotation()->Y(), 90.0f);
  EXPECT_EQ(path.PathTarget(), (TPoint3D{1, 0, 0}));
  EXPECT_EQ(path.PathProjection(), TCameraProjection::Orthographic);
  // Several coordinates change at once, yet each group is announced a single time; writing them
  // one by one would give more calls.
  EXPECT_EQ(listener.calls, 2) << "once for the position, once for the rotation";

  path.SetPathTime(1.0);
  const TCameraKeyFrame mid = path.PoseAt(1.0);
  // The pose is computed in doubles while the camera holds floats, so the expected value is
  // narrowed the same way before comparing.
  EXPECT_EQ(camera.Position()->X(), static_cast<float>(mid.pose.position.x));
  EXPECT_EQ(camera.Rotation()->Y(), static_cast<float>(mid.pose.rotation.y));
  EXPECT_GT(camera.Rotation()->Y(), 0.0f);
  EXPECT_LT(camera.Rotation()->Y(), 90.0f);
  // Projection is not blended: between the keyframes at 0 and 2 the earlier one's still applies,
  // and Orthographic is reached at 2.
  EXPECT_EQ(path.PathProjection(), TCameraProjection::Perspective);
}

TEST(CameraPath, ForgetsItsCameraWhenTheCameraGoes) {
  TOGLCameraPath path(nullptr);
  auto camera = std::make_unique<TOGLCamera>(nullptr);
  path.SetCamera(camera.get());
  path.InsertKeyFrame({0, {{1, 2, 3}, {}}, {}, TCameraProjection::Perspective});
  // The path holds no ownership of the camera, so it has to notice this destruction and drop its
  // pointer.
  camera.reset();
  EXPECT_EQ(path.Camera(), nullptr);
  path.SetPathTime(0.0);  // nothing to write into, and no dangling one
  EXPECT_EQ(path.AddKeyFrame(1.0, {}), -1);
}

TEST(CameraPath, IsMadeByItsClassName) {
  const TClassInfo* info = FindClass("TOGLCameraPath");
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->CanConstruct());
  // Constructed without an owner, so the unique_ptr is what deletes it.
  std::unique_ptr<TComponent> made(info->Construct(nullptr));
  EXPECT_NE(dynamic_cast<TOGLCameraPath*>(made.get()), nullptr);
}

// --- Descriptions

// Keyframes whose numbers a decimal or a double would not carry: thirds, the
// smallest doubles, large ones, a negative zero.
void FillAwkward(TOGLCameraPath& path) {
  const double third = 1.0 / 3.0;
  // The times of the three keyframes ascend (-1/3, 0.1, 1e9 + 0.5), so they keep this order in the
  // list. The angles include the largest double below 90, which a short decimal would round up to
  // 90.
  path.InsertKeyFrame({-third,
                       {{third, -0.0, 1e300}, {std::nextafter(90.0, 0.0), -179.99999999999997, 0.1}},
                       {std::numeric_limits<double>::denorm_min(), 2.5, -7},
                       TCameraProjection::Perspective});
  // 0.2f and 0.2 side by side are different doubles, so passing either through a float or a short
  // decimal shows up.
  path.InsertKeyFrame({0.1, {{0.2f, 0.2, 2}, {10, 20, 30}}, {}, TCameraProjection::Orthographic});
  path.InsertKeyFrame({1e9 + 0.5, {{-1e-300, 3, 4}, {-45, 1e5, 0}}, {1, 1, 1}, TCameraProjection::Perspective});
}

void ExpectSameBits(const TPoint3D& a, const TPoint3D& b) {
  // Bits are compared because == treats -0.0 and 0.0 as equal and would miss a lost sign.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.x), std::bit_cast<std::uint64_t>(b.x));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.y), std::bit_cast<std::uint64_t>(b.y));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.z), std::bit_cast<std::uint64_t>(b.z));
}

void ExpectSameKeyFrames(const TOGLCameraPath& read, const TOGLCameraPath& written) {
  // Fatal, so the loop below does not index past the end of the shorter path.
  ASSERT_EQ(read.KeyFrameCount(), written.KeyFrameCount());
  for (int i = 0; i < read.KeyFrameCount(); ++i) {
    const TCameraKeyFrame& a = read.KeyFrame(i);
    const TCameraKeyFrame& b = written.KeyFrame(i);
    // Covers the projection, which the bit comparisons leave out, and prints which keyframe
    // differs.
    EXPECT_EQ(a, b) << "keyframe " << i;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.time), std::bit_cast<std::uint64_t>(b.time));
    ExpectSameBits(a.pose.position, b.pose.position);
    ExpectSameBits(a.pose.rotation, b.pose.rotation);
    ExpectSameBits(a.target, b.target);
  }
}

// Carries the description format as its parameter, so every TEST_P below runs once for text and
// once for binary.
class PathDescription : public testing::TestWithParam<TDescriptionFormat> {};

TEST_P(PathDescription, KeepsEveryKeyFrameToTheBit) {
  TOGLCameraPath path(nullptr);
  path.SetName("Path");
  FillAwkward(path);
  const std::string data = WriteComponent(path, GetParam());
  const std::unique_ptr<TComponent> read = ReadNewComponent(data);
  // Null if the description produced another class, which the next line turns into a failure
  // before the copy is used.
  const auto* copy = dynamic_cast<const TOGLCameraPath*>(read.get());
  ASSERT_NE(copy, nullptr);
  ExpectSameKeyFrames(*copy, path);
  // And written again, the same bytes.
  EXPECT_EQ(WriteComponent(*copy, GetParam()), data);
}

TEST_P(PathDescription, KeepsItsCameraByName) {
  // Camera and path share one root, so that both are in the same description and the path's
  // reference can be found again by name.
  TOGLComponent root(nullptr);
  root.SetName("Scene");
  auto* camera = new TOGLCamera(&root);
  camera->SetName("Cam");
  auto* path = new TOGLCameraPath(&root);
  path->SetName("Path");
  path->SetCamera(camera);
  path->InsertKeyFrame({0, {{1, 2, 3}, {4, 5, 6}}, {}, TCameraProjection::Perspective});

  const std::unique_ptr<TComponent> read = ReadNewComponent(WriteComponent(root, GetParam()));
  ASSERT_NE(read, nullptr);
  auto* read_path = dynamic_cast<TOGLCameraPath*>(read->FindComponent("Path"));
  auto* read_camera = dynamic_cast<TOGLCamera*>(read->FindComponent("Cam"));
  ASSERT_NE(read_path, nullptr);
  ASSERT_NE(read_camera, nullptr);
  // Compares pointers: the reference must lead to the camera that was read along with the path,
  // not to the original, which is still alive.
  EXPECT_EQ(read_path->Camera(), read_camera);
  ExpectSameKeyFrames(*read_path, *path);
}

TEST_P(PathDescription, ReplacesTheKeyFramesItHeld) {
  TOGLCameraPath written(nullptr);
  written.InsertKeyFrame({5, {{1, 1, 1}, {}}, {}, TCameraProjection::Perspective});
  TOGLCameraPath path(nullptr);
  FillAwkward(path);
  // Reads one keyframe into a path that already holds three. The counts match only if the old ones
  // are dropped, since none of their times is 5 and merging would leave four.
  ReadComponent(WriteComponent(written, GetParam()), path);
  ExpectSameKeyFrames(path, written);
}

INSTANTIATE_TEST_SUITE_P(Formats, PathDescription,
                         testing::Values(TDescriptionFormat::Text, TDescriptionFormat::Binary),
                         [](const testing::TestParamInfo<TDescriptionFormat>& format) {
                           // Becomes the suffix of the test name, so a failure tells which format
                           // it came from.
                           return format.param == TDescriptionFormat::Text ? "Text" : "Binary";
                         });

TEST(PathDescriptionText, NamesEachKeyFramesValues) {
  TOGLCameraPath path(nullptr);
  path.SetName("Path");
  path.InsertKeyFrame({0.5, {{1, 2, 3}, {4, 5, 6}}, {7, 8, 9}, TCameraProjection::Orthographic});
  // Without a format argument the result is text. The time comes first in each group, as the
  // reader requires, and whole numbers keep their ".0", while the projection is written as an
  // integer, 1 for Orthographic.
  EXPECT_EQ(WriteComponent(path),
            "object Path: TOGLCameraPath\n"
            "  Key0Time = 0.5\n"
            "  Key0PositionX = 1.0\n"
            "  Key0PositionY = 2.0\n"
            "  Key0PositionZ = 3.0\n"
            "  Key0RotationX = 4.0\n"
            "  Key0RotationY = 5.0\n"
            "  Key0RotationZ = 6.0\n"
            "  Key0TargetX = 7.0\n"
            "  Key0TargetY = 8.0\n"
            "  Key0TargetZ = 9.0\n"
            "  Key0Projection = 1\n"
            "end\n");
}

// Descriptions that no writer makes: refused with one error that says why.
TEST(PathDescriptionText, RefusesKeyFramesOutOfOrder) {
  struct Case {
    const char* name;
    const char* values;
    const char* message;
  };
  // A KeyNTime line is what brings keyframe N into being, so N must be the next free index and its
  // time later than the one before. The other values are accepted only for the newest keyframe:
  // once Key1Time has been read, Key0TargetX no longer exists. Each message is a part of the
  // expected error text.
  const Case cases[] = {
      {"value before its time", "Key0PositionX = 1.0\n", "Key0PositionX does not exist"},
      {"second keyframe first", "Key1Time = 1.0\n", "Key1Time does not exist"},
      {"times going back", "Key0Time = 1.0\nKey1Time = 0.5\n", "Key1Time must come after"},
      {"the same time twice", "Key0Time = 1.0\nKey1Time = 1.0\n", "Key1Time must come after"},
      {"no number", "Key0Time = NAN\n", "Key0Time must be a finite number"},
      {"an infinite coordinate", "Key0Time = 0.0\nKey0TargetY = INF\n", "Key0TargetY must be a finite number"},
      {"unknown projection", "Key0Time = 0.0\nKey0Projection = 2\n", "Key0Projection must be 0 or 1"},
      {"a float for the projection", "Key0Time = 0.0\nKey0Projection = 1.0\n", ""},
      {"an earlier keyframe's value", "Key0Time = 0.0\nKey1Time = 1.0\nKey0TargetX = 1.0\n",
       "Key0TargetX does not exist"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("object Path: TOGLCameraPath\n") + c.values + "end\n";
    try {
      ReadNewComponent(text);
      // Reached only when the read did not throw; it is non-fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << c.name << ": read";
    } catch (const EReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(PathDescriptionText, HoldsAtMostItsLimitOfKeyFrames) {
  std::string text = "object Path: TOGLCameraPath\n";
  // Runs one past the limit: with the 65536 named in the expected message, i goes from 0 to 65536,
  // which makes 65537 keyframes. The times rise by 1, so nothing but the number of keyframes can
  // be refused.
  for (int i = 0; i <= TOGLCameraPath::kMaxKeyFrames; ++i)
    text += "Key" + std::to_string(i) + "Time = " + std::to_string(i) + ".0\n";
  text += "end\n";
  try {
    ReadNewComponent(text);
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("at most 65536 keyframes"), std::string::npos) << e.what();
  }
}

}  // namespace
