// The widget's selection: clicks, the rubber band, hover, the selected
// stacks and their highlight in the view.
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

#include "components/widget/OGLViewWidgetPrivate.h"

// Fixes the numbers behind the modes: reordering the enumerators so that these values move stops
// the build.
static_assert(int(OGLViewWidget::NoSelection) == 0 && int(OGLViewWidget::ExtendedSelection) == 2);
// Keeps the widget's public enum in step with the view's. objectsIn and facesIn translate by
// comparison rather than by a cast, so they do not depend on it.
static_assert(int(OGLViewWidget::VisibleObjects) == int(TSelectionArea::Visible) &&
              int(OGLViewWidget::AllObjects) == int(TSelectionArea::All));

namespace {

// A TColor holds red in its lowest byte, then green, then blue: 0xFF8040 gives red 64, green 128
// and blue 255. Bits above the third byte are ignored.
QColor AsQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The reverse of AsQColor. Alpha has no place in the result, so a half-transparent red and an
// opaque one both become 0x0000FF.
TColor AsTColor(const QColor& c) {
  const QColor rgb = c.toRgb();
  return TColor(rgb.red()) | (TColor(rgb.green()) << 8) | (TColor(rgb.blue()) << 16);
}

QList<quint32> AsList(const std::vector<std::uint32_t>& names) { return QList<quint32>(names.begin(), names.end()); }
std::vector<std::uint32_t> AsVector(const QList<quint32>& names) { return {names.begin(), names.end()}; }

// Without duplicates or empty stacks, in their order; one for SingleSelection.
QList<QList<quint32>> Tidied(const QList<QList<quint32>>& objects, OGLViewWidget::SelectionMode mode) {
  QList<QList<quint32>> tidy;
  for (const QList<quint32>& names : objects) {
    // Stacks are equal only with the same names in the same order, so {1, 2} and {2, 1} both stay.
    // {{1}, {}, {2}, {1}} becomes {{1}, {2}}.
    if (names.isEmpty() || tidy.contains(names)) continue;
    tidy.append(names);
    // After the append, so the first stack that is not empty is the one kept: {{}, {4}, {5}} gives
    // {{4}}. NoSelection is not cut down here, so the program can still select in that mode.
    if (mode == OGLViewWidget::SingleSelection) break;
  }
  return tidy;
}

// Each list ascending, without duplicates or faces beyond its model's; no empty list.
QMap<int, QList<int>> TidiedFaces(const QMap<int, QList<int>>& faces, const OGLViewWidget& widget) {
  QMap<int, QList<int>> tidy;
  for (auto at = faces.begin(); at != faces.end(); ++at) {
    const TOGLModel* model = widget.model(at.key());
    // An id without a model loses its whole entry, so faces of a model that is gone drop out at
    // the next Select.
    if (!model) continue;
    QList<int> list;
    for (const int f : at.value())
      if (f >= 0 && f < model->FaceCount()) list.append(f);
    // std::unique removes only neighbouring duplicates, so the sort has to come first. For a model
    // of 10 faces, {7, 3, 7, 12, -1} ends as {3, 7}.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    // Select takes the first face of the first list unchecked and relies on no list being empty.
    if (!list.isEmpty()) tidy.insert(at.key(), list);
  }
  return tidy;
}

// Whether a pick in `a` answers as one in `b`: the same camera, projection and size.
bool SamePicture(const TFrameCamera& a, const TFrameCamera& b) {
  // Exact comparison on purpose: any tolerance would let HoverAfterFrame keep an old answer after
  // a small camera move.
  return a.valid == b.valid && a.eye == b.eye && a.view_angle == b.view_angle && a.view_near == b.view_near &&
         a.view_far == b.view_far && a.aspect == b.aspect && a.width == b.width && a.height == b.height &&
         a.ratio == b.ratio && a.orthographic == b.orthographic && a.ortho_half_height == b.ortho_half_height;
}

}  // namespace

// --- Properties

OGLViewWidget::SelectionMode OGLViewWidget::selectionMode() const { return d_->selection.mode; }
void OGLViewWidget::setSelectionMode(SelectionMode value) {
  // An enum can carry any number cast into it, and unknown ones are ignored.
  if (value != NoSelection && value != SingleSelection && value != ExtendedSelection) return;
  if (value == d_->selection.mode) return;
  d_->selection.mode = value;
  d_->AskHighlightStencil();
  // Applies the new mode to the current selection, so the mode must be set before this: going to
  // SingleSelection with {{1}, {2}} selected leaves {{1}}. False means that a slot of
  // selectionChanged deleted the widget, and d_ with it.
  if (!d_->Select(d_->selection.selected, d_->selection.faces)) return;
  d_->announcer.Announce(TViewPart::Setting, "SelectionMode");
}

