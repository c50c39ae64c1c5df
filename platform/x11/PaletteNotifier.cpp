/*
 * Turns X events on two windows into calls of one handler. Watching first widens the event
 * selection on the windows, then installs a native filter with Qt that picks out colormap changes
 * and activations of the form. The filter's lifetime is the listening period: creating it installs
 * it, and resetting the pointer removes it.
 */
#include "platform/x11/PaletteNotifier.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <utility>

#include "platform/x11/Display.h"

namespace {

// Focus that arrives from outside the window's tree: the window becomes
// active. Focus moving back from a child, pointer focus and the focus changes
// of keyboard grabs are not activations.
bool IsActivation(const xcb_focus_in_event_t& event) {
  // A focus change during a grab is a real move and counts; the GRAB and UNGRAB modes, which a
  // grab itself produces, do not.
  const bool ordinaryMode = event.mode == XCB_NOTIFY_MODE_NORMAL || event.mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
  switch (event.detail) {
    case XCB_NOTIFY_DETAIL_ANCESTOR:
    case XCB_NOTIFY_DETAIL_VIRTUAL:
    case XCB_NOTIFY_DETAIL_NONLINEAR:
    case XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL: return ordinaryMode;
    default: return false;
  }
}

// Adds to what this connection (Qt's) already listens to on the window; a
// plain XSelectInput would replace Qt's own selection.
void SelectAlso(Display* display, TNativeWindow window, long mask) {
  if (!window) return;
  TXErrorTrap trap(display);
  XWindowAttributes attributes;
  // A window that is already gone makes the query fail; the trap absorbs the error, and the mask,
  // which would be unset, is not used.
  if (!XGetWindowAttributes(display, window, &attributes) || trap.Failed()) return;
  XSelectInput(display, window, attributes.your_event_mask | mask);
}

}  // namespace

class TPaletteNotifier::TFilter : public QAbstractNativeEventFilter {
 public:
  TFilter(const THandler& handler, TNativeWindow view, TNativeWindow form)
      : handler_(handler), view_(view), form_(form) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~TFilter() override {
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of the type marks events sent by another client with SendEvent; masking it lets
    // those match as well.
    switch (event->response_type & ~0x80) {
      case XCB_COLORMAP_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_colormap_notify_event_t*>(event);
        // The tests for 0 keep an unset window from matching an event whose window field is 0.
        if ((view_ && notify->window == view_) || (form_ && notify->window == form_)) handler_(false);
        break;
      }
      case XCB_FOCUS_IN: {
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (form_ && focus->event == form_ && IsActivation(*focus)) handler_(true);
        break;
      }
      default: break;
    }
    // False lets Qt go on handling the event, even after the handler was told.
    return false;
  }

 private:
  // Refers to the notifier's own handler_, which is declared before filter_ there and so outlives
  // the filter.
  const THandler& handler_;
  const TNativeWindow view_;
  const TNativeWindow form_;
};

TPaletteNotifier::TPaletteNotifier(THandler handler) : handler_(std::move(handler)) {}

TPaletteNotifier::~TPaletteNotifier() = default;

void TPaletteNotifier::Watch(TNativeWindow view, TNativeWindow form) {
  // The old filter goes first, so a return on the next check leaves nothing watched rather than
  // the previous pair.
  Stop();
  Display* display = AppDisplay();
  if (!display || (!view && !form) || !QCoreApplication::instance()) return;
  SelectAlso(display, view, ColormapChangeMask);
  SelectAlso(display, form, ColormapChangeMask | FocusChangeMask);
  filter_ = std::make_unique<TFilter>(handler_, view, form);
}

void TPaletteNotifier::Stop() { filter_.reset(); }
