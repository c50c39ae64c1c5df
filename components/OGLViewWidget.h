/// @file
/// OGLViewWidget: the OpenGL view and its own camera as a Qt widget.
///
///   auto* view = new OGLViewWidget(window);
///   view->setBackgroundColor(Qt::darkCyan);
///   view->setCameraZ(5);
///   QObject::connect(view, &OGLViewWidget::paintScene, [] { glBegin(GL_TRIANGLES); ... glEnd(); });
///
/// The widget owns a TOGLView and a TOGLCamera and shows the view's window
/// filling the widget. Every published setting of the two is a Qt property,
/// named after it in lower camel case, so setProperty, Qt Designer and .ui
/// files set them. A write goes through the component's own write accessor:
/// a refused value (viewNear 0, viewAngle 200, an invalid colour) changes
/// nothing, and the NOTIFY signal comes only when the value really changed.
/// Colours take red, green and blue; alpha is dropped. The components hold
/// single-precision values: the accessors and signals are float, the Qt
/// properties double, the one floating type Designer saves and QUiLoader reads.
/// Every setter is a public slot.
///
/// The properties and their defaults:
///
///   scene                  colorAmbient \#333333, backgroundColor \#000000 (black),
///                          antialiasing false, dithering true, lighting false,
///                          cullFace cfNone, perspectiveCorrection quDontCare,
///                          polygonMode pmFill, shadeModel smSmooth
///   axis cross             coordinatesVisible false, coordinatesLength 1,
///                          coordinatesColorX \#ff0000, coordinatesColorY \#008000,
///                          coordinatesColorZ \#0000ff
///   fog                    fogEnabled false, fogMode fmExp, fogDensity 1,
///                          fogStartDepth 0, fogEndDepth 1, fogColor \#ffffff,
///                          fogQuality quDontCare
///   camera                 cameraX 0, cameraY 0.2, cameraZ 2 (the eye at
///                          (0, 0.2, 2), looking down -Z), cameraRotationX/Y/Z 0
///                          (degrees)
///   projection             viewNear 0.1, viewFar 10, viewAngle 45 (degrees):
///                          whatever lies more than viewFar in front of the eye
///                          is not drawn, so raise viewFar before moving the
///                          camera far away
///   surface                samples 0 (no multisampling), swapInterval 1
///   animation              animating false
///   navigation             navigation NoNavigation, navigationTarget (0, 0, 0)
///   camera path            pathPlaying false (read-only)
///   overlays               axesGizmo false: the world's axes in the bottom left
///                          corner, 80 logical pixels square, drawn after
///                          paintScene and ignored by picking; showFrameRate
///                          false: the frames shown in the last second, top left
///
/// QWidget::update() and repaint() draw a frame, through any pointer type:
/// the widget's paint event asks the view for one. Requests made before the
/// next frame merge into it.
///
/// paintScene() is emitted inside every frame, with the view's context current
/// and the frame's state set: model-view matrix mode with the eye transform
/// loaded, depth test on, lighting as the `lighting` property says, white as
/// the current colour. Draw with plain OpenGL calls; the frame swaps after the
/// slots return. A subclass draws in drawScene().
///
/// As on Qt's own GL widgets: initializeScene() and contextCreated() come
/// once per context before its first frame, resizeScene(w, h) before the first
/// frame at a new size, contextAboutToBeDestroyed() while the old context is
/// still current; setFormat() asks for buffers, samples and a swap interval;
/// animating draws one frame per display refresh; frameSwapped() follows
/// every frame. samples, swapInterval and animating are the widget's own
/// properties, not settings of the components: settings files leave them out,
/// and navigation and navigationTarget too (saveSettings tells why).
///
/// In design mode (Qt Designer's form editor) the widget shows its background
/// colour only: no window, no GL context, no paintScene.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QSurfaceFormat>
#include <QVector3D>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/model/Export.h"

