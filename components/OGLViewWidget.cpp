#include "components/OGLViewWidget.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QPainter>
#include <QVariant>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "platform/storedform/ComponentReader.h"
#include "platform/storedform/ComponentWriter.h"
#include "platform/storedform/DescriptionFile.h"
#include "platform/storedform/StoredForm.h"

// The Qt enumerations are the components' own, value for value.
static_assert(int(OGLViewWidget::cfBack) == int(::cfBack) && int(OGLViewWidget::fmExp2) == int(::fmExp2) &&
              int(OGLViewWidget::quDontCare) == int(::quDontCare) && int(OGLViewWidget::pmFill) == int(::pmFill) &&
              int(OGLViewWidget::smSmooth) == int(::smSmooth));

namespace {

// The root of a widget's settings description. The view is a control, which a
// plain component does not write among its children, so this root lists every
// component it owns.
class TOGLWidgetSettings : public TComponent {
  DECLARE_CLASS_INFO(TOGLWidgetSettings)

 public:
  using TComponent::TComponent;

  void GetChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const override {
    if (root != this) return;
    for (int i = 0; i < ComponentCount(); ++i) proc(Components(i));
  }
};

constexpr std::string_view kViewName = "View";
constexpr std::string_view kCameraName = "Camera";

bool SameName(std::string_view a, std::string_view b) {
  return QLatin1String(a.data(), qsizetype(a.size()))
             .compare(QLatin1String(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

// The view's values that are scene settings; its control values (bounds,
// visibility, events) belong to the widget, and its camera is always its own.
bool IsViewSetting(std::string_view dotted_name) {
  static constexpr std::array<std::string_view, 11> kSettings = {
      "ColorAmbient", "Antialiasing", "BackgroundColor",       "Coordinates", "CullFace",  "Dithering",
      "Fog",          "Lighting",     "PerspectiveCorrection", "PolygonMode", "ShadeModel"};
  const std::string_view head = dotted_name.substr(0, dotted_name.find('.'));
  return std::any_of(kSettings.begin(), kSettings.end(), [&](std::string_view s) { return SameName(head, s); });
}

// Reads red from the lowest byte, so 0x0000FF is pure red and 0x008000 is green 128. The QColor is
// opaque, as a TColor's top byte is ignored.
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// An invalid colour gives nullopt, which the setters take as "change nothing". toRgb comes first
// because the colour may be held in another model, such as HSV. Alpha is dropped: (51, 102, 153)
// becomes 0x996633.
std::optional<TColor> ToTColor(const QColor& c) {
  if (!c.isValid()) return std::nullopt;
  const QColor rgb = c.toRgb();
  return static_cast<TColor>(rgb.red() | rgb.green() << 8 | rgb.blue() << 16);
}

// Runs a settings file operation; a failure becomes one line naming the file
// (and for a malformed description the place in it: "path:line:column: ...").
template <class F>
bool SettingsFile(const QString& path, QString& error, F&& operation) {
  try {
    operation();
  } catch (const EReadError& e) {
    error = path + (e.Position().IsText ? ":" : ": ") + QString::fromStdString(e.what());
    return false;
  } catch (const EFileError& e) {
    error = path + ": " + QString::fromStdString(e.Problem());
    return false;
  } catch (const std::exception& e) {
    error = path + ": " + QString::fromStdString(e.what());
    return false;
  }
  error.clear();
  return true;
}

}  // namespace

DEFINE_CLASS_INFO(TOGLWidgetSettings, TComponent, TProperties{})

// The components and what ties them to the widget: their change hooks, the
// frame's paint callback and the values the NOTIFY signals last announced.
class OGLViewWidget::Components {
 public:
  explicit Components(OGLViewWidget& widget) : widget_(widget) {
    root.SetName("Settings");
    camera = new TOGLCamera(&root);
    camera->SetName(std::string(kCameraName));
    view = new TOGLView(&root);
    view->SetName(std::string(kViewName));
    view->SetParentWidget(&widget);
    view->SetOnPaint(TNotifyEvent::Bind<&Components::Paint>(this));
    const TNotifyEvent hook = TNotifyEvent::Bind<&Components::SettingsChanged>(this);
    camera->OnSettingsChange = hook;
    view->ColorAmbient()->OnSettingsChange = hook;
    view->Coordinates()->OnSettingsChange = hook;
    view->Fog()->OnSettingsChange = hook;
  }

  // The values as they stand count as announced.
  void TakeShown() { shown_ = Values(); }

  ~Components() {
    // Nothing is announced to a widget that is going.
    ++quiet_;
  }

  // The view gets its camera, and with it its window and GL context, once
  // the widget is to show a frame: never in design mode.
  void EnsureLive() {
    if (designing || view->HandleAllocated()) return;
    view->SetBounds(0, 0, widget_.width(), widget_.height());
    view->SetCamera(camera);  // makes the window
    camera->OnSettingsChange = TNotifyEvent::Bind<&Components::SettingsChanged>(this);
    view->Handle()->setVisible(true);
  }

  void SetDesigning(bool on) {
    // The window goes while the view is still out of design mode, so that it
    // releases its context with it.
    if (on) view->DestroyHandle();
    designing = on;
    view->SetDesigning(on);
    if (!on && widget_.isVisible()) EnsureLive();
    widget_.QWidget::update();
  }

  // A value of the view was written through its accessor, which repaints a
  // view that has a context: announce what changed, and show a new background
  // in design mode.
  void Written() {
    if (Announce() && designing) widget_.QWidget::update();
  }

  void Repaint() {
    if (designing) {
      widget_.QWidget::update();
    } else if (view->HandleAllocated()) {
      view->InvalidateView();
    }
  }

  // Emits the NOTIFY signal of every property whose value differs from the one
  // last announced; true when one did.
  bool Announce() {
    if (quiet_ > 0) return false;
    const QMetaObject& meta = OGLViewWidget::staticMetaObject;
    bool any = false;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
      const QMetaProperty property = meta.property(i);
      const QVariant value = property.read(&widget_);
      QVariant& shown = shown_[i - meta.propertyOffset()];
      if (value == shown) continue;
      shown = value;
      any = true;
      // The signal carries the value as the accessors have it (float for a
      // double property).
      const QMetaMethod signal = property.notifySignal();
      QVariant argument = value;
      argument.convert(signal.parameterMetaType(0));
      const QByteArray type = signal.parameterTypeName(0);
      signal.invoke(&widget_, Qt::DirectConnection, QGenericArgument(type.constData(), argument.constData()));
    }
    return any;
  }

  QVariantList Values() const {
    const QMetaObject& meta = OGLViewWidget::staticMetaObject;
    QVariantList values;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) values.append(meta.property(i).read(&widget_));
    return values;
  }

  void Restore(const QVariantList& values) {
    const QMetaObject& meta = OGLViewWidget::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
      meta.property(i).write(&widget_, values[i - meta.propertyOffset()]);
  }

  void Save(const QString& path) {
    TStoredObject description = DescribeComponent(root);
    for (TStoredObject& child : description.Children) {
      if (SameName(child.Name, kViewName))
        std::erase_if(child.Entries, [](const TStoredEntry& e) { return !IsViewSetting(e.Name); });
    }
    const bool binary = QFileInfo(path).suffix().compare("bin", Qt::CaseInsensitive) == 0;
    // Replaces the old file only once the new one is whole on disk.
    WriteDescriptionFile(QFile::encodeName(path).toStdString(),
                         binary ? TDescriptionFormat::Binary : TDescriptionFormat::Text,
                         [&](TDescriptionSink& out) { Replay(description, out); });
  }

  void Load(const QString& path) {
    const std::string data = ReadDescriptionFile(QFile::encodeName(path).toStdString());
    const QVariantList before = Values();
    ++quiet_;
    try {
      // Each value applied as it is read, through the filter: no tree of the file.
      ApplyDescription(
          [&](TDescriptionSink& reader) {
            TSettingsFilter filter(reader);
            ParseDescription(data, filter);
          },
          root);
    } catch (...) {
      Restore(before);
      --quiet_;
      throw;
    }
    --quiet_;
    Repaint();
    Announce();
  }

  TOGLWidgetSettings root{nullptr};
  TOGLCamera* camera = nullptr;  // owned by root
  TOGLView* view = nullptr;      // owned by root, destroyed before the camera
  bool designing = false;
  QString error;

 private:
  void SettingsChanged(TObject* /*sender*/) {
    Repaint();
    Announce();
  }

  void Paint(TObject* /*sender*/) {
    widget_.drawScene();
    emit widget_.paintScene();
  }

  // A settings description holds the view's scene settings and the camera,
  // nothing else: refused as it is read, before the reader gets it.
  class TSettingsFilter final : public TDescriptionSink {
   public:
    explicit TSettingsFilter(TDescriptionSink& reader) : reader_(reader) {}

    void BeginObject(std::string_view class_name, std::string_view name, const TSourcePos& pos) override {
      ++depth_;
      if (depth_ == 2) {
        in_view_ = SameName(name, kViewName) && class_name == "TOGLView";
        const bool is_camera = SameName(name, kCameraName) && class_name == "TOGLCamera";
        if (!in_view_ && !is_camera)
          throw EReadError(TReadErrorCode::WrongRootClass, pos,
                           "Object " + std::string(name) + ": " + std::string(class_name) + " is not a view setting");
        object_ = name;
      } else if (depth_ > 2) {
        throw EReadError(TReadErrorCode::WrongRootClass, pos, "Object " + object_ + " holds no objects");
      }
      reader_.BeginObject(class_name, name, pos);
    }
    void Value(std::string_view name, const TStoredValue& value, const TSourcePos& pos) override {
      if (depth_ == 2 && in_view_) {
        if (SameName(name, "Camera")) return;  // the widget's view keeps its own camera
        if (!IsViewSetting(name))
          throw EReadError(TReadErrorCode::UnknownProperty, pos, std::string(name) + " is not a view setting");
      }
      reader_.Value(name, value, pos);
    }
    void EndObject() override {
      --depth_;
      reader_.EndObject();
    }

   private:
    TDescriptionSink& reader_;
    int depth_ = 0;
    bool in_view_ = false;
    std::string object_;
  };

  OGLViewWidget& widget_;
  QVariantList shown_;
  int quiet_ = 0;
};

OGLViewWidget::OGLViewWidget(QWidget* parent) : QWidget(parent), d_(std::make_unique<Components>(*this)) {
  d_->TakeShown();
  bindSceneLife();
}

// The view takes its window down while this widget, its parent, is whole,
// and while it can still tell of its context's end.
OGLViewWidget::~OGLViewWidget() {
  // Must precede the reset, while the parts its events use still exist. Any subclass is already
  // destroyed at this point, so a virtual called from here runs this class's version, not the
  // override.
  d_->view->DestroyHandle();
  d_.reset();
}

QSize OGLViewWidget::sizeHint() const { return QSize(400, 250); }

// Both pointers stay the widget's: do not delete them or keep them beyond its life.
TOGLView* OGLViewWidget::view() const { return d_->view; }
TOGLCamera* OGLViewWidget::camera() const { return d_->camera; }

bool OGLViewWidget::isDesignMode() const { return d_->designing; }
void OGLViewWidget::setDesignMode(bool on) {
  if (on != d_->designing) d_->SetDesigning(on);
}

// In design mode the picture comes from the widget's own painting. Otherwise EnsureLive makes the
// window if needed, so a frame can be grabbed before the widget was ever shown.
QImage OGLViewWidget::grabFrame() {
  if (d_->designing) return grab().toImage();
  d_->EnsureLive();
  return d_->view->CaptureFrame();
}

bool OGLViewWidget::saveSettings(const QString& path) {
  return SettingsFile(path, d_->error, [&] { d_->Save(path); });
}

bool OGLViewWidget::loadSettings(const QString& path) {
  return SettingsFile(path, d_->error, [&] { d_->Load(path); });
}

QString OGLViewWidget::errorString() const { return d_->error; }

void OGLViewWidget::announceChanges() { d_->Written(); }

// The first show makes the window; later ones find it and EnsureLive returns at once.
void OGLViewWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  d_->EnsureLive();
}

