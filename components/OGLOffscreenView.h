/// @file
/// OGLOffscreenView: a scene drawn into pictures, with no widget on screen and no display.
///
///   QApplication app(argc, argv);  // with no display: QT_QPA_PLATFORM=offscreen
///   OGLOffscreenView scene(QSize(640, 400));
///   scene.setProperty("backgroundColor", QColor(Qt::darkCyan));
///   scene.setProperty("cameraZ", 3.0);
///   scene.setPaintCallback([&] {
///     glBegin(GL_TRIANGLES); ... glEnd();
///     scene.drawText(QVector3D(0, 1, 0), "apex");
///   });
///   if (!scene.saveImage("scene.png", QSize(3840, 2400))) qWarning() << scene.errorString();
///
/// It owns a view, its camera, its settings and its models as OGLViewWidget
/// does, and draws them the same way: the pictures are those a widget of
/// size() with the same settings gives with renderImage, pixel for pixel.
/// Nothing is ever shown. It needs a QApplication; with no display, Qt's
/// offscreen platform, where the view draws through Mesa's surfaceless EGL.
/// It belongs to the thread that made it, the GUI thread.
#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVector3D>
#include <functional>
#include <memory>

#include "platform/model/Export.h"

class TOGLView;
class TOGLCamera;
class TOGLCameraPath;
class TOGLModel;
class OGLOffscreenViewPrivate;

/// A view, its camera and its settings with no window: pictures at any size, drawn offscreen.
class OGL_EXPORT OGLOffscreenView {
 public:
  /// A scene whose screen is `size` logical pixels: the size pictures are
  /// scaled from (lines, points and overlays grow with a picture's height
  /// over it) and the size of saveImage's picture when it is given none.
  explicit OGLOffscreenView(const QSize& size = QSize(400, 250));
  /// Frees the view's GL objects and its context.
  ~OGLOffscreenView();
  OGLOffscreenView(const OGLOffscreenView&) = delete;
  OGLOffscreenView& operator=(const OGLOffscreenView&) = delete;

  ///@{
  /// The scene's screen, logical pixels (an empty size is refused).
  QSize size() const;
  void setSize(const QSize& size);
  ///@}

  ///@{
  /// The scene's settings by OGLViewWidget's property names and types
  /// (backgroundColor, cameraZ, viewAngle, lighting, coordinatesVisible,
  /// axesGizmo, samples, projection ...), with that widget's defaults and
  /// rules: setProperty returns false for a name it has not, or a value it
  /// refuses or cannot convert. QWidget's own properties are not the scene's.
  bool setProperty(const char* name, const QVariant& value);
  QVariant property(const char* name) const;
  ///@}

  ///@{
  /// The components behind it, for what the properties do not cover.
  TOGLView* view() const;
  TOGLCamera* camera() const;
  TOGLCameraPath* cameraPath() const;
  ///@}
  /// Sets the camera to the camera path's pose at `t` seconds (as OGLViewWidget::setPathTime).
  void setPathTime(double t);

  /// The paint code: called inside every frame of a picture with the view's
  /// context current and the frame's state set, as OGLViewWidget::paintScene
  /// is (each tile of a tiled picture runs it once). An empty function draws
  /// nothing more than the settings do.
  void setPaintCallback(std::function<void()> paint);
  ///@{
  /// From the paint code: text at a logical point or at a world point, as
  /// OGLViewWidget::drawText draws it.
  void drawText(QPointF pos, const QString& text);
  void drawText(const QVector3D& world, const QString& text);
  ///@}
  /// From the paint code: the picture's height over the screen's in device pixels (TOGLView::PictureScale).
  double pictureScale() const;

  ///@{
  /// Models, as OGLViewWidget::addModel reads and draws them: addModel gives
  /// the model's id, or -1 with errorString() set.
  int addModel(const QString& path);
  bool removeModel(int id);
  void clearModels();
  TOGLModel* model(int id) const;
  ///@}

  ///@{
  /// The view's and the camera's settings in the widget's settings files
  /// (OGLViewWidget::loadSettings): false with errorString() set on failure.
  bool loadSettings(const QString& path);
  bool saveSettings(const QString& path);
  ///@}

  ///@{
  /// A picture of `size` device pixels (an empty size: the screen's device
  /// size), as OGLViewWidget::renderImage draws it: null, with errorString()
  /// set, when it cannot be drawn. saveImage writes it in the format the
  /// extension names, whole or not at all (OGLViewWidget::saveImage).
  QImage renderImage(const QSize& size = {});
  bool saveImage(const QString& path, const QSize& size = {});
  ///@}
  /// The one line that tells why the last call that failed did.
  QString errorString() const;

 private:
  std::unique_ptr<OGLOffscreenViewPrivate> d_;
};
