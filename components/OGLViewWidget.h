// OGLViewWidget: the OpenGL view and its own camera as a Qt widget.
//
//   auto* view = new OGLViewWidget(window);
//   view->setBackgroundColor(Qt::darkCyan);
//   view->setCameraZ(5);
//   QObject::connect(view, &OGLViewWidget::paintScene, [] { glBegin(GL_TRIANGLES); ... glEnd(); });
//
// The widget owns a TOGLView and a TOGLCamera and shows the view's window
// filling the widget. Every published setting of the two is a Qt property,
// named after it in lower camel case, so setProperty, Qt Designer and .ui
// files set them. A write goes through the component's own write accessor:
// a refused value (viewNear 0, viewAngle 200, an invalid colour) changes
// nothing, and the NOTIFY signal comes only when the value really changed.
// Colours take red, green and blue; alpha is dropped. The components hold
// single-precision values: the accessors and signals are float, the Qt
// properties double, the one floating type Designer saves and QUiLoader reads.
//
// paintScene() is emitted inside every frame, with the view's context current
// and the frame's state set: model-view matrix mode with the eye transform
// loaded, depth test on, lighting as the `lighting` property says, white as
// the current colour. Draw with plain OpenGL calls; the frame swaps after the
// slots return. A subclass draws in drawScene().
//
// In design mode (Qt Designer's form editor) the widget shows its background
// colour only: no window, no GL context, no paintScene.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector3D>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/model/Export.h"

class TOGLView;
class TOGLCamera;
struct TOGLViewWidgetParts;

class OGL_EXPORT OGLViewWidget : public QWidget {
  Q_OBJECT

