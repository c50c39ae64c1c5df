// OGLViewWidget in a form compiled from scene.ui by uic: the form's
// properties in the first frame, property writes, settings files.
#include <QFile>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUiLoader>
#include <cmath>
#include <limits>
#include <memory>

#include "WidgetTestSupport.h"
#include "components/OGLViewWidget.h"
#include "ui_scene.h"

namespace {

// Gives each test a fresh form made by uic, with a Scene already connected to its view. The
// members are destroyed in reverse order, so the scene and its connection go before the form,
// which owns the view.
class UicForm : public testing::Test {
 protected:
  void SetUp() override {
    ui.setupUi(&form);
    // Connected before anything is shown, so the very first frame runs draw() and is kept in
    // scene.first.
    QObject::connect(ui.view, &OGLViewWidget::paintScene, &scene, &Scene::draw);
  }

  // Shows `widget`, waits for its first frame and lets the exposes of the
  // showing pass, so that later frames are the test's own.
  static void ShowAndWaitForFrame(QWidget& widget, OGLViewWidget& view) {
    QSignalSpy frames(&view, &OGLViewWidget::paintScene);
    widget.show();
    ASSERT_TRUE(frames.wait(10000)) << "no frame";
    SettleFrames(&view);
  }

  static QVariantList Values(const OGLViewWidget& view) {
    QVariantList values;
    const QMetaObject& meta = OGLViewWidget::staticMetaObject;
    // Starting at propertyOffset() skips what QWidget and QObject declare. Geometry, window state
    // and the like may differ between two widgets whose settings are equal.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) values.append(meta.property(i).read(&view));
    return values;
  }

  QWidget form;
  Ui::SceneForm ui;
  Scene scene;
};

TEST_F(UicForm, FirstFrameShowsTheFormsProperties) {
  EXPECT_EQ(ui.view->backgroundColor(), QColor(0, 128, 128));
  EXPECT_EQ(ui.view->cameraZ(), 10.0f);
  EXPECT_TRUE(ui.view->lighting());
  ShowAndWaitForFrame(form, *ui.view);
  ASSERT_EQ(scene.first.size(), ui.view->size());
  ExpectSceneUi(scene.first);
  const QImage frame = ui.view->grabFrame();
  ASSERT_EQ(frame.size(), ui.view->size());
  ExpectSceneUi(frame);
  ExpectSceneUi(OnScreen(*ui.view, frame));
}

TEST_F(UicForm, AcceptedWritesRepaintOnceAndNotifyOnceRefusedOnesNeither) {
  ShowAndWaitForFrame(form, *ui.view);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    const char* property;
    QVariant value;
    // True means the write changes the value, emits the notify signal once and draws one frame;
    // false means it does none of the three.
    bool accepted;
  };
  // The rows run in order on one widget, so each starts from what the last one left: red is
  // refused the second time because the first row set it. NaN needs a row because it is unequal
  // even to itself, so a plain test for change would let it in; -0.0 equals 0.0 and changes
  // nothing. The angle's upper limit is inclusive: 180.0 is taken, and 180.5 then leaves it there.
  const Case cases[] = {
      {"a new colour", "backgroundColor", QColor(Qt::red), true},
      {"the same colour", "backgroundColor", QColor(Qt::red), false},
      {"an invalid colour", "backgroundColor", QColor(), false},
      {"lighting off", "lighting", false, true},
      {"an enum by its name", "cullFace", "cfFront", true},
      {"the fog's colour", "fogColor", QColor(Qt::blue), true},
      {"the fog's same colour", "fogColor", QColor(Qt::blue), false},
      {"a camera coordinate", "cameraX", 0.5, true},
      {"NaN", "cameraX", nan, false},
      {"-0 over 0", "cameraRotationY", -0.0, false},
      {"viewAngle 180", "viewAngle", 180.0, true},
      {"viewAngle above 180", "viewAngle", 180.5, false},
      {"viewNear 0", "viewNear", 0.0, false},
      {"viewNear below 0", "viewNear", -1.0, false},
      {"viewFar below viewNear", "viewFar", 0.01, true},
  };
  const QMetaObject& meta = OGLViewWidget::staticMetaObject;
  for (const Case& c : cases) {
    const QMetaProperty property = meta.property(meta.indexOfProperty(c.property));
    ASSERT_TRUE(property.isValid()) << c.property;
    // Read through the meta-property both times, so that before and after have the property's own
    // type whatever type the row holds.
    const QVariant before = property.read(ui.view);
    // The spy follows the signal the property itself declares, so a new row needs no signal named.
    QSignalSpy notified(ui.view, property.notifySignal());
    const int frames = scene.frames;
    ui.view->setProperty(c.property, c.value);
    // The repaint comes through the event loop; the wait lets it happen, and would also let a
    // second, unwanted frame be seen.
    QTest::qWait(60);
    const QVariant after = property.read(ui.view);
    EXPECT_EQ(after != before, c.accepted) << c.what;
    EXPECT_EQ(notified.count(), c.accepted ? 1 : 0) << c.what;
    // The count is tested first because first() on an empty list is not allowed. The signal must
    // carry the value as stored.
    if (c.accepted && notified.count() == 1) EXPECT_EQ(notified.first().first(), after) << c.what;
    EXPECT_EQ(scene.frames - frames, c.accepted ? 1 : 0) << c.what << ": frames drawn";
  }
  // The accepted writes are in the picture: red background, the square unlit.
  ui.view->setCameraX(0.0f);
  ui.view->setViewAngle(45.0f);
  ui.view->setViewFar(100.0f);
  ui.view->setCullFace(OGLViewWidget::cfNone);
  ExpectSceneUi(ui.view->grabFrame(), kOrange, qRgb(255, 0, 0));
}

