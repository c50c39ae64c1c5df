/// @file
/// The X events that tell a view its colours may have changed.
///
///   ColormapNotify on the view's or the form's window   foreground = false
///     (a colormap was set, freed, installed or uninstalled there)
///   the form's window gaining the input focus          foreground = true
///     (the form becomes active and may bring its colours to the front)
///
/// Events are taken from Qt's xcb stream with a native event filter and passed
/// on untouched.
#pragma once

#include <functional>
#include <memory>

#include "platform/model/Export.h"
#include "platform/x11/NativeWindow.h"

/// Tells a handler of the X events that say a view's colours may have changed.
class OGL_EXPORT TPaletteNotifier {
 public:
  /// What is told: `foreground` when the form became active.
  using THandler = std::function<void(bool foreground)>;

  /// A notifier telling `handler`, watching nothing yet.
  explicit TPaletteNotifier(THandler handler);
  /// Stops listening.
  ~TPaletteNotifier();
  TPaletteNotifier(const TPaletteNotifier&) = delete;
  TPaletteNotifier& operator=(const TPaletteNotifier&) = delete;

  /// Starts listening for `view` (the view's own window) and `form` (its
  /// top-level window), replacing any earlier pair; either may be 0. The
  /// windows' other event selections are kept.
  void Watch(TNativeWindow view, TNativeWindow form);
  /// Stops listening; events still queued for the windows are ignored.
  void Stop();

 private:
  class TFilter;
  THandler handler_;
  std::unique_ptr<TFilter> filter_;
};
