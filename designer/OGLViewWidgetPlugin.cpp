/*
 * Describes the widget to Qt Designer and creates its instances. The descriptive methods return
 * fixed data; only createWidget depends on state, the flag that initialize sets, so that call has
 * to come first for a widget to start in design mode.
 */
#include "designer/OGLViewWidgetPlugin.h"

#include <QIcon>

#include "components/OGLViewWidget.h"

// Must equal the C++ class name and the class attribute in domXml, since Designer matches them and
// uic writes it into generated code.
QString OGLViewWidgetPlugin::name() const { return QStringLiteral("OGLViewWidget"); }
QString OGLViewWidgetPlugin::group() const { return QStringLiteral("Display Widgets"); }
QString OGLViewWidgetPlugin::toolTip() const {
  return QStringLiteral("OpenGL view: a fixed-function GL scene seen through its own camera");
}
QString OGLViewWidgetPlugin::whatsThis() const {
  return QStringLiteral(
      "OGLViewWidget draws an OpenGL scene in a widget of its own, seen through its own camera. "
      "Its properties set the scene (background, lighting, fog, axis cross) and the camera (position, "
      "rotation, near and far plane, field of view); every setter is a slot. Connect a slot to "
      "paintScene() and draw there with OpenGL calls. In the form editor it shows its background colour.");
}
// As programs built against the installed package include it.
QString OGLViewWidgetPlugin::includeFile() const { return QStringLiteral("components/OGLViewWidget.h"); }
QIcon OGLViewWidgetPlugin::icon() const { return QIcon(QStringLiteral(":/oglviewwidget/OGLViewWidget.png")); }

// What a newly dropped widget starts with: object name oglView, 400 by 250 pixels.
QString OGLViewWidgetPlugin::domXml() const {
  return QStringLiteral(
      "<ui language=\"c++\">\n"
      " <widget class=\"OGLViewWidget\" name=\"oglView\">\n"
      "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>400</width><height>250</height></rect></property>\n"
      " </widget>\n"
      "</ui>\n");
}

QWidget* OGLViewWidgetPlugin::createWidget(QWidget* parent) {
  // A non-null parent owns the widget; otherwise the caller does.
  auto* widget = new OGLViewWidget(parent);
  widget->setDesignMode(initialized_);
  return widget;
}
