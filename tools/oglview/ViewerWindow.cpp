/*
 * Builds the viewer's window and keeps its status bar in step with the view. Files from the
 * command line, the dialog or a drop all pass through Open, which starts a background read for
 * each and handles the result on the GUI thread, where the model's name is stored under its id and
 * the view is fitted. Cursor moves and selection changes arrive as signals from the view and are
 * turned into the two status texts. The count of running reads, raised in Open and lowered in
 * LoadEnded, decides when the progress bar is hidden.
 */
#include "tools/oglview/ViewerWindow.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <iostream>

#include "tools/oglview/Fit.h"

// The base class handles the event first, so navigation goes on working and listeners of the
// signal see the view after the move has been applied.
void TModelView::mouseMoveEvent(QMouseEvent* event) {
  OGLViewWidget::mouseMoveEvent(event);
  emit cursorMoved(event->position().toPoint());
}

// The child widgets are made in the initializer list because the menu actions and connections
// below use them; select_faces_ follows in the body. Qt's parent ownership deletes them with the
// window.
TViewerWindow::TViewerWindow()
    : view_(new TModelView(this)), under_(new QLabel(this)), selected_(new QLabel(this)),
      progress_(new QProgressBar(this)) {
  setWindowTitle("oglview");
  setAcceptDrops(true);
  view_->setCoordinatesVisible(false);
  view_->setLighting(true);
  view_->setNavigation(OGLViewWidget::Orbit);
  // Without tracking, Qt reports moves only while a button is held, and the text under the cursor
  // would not follow a plain hover.
  view_->setMouseTracking(true);
  setCentralWidget(view_);
  resize(800, 600);

  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("&Open..."), QKeySequence::Open, this, &TViewerWindow::ChooseFiles);
  // The names go together with the models, since names_ is keyed by model id, and the text under
  // the cursor is cleared because it may name a model just removed.
  file->addAction(tr("&Close all"), this, [this] {
    view_->clearModels();
    names_.clear();
    under_->clear();
  });
  file->addSeparator();
  file->addAction(tr("&Quit"), QKeySequence::Quit, qApp, &QApplication::quit);
  QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
  viewMenu->addAction(tr("&Fit"), QKeySequence(Qt::Key_F), this, [this] { FitModels(*view_, true); });
  viewMenu->addSeparator();
  const std::pair<const char*, OGLViewWidget::StandardView> views[] = {
      {QT_TR_NOOP("Front"), OGLViewWidget::FrontView},   {QT_TR_NOOP("Back"), OGLViewWidget::BackView},
      {QT_TR_NOOP("Left"), OGLViewWidget::LeftView},     {QT_TR_NOOP("Right"), OGLViewWidget::RightView},
      {QT_TR_NOOP("Top"), OGLViewWidget::TopView},       {QT_TR_NOOP("Bottom"), OGLViewWidget::BottomView},
      {QT_TR_NOOP("Isometric"), OGLViewWidget::IsometricView}};
  // The names are marked by QT_TR_NOOP in the table and translated here. The init-capture copies
  // the view into each action's lambda, as the loop variable is gone by the time the action fires.
  for (const auto& [name, standard] : views)
    viewMenu->addAction(tr(name), this, [this, standard = standard] { view_->setStandardView(standard); });
  viewMenu->addSeparator();
  QAction* orthographic = viewMenu->addAction(tr("&Orthographic"));
  orthographic->setCheckable(true);
  // This and the next connection tie the menu item and the view together in both directions. It
  // does not loop: QAction emits toggled only when its state really changes, so setting the same
  // state again ends the round.
  connect(orthographic, &QAction::toggled, this, [this](bool on) {
    view_->setProjection(on ? OGLViewWidget::Orthographic : OGLViewWidget::Perspective);
  });
  connect(view_, &OGLViewWidget::projectionChanged, orthographic,
          [orthographic](OGLViewWidget::Projection p) { orthographic->setChecked(p == OGLViewWidget::Orthographic); });
  QAction* undo = viewMenu->addAction(tr("&Undo view"), QKeySequence::Undo, view_, &OGLViewWidget::undoView);
  QAction* redo = viewMenu->addAction(tr("&Redo view"), QKeySequence::Redo, view_, &OGLViewWidget::redoView);
  // Both start disabled because the view reports changes only; the connections below take over
  // from the first one.
  undo->setEnabled(false);
  redo->setEnabled(false);
  connect(view_, &OGLViewWidget::canUndoViewChanged, undo, &QAction::setEnabled);
  connect(view_, &OGLViewWidget::canRedoViewChanged, redo, &QAction::setEnabled);

  QMenu* selectMenu = menuBar()->addMenu(tr("&Select"));
  // Must be set before the constructor ends, as SelectFacesAction dereferences the pointer without
  // a test.
  select_faces_ = selectMenu->addAction(tr("Select &faces"));
  select_faces_->setCheckable(true);
  select_faces_->setShortcut(QKeySequence(Qt::Key_S));
  connect(select_faces_, &QAction::toggled, this, [this](bool on) {
    // Clicks select (Ctrl toggles, Shift adds) and drags still turn the view.
    view_->setSelectionMode(on ? OGLViewWidget::ExtendedSelection : OGLViewWidget::NoSelection);
    view_->setFaceSelection(on);
  });
  selectMenu->addAction(tr("&Clear selection"), QKeySequence(Qt::Key_Escape), view_, &OGLViewWidget::clearSelection);
  connect(view_, &OGLViewWidget::selectionChanged, this, &TViewerWindow::ShowSelected);

  statusBar()->addWidget(under_, 1);
  statusBar()->addPermanentWidget(selected_);
  progress_->setRange(0, 100);
  progress_->setMaximumWidth(200);
  progress_->hide();
  statusBar()->addPermanentWidget(progress_);
  connect(view_, &TModelView::cursorMoved, this, &TViewerWindow::ShowUnder);
}

