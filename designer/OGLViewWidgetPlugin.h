// The Qt Designer plugin of OGLViewWidget: puts the widget in Designer's
// widget box, and lets .ui files hold it for uic and QUiLoader.
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class OGLViewWidgetPlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  explicit OGLViewWidgetPlugin(QObject* parent = nullptr) : QObject(parent) {}

  QString name() const override;
  QString group() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QIcon icon() const override;
  bool isContainer() const override { return false; }
  QString domXml() const override;
  // In Designer's form editor a widget in design mode: it shows its
  // background colour and draws no scene. QUiLoader, which never initialises
  // the plugin, gets a widget that draws.
  QWidget* createWidget(QWidget* parent) override;
  bool isInitialized() const override { return initialized_; }
  // Designer calls this with its core before it creates widgets.
  void initialize(QDesignerFormEditorInterface* /*core*/) override { initialized_ = true; }

 private:
  bool initialized_ = false;
};
