// The widget's Qt face: construction, the Qt properties over the components'
// accessors, its events and the frame's paint callback. The NOTIFY signals
// are in OGLViewWidgetNotify.cpp (from the table of OGLViewWidgetProperties.cpp),
// settings files in OGLViewWidgetSettings.cpp, design mode in OGLViewWidgetDesign.cpp,
// the context's life and the widget's end in OGLViewWidgetScene.cpp.
#include "components/OGLViewWidget.h"

#include <QWindow>
#include <optional>

#include "components/widget/OGLViewWidgetPrivate.h"

// The Qt enumerations are the components' own, value for value.
static_assert(int(OGLViewWidget::cfBack) == int(::cfBack) && int(OGLViewWidget::fmExp2) == int(::fmExp2) &&
              int(OGLViewWidget::quDontCare) == int(::quDontCare) && int(OGLViewWidget::pmFill) == int(::pmFill) &&
              int(OGLViewWidget::smSmooth) == int(::smSmooth));

namespace {

QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::optional<TColor> ToTColor(const QColor& c) {
  if (!c.isValid()) return std::nullopt;
  const QColor rgb = c.toRgb();
  return static_cast<TColor>(rgb.red() | rgb.green() << 8 | rgb.blue() << 16);
}

}  // namespace

OGLViewWidgetPrivate::OGLViewWidgetPrivate(OGLViewWidget& owner) : widget(owner), announcer(owner), input(owner) {
  root.SetName("Settings");
  camera = new TOGLCamera(&root);
  camera->SetName(std::string(kCameraName));
  view = new TWidgetView(&root);
  view->SetName(std::string(kViewName));
  view->SetParentWidget(&widget);
  // The view hooks the camera; it makes no window for it yet.
  view->SetCamera(camera);
  path = new TOGLCameraPath(&root);
  path->SetName(std::string(kPathName));
  path->SetCamera(camera);
  view->SetOnViewChange(TViewChangeEvent::Bind<&OGLViewWidgetPrivate::ViewChanged>(this));
  navigation.SetEnabled(false);
  navigation.Drive(view);
  navigation.OnTargetChange = TNotifyEvent::Bind<&OGLViewWidgetPrivate::TargetChanged>(this);
  navigation.SetOnHistoryChange(TNotifyEvent::Bind<&OGLViewWidgetPrivate::HistoryChanged>(this));
  // The widget's moves glide by default; the component's own are instant.
  navigation.SetTransitionDuration(250);
  BindSceneLife();
}

void OGLViewWidgetPrivate::EnsureLive() {
  if (designing || view->HandleAllocated()) return;
  view->SetBounds(0, 0, widget.width(), widget.height());
  view->HandleNeeded();
  // Input goes to the view's surface; the widget's handlers get it from there,
  // and the focus the surface's container would take is the widget's.
  // The surface takes no focus of its own (a window container would clear the
  // widget's for it): the widget keeps the keyboard, as any widget does.
  view->OwnSurface()->setFlag(Qt::WindowDoesNotAcceptFocus);
  input.Watch(view->OwnSurface(), view->Handle());
  view->Handle()->setFocusProxy(&widget);
  view->InvalidateView();
  view->Handle()->setVisible(true);
}

void OGLViewWidgetPrivate::Repaint() {
  if (designing) {
    widget.QWidget::update();
  } else {
    view->InvalidateView();
  }
}

// The view has asked for its repaint: announce what changed, and show a new
// background in design mode.
// The view's code is under way: a slot that deletes the widget leaves the
// view to it (Guarded).
void OGLViewWidgetPrivate::ViewChanged(TObject* /*sender*/, TViewPart part, const char* setting) {
  bool design_shown = false;
  if (!Guarded([&] { design_shown = announcer.Announce(part, setting); })) return;
  if (designing && design_shown) widget.QWidget::update();
}

void OGLViewWidgetPrivate::TargetChanged(TObject* /*sender*/) {
  Guarded([&] { announcer.Announce(TViewPart::Setting, "NavigationTarget"); });
}

OGLViewWidget::OGLViewWidget(QWidget* parent) : QWidget(parent), d_(std::make_unique<OGLViewWidgetPrivate>(*this)) {
  // A click gives the view the keyboard, and so does Tab.
  setFocusPolicy(Qt::StrongFocus);
  // Touch screens: one finger turns, two zoom and pan.
  setAttribute(Qt::WA_AcceptTouchEvents);
  d_->announcer.TakeShown();
}

