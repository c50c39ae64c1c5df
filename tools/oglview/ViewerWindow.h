// oglview's window: the models in a view with navigation, File→Open and
// dropped files read off the GUI thread with progress, and a status bar with
// the file, face and point under the cursor.
#pragma once

#include <QHash>
#include <QMainWindow>

#include "components/OGLViewWidget.h"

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
  // Whether files are being read.
  bool IsLoading() const { return loading_ > 0; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ChooseFiles();
  void ShowUnder(QPoint pos);
  void LoadEnded();

  TModelView* view_;
  QLabel* under_;
  QProgressBar* progress_;
  QHash<int, QString> names_;  // by model id
  int loading_ = 0;
};