bool OGLViewWidget::hoverPicking() const { return d_->selection.hover_picking; }
void OGLViewWidget::setHoverPicking(bool value) {
  if (value == d_->selection.hover_picking) return;
  d_->selection.hover_picking = value;
  d_->AskHighlightStencil();
  // Connected once and left so, since a second connection would double the work per frame;
  // HoverAfterFrame returns at once while hover picking is off.
  if (value && !d_->selection.frames_watched) {
    d_->selection.frames_watched = true;
    connect(this, &OGLViewWidget::frameSwapped, this, [this] { d_->HoverAfterFrame(); });
  }
  // tracking_set records that tracking was turned on here, so that turning hover off does not take
  // away tracking the program had set itself.
  if (value && !hasMouseTracking()) {
    setMouseTracking(true);
    d_->selection.tracking_set = true;
  } else if (!value && d_->selection.tracking_set) {
    setMouseTracking(false);
    d_->selection.tracking_set = false;
  }
  if (!value) d_->HoverLeft();
  d_->announcer.Announce(TViewPart::Setting, "HoverPicking");
}

bool OGLViewWidget::rubberBandSelection() const { return d_->selection.rubber_band; }
// With this off, a press with Ctrl and Shift still starts a band. One under way is not affected,
// as SelectionPress decides at the press.
void OGLViewWidget::setRubberBandSelection(bool value) {
  if (value == d_->selection.rubber_band) return;
  d_->selection.rubber_band = value;
  d_->announcer.Announce(TViewPart::Setting, "RubberBandSelection");
}

bool OGLViewWidget::faceSelection() const { return d_->selection.face_selection; }
// Governs later clicks and bands only: faces already selected stay, and setSelectedFaces works
// either way.
void OGLViewWidget::setFaceSelection(bool value) {
  if (value == d_->selection.face_selection) return;
  d_->selection.face_selection = value;
  d_->announcer.Announce(TViewPart::Setting, "FaceSelection");
}

QColor OGLViewWidget::selectionColor() const { return AsQColor(d_->view->SelectionColor()); }
void OGLViewWidget::setSelectionColor(const QColor& value) {
  // Without the test an invalid QColor would be stored as black.
  if (value.isValid()) d_->view->SetSelectionColor(AsTColor(value));
}
QColor OGLViewWidget::hoverColor() const { return AsQColor(d_->view->HoverColor()); }
void OGLViewWidget::setHoverColor(const QColor& value) {
  if (value.isValid()) d_->view->SetHoverColor(AsTColor(value));
}

// Worked out from both settings, so turning one off keeps the request while the other still needs
// it.
void OGLViewWidgetPrivate::AskHighlightStencil() {
  // For the next surface: one made already keeps what it has (the second run serves without a stencil).
  TOGLViewPrivate::Of(*view).highlight_stencil = selection.mode != OGLViewWidget::NoSelection ||
                                                 selection.hover_picking;
}

// --- The selection

QList<QList<quint32>> OGLViewWidget::selectedObjects() const { return d_->selection.selected; }
// The faces go along unchanged, but in SingleSelection any object given here displaces them.
void OGLViewWidget::setSelectedObjects(const QList<QList<quint32>>& objects) {
  d_->Select(objects, d_->selection.faces);
}
void OGLViewWidget::clearSelection() { d_->Select({}, {}); }

QList<int> OGLViewWidget::selectedFaces(int model) const { return d_->selection.faces.value(model); }
QMap<int, QList<int>> OGLViewWidget::selectedFaces() const { return d_->selection.faces; }

void OGLViewWidget::setSelectedFaces(int model, const QList<int>& faces) {
  if (!this->model(model)) return;
  QMap<int, QList<int>> next = d_->selection.faces;
  // Replaces this model's list and keeps the other models' lists; an empty list deselects the
  // model's faces, as Select drops it.
  next.insert(model, faces);
  QList<QList<quint32>> objects = d_->selection.selected;
  if (d_->selection.mode == SingleSelection) {
    // Tidied early to learn whether a real face remains. Select prefers an object to a face, so
    // the objects must go for the face to win; with only faces out of range, a selected object
    // stays. Starting from this model alone also keeps a lower model's face from winning.
    next = TidiedFaces({{model, faces}}, *this);
    // The one thing selected: this face, when there is one.
    if (!next.isEmpty()) objects.clear();
  }
  d_->Select(objects, next);
}

