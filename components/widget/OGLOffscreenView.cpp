// A scene drawn into pictures with no widget on screen: a widget that is never
// shown does it already (its view gets a hidden window and a context for
// renderImage, surfaceless EGL where there is no display), so the class keeps
// one out of the program's sight and speaks for it. One renderer, one set of
// rules: the pictures are the widget's.
#include "components/OGLOffscreenView.h"

#include <QMetaProperty>
#include <QObject>

#include "components/OGLView.h"
#include "components/widget/OGLOffscreenViewPrivate.h"

OGLOffscreenView::OGLOffscreenView(const QSize& size) : d_(std::make_unique<OGLOffscreenViewPrivate>()) {
  d_->widget.resize(size.isEmpty() ? QSize(400, 250) : size);
  // One connection for the object's life; the function it calls may change.
  QObject::connect(&d_->widget, &OGLViewWidget::paintScene, &d_->widget, [d = d_.get()] {
    if (d->paint) d->paint();
  });
}

OGLOffscreenView::~OGLOffscreenView() = default;

QSize OGLOffscreenView::size() const { return d_->widget.size(); }

void OGLOffscreenView::setSize(const QSize& size) {
  if (size.isEmpty()) return;
  d_->widget.resize(size);
}

bool OGLOffscreenView::setProperty(const char* name, const QVariant& value) {
  const QMetaObject& meta = OGLViewWidget::staticMetaObject;
  const int index = meta.indexOfProperty(name);
  // QWidget's own (geometry, visible, ...) are the holder's, not the scene's.
  if (index < meta.propertyOffset()) {
    d_->error = QStringLiteral("no scene property \"%1\"").arg(QString::fromLatin1(name));
    return false;
  }
  const QMetaProperty property = meta.property(index);
  QVariant converted = value;
  if (!property.isWritable() || !converted.convert(property.metaType()) || !property.write(&d_->widget, converted)) {
    d_->error = QStringLiteral("the scene property \"%1\" does not take that value").arg(QString::fromLatin1(name));
    return false;
  }
  return true;
}

QVariant OGLOffscreenView::property(const char* name) const {
  const QMetaObject& meta = OGLViewWidget::staticMetaObject;
  const int index = meta.indexOfProperty(name);
  if (index < meta.propertyOffset()) return {};
  return meta.property(index).read(&d_->widget);
}

TOGLView* OGLOffscreenView::view() const { return d_->widget.view(); }
TOGLCamera* OGLOffscreenView::camera() const { return d_->widget.camera(); }
TOGLCameraPath* OGLOffscreenView::cameraPath() const { return d_->widget.cameraPath(); }
void OGLOffscreenView::setPathTime(double t) { d_->widget.setPathTime(t); }

void OGLOffscreenView::setPaintCallback(std::function<void()> paint) { d_->paint = std::move(paint); }
void OGLOffscreenView::drawText(QPointF pos, const QString& text) { d_->widget.drawText(pos, text); }
void OGLOffscreenView::drawText(const QVector3D& world, const QString& text) { d_->widget.drawText(world, text); }
double OGLOffscreenView::pictureScale() const { return d_->widget.view()->PictureScale(); }

int OGLOffscreenView::addModel(const QString& path) {
  d_->error.clear();
  return d_->widget.addModel(path);
}
bool OGLOffscreenView::removeModel(int id) { return d_->widget.removeModel(id); }
void OGLOffscreenView::clearModels() { d_->widget.clearModels(); }
TOGLModel* OGLOffscreenView::model(int id) const { return d_->widget.model(id); }

bool OGLOffscreenView::loadSettings(const QString& path) {
  d_->error.clear();
  return d_->widget.loadSettings(path);
}

bool OGLOffscreenView::saveSettings(const QString& path) {
  d_->error.clear();
  return d_->widget.saveSettings(path);
}

QImage OGLOffscreenView::renderImage(const QSize& size) {
  d_->error.clear();
  const QSize device = size.isEmpty() && !size.isValid()
                           ? (QSizeF(d_->widget.size()) * d_->widget.devicePixelRatioF()).toSize()
                           : size;
  QImage picture = d_->widget.renderImage(device);
  if (picture.isNull()) {
    const std::string& why = d_->widget.view()->RenderProblem();
    d_->error = why.empty() ? QStringLiteral("no picture drawn") : QString::fromStdString(why);
  }
  return picture;
}

bool OGLOffscreenView::saveImage(const QString& path, const QSize& size) {
  d_->error.clear();
  return d_->widget.saveImage(path, size);
}

QString OGLOffscreenView::errorString() const { return d_->error.isEmpty() ? d_->widget.errorString() : d_->error; }
