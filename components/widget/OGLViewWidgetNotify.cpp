// The widget's NOTIFY signals. The view announces each change with the part
// it was in; only the properties of the table that show that part are read.
// A slot may delete the widget: the announcing stops there.
#include <QPointer>

#include "components/widget/OGLViewWidgetPrivate.h"

void TPropertyAnnouncer::TakeShown() {
  const std::span<const TWidgetProperty> properties = WidgetProperties();
  shown_.assign(properties.size(), QVariant());
  for (std::size_t i = 0; i < properties.size(); ++i) shown_[i] = properties[i].read(widget_);
}

template <class Shows>
bool TPropertyAnnouncer::AnnounceWhere(Shows&& shows) {
  if (quiet > 0) return false;
  const std::span<const TWidgetProperty> properties = WidgetProperties();
  const QPointer<OGLViewWidget> alive(&widget_);
  bool design_shown = false;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    const TWidgetProperty& property = properties[i];
    if (!shows(property)) continue;
    if (property.announce(widget_, shown_[i])) {
      if (!alive) return false;
      design_shown = design_shown || property.shown_in_design;
    }
  }
  return design_shown;
}

bool TPropertyAnnouncer::Announce() {
  return AnnounceWhere([](const TWidgetProperty&) { return true; });
}

bool TPropertyAnnouncer::Announce(TViewPart part, std::string_view setting) {
  if (part == TViewPart::Other) return Announce();
  return AnnounceWhere([&](const TWidgetProperty& p) {
    return p.part == part && (part != TViewPart::Setting || SameName(p.published, setting));
  });
}