// Changes to the selection go through here: tidy, compare, store, highlight, then signal. The
// arguments are copies because callers pass the stored selection itself. False means only that the
// widget is gone; an unchanged selection returns true without a signal.
bool OGLViewWidgetPrivate::Select(QList<QList<quint32>> next, QMap<int, QList<int>> faces) {
  next = Tidied(next, selection.mode);
  faces = TidiedFaces(faces, widget);
  if (selection.mode == OGLViewWidget::SingleSelection) {
    // One object or one face: the object first, else the lowest face of the first model.
    if (!next.isEmpty()) faces.clear();
    // {2: {5, 9}, 4: {1}} becomes {2: {5}}, because the map is ordered by model id and the lists
    // are ascending.
    if (!faces.isEmpty()) faces = {{faces.firstKey(), {faces.first().first()}}};
  }
  // Compared after tidying, so repeating a selection with duplicates in it emits nothing. The
  // order of objects does count as a difference.
  if (next == selection.selected && faces == selection.faces) return true;
  selection.selected = std::move(next);
  selection.faces = std::move(faces);
  ShowHighlight();
  // Last, so a slot reads the new selection and may itself change it.
  return Guarded([&] { emit widget.selectionChanged(); });
}

int OGLViewWidgetPrivate::ModelId(const TOGLModel* model) const {
  for (const TWidgetModel& m : models)
    if (m.model.get() == model) return m.id;
  return -1;
}

QMap<int, QList<int>> OGLViewWidget::facesIn(const QRect& rect, SelectionArea area) {
  if (d_->designing || rect.isEmpty()) return {};
  const TSelectionArea in = area == AllObjects ? TSelectionArea::All : TSelectionArea::Visible;
  QMap<int, QList<int>> found;
  for (const TOGLViewFaces& m : d_->view->FacesIn(rect.x(), rect.y(), rect.width(), rect.height(), in)) {
    const int id = d_->ModelId(m.model);
    // ModelId answers -1 for a model the widget does not list, which this drops.
    if (id > 0) found.insert(id, QList<int>(m.faces.begin(), m.faces.end()));
  }
  return found;
}

std::optional<std::pair<int, int>> OGLViewWidgetPrivate::VisibleFaceAt(QPoint at) {
  // One pixel. In design mode facesIn returns nothing, so the answer is nullopt.
  const QMap<int, QList<int>> faces = widget.facesIn(QRect(at, QSize(1, 1)));
  if (faces.isEmpty()) return std::nullopt;
  return std::pair{faces.firstKey(), faces.first().first()};
}

void OGLViewWidgetPrivate::ShowHighlight() {
  std::vector<std::vector<std::uint32_t>> selected;
  selected.reserve(static_cast<std::size_t>(selection.selected.size()));
  for (const QList<quint32>& names : selection.selected) selected.push_back(AsVector(names));
  std::optional<std::vector<std::uint32_t>> hovered;
  // Left as nullopt when nothing is hovered, so that the call below passes no hovered stack.
  if (selection.hover_picking && !selection.hovered.isEmpty()) hovered = AsVector(selection.hovered);
  view->SetHighlighted(std::move(selected), std::move(hovered));
  // Goes through every model, not only those with selected faces: value() gives an empty list for
  // the others, which replaces what they had highlighted before.
  for (const TWidgetModel& m : models) {
    const QList<int> faces = selection.faces.value(m.id);
    view->SetHighlightedFaces(m.model.get(), std::vector<int>(faces.begin(), faces.end()));
  }
}

QList<QList<quint32>> OGLViewWidget::objectsIn(const QRect& rect, SelectionArea area) {
  if (d_->designing || rect.isEmpty()) return {};
  const TSelectionArea in = area == AllObjects ? TSelectionArea::All : TSelectionArea::Visible;
  QList<QList<quint32>> found;
  for (const std::vector<std::uint32_t>& names :
       d_->view->ObjectsIn(rect.x(), rect.y(), rect.width(), rect.height(), in))
    found.append(AsList(names));
  return found;
}

