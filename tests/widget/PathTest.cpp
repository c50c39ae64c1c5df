// The widget's camera path on a real display server: its keyframes give their
// poses exactly, a playback draws at most a frame per refresh and ends on
// exactly the last pose, a press or a key stops it, and settings files keep
// the keyframes bit for bit.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>
#include <vector>

#include "components/OGLCameraPath.h"
#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"

namespace {

// The defaulted comparison goes member by member, and QVector3D compares its floats exactly. A
// pose off by one rounding step therefore counts as different, which is what lets the tests ask
// for "exactly".
struct TWidgetPose {
  QVector3D position;
  QVector3D rotation;
  QVector3D target;
  friend bool operator==(const TWidgetPose&, const TWidgetPose&) = default;
};

TWidgetPose PoseOf(const OGLViewWidget& widget) {
  return {widget.cameraPosition(), widget.cameraRotation(), widget.navigationTarget()};
}

void SetPose(OGLViewWidget& widget, const TWidgetPose& pose) {
  widget.setNavigationTarget(pose.target);
  widget.setCameraPosition(pose.position);
  widget.setCameraRotation(pose.rotation);
}

// Three poses at uneven times, with coordinates no short decimal gives.
const std::vector<std::pair<double, TWidgetPose>> kKeys = {
    {0.0, {{0.1f, 0.2f, 2.3f}, {-10.7f, 3.3f, 0.0f}, {0.01f, -0.02f, 0.03f}}},
    {0.35, {{1.0f / 3.0f, -0.7f, 1.9f}, {20.1f, 45.9f, 0.0f}, {0.2f, 0.1f, -0.3f}}},
    {0.5, {{-1.25f, 0.4f, 2.0f / 7.0f}, {5.5f, 170.3f, 0.0f}, {-0.5f, 0.0f, 0.7f}}},
};

// A keyframe takes the pose the widget has at that moment, so each pose is set before its key is
// added. The widget is left standing on the last pose. A failed ASSERT here returns only from this
// helper, not from the calling test.
void AddKeys(OGLViewWidget& widget) {
  for (const auto& [time, pose] : kKeys) {
    SetPose(widget, pose);
    ASSERT_GE(widget.addKeyFrame(time), 0);
  }
}

class ViewWidgetPath : public testing::Test {
 protected:
  void SetUp() override {
    KeepGLDriverLoaded();
    widget.resize(80, 60);
    // The spy exists before show(), so a first frame swapped early is still recorded. If the wait
    // fails, the ASSERT makes gtest skip the test body.
    QSignalSpy first(&widget, &OGLViewWidget::frameSwapped);
    widget.show();
    ASSERT_TRUE(first.wait(10000)) << "no first frame";
    QTest::qWait(50);
  }

  // The whole refreshes that fit in the time, plus two for the partial ones at either end: at 60
  // Hz, 500 ms gives 30 + 2 = 32.
  static int MostFrames(qint64 ms) {
    const qreal rate = QGuiApplication::primaryScreen()->refreshRate();
    return static_cast<int>(rate * double(ms) / 1000.0) + 2;
  }

