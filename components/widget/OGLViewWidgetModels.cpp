// The widget's models: files read in the importer's helper process, now or
// off the GUI thread, drawn by the view, and picked by face.
#include <QCoreApplication>
#include <QFile>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

#include "components/model/ModelGeometry.h"
#include "components/model/OGLModelPrivate.h"
#include "components/widget/OGLViewWidgetPrivate.h"

namespace {

// The smallest sphere that holds both.
TOGLSphere Union(const TOGLSphere& a, const TOGLSphere& b) {
  const double dx = b.center.x - a.center.x, dy = b.center.y - a.center.y, dz = b.center.z - a.center.z;
  const double apart = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (apart + b.radius <= a.radius) return a;
  if (apart + a.radius <= b.radius) return b;
  const double radius = (apart + a.radius + b.radius) / 2;
  // From a's centre towards b's, so far that a's far side stays on the sphere.
  const double along = (radius - a.radius) / apart;
  return {{a.center.x + dx * along, a.center.y + dy * along, a.center.z + dz * along}, radius};
}

std::string LocalName(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

OGLViewWidgetPrivate::~OGLViewWidgetPrivate() {
  ++announcer.quiet;
  for (const std::weak_ptr<std::atomic<bool>>& load : loads)
    if (const std::shared_ptr<std::atomic<bool>> cancel = load.lock()) *cancel = true;
}

int OGLViewWidgetPrivate::KeepModel(std::unique_ptr<TOGLModel> model) {
  const int id = next_model_id++;
  model->SetView(view);
  models.push_back({id, std::move(model)});
  UpdateModelsSphere();
  return id;
}

void OGLViewWidgetPrivate::UpdateModelsSphere() {
  models_sphere = {};
  bool first = true;
  for (const TWidgetModel& m : models) {
    const TOGLSphere sphere = m.model->BoundingSphere();
    models_sphere = first ? sphere : Union(models_sphere, sphere);
    first = false;
  }
  // So that showEntireScene() frames the models.
  if (models_sphere.radius > 0.0) {
    const TPoint3D& c = models_sphere.center;
    widget.setSceneCenter(QVector3D(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)));
    widget.setSceneRadius(static_cast<float>(models_sphere.radius));
  }
}

int OGLViewWidget::addModel(const QString& path) {
  auto model = std::make_unique<TOGLModel>(nullptr);
  model->SetFileName(LocalName(path));
  if (!model->IsLoaded()) {
    d_->error = QString::fromStdString(model->ErrorString());
    return -1;
  }
  return d_->KeepModel(std::move(model));
}

QFuture<int> OGLViewWidget::addModelAsync(const QString& path) {
  auto promise = std::make_shared<QPromise<int>>();
  promise->setProgressRange(0, 100);
  promise->start();
  QFuture<int> future = promise->future();
  // A cancel of the future reaches the read through this flag; so does the widget's end.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  std::erase_if(d_->loads, [](const std::weak_ptr<std::atomic<bool>>& load) { return load.expired(); });
  d_->loads.push_back(cancel);
  auto* watcher = new QFutureWatcher<int>(this);
  connect(watcher, &QFutureWatcherBase::canceled, watcher, [cancel] { *cancel = true; });
  connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
  watcher->setFuture(future);

  const std::string file = LocalName(path);
  QThreadPool::globalInstance()->start([promise, cancel, file, self = QPointer<OGLViewWidget>(this)]() mutable {
    TModelLoadOptions options;
    options.cancel = cancel.get();
    options.progress = [&promise](double fraction) {
      promise->setProgressValue(static_cast<int>(std::lround(fraction * 100)));
    };
    // The hierarchy too: the first pick then costs no build on the GUI thread.
    auto geometry = std::make_shared<TModelGeometry>(ReadModelGeometry(file, true, options));
    // The upload on the GUI thread. Should the call never run (the program
    // ends first), the promise goes with it, cancelled.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [promise, cancel, file, geometry, self = std::move(self)] {
          if (!self || promise->isCanceled() || *cancel) {
            promise->future().cancel();
            promise->finish();
            return;
          }
          auto model = std::make_unique<TOGLModel>(nullptr);
          TOGLModelPrivate& m = TOGLModelPrivate::Of(*model);
          m.file_name_ = file;
          int id = -1;
          if (m.Adopt(std::move(*geometry)))
            id = self->d_->KeepModel(std::move(model));
          else
            self->d_->error = QString::fromStdString(m.error_);
          promise->setProgressValue(100);
          promise->addResult(id);
          promise->finish();
        },
        Qt::QueuedConnection);
  });
  return future;
}

bool OGLViewWidget::removeModel(int id) {
  const auto at = std::find_if(d_->models.begin(), d_->models.end(),
                               [id](const OGLViewWidgetPrivate::TWidgetModel& m) { return m.id == id; });
  if (at == d_->models.end()) return false;
  // Out of the list first: the model tells its view as it goes.
  std::unique_ptr<TOGLModel> gone = std::move(at->model);
  d_->models.erase(at);
  gone.reset();
  d_->UpdateModelsSphere();
  // Its faces leave the selection with it.
  if (d_->selection.faces.remove(id) > 0) d_->Guarded([this] { emit selectionChanged(); });
  return true;
}

void OGLViewWidget::clearModels() {
  std::vector<OGLViewWidgetPrivate::TWidgetModel> gone;
  gone.swap(d_->models);
  gone.clear();
  d_->UpdateModelsSphere();
  if (!d_->selection.faces.isEmpty()) {
    d_->selection.faces.clear();
    d_->Guarded([this] { emit selectionChanged(); });
  }
}

int OGLViewWidget::modelCount() const { return static_cast<int>(d_->models.size()); }

QList<int> OGLViewWidget::modelIds() const {
  QList<int> ids;
  for (const OGLViewWidgetPrivate::TWidgetModel& m : d_->models) ids.push_back(m.id);
  return ids;
}

TOGLModel* OGLViewWidget::model(int id) const {
  for (const OGLViewWidgetPrivate::TWidgetModel& m : d_->models)
    if (m.id == id) return m.model.get();
  return nullptr;
}

QVector3D OGLViewWidget::modelsCenter() const {
  const TPoint3D& c = d_->models_sphere.center;
  return QVector3D(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z));
}

float OGLViewWidget::modelsRadius() const { return static_cast<float>(d_->models_sphere.radius); }

std::optional<OGLFaceHit> OGLViewWidget::faceAt(QPoint pos) {
  if (d_->designing) return std::nullopt;
  const std::optional<TOGLViewFace> hit = d_->view->FaceAt(pos.x(), pos.y());
  if (!hit) return std::nullopt;
  for (const OGLViewWidgetPrivate::TWidgetModel& m : d_->models)
    if (m.model.get() == hit->model)
      return OGLFaceHit{m.id, hit->face,
                        QVector3D(static_cast<float>(hit->point.x), static_cast<float>(hit->point.y),
                                  static_cast<float>(hit->point.z))};
  // A model of the program's own on the widget's view.
  return OGLFaceHit{
      -1, hit->face,
      QVector3D(static_cast<float>(hit->point.x), static_cast<float>(hit->point.y), static_cast<float>(hit->point.z))};
}
