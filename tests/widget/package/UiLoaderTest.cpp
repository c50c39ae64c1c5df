// scene.ui loaded at run time by QUiLoader, which makes the OGLViewWidget
// through the installed Designer plugin; and the plugin as Designer uses it.
// Nothing here links the package: the widget is reached through Qt's
// meta-object system only, as a program that loads forms reaches it.
#include <QDesignerFormEditorInterface>
#include <QFile>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>
#include <utility>

#include "WidgetTestSupport.h"

namespace {

// The package's Designer plugins; QT_PLUGIN_PATH names the folder above.
QString PluginDir() { return qEnvironmentVariable("OGL_PACKAGE_PREFIX") + "/plugins/designer"; }

// Calls grabFrame() by name through the meta-object. If the call cannot be made, a failure is
// recorded and the caller gets a null image, so the checks on the picture fail too.
QImage GrabFrame(QObject* view) {
  QImage frame;
  EXPECT_TRUE(QMetaObject::invokeMethod(view, "grabFrame", Q_RETURN_ARG(QImage, frame)));
  return frame;
}

TEST(UiLoader, FindsThePluginThroughQtPluginPathOrAnAddedPath) {
  QUiLoader loader;
  EXPECT_TRUE(loader.availableWidgets().contains("OGLViewWidget"));
  // Clearing drops the paths the loader took from the environment. The widget has to vanish first,
  // or its presence after addPluginPath() would not show that the added path was enough.
  loader.clearPluginPaths();
  EXPECT_FALSE(loader.availableWidgets().contains("OGLViewWidget"));
  loader.addPluginPath(PluginDir());
  EXPECT_TRUE(loader.availableWidgets().contains("OGLViewWidget"));
}

TEST(UiLoader, FirstFrameShowsTheFormsPropertiesAndWritesGoThroughTheComponents) {
  QUiLoader loader;
  QFile ui(SCENE_UI);
  ASSERT_TRUE(ui.open(QIODevice::ReadOnly));
  const std::unique_ptr<QWidget> form(loader.load(&ui));
  ASSERT_TRUE(form) << loader.errorString().toStdString();
  QWidget* view = form->findChild<QWidget*>("view");
  ASSERT_TRUE(view);
  EXPECT_STREQ(view->metaObject()->className(), "OGLViewWidget");
  // These values are read before the form is shown, so they come from loading it and not from a
  // first frame.
  EXPECT_EQ(view->property("backgroundColor").value<QColor>(), QColor(0, 128, 128));
  EXPECT_EQ(view->property("cameraZ").toFloat(), 10.0f);
  EXPECT_EQ(view->property("lighting").toBool(), true);

  // Declared after the form, the scene is destroyed before it; a QObject's connections end with
  // it, so the view cannot call a scene that is gone.
  Scene scene;
  // A connection made from text is resolved at run time, so a misspelt or absent signal shows up
  // here as false and not as a build error.
  ASSERT_TRUE(QObject::connect(view, SIGNAL(paintScene()), &scene, SLOT(draw())));
  QSignalSpy frames(view, SIGNAL(paintScene()));
  form->show();
  ASSERT_TRUE(frames.wait(10000)) << "no frame";
  // The same picture is checked in three places: read back inside the first frame, grabbed from
  // the view, and as the display server shows it.
  ExpectSceneUi(scene.first);
  const QImage frame = GrabFrame(view);
  ExpectSceneUi(frame);
  ExpectSceneUi(OnScreen(*view, frame));

  // Refused by the camera, accepted by the view; each repaints only when it changed something.
  QSignalSpy near(view, SIGNAL(viewNearChanged(float)));
  SettleFrames(view);
  // Taken after the frames caused by showing and grabbing have died down; a late one would
  // otherwise be counted as a repaint made by the writes below.
  const int before = scene.frames;
  view->setProperty("viewNear", 0.0);
  QTest::qWait(60);
  // Zero is refused, so the near plane keeps its 0.1, and there is neither a signal nor a frame.
  EXPECT_EQ(view->property("viewNear").toFloat(), 0.1f);
  EXPECT_EQ(near.count(), 0);
  EXPECT_EQ(scene.frames, before);
  view->setProperty("lighting", false);
  QTest::qWait(60);
  EXPECT_EQ(scene.frames, before + 1);
  // Without lighting the square has its plain colour. The grab draws a frame of its own, so it
  // comes after the count.
  ExpectSceneUi(GrabFrame(view), kOrange);
}

TEST(DesignerPlugin, CreatesTheWidgetInDesignModeDrawingOnlyTheBackground) {
  QPluginLoader plugin(PluginDir() + "/liboglviewwidgetplugin.so");
  ASSERT_TRUE(plugin.load()) << plugin.errorString().toStdString();
  auto* widgets = qobject_cast<QDesignerCustomWidgetInterface*>(plugin.instance());
  ASSERT_TRUE(widgets);
  EXPECT_EQ(widgets->name(), "OGLViewWidget");
  EXPECT_EQ(widgets->includeFile(), "components/OGLViewWidget.h");
  EXPECT_TRUE(widgets->domXml().contains("class=\"OGLViewWidget\""));
  EXPECT_FALSE(widgets->isContainer());
  QDesignerFormEditorInterface core;  // as Designer initialises its plugins
  widgets->initialize(&core);
  EXPECT_TRUE(widgets->isInitialized());

  QWidget form;
  form.resize(200, 150);
  QWidget* view = widgets->createWidget(&form);
  ASSERT_TRUE(view);
  view->setGeometry(0, 0, 200, 150);
  EXPECT_TRUE(view->setProperty("backgroundColor", QColor(0, 128, 128)));
  Scene scene;
  QObject::connect(view, SIGNAL(paintScene()), &scene, SLOT(draw()));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // An exposed window may still have paints waiting; this gives an unwanted scene time to show
  // itself before the count is read.
  QTest::qWait(100);

  EXPECT_EQ(scene.frames, 0) << "no scene in design mode";
  EXPECT_TRUE(view->findChildren<QWidget*>().isEmpty()) << "no window of the view's own";
  // One picture is painted through Qt and the other comes from the widget's own grabFrame();
  // design mode must give the plain background in both.
  for (const QImage& picture : {view->grab().toImage().convertToFormat(QImage::Format_RGB32), GrabFrame(view)}) {
    // The size is compared in pixels with the widget's logical size, so the test expects a device
    // pixel ratio of 1.
    ASSERT_EQ(picture.size(), QSize(200, 150));
    int other = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) other += (picture.pixel(x, y) & RGB_MASK) != (kTeal & RGB_MASK);
    EXPECT_EQ(other, 0) << "pixels other than the background";
  }
  // Counted again because the two grabs came after the first check.
  EXPECT_EQ(scene.frames, 0);