// Starts one read per file without waiting, so several can run at once and finish in any order.
// They share one progress bar, which shows the value reported last. An empty list does nothing.
void TViewerWindow::Open(const QStringList& files) {
  for (const QString& path : files) {
    ++loading_;
    progress_->setValue(0);
    progress_->show();
    auto* watcher = new QFutureWatcher<int>(this);
    connect(watcher, &QFutureWatcherBase::progressValueChanged, progress_, &QProgressBar::setValue);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path] {
      // A future that ended without a result, for example a cancelled one, has nothing to fetch,
      // so it is treated like a failed read with id -1.
      const int id = watcher->future().resultCount() > 0 ? watcher->future().result() : -1;
      // Deferred, because this lambda is running from the watcher's own signal; deleting it
      // directly would destroy the sender in the middle of its emission.
      watcher->deleteLater();
      if (id < 0) {
        const QString error = view_->errorString();
        std::cerr << "oglview: " << error.toStdString() << "\n";
        statusBar()->showMessage(error, 10000);
      } else {
        names_.insert(id, QFileInfo(path).fileName());
        // Fits at once rather than gliding, and again after each arrival, so the view takes in the
        // models loaded so far.
        FitModels(*view_);
      }
      // Needed on success and failure alike; a path that skipped it would leave IsLoading true and
      // the bar visible.
      LoadEnded();
    });
    // Set after the connections are made, so that a read that ends quickly cannot finish
    // unnoticed.
    watcher->setFuture(view_->addModelAsync(path));
  }
}

void TViewerWindow::LoadEnded() {
  // With three files the count goes 3, 2, 1, 0, and the bar stays until the last has ended.
  if (--loading_ == 0) progress_->hide();
}

void TViewerWindow::ChooseFiles() {
  // A cancelled dialog returns an empty list, for which Open does nothing.
  const QStringList files = QFileDialog::
      getOpenFileNames(this, tr("Open models"), QString(),
                       tr("3D models (*.stl *.obj *.ply *.off *.gltf *.glb *.dae *.3ds *.fbx);;All files (*)"));
  Open(files);
}

void TViewerWindow::ShowUnder(QPoint pos) {
  const std::optional<OGLFaceHit> hit = view_->faceAt(pos);
  if (!hit) {
    under_->clear();
    return;
  }
  // Coordinates are given to five significant digits: 12.34567 is shown as 12.346.
  under_->setText(tr("%1  face %2  at (%3, %4, %5)")
                      .arg(names_.value(hit->model))
                      .arg(hit->face)
                      .arg(hit->point.x(), 0, 'g', 5)
                      .arg(hit->point.y(), 0, 'g', 5)
                      .arg(hit->point.z(), 0, 'g', 5));
}

QString TViewerWindow::UnderCursor() const { return under_->text(); }

void TViewerWindow::ShowSelected() {
  qsizetype faces = 0;
  // The view keeps one list per model, so the total is their sum: 3 faces in one and 4 in another
  // give "7 faces selected".
  for (const QList<int>& of_model : view_->selectedFaces()) faces += of_model.size();
  selected_->setText(faces == 0   ? QString()
                     : faces == 1 ? tr("1 face selected")
                                  : tr("%1 faces selected").arg(faces));
}

QString TViewerWindow::Selected() const { return selected_->text(); }

void TViewerWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Accepts on the presence of URLs alone; dropEvent sorts out which of them are local files.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TViewerWindow::dropEvent(QDropEvent* event) {
  QStringList files;
  // Other URLs are passed over. If none is local, Open gets an empty list and nothing is loaded.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile());
  Open(files);
  event->acceptProposedAction();
}