QSize OGLViewWidget::sizeHint() const { return QSize(400, 250); }

TOGLView* OGLViewWidget::view() const { return d_->view; }
TOGLCamera* OGLViewWidget::camera() const { return d_->camera; }

QImage OGLViewWidget::grabFrame() {
  if (d_->designing) return grab().toImage();
  d_->EnsureLive();
  return d_->view->CaptureFrame();
}

void OGLViewWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  d_->EnsureLive();
}

void OGLViewWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  d_->view->SetBounds(0, 0, width(), height());
}

// --- Properties: each write through the component's own accessor.

QColor OGLViewWidget::colorAmbient() const { return ToQColor(d_->view->ColorAmbient()->Color()); }
void OGLViewWidget::setColorAmbient(const QColor& value) {
  if (const auto c = ToTColor(value)) d_->view->ColorAmbient()->SetColor(*c);
}
bool OGLViewWidget::antialiasing() const { return d_->view->Antialiasing(); }
void OGLViewWidget::setAntialiasing(bool value) { d_->view->SetAntialiasing(value); }
QColor OGLViewWidget::backgroundColor() const { return ToQColor(d_->view->BackgroundColor()); }
void OGLViewWidget::setBackgroundColor(const QColor& value) {
  if (const auto c = ToTColor(value)) d_->view->SetBackgroundColor(*c);
}
bool OGLViewWidget::coordinatesVisible() const { return d_->view->Coordinates()->Visible(); }
void OGLViewWidget::setCoordinatesVisible(bool value) { d_->view->Coordinates()->SetVisible(value); }
float OGLViewWidget::coordinatesLength() const { return d_->view->Coordinates()->Length(); }
void OGLViewWidget::setCoordinatesLength(float value) { d_->view->Coordinates()->SetLength(value); }
QColor OGLViewWidget::coordinatesColorX() const { return ToQColor(d_->view->Coordinates()->ColorX()); }
void OGLViewWidget::setCoordinatesColorX(const QColor& value) {
  if (const auto c = ToTColor(value)) d_->view->Coordinates()->SetColorX(*c);
}
QColor OGLViewWidget::coordinatesColorY() const { return ToQColor(d_->view->Coordinates()->ColorY()); }
void OGLViewWidget::setCoordinatesColorY(const QColor& value) {
  if (const auto c = ToTColor(value)) d_->view->Coordinates()->SetColorY(*c);
}
QColor OGLViewWidget::coordinatesColorZ() const { return ToQColor(d_->view->Coordinates()->ColorZ()); }
void OGLViewWidget::setCoordinatesColorZ(const QColor& value) {
  if (const auto c = ToTColor(value)) d_->view->Coordinates()->SetColorZ(*c);
}
OGLViewWidget::CullFace OGLViewWidget::cullFace() const { return CullFace(d_->view->CullFace()); }
void OGLViewWidget::setCullFace(CullFace value) {
  if (value >= cfNone && value <= cfBack) d_->view->SetCullFace(TCullFace(value));
}
bool OGLViewWidget::dithering() const { return d_->view->Dithering(); }
void OGLViewWidget::setDithering(bool value) { d_->view->SetDithering(value); }
bool OGLViewWidget::fogEnabled() const { return d_->view->Fog()->Enabled(); }
void OGLViewWidget::setFogEnabled(bool value) { d_->view->Fog()->SetEnabled(value); }
OGLViewWidget::FogMode OGLViewWidget::fogMode() const { return FogMode(d_->view->Fog()->Mode()); }
void OGLViewWidget::setFogMode(FogMode value) {
  if (value >= fmLinear && value <= fmExp2) d_->view->Fog()->SetMode(TFogMode(value));
}
float OGLViewWidget::fogDensity() const { return d_->view->Fog()->Density(); }
void OGLViewWidget::setFogDensity(float value) { d_->view->Fog()->SetDensity(value); }
float OGLViewWidget::fogStartDepth() const { return d_->view->Fog()->StartDepth(); }
void OGLViewWidget::setFogStartDepth(float value) { d_->view->Fog()->SetStartDepth(value); }
float OGLViewWidget::fogEndDepth() const { return d_->view->Fog()->EndDepth(); }
void OGLViewWidget::setFogEndDepth(float value) { d_->view->Fog()->SetEndDepth(value); }
QColor OGLViewWidget::fogColor() const { return ToQColor(d_->view->Fog()->Color()->Color()); }
void OGLViewWidget::setFogColor(const QColor& value) {
  const auto c = ToTColor(value);
  // The fog's colour object has no listener; the fog's own accessor copies
  // into it and notifies, also for an equal colour, which is no change here.
  if (!c || *c == d_->view->Fog()->Color()->Color()) return;
  TOGLColor color;
  color.SetColor(*c);
  d_->view->Fog()->SetColor(&color);
}
OGLViewWidget::Quality OGLViewWidget::fogQuality() const { return Quality(d_->view->Fog()->Quality()); }
void OGLViewWidget::setFogQuality(Quality value) {
  if (value >= quFastest && value <= quDontCare) d_->view->Fog()->SetQuality(TQuality(value));
}
bool OGLViewWidget::lighting() const { return d_->view->Lighting(); }
void OGLViewWidget::setLighting(bool value) { d_->view->SetLighting(value); }
OGLViewWidget::Quality OGLViewWidget::perspectiveCorrection() const {
  return Quality(d_->view->PerspectiveCorrection());
}
void OGLViewWidget::setPerspectiveCorrection(Quality value) {
  if (value >= quFastest && value <= quDontCare) d_->view->SetPerspectiveCorrection(TQuality(value));
}
OGLViewWidget::PolygonMode OGLViewWidget::polygonMode() const { return PolygonMode(d_->view->PolygonMode()); }
void OGLViewWidget::setPolygonMode(PolygonMode value) {
  if (value >= pmPoint && value <= pmFill) d_->view->SetPolygonMode(TPolygonMode(value));
}
OGLViewWidget::ShadeModel OGLViewWidget::shadeModel() const { return ShadeModel(d_->view->ShadeModel()); }
void OGLViewWidget::setShadeModel(ShadeModel value) {
  if (value >= smFlat && value <= smSmooth) d_->view->SetShadeModel(TShadeModel(value));
}

