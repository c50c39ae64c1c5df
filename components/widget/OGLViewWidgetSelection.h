// The widget's selection state (internal): the gesture under way, the
// selected stacks, and the hover pick waiting for its turn.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRubberBand>
#include <QTimer>
#include <QVector3D>
#include <memory>
#include <optional>

#include "components/OGLViewWidget.h"
#include "components/view/OGLViewPrivate.h"
#include "components/widget/OGLViewWidgetHoverPace.h"

struct TWidgetSelection {
  OGLViewWidget::SelectionMode mode = OGLViewWidget::NoSelection;
  bool hover_picking = false;
  bool rubber_band = false;
  QList<QList<quint32>> selected;
  bool face_selection = false;
  // The selected faces by the widget's model id, each list ascending, none empty.
  QMap<int, QList<int>> faces;

  // The left press under way: where, whether it has gone beyond the drag
  // distance, whether it draws a rubber band.
  bool pressed = false;
  bool dragged = false;
  bool banding = false;
  QPoint press_at;
  // A native window, so that it shows over the view's surface; never in the frame's pixels.
  std::unique_ptr<QRubberBand> band;

  // Motion only marks where the cursor is; the timer picks there once per
  // display refresh, and not at all while nothing moves.
  QTimer hover_timer;
  bool hover_timer_bound = false;
  // Each pick's cost holds the next one back (THoverPace), on this clock.
  THoverPace hover_pace;
  QElapsedTimer hover_clock;
  // Qt sends moves without a button only to a widget that tracks the mouse; set here, dropped with hover.
  bool tracking_set = false;
  std::optional<QPoint> hover_at;
  QList<quint32> hovered;
  // The picture the last hover pick answered for (the last frame's camera and
  // size): a frame drawn with another one picks again under the resting
  // cursor (a frame that only shows the highlight does not).
  TFrameCamera hover_frame;
  // The view's scene_frames at the last hover pick: a frame drawn for more than the highlight picks again too.
  std::uint64_t hover_scene_frames = 0;
  bool frames_watched = false;
};