// The bounds are relative to the widget and in logical pixels; the view scales them to device
// pixels when it draws. A resize before the first show is harmless, as EnsureLive reads the size
// again.
void OGLViewWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  d_->view->SetBounds(0, 0, width(), height());
}

void OGLViewWidget::paintEvent(QPaintEvent* /*event*/) {
  // Outside design mode the view's own window covers the widget, and a paint
  // of the widget (QWidget::update(), repaint()) asks it for a frame.
  if (!d_->designing) {
    d_->Repaint();
    return;
  }
  QPainter(this).fillRect(rect(), backgroundColor());
}

// --- Properties: each write through the component's own accessor.

QColor OGLViewWidget::colorAmbient() const { return ToQColor(d_->view->ColorAmbient()->Color()); }
void OGLViewWidget::setColorAmbient(const QColor& value) {
  if (const auto c = ToTColor(value)) d_->view->ColorAmbient()->SetColor(*c);
}
bool OGLViewWidget::antialiasing() const { return d_->view->Antialiasing(); }
void OGLViewWidget::setAntialiasing(bool value) {
  d_->view->SetAntialiasing(value);
  d_->Written();
}
QColor OGLViewWidget::backgroundColor() const { return ToQColor(d_->view->BackgroundColor()); }
void OGLViewWidget::setBackgroundColor(const QColor& value) {
  if (const auto c = ToTColor(value)) d_->view->SetBackgroundColor(*c);
  d_->Written();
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
  d_->Written();
}
bool OGLViewWidget::dithering() const { return d_->view->Dithering(); }
void OGLViewWidget::setDithering(bool value) {
  d_->view->SetDithering(value);
  d_->Written();
}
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
void OGLViewWidget::setLighting(bool value) {
  d_->view->SetLighting(value);
  d_->Written();
}
OGLViewWidget::Quality OGLViewWidget::perspectiveCorrection() const {
  return Quality(d_->view->PerspectiveCorrection());
}
void OGLViewWidget::setPerspectiveCorrection(Quality value) {
  if (value >= quFastest && value <= quDontCare) d_->view->SetPerspectiveCorrection(TQuality(value));
  d_->Written();
}
OGLViewWidget::PolygonMode OGLViewWidget::polygonMode() const { return PolygonMode(d_->view->PolygonMode()); }
void OGLViewWidget::setPolygonMode(PolygonMode value) {
  if (value >= pmPoint && value <= pmFill) d_->view->SetPolygonMode(TPolygonMode(value));
  d_->Written();
}
OGLViewWidget::ShadeModel OGLViewWidget::shadeModel() const { return ShadeModel(d_->view->ShadeModel()); }
void OGLViewWidget::setShadeModel(ShadeModel value) {
  if (value >= smFlat && value <= smSmooth) d_->view->SetShadeModel(TShadeModel(value));
  d_->Written();
}