TEST_F(UicForm, UpdateRepaintsTheView) {
  ShowAndWaitForFrame(form, *ui.view);
  const int frames = scene.frames;
  ui.view->update();
  ui.view->update();
  // Both requests are still waiting when the event loop starts here, so they merge into one frame.
  QTest::qWait(60);
  EXPECT_EQ(scene.frames - frames, 1) << "two requests, one frame";
}

TEST_F(UicForm, SettingsSavedAndLoadedInANewWidgetGiveTheSamePicture) {
  QTemporaryDir dir;
  ShowAndWaitForFrame(form, *ui.view);
  ui.view->setFogEnabled(true);
  ui.view->setFogMode(OGLViewWidget::fmLinear);
  ui.view->setFogStartDepth(8.0f);
  ui.view->setFogEndDepth(14.0f);
  ui.view->setFogColor(QColor(64, 64, 64));
  ui.view->setCoordinatesVisible(true);
  ui.view->setCoordinatesLength(2.5f);
  ui.view->setCameraRotationY(10.0f);
  ui.view->setPolygonMode(OGLViewWidget::pmLine);
  // Taken with grabFrame(), as the picture it is compared with below, so that both are made in the
  // same way.
  const QImage saved_frame = ui.view->grabFrame();
  for (const char* name : {"settings.dfm", "settings.bin"}) {
    const QString path = dir.filePath(name);
    ASSERT_TRUE(ui.view->saveSettings(path)) << ui.view->errorString().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Both sides are true for settings.dfm, whose text begins with "object", and both must be
    // false for settings.bin.
    EXPECT_EQ(file.read(6) == "object", QString(name).endsWith(".dfm")) << name << ": text or binary by extension";

    OGLViewWidget loaded;
    // The settings do not hold what paintScene() draws, so the new widget needs a scene of its own
    // for its picture to match.
    Scene loaded_scene;
    QObject::connect(&loaded, &OGLViewWidget::paintScene, &loaded_scene, &Scene::draw);
    loaded.resize(ui.view->size());
    // The widget is shown before it loads, so the settings are applied to a view that is already
    // drawing. It has no parent, hence it serves as both window and view.
    ShowAndWaitForFrame(loaded, loaded);
    QSignalSpy camera_z(&loaded, &OGLViewWidget::cameraZChanged);
    ASSERT_TRUE(loaded.loadSettings(path)) << name << ": " << loaded.errorString().toStdString();
    EXPECT_TRUE(loaded.errorString().isEmpty());
    // The camera's Z goes from the default 2 to the form's 10 in one step; passing through another
    // value would announce it more than once.
    EXPECT_EQ(camera_z.count(), 1) << name;
    EXPECT_EQ(Values(loaded), Values(*ui.view)) << name;
    // The images are compared exactly, pixel by pixel, with no tolerance.
    EXPECT_EQ(loaded.grabFrame(), saved_frame) << name;
  }
}

