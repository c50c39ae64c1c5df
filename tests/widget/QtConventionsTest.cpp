// OGLViewWidget behaves as Qt programmers expect of a widget: a paint request
// through the plain QWidget interface draws a frame, and every property's
// setter is a slot that connections by name and Designer find.
#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

#include <QMetaMethod>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"

namespace {

TEST(ViewWidgetQt, PaintRequestsThroughAPlainWidgetPointerDrawAFrame) {
  KeepGLDriverLoaded();
  OGLViewWidget widget;
  widget.resize(120, 90);
  QSignalSpy frames(&widget, &OGLViewWidget::paintScene);
  widget.show();
  ASSERT_TRUE(frames.wait(10000)) << "no first frame";
  QTest::qWait(100);  // the frames the showing asks for

  struct Request {
    const char* name;
    void (*call)(QWidget&);
  };
  const Request requests[] = {
      {"update()", [](QWidget& w) { w.update(); }},
      {"update(rect)", [](QWidget& w) { w.update(QRect(0, 0, 10, 10)); }},
      {"repaint()", [](QWidget& w) { w.repaint(); }},
      {"update as a slot", [](QWidget& w) { QMetaObject::invokeMethod(&w, "update"); }},
  };
  for (const Request& request : requests) {
    frames.clear();
    QWidget& plain = widget;
    request.call(plain);
    EXPECT_TRUE(frames.count() > 0 || frames.wait(5000)) << request.name << " drew no frame";
  }
}

TEST(ViewWidgetQt, EveryPropertySetterIsAPublicSlot) {
  const QMetaObject& meta = OGLViewWidget::staticMetaObject;
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    const QMetaProperty property = meta.property(i);
    // The history's and the playback's state are the widget's to change,
    // through its moves and its slots (playPath, stopPath).
    const std::string_view name = property.name();
    const bool read_only = name == "canUndoView" || name == "canRedoView" || name == "pathPlaying";
    ASSERT_EQ(property.isWritable(), !read_only) << property.name();
    if (name == "pathPlaying") {
      EXPECT_GE(meta.indexOfSlot("playPath()"), 0);
      EXPECT_GE(meta.indexOfSlot("stopPath()"), 0);
    }
    if (read_only) continue;
    QByteArray setter = QByteArray("set") + property.name();
    setter[3] = char(std::toupper(setter[3]));
    bool found = false;
    for (int m = meta.methodOffset(); m < meta.methodCount(); ++m) {
      const QMetaMethod method = meta.method(m);
      if (method.name() != setter || method.parameterCount() != 1) continue;
      found = true;
      EXPECT_EQ(method.methodType(), QMetaMethod::Slot) << setter.constData();
      EXPECT_EQ(method.access(), QMetaMethod::Public) << setter.constData();
    }
    EXPECT_TRUE(found) << setter.constData() << " is not a slot";
  }
}

TEST(ViewWidgetQt, ASlotConnectedByNameWritesTheProperty) {
  OGLViewWidget widget;
  // As a connection made by name (Designer's, QMetaObject::connectSlotsByName) calls it.
  QSignalSpy far(&widget, &OGLViewWidget::viewFarChanged);
  ASSERT_TRUE(QMetaObject::invokeMethod(&widget, "setViewFar", Q_ARG(float, 50.0f)));
  EXPECT_EQ(widget.viewFar(), 50.0f);
  EXPECT_EQ(far.count(), 1);
}

}  // namespace
