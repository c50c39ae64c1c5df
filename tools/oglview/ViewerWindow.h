// oglview's window: the models in a view with navigation, File→Open and
// dropped files read off the GUI thread with progress, faces selected by
// clicks (Select→Select faces), and a status bar with the file, face and
// point under the cursor and how many faces are selected.
#pragma once

#include <QHash>
#include <QMainWindow>

#include "components/OGLViewWidget.h"

class QAction;
class QLabel;
class QProgressBar;

// The view, telling where the cursor moves over it.
class TModelView : public OGLViewWidget {
  Q_OBJECT

 public:
  using OGLViewWidget::OGLViewWidget;

 signals:
  void cursorMoved(QPoint pos);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
};

class TViewerWindow : public QMainWindow {
  Q_OBJECT

 public:
  TViewerWindow();
  // Reads each file off the GUI thread; the view is fitted to all once each arrives.
  void Open(const QStringList& files);
  TModelView& View() const { return *view_; }
  // The file, face and point under the cursor; empty off the models.
  QString UnderCursor() const;
  // How many faces are selected; empty with none.
  QString Selected() const;
  // Select→Select faces: clicks select the models' faces.
  QAction& SelectFacesAction() const { return *select_faces_; }
  // Whether files are being read.
  bool IsLoading() const { return loading_ > 0; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ChooseFiles();
  void ShowUnder(QPoint pos);
  void LoadEnded();
  void ShowSelected();

  TModelView* view_;
  QLabel* under_;
  QLabel* selected_;
  QProgressBar* progress_;
  QAction* select_faces_;
  QHash<int, QString> names_;  // by model id
  int loading_ = 0;
};