void OGLViewWidget::loadName(quint32 name) { d_->view->LoadName(name); }
void OGLViewWidget::pushName(quint32 name) { d_->view->PushName(name); }
void OGLViewWidget::popName() { d_->view->PopName(); }

// --- Gestures

bool OGLViewWidgetPrivate::SelectionPress(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return false;
  TWidgetSelection& s = selection;
  // Recorded even when no band starts, because ClickIfNotDragged needs it to tell a click from a
  // drag.
  s.pressed = true;
  s.dragged = false;
  s.press_at = event.position().toPoint();
  const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
  // Comparing with `both` asks for the two keys together; Ctrl alone does not start a band.
  s.banding = s.mode != OGLViewWidget::NoSelection && !designing &&
              (s.rubber_band || (event.modifiers() & both) == both);
  return s.banding;
}

bool OGLViewWidgetPrivate::SelectionMove(const QMouseEvent& event) {
  TWidgetSelection& s = selection;
  const QPoint at = event.position().toPoint();
  // With a drag distance of 10, a move by (5, 5) is still a click and one by (6, 5) is a drag.
  // Once set, the flag stays even if the pointer comes back.
  if (s.pressed && !s.dragged && (at - s.press_at).manhattanLength() > QApplication::startDragDistance())
    s.dragged = true;
  if (s.hover_picking && !designing) {
    s.hover_at = at;
    ScheduleHover();
  }
  if (!s.banding) return false;
  if (s.dragged) {
    // Made at the first real drag and reused; SelectionRelease only hides it.
    if (!s.band) {
      s.band = std::make_unique<QRubberBand>(QRubberBand::Rectangle, &widget);
      s.band->setAttribute(Qt::WA_NativeWindow);
    }
    // Dragging up or left gives a rectangle of negative size, which normalized() turns round.
    s.band->setGeometry(QRect(s.press_at, at).normalized());
    s.band->show();
    s.band->raise();
  }
  return true;
}

void OGLViewWidgetPrivate::ScheduleHover() {
  TWidgetSelection& s = selection;
  // Bound once, with the widget as context, so the callback ends with the widget even where this
  // private part lives on. The clock must be running before the delay is computed below.
  if (!s.hover_timer_bound) {
    s.hover_timer_bound = true;
    s.hover_timer.setSingleShot(true);
    s.hover_clock.start();
    s.hover_timer.callOnTimeout(&widget, [this] {
      TWidgetSelection& h = selection;
      // The mouse may have left, or hover been turned off, since the timer started.
      if (!h.hover_at || !h.hover_picking) return;
      const TOGLViewPrivate& v = TOGLViewPrivate::Of(*view);
      // Noted even when the pick finds the same names, so that HoverAfterFrame can tell that this
      // picture has been answered.
      h.hover_frame = v.frame_camera;
      h.hover_scene_frames = v.scene_frames;
      const std::int64_t start = h.hover_clock.nsecsElapsed();
      QList<quint32> names = widget.objectAt(*h.hover_at);
      // As a click does: where a model could hide the stack, the ID picture decides.
      if (!names.isEmpty() && !models.empty() && VisibleFaceAt(*h.hover_at)) names.clear();
      h.hover_pace.Picked(start, h.hover_clock.nsecsElapsed());
      if (names == h.hovered) return;
      h.hovered = names;
      ShowHighlight();
      Guarded([&] { emit widget.objectHovered(names); });
    });
  }
  // The pending pick reads hover_at when it fires, so a burst of moves costs one pick, at the
  // latest position.
  if (s.hover_timer.isActive()) return;
  // One pick per display refresh at most, however fast the mouse reports,
  // and none before the last one's cost has been rested (THoverPace).
  const QScreen* screen = widget.screen();
  // A missing screen or a rate of 1 or less counts as 60 Hz, which gives 16 ms below; 144 Hz gives
  // 6.
  const qreal hz = screen && screen->refreshRate() > 1.0 ? screen->refreshRate() : 60.0;
  const int refresh_ms = std::max(1, static_cast<int>(1000.0 / hz));
  s.hover_timer.start(s.hover_pace.DelayMs(s.hover_clock.nsecsElapsed(), refresh_ms));
}

