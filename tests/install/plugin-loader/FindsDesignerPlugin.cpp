// Loads every plugin in the designer/ folder of each of Qt's own library
// paths, as Designer does, and looks for the one that offers OGLViewWidget.
//   finds-designer-plugin   prints the plugin's path and exit 0 when found and
//                           it makes the widget; else says why, exit 1
#include <QApplication>
#include <QDir>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <cstdio>
#include <memory>

namespace {

QList<QDesignerCustomWidgetInterface*> WidgetsOf(QObject* instance) {
  if (auto* one = qobject_cast<QDesignerCustomWidgetInterface*>(instance)) return {one};
  if (auto* many = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance)) return many->customWidgets();
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsSet("QT_PLUGIN_PATH")) {
    std::fprintf(stderr, "finds-designer-plugin: QT_PLUGIN_PATH is set; Designer must find the plugin without it\n");
    return 1;
  }
  QApplication app(argc, argv);
  for (const QString& path : QCoreApplication::libraryPaths()) {
    const QDir folder(path + "/designer");
    for (const QString& file : folder.entryList(QDir::Files)) {
      QPluginLoader loader(folder.filePath(file));
      for (QDesignerCustomWidgetInterface* widget : WidgetsOf(loader.instance())) {
        if (widget->name() != "OGLViewWidget") continue;
        const std::unique_ptr<QWidget> made(widget->createWidget(nullptr));
        if (!made || QString(made->metaObject()->className()) != "OGLViewWidget") {
          std::fprintf(stderr, "finds-designer-plugin: %s does not make an OGLViewWidget\n", qPrintable(loader.fileName()));
          return 1;
        }
        std::printf("%s\n", qPrintable(loader.fileName()));
        return 0;
      }
    }
  }
  std::fprintf(stderr, "finds-designer-plugin: no plugin offers OGLViewWidget in %s\n",
               qPrintable(QCoreApplication::libraryPaths().join(", ")));
  return 1;
}
