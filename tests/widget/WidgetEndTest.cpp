// The widget's end: a subclass frees its GL objects in its own destructor
// between makeCurrent() and doneCurrent(), as on Qt's own GL widgets; and a
// widget deleted inside one of its signals or hooks goes without touching
// freed memory (the sanitizer build checks), while its view finishes the
// frame under way.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <string>

#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"

namespace {

// What the subclass found when it freed its objects.
struct FreeReport {
  bool ran = false;
  bool had_texture = false;  // its objects were in the current context
  bool had_list = false;
  bool freed = false;
  GLenum error = GL_NO_ERROR;
  bool released = false;  // doneCurrent() left no context current
};

// A red texture on a quad over the whole viewport, drawn by a display list.
class TexturedWidget : public OGLViewWidget {
 public:
  explicit TexturedWidget(FreeReport& report) : report_(report) {}

  ~TexturedWidget() override {
    makeCurrent();
    report_.ran = true;
    report_.had_texture = glIsTexture(texture_) == GL_TRUE;
    report_.had_list = glIsList(list_) == GL_TRUE;
    glDeleteTextures(1, &texture_);
    glDeleteLists(list_, 1);
    report_.freed = glIsTexture(texture_) == GL_FALSE && glIsList(list_) == GL_FALSE;
    report_.error = glGetError();
    doneCurrent();
    report_.released = QOpenGLContext::currentContext() == nullptr;
  }

 protected:
  void initializeScene() override {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    const GLubyte red[4] = {255, 0, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    list_ = glGenLists(1);
    glNewList(list_, GL_COMPILE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glEndList();
  }
  void drawScene() override {
    glCallList(list_);
    // Inside the frame the context is the frame's: the frame still swaps.
    doneCurrent();
  }

 private:
  FreeReport& report_;
  GLuint texture_ = 0;
  GLuint list_ = 0;
};

TEST(ViewWidgetEnd, ASubclassFreesItsTextureAndListInItsDestructor) {
  KeepGLDriverLoaded();
  FreeReport report;
  {
    TexturedWidget widget(report);
    EXPECT_EQ(widget.context(), nullptr);  // no context before the first frame
    widget.makeCurrent();                  // and nothing to bind
    widget.doneCurrent();
    widget.resize(60, 40);
    const QImage frame = widget.grabFrame();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.pixel(30, 20), qRgb(255, 0, 0));
    ASSERT_NE(widget.context(), nullptr);
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);

    // Outside the frame: bound for the program's own GL, then unbound.
    widget.makeCurrent();
    EXPECT_EQ(QOpenGLContext::currentContext(), widget.context());
    widget.doneCurrent();
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
  }
  EXPECT_TRUE(report.ran);
  EXPECT_TRUE(report.had_texture);
  EXPECT_TRUE(report.had_list);
  EXPECT_TRUE(report.freed);
  EXPECT_EQ(report.error, GLenum(GL_NO_ERROR));
  EXPECT_TRUE(report.released);
}

// Where a widget deletes itself.
enum class Hook { None, InitializeScene, ResizeScene, DrawScene };

class SelfDeletingWidget : public OGLViewWidget {
 public:
  explicit SelfDeletingWidget(Hook hook) : hook_(hook) {}

 protected:
  void initializeScene() override { Maybe(Hook::InitializeScene); }
  void resizeScene(int, int) override { Maybe(Hook::ResizeScene); }
  void drawScene() override { Maybe(Hook::DrawScene); }

 private:
  void Maybe(Hook hook) {
    if (hook == hook_) delete this;
  }
  Hook hook_;
};

TEST(ViewWidgetEnd, AWidgetDeletedInsideItsSignalsOrHooksGoesCleanly) {
  KeepGLDriverLoaded();
  struct Case {
    const char* name;
    Hook hook;
    // Connects a slot that deletes the widget (none for a hook).
    std::function<void(OGLViewWidget*)> arm;
    // What makes it happen once the widget is shown.
    std::function<void(OGLViewWidget*)> trigger;
  };
  const auto deleting = [](OGLViewWidget* w) { return [w] { delete w; }; };
  const auto nothing = [](OGLViewWidget*) {};
  const Case cases[] = {
      {"frameSwapped", Hook::None,
       [&](OGLViewWidget* w) { QObject::connect(w, &OGLViewWidget::frameSwapped, deleting(w)); }, nothing},
      {"frameSwapped while animating", Hook::None,
       [&](OGLViewWidget* w) {
         w->setAnimating(true);
         QObject::connect(w, &OGLViewWidget::frameSwapped, deleting(w));
       },
       nothing},
      {"paintScene", Hook::None,
       [&](OGLViewWidget* w) { QObject::connect(w, &OGLViewWidget::paintScene, deleting(w)); }, nothing},
      {"contextCreated", Hook::None,
       [&](OGLViewWidget* w) { QObject::connect(w, &OGLViewWidget::contextCreated, deleting(w)); }, nothing},
      {"initializeScene", Hook::InitializeScene, nothing, nothing},
      {"resizeScene", Hook::ResizeScene, nothing, nothing},
      {"drawScene", Hook::DrawScene, nothing, nothing},
      {"a NOTIFY signal of the view", Hook::None,
       [&](OGLViewWidget* w) { QObject::connect(w, &OGLViewWidget::backgroundColorChanged, deleting(w)); },
       [](OGLViewWidget* w) { w->setBackgroundColor(Qt::red); }},
      {"paintScene of grabFrame", Hook::None,
       [&](OGLViewWidget* w) { QObject::connect(w, &OGLViewWidget::paintScene, deleting(w)); },
       [](OGLViewWidget* w) { (void)w->grabFrame(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<OGLViewWidget> widget = new SelfDeletingWidget(c.hook);
    widget->resize(60, 40);
    widget->show();
    // Armed once the first frame is under way for the frame's own hooks.
    c.arm(widget);
    c.trigger(widget);
    for (int i = 0; i < 100 && widget; ++i) QTest::qWait(20);
    EXPECT_TRUE(widget.isNull()) << "the widget was not deleted";
    // The view's rest goes once control is back in the event loop.
    QTest::qWait(50);
  }
}

}  // namespace
