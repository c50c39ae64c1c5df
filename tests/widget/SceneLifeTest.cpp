// The context's life as the widget tells it: a display list made in
// initializeScene() draws in every frame, also after the view's window (and
// with it the context) is made anew; each hook finds the context current, the
// size comes in device pixels before the first frame at it, and the old
// context is still current when it is about to go.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QSignalSpy>
#include <string>
#include <vector>

#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"

namespace {

class ListWidget : public OGLViewWidget {
 public:
  ListWidget() {
    connect(this, &OGLViewWidget::contextAboutToBeDestroyed, this, [this] {
      Log(std::string("destroy") + (glIsList(list_) ? " list" : " no list"));
      glDeleteLists(list_, 1);
      list_ = 0;
    });
  }

  // As with Qt's own GL widgets, the context outlives the subclass: what the
  // subclass's slot would touch is gone by the time the widget drops it.
  ~ListWidget() override { disconnect(this, &OGLViewWidget::contextAboutToBeDestroyed, this, nullptr); }

  std::vector<std::string> log;
  int frames_without_list = 0;

 protected:
  void initializeScene() override {
    list_ = glGenLists(1);
    glNewList(list_, GL_COMPILE);
    // The whole viewport, whatever the camera.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 0.0f, 0.0f);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEndList();
    Log("initialize");
  }
  void resizeScene(int w, int h) override { Log("resize " + std::to_string(w) + "x" + std::to_string(h)); }
  void drawScene() override {
    if (!glIsList(list_)) ++frames_without_list;
    glCallList(list_);
    if (log.empty() || log.back() != "frame") Log("frame");
  }

 private:
  void Log(const std::string& what) {
    log.push_back(QOpenGLContext::currentContext() ? what : what + " without a context");
  }
  GLuint list_ = 0;
};

int CountOf(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

TEST(ViewWidgetScene, AListMadeInInitializeSceneDrawsInEveryFrameAcrossANewContext) {
  KeepGLDriverLoaded();
  ListWidget widget;
  QSignalSpy created(&widget, &OGLViewWidget::contextCreated);
  QSignalSpy frames(&widget, &OGLViewWidget::paintScene);
  widget.resize(100, 80);
  widget.show();
  ASSERT_TRUE(frames.wait(10000)) << "no frame";
  EXPECT_EQ(widget.grabFrame().pixel(50, 40), qRgb(255, 0, 0));
  ASSERT_GE(widget.log.size(), 3u);
  const int w = static_cast<int>(std::lround(100 * widget.devicePixelRatio()));
  const int h = static_cast<int>(std::lround(80 * widget.devicePixelRatio()));
  const std::string first_size = "resize " + std::to_string(w) + "x" + std::to_string(h);
  EXPECT_EQ(widget.log[0], "initialize");
  EXPECT_EQ(widget.log[1], first_size);
  EXPECT_EQ(widget.log[2], "frame");
  EXPECT_EQ(created.count(), 1);

  // A new window, and with it a new context: the old one goes first, current.
  widget.view()->RecreateWnd();
  EXPECT_EQ(widget.log.back(), "destroy list");
  EXPECT_EQ(widget.grabFrame().pixel(50, 40), qRgb(255, 0, 0));
  EXPECT_EQ(created.count(), 2);
  EXPECT_EQ(CountOf(widget.log, "initialize"), 2);

  // A new size is told of before the frame drawn at it.
  widget.log.clear();
  widget.resize(120, 90);
  const QImage resized = widget.grabFrame();
  EXPECT_EQ(resized.pixel(110, 85), qRgb(255, 0, 0));
  ASSERT_GE(widget.log.size(), 2u);
  const std::string new_size = "resize " + std::to_string(std::lround(120 * widget.devicePixelRatio())) + "x" +
                               std::to_string(std::lround(90 * widget.devicePixelRatio()));
  EXPECT_EQ(widget.log[0], new_size);
  EXPECT_EQ(widget.log[1], "frame");
  EXPECT_EQ(widget.frames_without_list, 0);
  for (const std::string& entry : widget.log) EXPECT_EQ(entry.find("without"), std::string::npos) << entry;
}

TEST(ViewWidgetScene, AWidgetThatGoesTellsOfItsContextsEndWhileItIsCurrent) {
  KeepGLDriverLoaded();
  std::vector<std::string> log;
  auto widget = std::make_unique<OGLViewWidget>();
  widget->resize(60, 40);
  ASSERT_FALSE(widget->grabFrame().isNull());
  QObject::connect(widget.get(), &OGLViewWidget::contextAboutToBeDestroyed,
                   [&] { log.push_back(QOpenGLContext::currentContext() ? "current" : "not current"); });
  widget.reset();
  EXPECT_EQ(log, std::vector<std::string>{"current"});
}

}  // namespace
