// scene.ui edited in Designer's own form editor, with the installed plugin
// found through QT_PLUGIN_PATH: the widget shows its background only, the
// property editor lists the widget's properties, and a value set there is
// saved in the form and read back by QUiLoader.
#include <QBuffer>
#include <QDesignerComponents>
#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowInterface>
#include <QDesignerFormWindowManagerInterface>
#include <QDesignerIntegration>
#include <QDesignerPropertySheetExtension>
#include <QExtensionManager>
#include <QFile>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>

#include "WidgetTestSupport.h"

namespace {

// Gives each test its own form editor with scene.ui loaded into it. The tests then reach the same
// widget two ways: through view, the live object inside the form, and through sheet, the property
// list Designer edits it by.
class DesignerForm : public testing::Test {
 protected:
  void SetUp() override {
    core = QDesignerComponents::createFormEditor(nullptr);
    // Comes before setContents(): the form makes its custom widgets through the loaded plugins, so
    // without them view would not be a real OGLViewWidget.
    QDesignerComponents::initializePlugins(core);
    QDesignerComponents::initializeResources();
    core->setWidgetBox(QDesignerComponents::createWidgetBox(core, nullptr));
    core->setPropertyEditor(QDesignerComponents::createPropertyEditor(core, nullptr));
    integration = std::make_unique<QDesignerIntegration>(core);
    form = core->formWindowManager()->createFormWindow();
    QFile ui(SCENE_UI);
    ASSERT_TRUE(ui.open(QIODevice::ReadOnly));
    ASSERT_TRUE(form->setContents(&ui));
    view = form->mainContainer()->findChild<QWidget*>("view");
    // A fatal failure in SetUp() skips the test body but TearDown() still runs, which is why the
    // pointers start out null: deleting a null form or core does nothing.
    ASSERT_TRUE(view);
    sheet = qt_extension<QDesignerPropertySheetExtension*>(core->extensionManager(), view);
    ASSERT_TRUE(sheet);
  }

  // Goes in reverse order of making, since the form and the integration both refer to core and
  // must be gone before it.
  void TearDown() override {
    delete form;
    integration.reset();
    delete core;
  }

  QDesignerFormEditorInterface* core = nullptr;
  std::unique_ptr<QDesignerIntegration> integration;
  QDesignerFormWindowInterface* form = nullptr;
  // Borrowed, as is sheet: view belongs to the form and goes with it, so TearDown() deletes
  // neither.
  QWidget* view = nullptr;
  QDesignerPropertySheetExtension* sheet = nullptr;
};

TEST_F(DesignerForm, TheWidgetShowsItsBackgroundOnly) {
  EXPECT_STREQ(view->metaObject()->className(), "OGLViewWidget");
  // Connected by signature text because view is just a QWidget pointer here; the class itself
  // comes from the plugin at run time.
  QSignalSpy frames(view, SIGNAL(paintScene()));
  const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(shown.isNull());
  int other = 0;
  // Counts the pixels that differ from kTeal. The mask drops the alpha byte on both sides, so just
  // red, green and blue are compared.
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) other += (shown.pixel(x, y) & RGB_MASK) != (kTeal & RGB_MASK);
  EXPECT_EQ(other, 0) << "pixels other than the background";
  EXPECT_TRUE(view->findChildren<QWidget*>().isEmpty()) << "no window of the view's own";
  EXPECT_EQ(frames.count(), 0);
}