  OGLViewWidget widget;
};

TEST_F(ViewWidgetPath, EachKeyFrameTimeGivesItsPoseExactly) {
  AddKeys(widget);
  ASSERT_EQ(widget.keyFrameCount(), int(kKeys.size()));
  // AddKeys left the camera on the last keyframe; this pose matches none of them, so every match
  // below has to come from setPathTime.
  SetPose(widget, {{9, 9, 9}, {1, 2, 3}, {4, 4, 4}});
  for (const auto& [time, pose] : kKeys) {
    SCOPED_TRACE(time);
    widget.setPathTime(time);
    EXPECT_EQ(PoseOf(widget), pose);
  }
  // Beyond the ends, the ends' poses; between keyframes, neither neighbour.
  widget.setPathTime(-3);
  EXPECT_EQ(PoseOf(widget), kKeys.front().second);
  widget.setPathTime(7);
  EXPECT_EQ(PoseOf(widget), kKeys.back().second);
  widget.setPathTime(0.2);
  EXPECT_NE(PoseOf(widget), kKeys[0].second);
  EXPECT_NE(PoseOf(widget), kKeys[1].second);

  // Removal shifts the later indices down: index 2 was valid a moment ago, but the two keyframes
  // left are 0 and 1, so the second call must refuse it.
  EXPECT_TRUE(widget.removeKeyFrame(1));
  EXPECT_FALSE(widget.removeKeyFrame(2));
  EXPECT_EQ(widget.keyFrameCount(), 2);
  // A time that is not a number has no place in the order of keyframes; it is refused with -1
  // instead of an index.
  EXPECT_EQ(widget.addKeyFrame(std::nan("")), -1);
  widget.clearKeyFrames();
  EXPECT_EQ(widget.keyFrameCount(), 0);
}

TEST_F(ViewWidgetPath, AKeyFramesProjectionStepsAtItsTime) {
  SetPose(widget, kKeys[0].second);
  ASSERT_GE(widget.addKeyFrame(0.0), 0);
  // Changed between the two keys, so the first one stores Perspective and the second Orthographic.
  widget.setProjection(OGLViewWidget::Orthographic);
  SetPose(widget, kKeys[1].second);
  ASSERT_GE(widget.addKeyFrame(1.0), 0);
  // A projection cannot be blended as a pose can: halfway, at 0.5, the earlier keyframe's still
  // holds, and the switch comes at 1.0 itself.
  widget.setPathTime(0.5);
  EXPECT_EQ(widget.projection(), OGLViewWidget::Perspective);
  widget.setPathTime(1.0);
  EXPECT_EQ(widget.projection(), OGLViewWidget::Orthographic);
  EXPECT_EQ(PoseOf(widget), kKeys[1].second);
  widget.setPathTime(0.0);
  EXPECT_EQ(widget.projection(), OGLViewWidget::Perspective);
}

TEST_F(ViewWidgetPath, PlaybackDrawsAtMostAFramePerRefreshAndEndsOnTheLastPose) {
  AddKeys(widget);
  // Puts the camera in mid-path first, so the check on the first drawn pose shows that playPath
  // starts from the beginning and not from where the path stood.
  widget.setPathTime(0.2);
  std::vector<TWidgetPose> drawn;
  // The pose is read while the frame is being painted, so the list holds what each frame showed,
  // not what the camera became afterwards.
  QObject::connect(&widget, &OGLViewWidget::paintScene, [&] { drawn.push_back(PoseOf(widget)); });
  QSignalSpy playing(&widget, &OGLViewWidget::pathPlayingChanged);
  QSignalSpy animating(&widget, &OGLViewWidget::animatingChanged);
  QElapsedTimer clock;
  clock.start();
  widget.playPath();
  EXPECT_TRUE(widget.pathPlaying());
  EXPECT_FALSE(widget.animating()) << "the playback shows as animating";
  ASSERT_TRUE(playing.wait(5000));
  // wait() returns on the next emission only. If the start was signalled inside playPath, the
  // first wait already saw the end and the count is 2; otherwise it saw the start, and a second
  // wait is needed.
  ASSERT_TRUE(playing.count() == 2 || playing.wait(5000)) << "the playback did not end";
  const qint64 took = clock.elapsed();
  EXPECT_FALSE(widget.pathPlaying());
  EXPECT_EQ(playing.at(0).at(0).toBool(), true);
  EXPECT_EQ(playing.at(1).at(0).toBool(), false);
  EXPECT_EQ(animating.count(), 0);
  // The keyframes run from 0.0 to 0.5 s, so a playback in real time takes at least 500 ms.
  EXPECT_GE(took, 500) << "the playback ran ahead of the clock";

  ASSERT_GE(drawn.size(), 5u) << "the playback draws";
  EXPECT_LE(int(drawn.size()), MostFrames(took)) << "more frames than the display shows";
  EXPECT_EQ(drawn.front(), kKeys.front().second) << "it starts on the first pose";
  EXPECT_EQ(drawn.back(), kKeys.back().second) << "it ends on exactly the last pose";
  EXPECT_EQ(PoseOf(widget), kKeys.back().second);
  // Every pose drawn once: no frame of a stale pose in the middle.
  for (std::size_t i = 1; i + 1 < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]) << "frame " << i;

  const std::size_t after_end = drawn.size();
  QTest::qWait(200);
  EXPECT_EQ(drawn.size(), after_end) << "frames after the playback ended";
}

TEST_F(ViewWidgetPath, APlaybackGoesOnWithAnAnimationThatWasOnAndLeavesItOn) {
  AddKeys(widget);
  widget.setAnimating(true);
  QSignalSpy playing(&widget, &OGLViewWidget::pathPlayingChanged);
  widget.playPath();
  ASSERT_TRUE(playing.wait(5000));
  ASSERT_TRUE(playing.count() == 2 || playing.wait(5000));
  EXPECT_TRUE(widget.animating());
  // Created after the playback has ended, so the swap it waits for belongs to the animation that
  // was on before.
  QSignalSpy swapped(&widget, &OGLViewWidget::frameSwapped);
  EXPECT_TRUE(swapped.wait(1000)) << "the animation stopped with the playback";
  EXPECT_EQ(PoseOf(widget), kKeys.back().second);
}