  // The enumerations with the components' value names, as the property editor offers them.
  const QMetaObject* meta = view->metaObject();
  // The names stand in the order of their values, starting at 0.
  const std::pair<const char*, QStringList> enums[] = {
      {"cullFace", {"cfNone", "cfFront", "cfBack"}},
      {"fogMode", {"fmLinear", "fmExp", "fmExp2"}},
      {"fogQuality", {"quFastest", "quNicest", "quDontCare"}},
      {"perspectiveCorrection", {"quFastest", "quNicest", "quDontCare"}},
      {"polygonMode", {"pmPoint", "pmLine", "pmFill"}},
      {"shadeModel", {"smFlat", "smSmooth"}},
  };
  for (const auto& [name, keys] : enums) {
    const QMetaProperty property = meta->property(meta->indexOfProperty(name));
    ASSERT_TRUE(property.isEnumType()) << name;
    QStringList listed;
    for (int i = 0; i < property.enumerator().keyCount(); ++i) {
      // Position and value must agree, with no gaps: for polygonMode, pmPoint is 0, pmLine 1 and
      // pmFill 2.
      EXPECT_EQ(property.enumerator().value(i), i) << name;
      listed << property.enumerator().key(i);
    }
    EXPECT_EQ(listed, keys) << name;
  }
  // Deleting the child takes it out of the form's list of children, so the form does not delete it
  // a second time.
  delete view;
}

}  // namespace