TEST_F(DesignerForm, ThePropertyEditorListsEverySettingAndSavesWhatIsSetThere) {
  QStringList listed;
  // The group is the name of the class that declares the property, so what comes from QWidget is
  // left out, as is whatever the sheet hides.
  for (int i = 0; i < sheet->count(); ++i) {
    if (sheet->propertyGroup(i) == "OGLViewWidget" && sheet->isVisible(i)) listed << sheet->propertyName(i);
  }
  // The lists are compared in order as well as in content: a property added to the widget, renamed
  // or moved needs the same change at the same place here.
  const QStringList expected = {"colorAmbient",
                                "antialiasing",
                                "backgroundColor",
                                "coordinatesVisible",
                                "coordinatesLength",
                                "coordinatesColorX",
                                "coordinatesColorY",
                                "coordinatesColorZ",
                                "cullFace",
                                "dithering",
                                "fogEnabled",
                                "fogMode",
                                "fogDensity",
                                "fogStartDepth",
                                "fogEndDepth",
                                "fogColor",
                                "fogQuality",
                                "lighting",
                                "perspectiveCorrection",
                                "polygonMode",
                                "shadeModel",
                                "cameraX",
                                "cameraY",
                                "cameraZ",
                                "cameraRotationX",
                                "cameraRotationY",
                                "cameraRotationZ",
                                "viewNear",
                                "viewFar",
                                "viewAngle",
                                "navigation",
                                "samples",
                                "swapInterval",
                                "animating",
                                "selectionMode",
                                "hoverPicking",
                                "rubberBandSelection",
                                "faceSelection",
                                "selectionColor",
                                "hoverColor",
                                "sceneRadius",
                                "fitMargin",
                                "zoomToCursor",
                                "projection",
                                "transitionDuration",
                                "axesGizmo",
                                "showFrameRate"};
  EXPECT_EQ(listed, expected);

  // Set in the editor as a user types them, refused ones included.
  struct Edit {
    const char* property;
    QVariant value;
    QVariant kept;
  };
  const Edit edits[] = {
      {"cameraY", 3.5, 3.5},
      {"viewAngle", 200.0, 45.0},  // refused: the angle stays
      {"coordinatesVisible", true, true},
  };
  for (const Edit& e : edits) {
    const int index = sheet->indexOf(e.property);
    // indexOf() gives -1 for a name the sheet does not know, which must not reach setProperty().
    ASSERT_GE(index, 0) << e.property;
    sheet->setProperty(index, e.value);
    // The form writes out the properties marked as changed, and setting a value through the sheet
    // does not mark it. Without this call cameraY would be missing from the saved text.
    sheet->setChanged(index, true);
    // Read from the live widget, not from the sheet, so a refusal by the setter shows: 200 goes in
    // for viewAngle and 45 comes back. The numbers used are exact in binary, so a float property
    // equals the double given here.
    EXPECT_EQ(view->property(e.property), e.kept) << e.property;
  }

  QByteArray saved = form->contents().toUtf8();
  EXPECT_TRUE(saved.contains("<property name=\"cameraY\">")) << saved.toStdString();
  // The buffer reads saved in place without copying it, so saved has to outlive it.
  QBuffer buffer(&saved);
  QUiLoader loader;
  // Loaded without a parent, so the unique_ptr is the sole owner of the whole form.
  const std::unique_ptr<QWidget> loaded(loader.load(&buffer));
  ASSERT_TRUE(loaded) << loader.errorString().toStdString();
  const QWidget* loaded_view = loaded->findChild<QWidget*>("view");
  ASSERT_TRUE(loaded_view);
  for (const Edit& e : edits) EXPECT_EQ(loaded_view->property(e.property), e.kept) << e.property;
  // No edit touched cameraZ, so this checks that the round trip leaves the other values as they
  // were.
  EXPECT_EQ(loaded_view->property("cameraZ"), 10.0);
}

// The widget box shows the plugin's entry with its icon, tooltip and what's-this.
TEST(DesignerPlugin, TheWidgetBoxEntryHasAnIconAndSaysWhatTheWidgetIs) {
  // Loads the plugin straight from its file, with no form editor. If that fails, instance() is
  // null, the cast passes the null on, and the loader's error string tells why.
  QPluginLoader loader(qEnvironmentVariable("QT_PLUGIN_PATH") + "/designer/liboglviewwidgetplugin.so");
  auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
  ASSERT_TRUE(plugin) << loader.errorString().toStdString();
  const QIcon icon = plugin->icon();
  ASSERT_FALSE(icon.isNull());
  const QImage image = icon.pixmap(QSize(22, 22)).toImage();
  ASSERT_FALSE(image.isNull());
  // Drawn, not empty: some pixels are opaque.
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
  // The bound follows the image's real size, which may differ from the size asked for. At 22 by 22
  // there are 484 pixels, so at least 243 must be fully opaque.
  EXPECT_GT(opaque, image.width() * image.height() / 2);
  EXPECT_TRUE(plugin->toolTip().contains("OpenGL")) << plugin->toolTip().toStdString();
  EXPECT_TRUE(plugin->whatsThis().contains("paintScene()")) << plugin->whatsThis().toStdString();
}

}  // namespace
