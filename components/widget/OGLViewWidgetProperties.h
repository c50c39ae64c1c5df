// The widget's properties in one table (internal): for each, the part of the
// view it shows, where a settings file keeps it, whether design mode shows
// it, and its reader, writer and NOTIFY signal. The NOTIFY signals, the
// settings file's list and design mode's repaint all come from it.
#pragma once

#include <QVariant>
#include <cstdint>
#include <span>
#include <string_view>

#include "components/OGLView.h"

class OGLViewWidget;

// Where a settings file keeps a property.
enum class TStoredIn : std::uint8_t {
  View,    // the view's published value `published`
  Camera,  // the camera, stored whole
  None,    // not in settings files (the widget's own, or the navigation's)
};

struct TWidgetProperty {
  // The Qt property.
  const char* name;
  // The part of the view whose change it follows; for TViewPart::Setting the
  // change names `published`.
  TViewPart part;
  // The view's published value that holds it (a setting, or an owned object
  // such as "Fog"); the widget's own name for the rest.
  const char* published;
  TStoredIn stored_in;
  // Whether design mode, which shows only the background, shows it.
  bool shown_in_design;
  QVariant (*read)(const OGLViewWidget&);
  void (*write)(OGLViewWidget&, const QVariant&);  // null for a read-only property
  // Emits the NOTIFY signal when the value differs from `shown`, which it
  // then holds; true when it did.
  bool (*announce)(OGLViewWidget&, QVariant& shown);
};

// Every property of the widget, in the order of its Q_PROPERTY list.
std::span<const TWidgetProperty> WidgetProperties();

// Whether `head` (the first name of a dotted value name) is a view value that
// settings files keep.
bool IsStoredViewValue(std::string_view head);

// Case-insensitive, as names in descriptions are.
bool SameName(std::string_view a, std::string_view b);