float OGLViewWidget::cameraX() const { return d_->camera->Position()->X(); }
// World units. The position is where the eye stands, and ApplyCamera moves the world by its
// negative.
void OGLViewWidget::setCameraX(float value) { d_->camera->Position()->PutX(value); }
float OGLViewWidget::cameraY() const { return d_->camera->Position()->Y(); }
void OGLViewWidget::setCameraY(float value) { d_->camera->Position()->PutY(value); }
float OGLViewWidget::cameraZ() const { return d_->camera->Position()->Z(); }
void OGLViewWidget::setCameraZ(float value) { d_->camera->Position()->PutZ(value); }
float OGLViewWidget::cameraRotationX() const { return d_->camera->Rotation()->X(); }
// Degrees, applied to the world about the eye: a positive X lifts what lies ahead, so the camera
// looks down, and a positive Y moves it left, so the camera looks right. At Y = 90 the view is
// along +X.
void OGLViewWidget::setCameraRotationX(float value) { d_->camera->Rotation()->PutX(value); }
float OGLViewWidget::cameraRotationY() const { return d_->camera->Rotation()->Y(); }
void OGLViewWidget::setCameraRotationY(float value) { d_->camera->Rotation()->PutY(value); }
float OGLViewWidget::cameraRotationZ() const { return d_->camera->Rotation()->Z(); }
void OGLViewWidget::setCameraRotationZ(float value) { d_->camera->Rotation()->PutZ(value); }
float OGLViewWidget::viewNear() const { return d_->camera->ViewNear(); }
void OGLViewWidget::setViewNear(float value) { d_->camera->SetViewNear(value); }
float OGLViewWidget::viewFar() const { return d_->camera->ViewFar(); }
// Near and far are distances in front of the eye, not world coordinates. With cameraZ 2, no
// rotation, near 0.1 and far 10, the drawn range runs from z = 1.9 to z = -8.
void OGLViewWidget::setViewFar(float value) { d_->camera->SetViewFar(value); }
float OGLViewWidget::viewAngle() const { return d_->camera->ViewAngle(); }
void OGLViewWidget::setViewAngle(float value) { d_->camera->SetViewAngle(value); }
QVector3D OGLViewWidget::cameraPosition() const { return QVector3D(cameraX(), cameraY(), cameraZ()); }
// Three separate writes, each with its own notification: a handler reached by the first sees the
// new x with the old y and z.
void OGLViewWidget::setCameraPosition(const QVector3D& value) {
  setCameraX(value.x());
  setCameraY(value.y());
  setCameraZ(value.z());
}
QVector3D OGLViewWidget::cameraRotation() const {
  return QVector3D(cameraRotationX(), cameraRotationY(), cameraRotationZ());
}
// Also three separate writes. Their order does not affect the picture, since ApplyCamera fixes the
// order in which the angles are applied.
void OGLViewWidget::setCameraRotation(const QVector3D& value) {
  setCameraRotationX(value.x());
  setCameraRotationY(value.y());
  setCameraRotationZ(value.z());
}