float OGLViewWidget::cameraX() const { return d_->camera->Position()->X(); }
void OGLViewWidget::setCameraX(float value) { d_->camera->Position()->PutX(value); }
float OGLViewWidget::cameraY() const { return d_->camera->Position()->Y(); }
void OGLViewWidget::setCameraY(float value) { d_->camera->Position()->PutY(value); }
float OGLViewWidget::cameraZ() const { return d_->camera->Position()->Z(); }
void OGLViewWidget::setCameraZ(float value) { d_->camera->Position()->PutZ(value); }
float OGLViewWidget::cameraRotationX() const { return d_->camera->Rotation()->X(); }
void OGLViewWidget::setCameraRotationX(float value) { d_->camera->Rotation()->PutX(value); }
float OGLViewWidget::cameraRotationY() const { return d_->camera->Rotation()->Y(); }
void OGLViewWidget::setCameraRotationY(float value) { d_->camera->Rotation()->PutY(value); }
float OGLViewWidget::cameraRotationZ() const { return d_->camera->Rotation()->Z(); }
void OGLViewWidget::setCameraRotationZ(float value) { d_->camera->Rotation()->PutZ(value); }
float OGLViewWidget::viewNear() const { return d_->camera->ViewNear(); }
void OGLViewWidget::setViewNear(float value) { d_->camera->SetViewNear(value); }
float OGLViewWidget::viewFar() const { return d_->camera->ViewFar(); }
void OGLViewWidget::setViewFar(float value) { d_->camera->SetViewFar(value); }
float OGLViewWidget::viewAngle() const { return d_->camera->ViewAngle(); }
void OGLViewWidget::setViewAngle(float value) { d_->camera->SetViewAngle(value); }
QVector3D OGLViewWidget::cameraPosition() const { return QVector3D(cameraX(), cameraY(), cameraZ()); }
void OGLViewWidget::setCameraPosition(const QVector3D& value) {
  setCameraX(value.x());
  setCameraY(value.y());
  setCameraZ(value.z());
}
QVector3D OGLViewWidget::cameraRotation() const {
  return QVector3D(cameraRotationX(), cameraRotationY(), cameraRotationZ());
}
void OGLViewWidget::setCameraRotation(const QVector3D& value) {
  setCameraRotationX(value.x());
  setCameraRotationY(value.y());
  setCameraRotationZ(value.z());
}