void OGLViewWidgetPrivate::HoverAfterFrame() {
  const TWidgetSelection& s = selection;
  if (!s.hover_picking || !s.hover_at) return;
  const TOGLViewPrivate& v = TOGLViewPrivate::Of(*view);
  // Lets a resting pointer follow a moving scene without a new pick after each swap of an
  // unchanged picture.
  if (SamePicture(v.frame_camera, s.hover_frame) && v.scene_frames == s.hover_scene_frames) return;
  ScheduleHover();
}

bool OGLViewWidgetPrivate::SelectionRelease(const QMouseEvent& event) {
  TWidgetSelection& s = selection;
  if (event.button() != Qt::LeftButton || !s.banding) return false;
  s.pressed = false;
  s.banding = false;
  const QRect rect = QRect(s.press_at, event.position().toPoint()).normalized();
  if (s.band) s.band->hide();
  if (!s.dragged) {
    ClickIfNotDragged(event);
    return true;
  }
  // The band replaces the selection whatever keys are held. With face selection off the empty map
  // also clears faces selected before.
  Select(widget.objectsIn(rect, OGLViewWidget::VisibleObjects),
         s.face_selection ? widget.facesIn(rect, OGLViewWidget::VisibleObjects) : QMap<int, QList<int>>());
  return true;
}

void OGLViewWidgetPrivate::ClickIfNotDragged(const QMouseEvent& event) {
  TWidgetSelection& s = selection;
  // Another button's release leaves the press state alone, so it does not spoil a left click in
  // progress.
  if (event.button() != Qt::LeftButton || designing) return;
  const bool click = s.pressed && !s.dragged;
  s.pressed = false;
  s.dragged = false;
  if (!click) return;
  const QPoint at = event.position().toPoint();
  // Picked before Select, whose slots may change the scene: objectClicked reports what was under
  // the pointer at the click.
  QList<quint32> names = widget.objectAt(at);
  const std::optional<QVector3D> point = widget.worldPointAt(at);
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  // The picking frame has no models, so a named object behind a model's face
  // answers there; what the picture shows (faces and names in one ID picture)
  // decides. Asked only where a model could hide something or be selected.
  const bool selects_faces = s.face_selection && s.mode != OGLViewWidget::NoSelection;
  const std::optional<std::pair<int, int>> face =
      !models.empty() && (selects_faces || !names.isEmpty()) ? VisibleFaceAt(at) : std::nullopt;
  // A face in front hides the named object, even when faces cannot be selected; such a click then
  // counts as one on empty space.
  if (face) names.clear();
  if (s.mode != OGLViewWidget::NoSelection) {
    QList<QList<quint32>> next = s.selected;
    QMap<int, QList<int>> faces = s.faces;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool extend = (ctrl || shift) && s.mode == OGLViewWidget::ExtendedSelection;
    if (face && selects_faces) {
      // operator[] adds an empty list for a model without selected faces; Select removes it if it
      // stays empty.
      QList<int>& of_model = faces[face->first];
      // Tests ctrl rather than extend, so Ctrl can also deselect the one thing selected in
      // SingleSelection.
      if (ctrl && of_model.contains(face->second)) {
        of_model.removeAll(face->second);
      } else if (extend) {
        of_model.append(face->second);
      } else {
        next.clear();
        faces = {{face->first, {face->second}}};
      }
    } else if (names.isEmpty()) {
      // A click on empty space with Ctrl or Shift keeps the selection, so a near miss does not
      // lose it.
      if (!ctrl && !shift) {
        next.clear();
        faces.clear();
      }
    } else if (ctrl && next.contains(names)) {
      next.removeAll(names);
    } else if (extend) {
      // Shift on an object already selected adds a duplicate, which Select drops, so nothing
      // changes.
      next.append(names);
    } else {
      next = {names};
      faces.clear();
    }
    if (!Select(std::move(next), std::move(faces))) return;
  }
  // Emitted in NoSelection too, and with an empty list for empty space; it follows
  // selectionChanged.
  Guarded([&] { emit widget.objectClicked(names, point, modifiers); });
}

void OGLViewWidgetPrivate::HoverLeft() {
  TWidgetSelection& s = selection;
  // The timer and the position go first, so no pending pick or later frame brings the hover back.
  s.hover_timer.stop();
  s.hover_at.reset();
  if (s.hovered.isEmpty()) return;
  s.hovered.clear();
  ShowHighlight();
  Guarded([&] { emit widget.objectHovered({}); });
}
