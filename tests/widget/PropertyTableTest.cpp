// The widget's properties and their one table: every Q_PROPERTY is in it,
// with the NOTIFY signal the widget emits for it; a settings file keeps every
// property the table stores and the ones it leaves out are the ones listed
// here on purpose; an enum value out of range through setProperty changes
// nothing (the sanitizer build checks that no invalid enum value is formed).
#include <gtest/gtest.h>

#include <QColor>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVector3D>
#include <set>
#include <string>

#include "components/OGLViewWidget.h"
#include "components/widget/OGLViewWidgetProperties.h"

namespace {

// The properties settings files leave out, each for a reason of its own.
const std::set<std::string> kLeftOutOfFiles = {
    "samples",       "swapInterval",     "animating",            // the widget's surface and pacing
    "navigation",    "navigationTarget",                         // the widget's input, not the scene
    "selectionMode", "hoverPicking",     "rubberBandSelection",  // the widget's input too
    "faceSelection",
    "sceneCenter", "sceneRadius", "fitMargin", "zoomToCursor", "transitionDuration",  // the navigation's
    "canUndoView", "canRedoView",                                                     // its history, read only
    "pathPlaying", "showFrameRate",                  // the playback's state (the keyframes are kept)
};

// A valid value of `property` other than its present one.
QVariant OtherValue(const QMetaProperty& property, const QVariant& value) {
  if (property.isEnumType()) {
    const QMetaEnum e = property.enumerator();
    const int index = (e.keyCount() > 1) ? 1 : 0;
    const int other = e.value(index) == value.toInt() ? e.value(0) : e.value(index);
    return other;
  }
  switch (property.metaType().id()) {
    case QMetaType::Bool: return !value.toBool();
    case QMetaType::Double: return value.toDouble() + 0.5;
    case QMetaType::Int: return value.toInt() == 0 ? 2 : 0;
    case QMetaType::QColor: return QColor(12, 34, 56);
    case QMetaType::QVector3D: return value.value<QVector3D>() + QVector3D(1, 2, 3);
    default: return QVariant();
  }
}

TEST(ViewWidgetProperties, EveryPropertyIsInTheTableInItsOrder) {
  const QMetaObject& meta = OGLViewWidget::staticMetaObject;
  const std::span<const TWidgetProperty> table = WidgetProperties();
  ASSERT_EQ(static_cast<int>(table.size()), meta.propertyCount() - meta.propertyOffset());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const QMetaProperty property = meta.property(meta.propertyOffset() + static_cast<int>(i));
    EXPECT_STREQ(table[i].name, property.name());
    EXPECT_TRUE(property.hasNotifySignal()) << property.name();
    EXPECT_EQ(table[i].stored_in == TStoredIn::None, kLeftOutOfFiles.contains(property.name()))
        << property.name() << ": stored in files, or listed as left out";
  }
}

TEST(ViewWidgetProperties, EachWriteOfANewValueEmitsItsOwnSignalOnce) {
  for (const TWidgetProperty& entry : WidgetProperties()) {
    SCOPED_TRACE(entry.name);
    OGLViewWidget widget;
    const QMetaProperty property = widget.metaObject()->property(widget.metaObject()->indexOfProperty(entry.name));
    // A read-only property has no writer in the table either; its own tests change it.
    EXPECT_EQ(property.isWritable(), entry.write != nullptr);
    if (!property.isWritable()) continue;
    const QVariant other = OtherValue(property, widget.property(entry.name));
    ASSERT_TRUE(other.isValid()) << "no other value for the type " << property.typeName();
    QSignalSpy signal(&widget, property.notifySignal());
    ASSERT_TRUE(widget.setProperty(entry.name, other));
    EXPECT_EQ(signal.count(), 1);
    ASSERT_TRUE(widget.setProperty(entry.name, other));
    EXPECT_EQ(signal.count(), 1) << "a write of the same value announced";
  }
}

TEST(ViewWidgetProperties, ASettingsFileKeepsEveryStoredPropertyAndNoOther) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* suffix : {".txt", ".bin"}) {
    SCOPED_TRACE(suffix);
    const QString path = dir.filePath(QString("settings") + suffix);
    OGLViewWidget saved;
    const OGLViewWidget defaults;
    for (const TWidgetProperty& entry : WidgetProperties()) {
      if (entry.write == nullptr) continue;
      const QMetaProperty property = saved.metaObject()->property(saved.metaObject()->indexOfProperty(entry.name));
      if (!property.isWritable()) continue;
      ASSERT_TRUE(saved.setProperty(entry.name, OtherValue(property, saved.property(entry.name)))) << entry.name;
    }
    ASSERT_TRUE(saved.saveSettings(path)) << saved.errorString().toStdString();
    OGLViewWidget loaded;
    ASSERT_TRUE(loaded.loadSettings(path)) << loaded.errorString().toStdString();
    for (const TWidgetProperty& entry : WidgetProperties()) {
      const QVariant expected = entry.stored_in == TStoredIn::None ? defaults.property(entry.name)
                                                                   : saved.property(entry.name);
      EXPECT_EQ(loaded.property(entry.name), expected) << entry.name;
    }
  }
}

TEST(ViewWidgetProperties, AnEnumValueOutOfRangeChangesNothing) {
  struct Case {
    const char* property;
    int value;
  };
  for (const Case c : {Case{"cullFace", 7}, Case{"polygonMode", 99}, Case{"fogMode", -1}, Case{"shadeModel", 2},
                       Case{"fogQuality", 3}, Case{"perspectiveCorrection", 1000}, Case{"navigation", 2},
                       Case{"projection", 2}}) {
    SCOPED_TRACE(c.property);
    OGLViewWidget widget;
    const QVariant before = widget.property(c.property);
    const QMetaProperty property = widget.metaObject()->property(widget.metaObject()->indexOfProperty(c.property));
    QSignalSpy signal(&widget, property.notifySignal());
    widget.setProperty(c.property, c.value);
    EXPECT_EQ(widget.property(c.property), before);
    EXPECT_EQ(signal.count(), 0);
  }
}

}  // namespace