TEST_F(UicForm, AFailedLoadNamesThePlaceAndChangesNothing) {
  QTemporaryDir dir;
  struct Case {
    const char* what;
    const char* text;  // none: no file
    const char* message;
  };
  // The messages are fragments holding the line, and in some rows the column, of the fault.
  // CullFace stands on the fourth line of its text, hence ":4:"; Visible is on the third line
  // after four spaces, hence ":3:5:". The valid Lighting = False before the bad CullFace is there
  // to show that nothing read earlier is kept.
  const Case cases[] = {
      {"no file", nullptr, "cannot open"},
      {"a bad value after a good one",
       "object Settings: TOGLWidgetSettings\n"
       "  object View: TOGLView\n"
       "    Lighting = False\n"
       "    CullFace = cfSideways\n"
       "  end\n"
       "end\n",
       ":4:"},
      {"a control value of the view",
       "object Settings: TOGLWidgetSettings\n"
       "  object View: TOGLView\n"
       "    Visible = False\n"
       "  end\n"
       "end\n",
       ":3:5: Visible is not a view setting"},
      {"the camera renamed",
       "object Settings: TOGLWidgetSettings\n"
       "  object Camera: TOGLCamera\n"
       "    Name = 'Eye'\n"
       "  end\n"
       "end\n",
       ":3:5: Name is not a camera setting"},
      {"the view renamed",
       "object Settings: TOGLWidgetSettings\n"
       "  object View: TOGLView\n"
       "    Name = 'Eye'\n"
       "  end\n"
       "end\n",
       ":3:5: Name is not a view setting"},
      {"another object",
       "object Settings: TOGLWidgetSettings\n"
       "  object Other: TOGLCamera\n"
       "  end\n"
       "end\n",
       ":2:"},
      {"another root", "object Cam: TOGLCamera\nend\n", ":1:"},
      {"cut short", "object Settings: TOGLWidgetSettings\n  object View: TOGLView\n", ":"},
  };
  const QVariantList before = Values(*ui.view);
  for (const Case& c : cases) {
    const QString path = dir.filePath("bad.dfm");
    // Clears the previous row's file, so that a row without text really finds none. The result is
    // ignored because there may be nothing to remove.
    QFile::remove(path);
    if (c.text) {
      // The file object lives in this block alone: leaving it closes the file and writes out the
      // text before loadSettings() opens the path.
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.text);
    }
    // Comparing values would miss a setting that was applied and then put back; the signal would
    // give it away.
    QSignalSpy lighting(ui.view, &OGLViewWidget::lightingChanged);
    EXPECT_FALSE(ui.view->loadSettings(path)) << c.what;
    const QString error = ui.view->errorString();
    // The message must begin with the file's path, hold the row's fragment and fit on one line.
    EXPECT_TRUE(error.startsWith(path)) << c.what << ": " << error.toStdString();
    EXPECT_TRUE(error.contains(c.message)) << c.what << ": " << error.toStdString();
    EXPECT_FALSE(error.contains('\n')) << c.what;
    EXPECT_EQ(Values(*ui.view), before) << c.what;
    EXPECT_EQ(lighting.count(), 0) << c.what;
  }
}

TEST_F(UicForm, AFailedSaveSaysWhy) {
  QTemporaryDir dir;
  // The temporary folder is new, so none of these subfolders exist, and saving must fail without
  // creating them.
  EXPECT_FALSE(ui.view->saveSettings(dir.filePath("no/such/dir/s.dfm")));
  const QString error = ui.view->errorString();
  EXPECT_TRUE(error.startsWith(dir.filePath("no/such/dir/s.dfm: cannot write"))) << error.toStdString();
}

// The same form made by QUiLoader through the Designer plugin, in a program
// that links the package: with a shared package the plugin links the same
// library, so the widget it makes is this program's OGLViewWidget; a static
// package's plugin keeps its copy inside, a class of the same name only.
TEST(UiLoaderInALinkedProgram, CastsToTheProgramsClassWhenTheLibraryIsShared) {
  QUiLoader loader;
  QFile file(SCENE_UI);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::unique_ptr<QWidget> form(loader.load(&file));
  ASSERT_TRUE(form) << loader.errorString().toStdString();
  QWidget* made = form->findChild<QWidget*>("view");
  ASSERT_TRUE(made);
  EXPECT_STREQ(made->metaObject()->className(), "OGLViewWidget");
  // qobject_cast compares the meta-object itself and not the class name, so a second copy of the
  // class inside a plugin gives null even though className() matched above.
  auto* view = qobject_cast<OGLViewWidget*>(made);
  EXPECT_EQ(view != nullptr, OGL_PACKAGE_SHARED);
  // The typed call is made just where the cast worked; in the other case the widget can be reached
  // through its meta-object alone.
  if (view) EXPECT_EQ(view->cameraZ(), 10.0f);
}

}  // namespace