class TOGLView;
class TOGLCamera;
class TOGLCameraPath;
class OGLViewWidgetPrivate;
class QOpenGLContext;

/// The OpenGL view and its own camera as a Qt widget, every setting a Qt property.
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
  /// Not in Designer, which has no editor for a vector.
  Q_PROPERTY(QVector3D navigationTarget READ navigationTarget WRITE setNavigationTarget NOTIFY navigationTargetChanged
                 DESIGNABLE false)
  /// Views of format(): the last of setFormat, setSamples, setSwapInterval wins.
  Q_PROPERTY(int samples READ samples WRITE setSamples NOTIFY samplesChanged)
  Q_PROPERTY(int swapInterval READ swapInterval WRITE setSwapInterval NOTIFY swapIntervalChanged)
  Q_PROPERTY(bool animating READ animating WRITE setAnimating NOTIFY animatingChanged)
  /// Read-only, and not in Designer: playPath() and stopPath() change it.
  Q_PROPERTY(bool pathPlaying READ pathPlaying NOTIFY pathPlayingChanged DESIGNABLE false)
  Q_PROPERTY(bool axesGizmo READ axesGizmo WRITE setAxesGizmo NOTIFY axesGizmoChanged)
  Q_PROPERTY(bool showFrameRate READ showFrameRate WRITE setShowFrameRate NOTIFY showFrameRateChanged)

 public:
  ///@{
  /// The components' enumerations, with their value names.
  /// Each has int as its type, so any int a property write brings is a value
  /// of it, and the setter refuses one outside the names.
  enum CullFace : int { cfNone, cfFront, cfBack };
  Q_ENUM(CullFace)
  enum FogMode : int { fmLinear, fmExp, fmExp2 };
  Q_ENUM(FogMode)
  enum Quality : int { quFastest, quNicest, quDontCare };
  Q_ENUM(Quality)
  enum PolygonMode : int { pmPoint, pmLine, pmFill };
  Q_ENUM(PolygonMode)
  enum ShadeModel : int { smFlat, smSmooth };
  Q_ENUM(ShadeModel)
  ///@}
  /// What the mouse, the wheel and the keys do to the camera.
  enum Navigation : int { NoNavigation, Orbit };
  Q_ENUM(Navigation)

  /// Makes the widget with its own view and camera, inside `parent`.
  explicit OGLViewWidget(QWidget* parent = nullptr);
  /// Takes the view's window and context down. A subclass frees its GL
  /// objects in its own destructor, between makeCurrent() and doneCurrent():
  /// by the time this one runs the subclass is gone. Deleted inside one of its
  /// own signals or hooks, the widget is gone for the program at once (no
  /// signal follows, contextAboutToBeDestroyed neither); its view finishes
  /// the frame under way and goes once control is back in the event loop.
  ~OGLViewWidget() override;

  ///@{
  /// The view's context, as on Qt's own GL widgets (OGLViewWidgetContext.cpp):
  /// makeCurrent() binds it to the view's surface, for GL work outside the
  /// frame (a subclass's destructor freeing its objects, a texture loaded in a
  /// slot); doneCurrent() unbinds it. Both do nothing without a context (in
  /// design mode, before the widget is first shown); inside the frame and the
  /// hooks the context is current already and doneCurrent() leaves it so.
  /// context() is Qt's context of the view, null without one; on the
  /// surfaceless platform it is one Qt never created (isValid() false), whose
  /// format() tells the buffers.
  void makeCurrent();
  void doneCurrent();
  QOpenGLContext* context() const;
  ///@}

  ///@{
  /// The view setting of the property of the same name (the class's table lists them with their defaults).
  QColor colorAmbient() const;
  bool antialiasing() const;
  QColor backgroundColor() const;
  bool coordinatesVisible() const;
  float coordinatesLength() const;
  QColor coordinatesColorX() const;
  QColor coordinatesColorY() const;
  QColor coordinatesColorZ() const;
  CullFace cullFace() const;
  bool dithering() const;
  bool fogEnabled() const;
  FogMode fogMode() const;
  float fogDensity() const;
  float fogStartDepth() const;
  float fogEndDepth() const;
  QColor fogColor() const;
  Quality fogQuality() const;
  bool lighting() const;
  Quality perspectiveCorrection() const;
  PolygonMode polygonMode() const;
  ShadeModel shadeModel() const;
  ///@}

  ///@{
  /// The camera setting of the property of the same name.
  float cameraX() const;
  float cameraY() const;
  float cameraZ() const;
  float cameraRotationX() const;
  float cameraRotationY() const;
  float cameraRotationZ() const;
  float viewNear() const;
  float viewFar() const;
  float viewAngle() const;
  ///@}
  ///@{
  /// The camera's position and rotation as vectors, for code (forms use the scalars).
  QVector3D cameraPosition() const;
  QVector3D cameraRotation() const;
  ///@}

  ///@{
  /// The surface format, as on Qt's own GL widgets (OGLViewWidgetFormat.cpp):
  /// depth, stencil and alpha buffer sizes, samples and swap interval are
  /// asked for at the next context creation (set them before the widget is
  /// first shown, or recreate the view's window). format() is what was asked
  /// for until a context exists, then what the platform gave. Where the
  /// platform has no multisampled format the view draws without and says so
  /// once.
  void setFormat(const QSurfaceFormat& format);
  QSurfaceFormat format() const;
  int samples() const;
  int swapInterval() const;
  ///@}

  /// Animation paced by the display (OGLViewWidgetAnimation.cpp): while
  /// animating, one frame per display refresh, each followed by frameSwapped();
  /// update() and property writes meanwhile merge into the next frame. A
  /// hidden or minimised widget draws nothing. Turn the scene in a slot
  /// connected to frameSwapped() or paintScene().
  bool animating() const;

  ///@{
  /// Orbit: a left drag turns about navigationTarget, a middle drag (or Shift
  /// and left) pans, the wheel zooms, arrows turn, + and - zoom, Home goes
  /// back to the camera and target as they were when navigation was turned
  /// on. Turning it on aims the camera at the target from where it stands;
  /// so does a new target. The base class's input handlers do the navigation.
  Navigation navigation() const;
  QVector3D navigationTarget() const;
  ///@}

  ///@{
  /// The camera path (OGLViewWidgetPath.cpp): keyframes of the camera's pose
  /// and the navigation's target, each at a time in seconds, kept in settings
  /// files (the times and coordinates exactly). addKeyFrame adds the current
  /// pose at `time` (replacing one at that time) and returns its index, -1 for
  /// a time that is not finite or a full path; removeKeyFrame takes keyframe
  /// `index` in order of time away (false when there is none). setPathTime
  /// sets the camera and the navigation's target to the pose at `t`: at a
  /// keyframe's time exactly its pose, between them a smooth curve
  /// (TOGLCameraPath), before the first and after the last their poses.
  ///
  /// playPath plays the path from its first keyframe, paced by the display
  /// as animating is: after each frame the pose at the time elapsed since the
  /// start, and at the end a frame of exactly the last pose. A mouse press or
  /// a key, stopPath() and a new pose from setPathTime stop it where it is.
  /// animating keeps its own value meanwhile; frameSwapped() comes after each
  /// frame as ever. Without keyframes playPath does nothing. setPathTime,
  /// playPath and stopPath are slots (below).
  int addKeyFrame(double time);
  bool removeKeyFrame(int index);
  void clearKeyFrames();
  int keyFrameCount() const;
  bool pathPlaying() const;
  /// The path itself, for its keyframes and poses.
  TOGLCameraPath* cameraPath() const;
  ///@}

  /// The overlay of the property of the same name (OGLViewWidgetOverlays.cpp).
  bool axesGizmo() const;
  /// Whether the frames per second on screen show in the top left corner
  /// (white text, drawn as drawText draws); the widget's own, not in files.
  bool showFrameRate() const;
  /// From paintScene or drawScene: `text` in Qt's application font and the
  /// current GL colour, its top left at `pos` (logical pixels), over the
  /// scene; sharp at any device pixel ratio and grown with renderImage's
  /// picture. Nothing outside the frame or when picking.
  void drawText(QPointF pos, const QString& text);

  ///@{
  /// What the last frame drew at `pos` (logical pixels, read at the pixel's
  /// centre): the world point (nothing on the background), and the name stack
  /// of the nearest named object, outermost first (glLoadName(7) gives [7],
  /// glPushName(3) gives [3]; empty where nothing named was drawn). objectAt
  /// draws the frame once more in selection mode, which shows nothing.
  std::optional<QVector3D> worldPointAt(QPoint pos);
  QList<quint32> objectAt(QPoint pos);
  ///@}

  /// Draws one frame now and returns it as GL drew it (in design mode: the
  /// background the widget shows). Null when the view cannot draw.
  Q_INVOKABLE QImage grabFrame();

  ///@{
  /// Pictures at any size (OGLViewWidgetPicture.cpp). renderImage draws the
  /// current scene, camera and settings at `size` device pixels offscreen, as
  /// TOGLView::RenderImage does: the vertical field of view kept, the aspect
  /// that of `size`, the axis cross's lines and the default point size and
  /// line width scaled by size over the widget's device size, in tiles beyond
  /// the driver's largest framebuffer. At the widget's device size it equals
  /// grabFrame() pixel for pixel. It needs no shown widget and no display:
  /// under Qt's offscreen platform it draws through surfaceless EGL. Nothing
  /// changes on screen. Null in design mode, inside the frame, for an empty
  /// size or one too large for the driver or the memory.
  ///
  /// saveImage writes such a picture (of the widget's device size when `size`
  /// is empty) to `path` in the format its extension names (png, jpg/jpeg,
  /// tif/tiff, webp, bmp ... as Qt's image plugins have them), whole or not at
  /// all: on failure an existing file stays as it was, it returns false and
  /// errorString() holds one line (unknown extension, no picture, cannot write).
  Q_INVOKABLE QImage renderImage(const QSize& size);
  Q_INVOKABLE bool saveImage(const QString& path, const QSize& size = {});
  ///@}

  ///@{
  /// The view's and the camera's settings as a stored description: binary
  /// when the file name ends in ".bin", text otherwise; reading takes either.
  /// On failure they return false and errorString() holds one line (with the
  /// place in the file for a malformed description). A failed load changes no
  /// setting; a failed save leaves an existing file as it was. The file holds
  /// the view's scene settings and the camera; it leaves out samples,
  /// swapInterval and animating (the widget's own), and navigation and
  /// navigationTarget, which belong to the widget's input, not to the scene:
  /// a program that keeps them stores them itself. OGLViewWidgetProperties.cpp
  /// lists every property with where it is stored.
  Q_INVOKABLE bool saveSettings(const QString& path);
  Q_INVOKABLE bool loadSettings(const QString& path);
  QString errorString() const;
  ///@}

  ///@{
  /// Design mode: the background only, as a form editor shows the widget.
  bool isDesignMode() const;
  void setDesignMode(bool on);
  ///@}

  ///@{
  /// The components behind the widget, for what the properties do not cover.
  /// Writes made there are announced by the NOTIFY signals once the component
  /// tells of a change (settings objects and camera do, at once).
  TOGLView* view() const;
  TOGLCamera* camera() const;
  ///@}

  /// The size the widget asks for by default: 400 by 250.
  QSize sizeHint() const override;

 public slots:
  ///@{
  /// Each setter is a slot, so Designer's signal/slot editor and connect() by
  /// name reach it.
  void setColorAmbient(const QColor& value);
  void setAntialiasing(bool value);
  void setBackgroundColor(const QColor& value);
  void setCoordinatesVisible(bool value);
  void setCoordinatesLength(float value);
  void setCoordinatesColorX(const QColor& value);
  void setCoordinatesColorY(const QColor& value);
  void setCoordinatesColorZ(const QColor& value);
  void setCullFace(CullFace value);
  void setDithering(bool value);
  void setFogEnabled(bool value);
  void setFogMode(FogMode value);
  void setFogDensity(float value);
  void setFogStartDepth(float value);
  void setFogEndDepth(float value);
  void setFogColor(const QColor& value);
  void setFogQuality(Quality value);
  void setLighting(bool value);
  void setPerspectiveCorrection(Quality value);
  void setPolygonMode(PolygonMode value);
  void setShadeModel(ShadeModel value);
  void setCameraX(float value);
  void setCameraY(float value);
  void setCameraZ(float value);
  void setCameraRotationX(float value);
  void setCameraRotationY(float value);
  void setCameraRotationZ(float value);
  void setViewNear(float value);  ///< accepted only above 0
  void setViewFar(float value);
  void setViewAngle(float value);  ///< degrees, accepted only from 0 to 180
  void setCameraPosition(const QVector3D& value);
  void setCameraRotation(const QVector3D& value);
  void setSamples(int value);       ///< 0: no multisampling (the default)
  void setSwapInterval(int value);  ///< 1 (the default): one frame per display refresh; 0: unpaced
  void setAnimating(bool value);    ///< false by default
  void setNavigation(Navigation value);
  void setNavigationTarget(const QVector3D& value);
  ///@}
  ///@{
  /// The camera path's pose and playback, as slots for buttons and timelines.
  void setPathTime(double t);
  void playPath();
  void stopPath();
  ///@}
  void setAxesGizmo(bool value);      ///< false by default
  void setShowFrameRate(bool value);  ///< false by default

 signals:
  /// Emitted inside every frame; draw here with OpenGL.
  void paintScene();

  ///@{
  /// The context's life (OGLViewWidgetScene.cpp), in Qt's order: each comes
  /// with the view's context current. contextCreated() after initializeScene(),
  /// once per context (again after the view's window is recreated);
  /// contextAboutToBeDestroyed() before the context goes. When the widget
  /// goes, that is from this class's destructor, after a subclass's: a
  /// subclass frees its GL objects in its own destructor (makeCurrent()).
  void contextCreated();
  void contextAboutToBeDestroyed();
  ///@}
  /// After each swap of the view's own surface: every frame, animating or not.
  void frameSwapped();

  ///@{
  /// Emitted with the new value when the property of the same name changed.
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
  void samplesChanged(int value);
  void swapIntervalChanged(int value);
  void animatingChanged(bool value);
  void pathPlayingChanged(bool value);
  void axesGizmoChanged(bool value);
  void showFrameRateChanged(bool value);
  ///@}

 protected:
  /// Draws the scene of a subclass; runs inside the frame, before paintScene is emitted.
  virtual void drawScene() {}
  /// Makes the GL resources of a subclass: after the view's context is made and
  /// current, before its first frame, and again for every new context.
  virtual void initializeScene() {}
  /// The drawable's new size in device pixels, before the first frame at it.
  virtual void resizeScene(int /*w*/, int /*h*/) {}

  ///@{
  /// Qt's event handlers: the view's window comes with the shown widget and follows its size.
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  ///@}
  /// Qt's event handler: a drag under way ends when the widget is hidden.
  void hideEvent(QHideEvent* event) override;
  ///@{
  /// Input: the base implementations navigate when navigation is on.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  ///@}
  ///@{
  /// Qt's handlers, overridden now so that later input (gestures, touch,
  /// double clicks, hover) comes without a change of the class's layout;
  /// today each does what QWidget's does.
  bool event(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  ///@}

 private:
  friend class OGLViewWidgetPrivate;
  std::unique_ptr<OGLViewWidgetPrivate> d_;
};