  Q_PROPERTY(QColor colorAmbient READ colorAmbient WRITE setColorAmbient NOTIFY colorAmbientChanged)
  Q_PROPERTY(bool antialiasing READ antialiasing WRITE setAntialiasing NOTIFY antialiasingChanged)
  Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
  Q_PROPERTY(bool coordinatesVisible READ coordinatesVisible WRITE setCoordinatesVisible NOTIFY
                 coordinatesVisibleChanged)
  Q_PROPERTY(double coordinatesLength READ coordinatesLength WRITE setCoordinatesLength NOTIFY coordinatesLengthChanged)
  Q_PROPERTY(QColor coordinatesColorX READ coordinatesColorX WRITE setCoordinatesColorX NOTIFY coordinatesColorXChanged)
  Q_PROPERTY(QColor coordinatesColorY READ coordinatesColorY WRITE setCoordinatesColorY NOTIFY coordinatesColorYChanged)
  Q_PROPERTY(QColor coordinatesColorZ READ coordinatesColorZ WRITE setCoordinatesColorZ NOTIFY coordinatesColorZChanged)
  Q_PROPERTY(CullFace cullFace READ cullFace WRITE setCullFace NOTIFY cullFaceChanged)
  Q_PROPERTY(bool dithering READ dithering WRITE setDithering NOTIFY ditheringChanged)
  Q_PROPERTY(bool fogEnabled READ fogEnabled WRITE setFogEnabled NOTIFY fogEnabledChanged)
  Q_PROPERTY(FogMode fogMode READ fogMode WRITE setFogMode NOTIFY fogModeChanged)
  Q_PROPERTY(double fogDensity READ fogDensity WRITE setFogDensity NOTIFY fogDensityChanged)
  Q_PROPERTY(double fogStartDepth READ fogStartDepth WRITE setFogStartDepth NOTIFY fogStartDepthChanged)
  Q_PROPERTY(double fogEndDepth READ fogEndDepth WRITE setFogEndDepth NOTIFY fogEndDepthChanged)
  Q_PROPERTY(QColor fogColor READ fogColor WRITE setFogColor NOTIFY fogColorChanged)
  Q_PROPERTY(Quality fogQuality READ fogQuality WRITE setFogQuality NOTIFY fogQualityChanged)
  Q_PROPERTY(bool lighting READ lighting WRITE setLighting NOTIFY lightingChanged)
  Q_PROPERTY(Quality perspectiveCorrection READ perspectiveCorrection WRITE setPerspectiveCorrection NOTIFY
                 perspectiveCorrectionChanged)
  Q_PROPERTY(PolygonMode polygonMode READ polygonMode WRITE setPolygonMode NOTIFY polygonModeChanged)
  Q_PROPERTY(ShadeModel shadeModel READ shadeModel WRITE setShadeModel NOTIFY shadeModelChanged)
  Q_PROPERTY(double cameraX READ cameraX WRITE setCameraX NOTIFY cameraXChanged)
  Q_PROPERTY(double cameraY READ cameraY WRITE setCameraY NOTIFY cameraYChanged)
  Q_PROPERTY(double cameraZ READ cameraZ WRITE setCameraZ NOTIFY cameraZChanged)
  Q_PROPERTY(double cameraRotationX READ cameraRotationX WRITE setCameraRotationX NOTIFY cameraRotationXChanged)
  Q_PROPERTY(double cameraRotationY READ cameraRotationY WRITE setCameraRotationY NOTIFY cameraRotationYChanged)
  Q_PROPERTY(double cameraRotationZ READ cameraRotationZ WRITE setCameraRotationZ NOTIFY cameraRotationZChanged)
  Q_PROPERTY(double viewNear READ viewNear WRITE setViewNear NOTIFY viewNearChanged)
  Q_PROPERTY(double viewFar READ viewFar WRITE setViewFar NOTIFY viewFarChanged)
  Q_PROPERTY(double viewAngle READ viewAngle WRITE setViewAngle NOTIFY viewAngleChanged)
  Q_PROPERTY(Navigation navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
  // Not in Designer, which has no editor for a vector.
  Q_PROPERTY(QVector3D navigationTarget READ navigationTarget WRITE setNavigationTarget NOTIFY navigationTargetChanged
                 DESIGNABLE false)

 public:
  // The components' enumerations, with their value names.
  enum CullFace { cfNone, cfFront, cfBack };
  Q_ENUM(CullFace)
  enum FogMode { fmLinear, fmExp, fmExp2 };
  Q_ENUM(FogMode)
  enum Quality { quFastest, quNicest, quDontCare };
  Q_ENUM(Quality)
  enum PolygonMode { pmPoint, pmLine, pmFill };
  Q_ENUM(PolygonMode)
  enum ShadeModel { smFlat, smSmooth };
  Q_ENUM(ShadeModel)
  // What the mouse, the wheel and the keys do to the camera.
  enum Navigation { NoNavigation, Orbit };
  Q_ENUM(Navigation)

  explicit OGLViewWidget(QWidget* parent = nullptr);
  ~OGLViewWidget() override;

  QColor colorAmbient() const;
  void setColorAmbient(const QColor& value);
  bool antialiasing() const;
  void setAntialiasing(bool value);
  QColor backgroundColor() const;
  void setBackgroundColor(const QColor& value);
  bool coordinatesVisible() const;
  void setCoordinatesVisible(bool value);
  float coordinatesLength() const;
  void setCoordinatesLength(float value);
  QColor coordinatesColorX() const;
  void setCoordinatesColorX(const QColor& value);
  QColor coordinatesColorY() const;
  void setCoordinatesColorY(const QColor& value);
  QColor coordinatesColorZ() const;
  void setCoordinatesColorZ(const QColor& value);
  CullFace cullFace() const;
  void setCullFace(CullFace value);
  bool dithering() const;
  void setDithering(bool value);
  bool fogEnabled() const;
  void setFogEnabled(bool value);
  FogMode fogMode() const;
  void setFogMode(FogMode value);
  float fogDensity() const;
  void setFogDensity(float value);
  float fogStartDepth() const;
  void setFogStartDepth(float value);
  float fogEndDepth() const;
  void setFogEndDepth(float value);
  QColor fogColor() const;
  void setFogColor(const QColor& value);
  Quality fogQuality() const;
  void setFogQuality(Quality value);
  bool lighting() const;
  void setLighting(bool value);
  Quality perspectiveCorrection() const;
  void setPerspectiveCorrection(Quality value);
  PolygonMode polygonMode() const;
  void setPolygonMode(PolygonMode value);
  ShadeModel shadeModel() const;
  void setShadeModel(ShadeModel value);

  float cameraX() const;
  void setCameraX(float value);
  float cameraY() const;
  void setCameraY(float value);
  float cameraZ() const;
  void setCameraZ(float value);
  float cameraRotationX() const;
  void setCameraRotationX(float value);
  float cameraRotationY() const;
  void setCameraRotationY(float value);
  float cameraRotationZ() const;
  void setCameraRotationZ(float value);
  float viewNear() const;
  void setViewNear(float value);  // accepted only above 0
  float viewFar() const;
  void setViewFar(float value);
  float viewAngle() const;
  void setViewAngle(float value);  // degrees, accepted only from 0 to 180
  // The camera's position and rotation as vectors, for code (forms use the scalars).
  QVector3D cameraPosition() const;
  void setCameraPosition(const QVector3D& value);
  QVector3D cameraRotation() const;
  void setCameraRotation(const QVector3D& value);

  // Orbit: a left drag turns about navigationTarget, a middle drag (or Shift
  // and left) pans, the wheel zooms, arrows turn, + and - zoom, Home goes
  // back to the camera and target as they were when navigation was turned
  // on. Turning it on aims the camera at the target from where it stands;
  // so does a new target. The base class's input handlers do the navigation.
  Navigation navigation() const;
  void setNavigation(Navigation value);
  QVector3D navigationTarget() const;
  void setNavigationTarget(const QVector3D& value);

  // What the last frame drew at `pos` (logical pixels, read at the pixel's
  // centre): the world point (nothing on the background), and the name stack
  // of the nearest named object, outermost first (glLoadName(7) gives [7],
  // glPushName(3) gives [3]; empty where nothing named was drawn). objectAt
  // draws the frame once more in selection mode, which shows nothing.
  std::optional<QVector3D> worldPointAt(QPoint pos);
  QList<quint32> objectAt(QPoint pos);

  // Draws one frame now and returns it as GL drew it (in design mode: the
  // background the widget shows). Null when the view cannot draw.
  Q_INVOKABLE QImage grabFrame();

  // The view's and the camera's settings as a stored description: binary
  // when the file name ends in ".bin", text otherwise; reading takes either.
  // On failure they return false and errorString() holds one line (with the
  // place in the file for a malformed description). A failed load changes no
  // setting; a failed save leaves an existing file as it was.
  Q_INVOKABLE bool saveSettings(const QString& path);
  Q_INVOKABLE bool loadSettings(const QString& path);
  QString errorString() const;

  // Design mode: the background only, as a form editor shows the widget.
  bool isDesignMode() const;
  void setDesignMode(bool on);

  // The components behind the widget, for what the properties do not cover.
  // Writes made there are announced by the NOTIFY signals once the component
  // tells of a change (settings objects and camera do, at once).
  TOGLView* view() const;
  TOGLCamera* camera() const;

  QSize sizeHint() const override;

  using QWidget::update;  // the overloads for a part of the widget

 public slots:
  // Repaints the view (hides QWidget::update, which would not reach the GL window).
  void update();

 signals:
  // Emitted inside every frame; draw here with OpenGL.
  void paintScene();

  void colorAmbientChanged(const QColor& value);
  void antialiasingChanged(bool value);
  void backgroundColorChanged(const QColor& value);
  void coordinatesVisibleChanged(bool value);
  void coordinatesLengthChanged(float value);
  void coordinatesColorXChanged(const QColor& value);
  void coordinatesColorYChanged(const QColor& value);
  void coordinatesColorZChanged(const QColor& value);
  void cullFaceChanged(OGLViewWidget::CullFace value);
  void ditheringChanged(bool value);
  void fogEnabledChanged(bool value);
  void fogModeChanged(OGLViewWidget::FogMode value);
  void fogDensityChanged(float value);
  void fogStartDepthChanged(float value);
  void fogEndDepthChanged(float value);
  void fogColorChanged(const QColor& value);
  void fogQualityChanged(OGLViewWidget::Quality value);
  void lightingChanged(bool value);
  void perspectiveCorrectionChanged(OGLViewWidget::Quality value);
  void polygonModeChanged(OGLViewWidget::PolygonMode value);
  void shadeModelChanged(OGLViewWidget::ShadeModel value);
  void cameraXChanged(float value);
  void cameraYChanged(float value);
  void cameraZChanged(float value);
  void cameraRotationXChanged(float value);
  void cameraRotationYChanged(float value);
  void cameraRotationZChanged(float value);
  void viewNearChanged(float value);
  void viewFarChanged(float value);
  void viewAngleChanged(float value);
  void navigationChanged(OGLViewWidget::Navigation value);
  void navigationTargetChanged(const QVector3D& value);

 protected:
  // Draws the scene of a subclass; runs inside the frame, before paintScene is emitted.
  virtual void drawScene() {}

  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Input: the base implementations navigate when navigation is on.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend struct TOGLViewWidgetParts;
  std::unique_ptr<TOGLViewWidgetParts> d_;
};