TEST_F(ViewWidgetPath, APressOrAKeyStopsThePlaybackWhereItIs) {
  struct Case {
    const char* name;
    void (*press)(OGLViewWidget&);
  };
  for (const Case& c : {Case{"mouse press", [](OGLViewWidget& w) { QTest::mousePress(&w, Qt::LeftButton); }},
                        Case{"key", [](OGLViewWidget& w) { QTest::keyClick(&w, Qt::Key_A); }}}) {
    SCOPED_TRACE(c.name);
    // The second case would otherwise start with the first case's keyframes still in the path.
    widget.clearKeyFrames();
    SetPose(widget, {{0, 0, 2}, {0, 0, 0}, {0, 0, 0}});
    widget.addKeyFrame(0);
    SetPose(widget, {{5, 0, 2}, {0, 30, 0}, {1, 0, 0}});
    // Thirty seconds, far beyond the waits below, so only the press or the key can end the
    // playback within the test.
    widget.addKeyFrame(30);
    widget.playPath();
    QTest::qWait(150);
    ASSERT_TRUE(widget.pathPlaying());
    c.press(widget);
    EXPECT_FALSE(widget.pathPlaying());
    const TWidgetPose stopped = PoseOf(widget);
    // After 150 ms the playback is only about 0.5% into its time, but the comparison is exact, so
    // even a tiny move counts.
    EXPECT_NE(stopped, (TWidgetPose{{0, 0, 2}, {0, 0, 0}, {0, 0, 0}})) << "the playback did not move";
    QTest::qWait(150);
    EXPECT_EQ(PoseOf(widget), stopped) << "the camera moved after the stop";
    EXPECT_FALSE(widget.animating());
  }
}

// Without the fixture, as no widget here has to be shown.
TEST(ViewWidgetPathFile, SettingsFilesKeepTheKeyFramesBitForBit) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  OGLViewWidget saved;
  // Times and coordinates of a double's full precision, beyond the camera's floats.
  std::vector<TCameraKeyFrame> keys;
  for (int i = 0; i < 4; ++i) {
    TCameraKeyFrame key;
    // The times rise with i (0, about 0.449, 0.898 and 1.346), so the path's order matches that of
    // `keys` and both can be compared by index.
    key.time = std::numbers::pi * i / 7.0;
    key.pose.position = {std::sqrt(2.0) * i, 1.0 / 3.0, -std::numbers::e};
    key.pose.rotation = {0.1 * i, 45.0 / 7.0, 0.0};
    // 1e-300 would become zero in a float, and the last coordinate would lose digits, so any
    // passage through single precision shows.
    key.target = {1e-300, -0.1, 12345.678901234567};
    key.projection = i == 2 ? TCameraProjection::Orthographic : TCameraProjection::Perspective;
    keys.push_back(key);
    // Inserted straight into the path, because the widget's addKeyFrame would take the camera's
    // float pose.
    ASSERT_GE(saved.cameraPath()->InsertKeyFrame(key), 0);
  }
  for (const char* suffix : {".txt", ".bin"}) {
    SCOPED_TRACE(suffix);
    const QString path = dir.filePath(QString("settings") + suffix);
    ASSERT_TRUE(saved.saveSettings(path)) << saved.errorString().toStdString();
    OGLViewWidget loaded;
    // Loading must replace the keyframes, not add to them: with this one kept, the count would be
    // 5 instead of 4.
    loaded.addKeyFrame(99);
    ASSERT_TRUE(loaded.loadSettings(path)) << loaded.errorString().toStdString();
    ASSERT_EQ(loaded.keyFrameCount(), int(keys.size()));
    for (int i = 0; i < loaded.keyFrameCount(); ++i) EXPECT_EQ(loaded.cameraPath()->KeyFrame(i), keys[i]) << i;
    EXPECT_EQ(loaded.cameraPath()->Camera(), loaded.camera()) << "the path moves the widget's own camera";
  }

  // A file that fails after its path leaves the keyframes as they were.
  const QString text_path = dir.filePath("settings.txt");
  QFile file(text_path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray text = file.readAll();
  file.close();
  const qsizetype path_at = text.indexOf("TOGLCameraPath");
  ASSERT_GE(path_at, 0) << text.toStdString();
  // The first "end" indented by exactly two spaces after the path's name closes its block; deeper
  // ones have more spaces after the line break and do not match. The unknown property goes in just
  // before it, after the path's own contents.
  const qsizetype path_end = text.indexOf("\n  end", path_at);
  ASSERT_GE(path_end, 0) << text.toStdString();
  text.insert(path_end, "\n    Nonsense = 1");
  const QString broken_path = dir.filePath("broken.txt");
  QFile broken(broken_path);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write(text);
  broken.close();
  OGLViewWidget kept;
  kept.setCameraX(0.75f);
  kept.addKeyFrame(1.5);
  // A copy taken before the failing load, to compare with afterwards.
  const TCameraKeyFrame before = kept.cameraPath()->KeyFrame(0);
  EXPECT_FALSE(kept.loadSettings(broken_path));
  EXPECT_FALSE(kept.errorString().isEmpty());
  // One keyframe means that the failed load neither cleared the path nor left any of the file's
  // four in it; it also makes index 0 valid for the next check.
  ASSERT_EQ(kept.keyFrameCount(), 1);
  EXPECT_EQ(kept.cameraPath()->KeyFrame(0), before);
}

}  // namespace
