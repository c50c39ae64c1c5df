// The widget's NOTIFY signals. The view announces each change with the part
// it was in; only the properties that show that part are compared.
#include <QMetaMethod>
#include <QMetaProperty>
#include <functional>
#include <string_view>

#include "components/widget/OGLViewWidgetPrivate.h"

namespace {

// The widget's properties that show a part of the view, as indices of its meta-object.
std::vector<int> PropertiesNamed(const std::function<bool(std::string_view)>& shows) {
  const QMetaObject& meta = OGLViewWidget::staticMetaObject;
  std::vector<int> indices;
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    if (shows(meta.property(i).name())) indices.push_back(i);
  }
  return indices;
}

const std::vector<int>& PropertiesOf(TViewPart part) {
  static const std::vector<int> color_ambient = PropertiesNamed([](std::string_view n) { return n == "colorAmbient"; });
  static const std::vector<int> coordinates = PropertiesNamed([](std::string_view n) {
    return n.starts_with("coordinates");
  });
  static const std::vector<int> fog = PropertiesNamed([](std::string_view n) { return n.starts_with("fog"); });
  static const std::vector<int> camera = PropertiesNamed([](std::string_view n) {
    return n.starts_with("camera") || n.starts_with("view");
  });
  static const std::vector<int> all = PropertiesNamed([](std::string_view) { return true; });
  switch (part) {
    case TViewPart::ColorAmbient: return color_ambient;
    case TViewPart::Coordinates: return coordinates;
    case TViewPart::Fog: return fog;
    case TViewPart::Camera: return camera;
    case TViewPart::Setting:
    case TViewPart::Other: break;
  }
  return all;
}

// The property that shows a view setting: its published name in lower camel case.
int PropertyOfSetting(const char* setting) {
  QByteArray name(setting);
  if (name.isEmpty()) return -1;
  name[0] = static_cast<char>(QChar::toLower(static_cast<char16_t>(name[0])));
  return OGLViewWidget::staticMetaObject.indexOfProperty(name.constData());
}

}  // namespace

bool TPropertyAnnouncer::Announce() { return Announce(PropertiesOf(TViewPart::Other)); }

bool TPropertyAnnouncer::Announce(TViewPart part, const char* setting) {
  const int property = part == TViewPart::Setting ? PropertyOfSetting(setting) : -1;
  return property >= 0 ? Announce(std::vector<int>{property}) : Announce(PropertiesOf(part));
}

bool TPropertyAnnouncer::Announce(const std::vector<int>& properties) {
  if (quiet > 0) return false;
  bool any = false;
  for (const int i : properties) any = AnnounceProperty(i) || any;
  return any;
}

bool TPropertyAnnouncer::AnnounceProperty(int index) {
  const QMetaObject& meta = OGLViewWidget::staticMetaObject;
  const QMetaProperty property = meta.property(index);
  const QVariant value = property.read(&widget_);
  QVariant& shown = shown_[index - meta.propertyOffset()];
  if (value == shown) return false;
  shown = value;
  // The signal carries the value as the accessors have it (float for a
  // double property).
  const QMetaMethod signal = property.notifySignal();
  QVariant argument = value;
  argument.convert(signal.parameterMetaType(0));
  const QByteArray type = signal.parameterTypeName(0);
  signal.invoke(&widget_, Qt::DirectConnection, QGenericArgument(type.constData(), argument.constData()));
  return true;
}
