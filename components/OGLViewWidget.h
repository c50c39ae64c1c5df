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
///   camera moves           sceneCenter (0, 0, 0), sceneRadius 1, fitMargin 0.05,
///                          zoomToCursor false, projection Perspective,
///                          transitionDuration 250 (ms)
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
#include <QFuture>
#include <QImage>
#include <QList>
#include <QMap>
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
class TOGLModel;
class TOGLCameraPath;
class OGLViewWidgetPrivate;
class QOpenGLContext;

/// The face of a model under a point of the widget (OGLViewWidget::faceAt).
struct OGLFaceHit {
  /// The model's id, as addModel gave it.
  int model = -1;
  /// The face: the model's triangles counted over its meshes in the file's order.
  int face = 0;
  /// Where the pixel's centre meets it, in world coordinates.
  QVector3D point;
};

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
  Q_PROPERTY(SelectionMode selectionMode READ selectionMode WRITE setSelectionMode NOTIFY selectionModeChanged)
  Q_PROPERTY(bool hoverPicking READ hoverPicking WRITE setHoverPicking NOTIFY hoverPickingChanged)
  Q_PROPERTY(bool rubberBandSelection READ rubberBandSelection WRITE setRubberBandSelection NOTIFY
                 rubberBandSelectionChanged)
  Q_PROPERTY(bool faceSelection READ faceSelection WRITE setFaceSelection NOTIFY faceSelectionChanged)
  Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor NOTIFY selectionColorChanged)
  Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor NOTIFY hoverColorChanged)
  Q_PROPERTY(QVector3D sceneCenter READ sceneCenter WRITE setSceneCenter NOTIFY sceneCenterChanged DESIGNABLE false)
  Q_PROPERTY(double sceneRadius READ sceneRadius WRITE setSceneRadius NOTIFY sceneRadiusChanged)
  Q_PROPERTY(double fitMargin READ fitMargin WRITE setFitMargin NOTIFY fitMarginChanged)
  Q_PROPERTY(bool zoomToCursor READ zoomToCursor WRITE setZoomToCursor NOTIFY zoomToCursorChanged)
  Q_PROPERTY(Projection projection READ projection WRITE setProjection NOTIFY projectionChanged)
  Q_PROPERTY(int transitionDuration READ transitionDuration WRITE setTransitionDuration NOTIFY
                 transitionDurationChanged)
  Q_PROPERTY(bool canUndoView READ canUndoView NOTIFY canUndoViewChanged DESIGNABLE false)
  Q_PROPERTY(bool canRedoView READ canRedoView NOTIFY canRedoViewChanged DESIGNABLE false)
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
  /// What clicks select, as Qt's item views have it: one object, or many
  /// (Ctrl toggles, Shift adds, a click on the background clears).
  enum SelectionMode : int { NoSelection, SingleSelection, ExtendedSelection };
  Q_ENUM(SelectionMode)
  /// Which objects a rectangle holds (objectsIn).
  enum SelectionArea : int {
    VisibleObjects,  ///< those with a pixel of the picture inside it
    AllObjects,      ///< those its frustum cuts, hidden ones too
  };
  Q_ENUM(SelectionArea)
  /// How the camera maps the scene to the picture.
  enum Projection : int {
    Perspective,  ///< the field of view's frustum (the default)
    Orthographic  ///< parallel; what lies on the target's plane keeps its size when switching
  };
  Q_ENUM(Projection)
  /// The standard views, each looking at the navigation's target from its distance.
  enum StandardView : int {
    FrontView,     ///< from +Z, +Y up
    BackView,      ///< from -Z, +Y up
    LeftView,      ///< from -X, +Y up
    RightView,     ///< from +X, +Y up
    TopView,       ///< from +Y, -Z up on the screen
    BottomView,    ///< from -Y, +Z up on the screen
    IsometricView  ///< from (1, 1, 1)
  };
  Q_ENUM(StandardView)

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
  /// Camera moves (OGLViewWidgetMoves.cpp), with navigation on. The scene's
  /// bounding sphere (sceneCenter, sceneRadius) is what showEntireScene() fits,
  /// leaving fitMargin of the half extent free on the limiting axis. With
  /// zoomToCursor the wheel and the touchpad zoom toward the point under the
  /// cursor. projection is the camera's (stored with it in settings files).
  /// Fits, recentres, standard views, undo and redo glide over
  /// transitionDuration milliseconds (0: instant); a press, a wheel notch or a
  /// new move ends a glide where it stands. Every move is one step of the
  /// history that undoView() and redoView() walk.
  ///
  ///   left double click      recentre on the drawn point (nothing on the background)
  ///   number pad 1, 3, 7     front, right, top view; with Ctrl back, left, bottom
  ///   number pad 5           switch between perspective and orthographic
  ///   pinch, two fingers     zoom (a touch screen: by the ratio of their spread)
  ///   touchpad rotate        turn about the world's vertical
  ///   two-finger pan         pan as the middle button
  ///   two-finger double tap  showEntireScene()
  ///   one finger (touch)     turn as a left drag
  QVector3D sceneCenter() const;
  float sceneRadius() const;
  float fitMargin() const;
  bool zoomToCursor() const;
  Projection projection() const;
  int transitionDuration() const;
  bool canUndoView() const;
  bool canRedoView() const;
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
  /// With navigation on, a left click on an axis's end of the gizmo gives the
  /// standard view from that axis (X: RightView, Y: TopView, Z: FrontView).
  bool axesGizmo() const;
  /// Whether the frames per second on screen show in the top left corner
  /// (white text, drawn as drawText draws); the widget's own, not in files.
  bool showFrameRate() const;
  /// From paintScene or drawScene: `text` in Qt's application font and the
  /// current GL colour, its top left at `pos` (logical pixels), over the
  /// scene; sharp at any device pixel ratio and grown with renderImage's
  /// picture. Nothing outside the frame or when picking.
  void drawText(QPointF pos, const QString& text);
  /// The same from paintScene or drawScene, its box's top left where the
  /// world point `world` shows with the frame's camera (in a picture, where it
  /// shows in the picture). Nothing for a point behind the camera, outside
  /// viewNear to viewFar or outside the view.
  void drawText(const QVector3D& world, const QString& text);

  ///@{
  /// What the last frame drew at `pos` (logical pixels, read at the pixel's
  /// centre): the world point (nothing on the background), and the name stack
  /// of the nearest named object, outermost first (glLoadName(7) gives [7],
  /// glPushName(3) gives [3]; empty where nothing named was drawn). objectAt
  /// draws the frame once more in selection mode, which shows nothing.
  std::optional<QVector3D> worldPointAt(QPoint pos);
  QList<quint32> objectAt(QPoint pos);
  ///@}

  ///@{
  /// Selection (OGLViewWidgetSelection.cpp). A left click that does not drag
  /// (no motion beyond QApplication::startDragDistance()) emits
  /// objectClicked with what objectAt and worldPointAt give there, whatever
  /// the selection mode; with a mode, it selects first. With a mode, a left
  /// drag with Ctrl and Shift (any left drag with rubberBandSelection) draws
  /// a rubber band over the view instead of navigating; on release the
  /// visible objects inside it replace the selection. The view draws the
  /// selected stacks again in selectionColor, the hovered one in hoverColor,
  /// for paint code that names with loadName, pushName and popName
  /// (TOGLView::LoadName); other paint code asks view()->IsHighlighted().
  ///
  /// Model faces are selected too with faceSelection: a click selects what
  /// the picture shows under the cursor, the face of a model or else the
  /// named object there (objectAt's), by the same rules (plain: it alone;
  /// Ctrl: toggled; Shift: added; the background: nothing), and the rubber
  /// band's visible faces (facesIn) join its objects. The view draws the
  /// selected faces again in selectionColor. A plain click or a band always
  /// replaces the whole selection, faces and objects; SingleSelection holds
  /// one object or one face.
  SelectionMode selectionMode() const;
  bool hoverPicking() const;
  bool rubberBandSelection() const;
  bool faceSelection() const;
  QColor selectionColor() const;
  QColor hoverColor() const;
  /// The selected name stacks, in the order they were selected.
  QList<QList<quint32>> selectedObjects() const;
  /// The name stacks of the objects in `rect` (logical pixels) of the picture on screen (TOGLView::ObjectsIn).
  QList<QList<quint32>> objectsIn(const QRect& rect, SelectionArea area = VisibleObjects);
  /// The selected faces of the model of that id (addModel's), ascending; empty for none.
  QList<int> selectedFaces(int model) const;
  /// Every model's selected faces, by model id; models without any left out.
  QMap<int, QList<int>> selectedFaces() const;
  /// The faces of the widget's models in `rect` (logical pixels) of the
  /// picture on screen, by model id, each list ascending; models with none
  /// left out (TOGLView::FacesIn). VisibleObjects: the faces with a pixel of
  /// the picture inside it, named objects in front hiding them; AllObjects:
  /// every face the rectangle's frustum cuts, hidden ones too.
  QMap<int, QList<int>> facesIn(const QRect& rect, SelectionArea area = VisibleObjects);
  ///@}
  ///@{
  /// The view's names for the paint code (TOGLView::LoadName): GL's name
  /// stack, and the stacks the view can draw by themselves.
  void loadName(quint32 name);
  void pushName(quint32 name);
  void popName();
  /// Models (OGLViewWidgetModels.cpp): 3D files (STL, OBJ, PLY, OFF, glTF and
  /// the other formats the importer reads) drawn in every frame, lit by the
  /// view's lighting. addModel reads the file before it returns and gives the
  /// model's id (from 1 up, never used again), or -1 with errorString() set
  /// to the one line that tells why ("FILE: cannot read the model: REASON");
  /// a failed read changes nothing else. The file is read in a helper
  /// process, so a broken file never takes the program down.
  /// addModelAsync reads it off the GUI thread and adds the model on it: the
  /// future reports progress (0 to 100) and gives the id, or -1 with
  /// errorString() set; cancelling it stops the read and adds nothing. A
  /// widget deleted before the read ends cancels it.
  /// Each added model makes modelsCenter() and modelsRadius() the bounding
  /// sphere of all the models.
  int addModel(const QString& path);
  QFuture<int> addModelAsync(const QString& path);
  /// Removes the model of that id; false when there is none.
  bool removeModel(int id);
  void clearModels();
  int modelCount() const;
  /// The ids of the models, in the order they were added.
  QList<int> modelIds() const;
  /// The model component of that id, for what the widget does not cover (placement, colour); null for none.
  TOGLModel* model(int id) const;
  /// The centre and radius of a sphere holding every model as placed (0 without models).
  QVector3D modelsCenter() const;
  float modelsRadius() const;
  /// The face of the nearest model at `pos` (logical pixels, the pixel's
  /// centre) in the last frame: a ray cast with that frame's camera through
  /// each model's hierarchy, drawing nothing. Nothing where no model is met.
  std::optional<OGLFaceHit> faceAt(QPoint pos);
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
  /// the driver's largest framebuffer (without framebuffer objects, in tiles
  /// of the widget's size in its back buffer). At the widget's device size it equals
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
  void setSelectionMode(SelectionMode value);  ///< NoSelection by default: clicks select nothing
  void setHoverPicking(bool value);            ///< false by default: no picks while the mouse moves
  void setRubberBandSelection(bool value);     ///< false by default: the plain left drag navigates
  void setFaceSelection(bool value);           ///< false by default: gestures select named objects only
  void setSelectionColor(const QColor& value);
  void setHoverColor(const QColor& value);
  ///@}
  ///@{
  /// The selection, changed by the program: duplicates and empty stacks are
  /// dropped, SingleSelection keeps the first. selectionChanged() follows a change.
  void setSelectedObjects(const QList<QList<quint32>>& objects);
  /// The selected faces of the model of that id, in place of its others:
  /// duplicates and indices beyond its faces dropped; nothing for an id with
  /// no model. SingleSelection keeps the lowest one, alone.
  void setSelectedFaces(int model, const QList<int>& faces);
  /// Objects and faces.
  void clearSelection();
  void setSceneCenter(const QVector3D& value);
  void setSceneRadius(float value);     ///< accepted above 0
  void setFitMargin(float value);       ///< accepted in [0, 1)
  void setZoomToCursor(bool value);
  void setProjection(Projection value);  ///< a move of its own, undone as one
  void setTransitionDuration(int value);  ///< milliseconds; below 0 counts as 0
  /// The target becomes sceneCenter and the camera, keeping its direction,
  /// backs off until the sphere fits; near and far widen to draw it whole.
  void showEntireScene();
  /// Looks at the target from a standard direction, at the camera's distance.
  void setStandardView(OGLViewWidget::StandardView view);
  /// Back to camera, target and projection before the last move (or forward again).
  void undoView();
  void redoView();  ///< @copydoc undoView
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
  void selectionModeChanged(OGLViewWidget::SelectionMode value);
  void hoverPickingChanged(bool value);
  void rubberBandSelectionChanged(bool value);
  void faceSelectionChanged(bool value);
  void selectionColorChanged(const QColor& value);
  void hoverColorChanged(const QColor& value);
  void sceneCenterChanged(const QVector3D& value);
  void sceneRadiusChanged(float value);
  void fitMarginChanged(float value);
  void zoomToCursorChanged(bool value);
  void projectionChanged(OGLViewWidget::Projection value);
  void transitionDurationChanged(int value);
  void canUndoViewChanged(bool value);
  void canRedoViewChanged(bool value);
  void pathPlayingChanged(bool value);
  void axesGizmoChanged(bool value);
  void showFrameRateChanged(bool value);
  ///@}

  /// A left click that did not drag: the name stack there (empty on the
  /// background or an unnamed object), the world point (none on the background), the modifiers at the release.
  void objectClicked(QList<quint32> names, std::optional<QVector3D> point, Qt::KeyboardModifiers modifiers);
  /// With hoverPicking: the name stack under the cursor changed (empty when it
  /// left the object or the view). At most one pick per display refresh.
  void objectHovered(QList<quint32> names);
  /// selectedObjects() or selectedFaces() changed, by a gesture, by the
  /// program, or by a model that went with selected faces.
  void selectionChanged();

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
  friend class TWidgetInputRelay;
  std::unique_ptr<OGLViewWidgetPrivate> d_;
};
