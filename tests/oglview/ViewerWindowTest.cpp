// oglview's window under a real X server: files given and dropped are read
// off the GUI thread with progress, fitted and drawn; the status bar names
// the file, face and point under the cursor; a broken file is one line there
// and the models shown stay.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include "tests/models/ModelFiles.h"
#include "tools/oglview/ViewerWindow.h"

namespace {

std::string CubeObj() {
  return "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
         "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";
}

// The pointer moved over `widget`: through the X server, so the move comes
// from the view's own surface as a user's does; on Wayland, where no client
// moves the pointer, as the event the widget gets.
void MovePointer(QWidget& widget, QPoint pos) {
  if (!QGuiApplication::platformName().startsWith("wayland")) {
    QTest::mouseMove(&widget, pos);
    return;
  }
  QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget.mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &move);
}

struct TViewer : ::testing::Test {
  TViewer() {
    window.resize(400, 300);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void WaitForLoads() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.IsLoading(); }, 30000));
  }
  TScratchFolder folder;
  TViewerWindow window;
};

TEST_F(TViewer, AGivenFileIsFittedAndTheStatusBarNamesWhatIsUnderTheCursor) {
  window.Open({QString::fromStdString(folder.Write("cube.obj", CubeObj()))});
  EXPECT_TRUE(window.IsLoading());
  WaitForLoads();
  TModelView& view = window.View();
  ASSERT_EQ(view.modelCount(), 1);
  const QImage frame = view.grabFrame();
  const QPoint centre(view.width() / 2, view.height() / 2);
  EXPECT_GT(qGray(frame.pixel(centre)), 60);
  // Fitted: the cube is whole inside the frame, the corners show the background.
  EXPECT_EQ(frame.pixel(2, 2) & RGB_MASK, 0u);
  MovePointer(view, centre);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.UnderCursor().startsWith("cube.obj  face "); }, 5000));
  EXPECT_TRUE(window.UnderCursor().contains("at (")) << window.UnderCursor().toStdString();
  MovePointer(view, QPoint(2, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.UnderCursor().isEmpty(); }, 5000));
}

// A click as the widget gets it (in process, on X11 and Wayland alike).
void ClickAt(QWidget& widget, QPoint pos) {
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
  }
}

TEST_F(TViewer, WithSelectFacesAClickSelectsTheFaceThereAndShowsIt) {
  window.Open({QString::fromStdString(folder.Write("cube.obj", CubeObj()))});
  WaitForLoads();
  TModelView& view = window.View();
  const QPoint centre(view.width() / 2, view.height() / 2);
  const std::optional<OGLFaceHit> hit = view.faceAt(centre);
  ASSERT_TRUE(hit);
  ClickAt(view, centre);
  EXPECT_TRUE(view.selectedFaces().isEmpty()) << "off by default: clicks only turn and pick";
  window.SelectFacesAction().trigger();
  ClickAt(view, centre);
  EXPECT_EQ(view.selectedFaces(hit->model), QList<int>{hit->face});
  EXPECT_EQ(window.Selected(), "1 face selected");
  const QImage frame = view.grabFrame();
  EXPECT_EQ(frame.pixel(centre * (double(frame.width()) / view.width())) & RGB_MASK,
            view.selectionColor().rgb() & RGB_MASK);
  view.clearSelection();
  EXPECT_TRUE(window.Selected().isEmpty());
}

TEST_F(TViewer, DroppedFilesOpenAndABrokenOneIsOneLineThatLeavesTheOthers) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder.Write("cube.obj", CubeObj()))),
                QUrl::fromLocalFile(QString::fromStdString(folder.Write("broken.stl", "solid x\nfacet")))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  WaitForLoads();
  EXPECT_EQ(window.View().modelCount(), 1);
  const QString message = window.statusBar()->currentMessage();
  EXPECT_TRUE(message.contains("broken.stl: cannot read the model: ")) << message.toStdString();
  EXPECT_FALSE(message.contains('\n'));
}

}  // namespace
