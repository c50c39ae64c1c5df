// The widget's settings files: save, load and the check of what a file may hold.
// A file holds the view's scene settings, the camera and the camera path's
// keyframes: the properties the table (OGLViewWidgetProperties.cpp) stores in
// the view or the camera, and the path's stored values but its camera. The
// rest are left out on purpose: samples, swapInterval and animating are the
// widget's own surface and pacing, and navigation and navigationTarget belong
// to its input (the navigation is no component of the description, and a
// file that held it would be refused by the readers of today's files).
#include <QFile>
#include <QFileInfo>
#include <span>
#include <string_view>
#include <vector>

#include "components/widget/OGLViewWidgetPrivate.h"
#include "platform/storedform/ComponentReader.h"
#include "platform/storedform/ComponentWriter.h"
#include "platform/storedform/DescriptionFile.h"
#include "platform/storedform/StoredForm.h"

namespace {

// The view's values that are scene settings, as the property table has them;
// its control values (bounds, visibility, events) belong to the widget, and
// its camera is always its own.
bool IsViewSetting(std::string_view dotted_name) {
  return IsStoredViewValue(dotted_name.substr(0, dotted_name.find('.')));
}

// The values a load may change, to put back when it fails.
struct TStoredValues {
  std::vector<QVariant> properties;  // by the index of WidgetProperties()
  std::vector<TCameraKeyFrame> keys;
};

TStoredValues StoredValues(const OGLViewWidget& widget) {
  TStoredValues values;
  for (const TWidgetProperty& p : WidgetProperties())
    values.properties.push_back(p.stored_in == TStoredIn::None ? QVariant() : p.read(widget));
  const TOGLCameraPath& path = *widget.cameraPath();
  for (int i = 0; i < path.KeyFrameCount(); ++i) values.keys.push_back(path.KeyFrame(i));
  return values;
}

void RestoreStoredValues(OGLViewWidget& widget, const TStoredValues& values) {
  const std::span<const TWidgetProperty> properties = WidgetProperties();
  for (std::size_t i = 0; i < properties.size(); ++i)
    if (properties[i].stored_in != TStoredIn::None) properties[i].write(widget, values.properties[i]);
  TOGLCameraPath& path = *widget.cameraPath();
  path.ClearKeyFrames();
  for (const TCameraKeyFrame& key : values.keys) path.InsertKeyFrame(key);
}

// Runs a settings file operation; a failure becomes one line naming the file
// (and for a malformed description the place in it: "path:line:column: ...").
template <class F>
bool SettingsFile(const QString& path, QString& error, F&& operation) {
  try {
    operation();
  } catch (const EReadError& e) {
    error = path + (e.Position().IsText ? ":" : ": ") + QString::fromStdString(e.what());
    return false;
  } catch (const EFileError& e) {
    error = path + ": " + QString::fromStdString(e.Problem());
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
  explicit TWidgetSettingsFile(OGLViewWidgetPrivate& parts)
      : root(parts.root), parts_(parts), quiet_(parts.announcer.quiet) {}

  void Save(const QString& path) {
    TStoredObject description = DescribeComponent(root);
    for (TStoredObject& child : description.Children) {
      if (SameName(child.Name, kViewName))
        std::erase_if(child.Entries, [](const TStoredEntry& e) { return !IsViewSetting(e.Name); });
      // The path moves the widget's own camera, always.
      if (SameName(child.Name, kPathName))
        std::erase_if(child.Entries, [](const TStoredEntry& e) { return SameName(e.Name, "Camera"); });
    }
    const bool binary = QFileInfo(path).suffix().compare("bin", Qt::CaseInsensitive) == 0;
    // Replaces the old file only once the new one is whole on disk.
    WriteDescriptionFile(QFile::encodeName(path).toStdString(),
                         binary ? TDescriptionFormat::Binary : TDescriptionFormat::Text,
                         [&](TDescriptionSink& out) { Replay(description, out); });
  }

  void Load(const QString& path) {
    const std::string data = ReadDescriptionFile(QFile::encodeName(path).toStdString());
    const TStoredValues before = StoredValues(parts_.widget);
    ++quiet_;
    // Models named by relative names are beside the file, for this read only.
    struct TBaseFolder {
      explicit TBaseFolder(const QString& file) {
        TOGLModel::SetDefaultBaseFolder(QFile::encodeName(QFileInfo(file).absolutePath()).toStdString());
      }
      ~TBaseFolder() { TOGLModel::SetDefaultBaseFolder(""); }
    } folder(path);
    // Announced with the rest once the file is read.
    parts_.StopPath();
    try {
      // Each value applied as it is read, through the filter: no tree of the file.
      ApplyDescription(
          [&](TDescriptionSink& reader) {
            TSettingsFilter filter(reader);
            ParseDescription(data, filter);
          },
          root);
    } catch (...) {
      RestoreStoredValues(parts_.widget, before);
      --quiet_;
      throw;
    }
    --quiet_;
    Repaint();
    // A slot may delete the widget; the file's error text is still written after.
    parts_.Guarded([&] { Announce(); });
  }

 private:
  void Repaint() { parts_.Repaint(); }
  bool Announce() { return parts_.announcer.Announce(); }

  // A settings description holds the view's scene settings, the camera and
  // the path, nothing else: refused as it is read, before the reader gets it.
  class TSettingsFilter final : public TDescriptionSink {
   public:
    explicit TSettingsFilter(TDescriptionSink& reader) : reader_(reader) {}

    void BeginObject(std::string_view class_name, std::string_view name, const TSourcePos& pos) override {
      ++depth_;
      if (depth_ == 2) {
        in_view_ = SameName(name, kViewName) && class_name == "TOGLView";
        in_path_ = SameName(name, kPathName) && class_name == "TOGLCameraPath";
        const bool is_camera = SameName(name, kCameraName) && class_name == "TOGLCamera";
        if (!in_view_ && !in_path_ && !is_camera)
          throw EReadError(TReadErrorCode::WrongRootClass, pos,
                           "Object " + std::string(name) + ": " + std::string(class_name) + " is not a view setting");
        object_ = name;
      } else if (depth_ > 2) {
        throw EReadError(TReadErrorCode::WrongRootClass, pos, "Object " + object_ + " holds no objects");
      }
      reader_.BeginObject(class_name, name, pos);
    }
    void Value(std::string_view name, const TStoredValue& value, const TSourcePos& pos) override {
      // A renamed camera or view would not be found by the next load of what
      // the widget saves then.
      if (depth_ == 2 && !in_view_ && SameName(name, "Name"))
        throw EReadError(TReadErrorCode::UnknownProperty, pos, std::string(name) + " is not a camera setting");
      if (depth_ == 2 && in_path_ && SameName(name, "Camera")) return;  // it moves the widget's own camera
      if (depth_ == 2 && in_view_) {
        if (SameName(name, "Camera")) return;  // the widget's view keeps its own camera
        if (!IsViewSetting(name))
          throw EReadError(TReadErrorCode::UnknownProperty, pos, std::string(name) + " is not a view setting");
      }
      reader_.Value(name, value, pos);
    }
    void EndObject() override {
      --depth_;
      reader_.EndObject();
    }

   private:
    TDescriptionSink& reader_;
    int depth_ = 0;
    bool in_view_ = false;
    bool in_path_ = false;
    std::string object_;
  };

  TOGLWidgetSettings& root;
  OGLViewWidgetPrivate& parts_;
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
