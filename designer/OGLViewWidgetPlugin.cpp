#include "designer/OGLViewWidgetPlugin.h"

#include <QIcon>

#include "components/OGLViewWidget.h"

QString OGLViewWidgetPlugin::name() const { return QStringLiteral("OGLViewWidget"); }
QString OGLViewWidgetPlugin::group() const { return QStringLiteral("Display Widgets"); }
QString OGLViewWidgetPlugin::toolTip() const { return QStringLiteral("OpenGL view with its camera"); }
QString OGLViewWidgetPlugin::whatsThis() const {
  return QStringLiteral("Draws an OpenGL scene: connect a slot to paintScene() and draw there.");
}
// As programs built against the installed package include it.
QString OGLViewWidgetPlugin::includeFile() const { return QStringLiteral("components/OGLViewWidget.h"); }
QIcon OGLViewWidgetPlugin::icon() const { return QIcon(); }

QString OGLViewWidgetPlugin::domXml() const {
  return QStringLiteral(
      "<ui language=\"c++\">\n"
      " <widget class=\"OGLViewWidget\" name=\"oglView\">\n"
      "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>400</width><height>250</height></rect></property>\n"
      " </widget>\n"
      "</ui>\n");
}

QWidget* OGLViewWidgetPlugin::createWidget(QWidget* parent) {
  auto* widget = new OGLViewWidget(parent);
  widget->setDesignMode(initialized_);
  return widget;
}
