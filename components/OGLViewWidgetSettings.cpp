// The widget's settings files: save, load and the check of what a file may hold.
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <string_view>

#include "components/OGLViewWidgetParts.h"
#include "platform/storedform/ComponentReader.h"
#include "platform/storedform/ComponentWriter.h"
#include "platform/storedform/StoredForm.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return QLatin1String(a.data(), qsizetype(a.size()))
             .compare(QLatin1String(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

// The view's values that are scene settings; its control values (bounds,
// visibility, events) belong to the widget, and its camera is always its own.
bool IsViewSetting(std::string_view dotted_name) {
  static constexpr std::array<std::string_view, 11> kSettings = {
      "ColorAmbient", "Antialiasing", "BackgroundColor",       "Coordinates", "CullFace",  "Dithering",
      "Fog",          "Lighting",     "PerspectiveCorrection", "PolygonMode", "ShadeModel"};
  const std::string_view head = dotted_name.substr(0, dotted_name.find('.'));
  return std::any_of(kSettings.begin(), kSettings.end(), [&](std::string_view s) { return SameName(head, s); });
}

// Runs a settings file operation; a failure becomes one line naming the file
// (and for a malformed description the place in it: "path:line:column: ...").
template <class F>
bool SettingsFile(const QString& path, QString& error, F&& operation) {
  try {
    operation();
  } catch (const EReadError& e) {
    error = path + ':' + QString::fromStdString(e.what());
    return false;
  } catch (const std::exception& e) {
    error = path + ": " + QString::fromStdString(e.what());
    return false;
  }
  error.clear();
  return true;
}

}  // namespace

DEFINE_CLASS_INFO(TOGLWidgetSettings, TComponent, TProperties{})

namespace {

// A settings file of one widget: its view's scene settings and its camera.
class TWidgetSettingsFile {
 public:
  explicit TWidgetSettingsFile(TOGLViewWidgetParts& parts)
      : root(parts.root), parts_(parts), quiet_(parts.announcer.quiet) {}

  void Save(const QString& path) {
    TStoredObject description = DescribeComponent(root);
    for (TStoredObject& child : description.Children) {
      if (SameName(child.Name, kViewName))
        std::erase_if(child.Entries, [](const TStoredEntry& e) { return !IsViewSetting(e.Name); });
    }
    const bool binary = QFileInfo(path).suffix().compare("bin", Qt::CaseInsensitive) == 0;
    const std::string bytes = FormatDescription(description,
                                                binary ? TDescriptionFormat::Binary : TDescriptionFormat::Text);
    // Written aside and renamed over the old file only when whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.commit()) {
      throw Exception("cannot write: " + file.errorString().toStdString());
    }
  }

  void Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Exception("cannot open: " + file.errorString().toStdString());
    if (file.size() > qint64(description_limits::kMaxInput)) throw Exception("larger than a description may be");
    const QByteArray data = file.read(qint64(description_limits::kMaxInput) + 1);
    TStoredObject description = ParseDescription(std::string_view(data.constData(), std::size_t(data.size())));
    CheckSettings(description);
    const QVariantList before = Values();
    ++quiet_;
    try {
      ApplyDescription(description, root);
    } catch (...) {
      Restore(before);
      --quiet_;
      throw;
    }
    --quiet_;
    Repaint();
    Announce();
  }

 private:
  QVariantList Values() const { return parts_.announcer.Values(); }
  void Restore(const QVariantList& values) { parts_.announcer.Restore(values); }
  void Repaint() { parts_.Repaint(); }
  bool Announce() { return parts_.announcer.Announce(); }

  // A settings description holds the view's scene settings and the camera, nothing else.
  static void CheckSettings(TStoredObject& description) {
    for (TStoredObject& child : description.Children) {
      const bool is_view = SameName(child.Name, kViewName) && child.ClassName == "TOGLView";
      const bool is_camera = SameName(child.Name, kCameraName) && child.ClassName == "TOGLCamera";
      if (!is_view && !is_camera)
        throw EReadError(TReadErrorCode::WrongRootClass, child.Pos,
                         "Object " + child.Name + ": " + child.ClassName + " is not a view setting");
      if (!child.Children.empty())
        throw EReadError(TReadErrorCode::WrongRootClass, child.Children.front().Pos,
                         "Object " + child.Name + " holds no objects");
      if (!is_view) continue;
      for (const TStoredEntry& e : child.Entries) {
        if (!IsViewSetting(e.Name) && !SameName(e.Name, "Camera"))
          throw EReadError(TReadErrorCode::UnknownProperty, e.Pos, e.Name + " is not a view setting");
      }
      // The widget's view keeps its own camera.
      std::erase_if(child.Entries, [](const TStoredEntry& e) { return SameName(e.Name, "Camera"); });
    }
  }

  TOGLWidgetSettings& root;
  TOGLViewWidgetParts& parts_;
  int& quiet_;
};

}  // namespace

bool OGLViewWidget::saveSettings(const QString& path) {
  return SettingsFile(path, d_->error, [&] { TWidgetSettingsFile(*d_).Save(path); });
}

bool OGLViewWidget::loadSettings(const QString& path) {
  return SettingsFile(path, d_->error, [&] { TWidgetSettingsFile(*d_).Load(path); });
}

QString OGLViewWidget::errorString() const { return d_->error; }
