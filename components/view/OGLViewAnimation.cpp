// The view's animation: one frame per display refresh, paced by whatever
// paces the display.
//
//   frame callbacks  Wayland: after each swap the view asks its surface for
//                    an update (QWindow::requestUpdate), which Qt delivers
//                    when the compositor's frame callback comes; a surface
//                    the compositor does not show gets none
//   swap             a swap that waits for the display (GLX swap control on
//                    real hardware): the next frame is drawn as soon as the
//                    last one is swapped
//   timer            elsewhere (Xvfb's swap does not wait, although it offers
//                    swap control): a precise timer at the screen's refresh
//                    rate, its deadlines kept on a fixed grid so that the
//                    intervals do not drift
//
// Which of the last two holds is measured, once per view, from the time
// the first frames on the timer's grid take (a swap that waits takes a good
// part of a period), and checked again while the swap paces: no extension
// list tells whether a swap really waits. A frame due while the view cannot show one
// (hidden, minimised, not yet shown) is not drawn, and the animation sleeps
// until the window system asks for a paint again.
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "components/OGLView.h"
#include "components/view/OGLViewPrivate.h"

namespace {

enum class TPacing { Unknown, FrameCallbacks, Swap, Timer };

constexpr int kMeasuredFrames = 6;
constexpr std::int64_t kOverdue = 250'000'000;  // ns
// Before the first frame callback: 50, 100, ... 1600 ms, then no more.
constexpr int kBackstopFirstMs = 50;
constexpr int kBackstopLastMs = 1600;

}  // namespace

class TFramePacer final : public QObject {
 public:
  explicit TFramePacer(TOGLViewPrivate& d) : d_(d), view_(d.q) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    // One first frame however often the animation was started meanwhile.
    first_frame_.setSingleShot(true);
    connect(&first_frame_, &QTimer::timeout, this, [this] {
      if (d_.Paced()) Tick();
    });
    clock_.start();
  }

  void Start() {
    pacing_ = ChoosePacing();
    RestartBackstop();
    last_frame_ = -1;
    last_paced_ = -1;
    measured_.clear();
    next_due_ = -1;
    // The first frame at the next turn of the event loop; it starts the rhythm.
    asleep_ = false;
    first_frame_.start(0);
  }

  void Stop() {
    timer_.stop();
    first_frame_.stop();
    asleep_ = false;
  }

  // A paint asked for while animating: merged into the next frame, unless
  // the animation sleeps, which this paint ends.
  bool Defers() {
    if (ticking_) return false;
    // A frame long overdue (a frame callback Qt dropped with a surface, say)
    // ends the wait as sleep does.
    const bool overdue = last_frame_ >= 0 && clock_.nsecsElapsed() - last_frame_ > kOverdue;
    if (!asleep_ && !overdue) return true;
    asleep_ = false;
    next_due_ = -1;
    return false;
  }

  void Swapped() {
    if (!d_.Paced()) return;
    // Started before the view had a surface to ask.
    if (pacing_ != TPacing::FrameCallbacks && d_.FramesFollowCallbacks()) pacing_ = TPacing::FrameCallbacks;
    Watch(view_.OwnSurface());
    const std::int64_t now = clock_.nsecsElapsed();
    last_frame_ = now;
    switch (pacing_) {
      case TPacing::FrameCallbacks:
        if (surface_) surface_->requestUpdate();
        // Until the first update comes, the compositor may not know the
        // surface yet (or Qt lost the request with a surface shown anew): a
        // few frames on a slowing timer start the rhythm. Once updates have
        // come, none is drawn without one, so a covered surface draws nothing.
        if (!updates_seen_ && backstop_ms_ <= kBackstopLastMs) {
          timer_.start(backstop_ms_);
          backstop_ms_ *= 2;
        }
        break;
      case TPacing::Swap: Paced(now); break;
      case TPacing::Unknown: Measure(now); break;
      case TPacing::Timer: Schedule(now); break;
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != surface_ || !d_.Paced() || pacing_ != TPacing::FrameCallbacks) return false;
    switch (event->type()) {
      case QEvent::UpdateRequest:
        updates_seen_ = true;
        Tick();
        break;
      // A surface shown anew has a new Wayland surface, and the update asked
      // of the old one never comes: start again with a frame.
      case QEvent::Show:
        RestartBackstop();
        Soon();
        break;
      default: break;
    }
    return false;
  }

 private:
  TPacing ChoosePacing() const {
    if (d_.FramesFollowCallbacks()) return TPacing::FrameCallbacks;
    if (view_.SwapInterval() == 0) return TPacing::Timer;
    return swap_pacing_;
  }

  std::int64_t Period() const {
    const QWindow* surface = view_.OwnSurface();
    const QScreen* screen = surface ? surface->screen() : QGuiApplication::primaryScreen();
    const qreal rate = screen && screen->refreshRate() > 1.0 ? screen->refreshRate() : 60.0;
    return static_cast<std::int64_t>(1e9 / rate);
  }

  void Watch(QWindow* surface) {
    if (surface == surface_) return;
    if (surface_) surface_->removeEventFilter(this);
    surface_ = surface;
    if (surface_) surface_->installEventFilter(this);
  }

  void Soon() { timer_.start(0); }

  void RestartBackstop() {
    updates_seen_ = false;
    backstop_ms_ = kBackstopFirstMs;
  }

  static std::int64_t Median(std::vector<std::int64_t> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  }

  // Frames on the timer's grid while the time they take tells: a swap that
  // waits for the display takes a good part of a period even for a frame
  // drawn in no time.
  void Measure(std::int64_t now) {
    measured_.push_back(drawing_);
    if (static_cast<int>(measured_.size()) < kMeasuredFrames) {
      Schedule(now);
      return;
    }
    swap_pacing_ = Median(measured_) * 4 > Period() ? TPacing::Swap : TPacing::Timer;
    pacing_ = swap_pacing_;
    measured_.clear();
    if (pacing_ == TPacing::Swap) {
      Soon();
    } else {
      Schedule(now);
    }
  }

  // Frame after frame while the swap keeps the intervals near the period; a
  // slow frame mistaken for a waiting swap shows as short intervals, and the
  // timer takes over. Meanwhile the next frame starts no sooner than a period
  // after the last one did (a swap that waits took that period already), so
  // a mistaken measure never outruns the display.
  void Paced(std::int64_t now) {
    if (last_paced_ >= 0) measured_.push_back(now - last_paced_);
    last_paced_ = now;
    if (static_cast<int>(measured_.size()) >= kMeasuredFrames) {
      // Vsync gives whole periods; a slow frame that does not wait gives less.
      const bool waits = Median(measured_) * 10 > Period() * 9;
      measured_.clear();
      if (!waits) {
        swap_pacing_ = pacing_ = TPacing::Timer;
        next_due_ = -1;
        Schedule(now);
        return;
      }
    }
    timer_.start(static_cast<int>(std::max<std::int64_t>(0, Period() - drawing_) / 1000000));
  }

  // The next deadline on the grid; a frame later than a whole period starts a
  // new grid, and so do frames that came off the grid, far ahead of it (a
  // timer's early millisecond stays on it).
  void Schedule(std::int64_t now) {
    const std::int64_t period = Period();
    next_due_ = next_due_ < 0 || now - next_due_ > period ? now + period : next_due_ + period;
    if (next_due_ - now > 2 * period) next_due_ = now + period;
    const std::int64_t wait = std::max<std::int64_t>(0, next_due_ - now);
    timer_.start(static_cast<int>(wait / 1000000));
  }

  void Tick() {
    if (!d_.Paced()) return;
    timer_.stop();
    if (!view_.CanDrawNow()) {
      asleep_ = true;
      return;
    }
    frame_seen_ = false;
    ticking_ = true;
    const std::int64_t start = clock_.nsecsElapsed();
    d_.Paint();
    drawing_ = clock_.nsecsElapsed() - start;
    ticking_ = false;
    // Nothing was swapped (the context could not be bound): wait for a paint.
    if (!frame_seen_) asleep_ = true;
    frame_seen_ = false;
  }

 public:
  void NoteSwap() { frame_seen_ = true; }

 private:
  TOGLViewPrivate& d_;
  const TOGLView& view_;
  QTimer timer_;
  QTimer first_frame_;
  QElapsedTimer clock_;
  QPointer<QWindow> surface_;
  TPacing pacing_ = TPacing::Unknown;
  // Whether a swap with an interval waits for the display, measured for this
  // view's surface: another view may be on another screen.
  TPacing swap_pacing_ = TPacing::Unknown;
  std::vector<std::int64_t> measured_;
  std::int64_t next_due_ = -1;
  std::int64_t last_frame_ = -1;
  std::int64_t last_paced_ = -1;
  std::int64_t drawing_ = 0;   // ns the last frame took
  bool updates_seen_ = false;  // an update came since the surface was shown
  int backstop_ms_ = 0;
  bool ticking_ = false;
  bool asleep_ = false;
  bool frame_seen_ = false;
};

void TOGLViewPrivate::TPacerDeleter::operator()(TFramePacer* pacer) const { delete pacer; }

bool TOGLView::Animating() const { return d_->animating; }

void TOGLView::SetAnimating(bool value) {
  if (value == d_->animating) return;
  const bool was_paced = d_->Paced();
  d_->animating = value;
  if (!d_->pacer) d_->pacer.reset(new TFramePacer(*d_));
  // A glide keeps the frames running on its own until it ends.
  if (d_->Paced() == was_paced) return;
  if (d_->Paced()) {
    d_->pacer->Start();
  } else {
    d_->pacer->Stop();
  }
}

void TOGLViewPrivate::SetMoving(bool value) {
  if (value == moving) return;
  const bool was_paced = Paced();
  moving = value;
  if (!pacer) pacer.reset(new TFramePacer(*this));
  if (Paced() == was_paced) return;
  if (Paced()) {
    pacer->Start();
  } else {
    pacer->Stop();
  }
}

const TNotifyEvent& TOGLView::OnFrameSwapped() const { return d_->on_frame_swapped; }
void TOGLView::SetOnFrameSwapped(const TNotifyEvent& value) { d_->on_frame_swapped = value; }

bool TOGLViewPrivate::DefersToAnimation() { return Paced() && pacer && !capture && pacer->Defers(); }

void TOGLViewPrivate::FrameSwapped() {
  on_frame_swapped(&q);
  if (!pacer) return;
  pacer->NoteSwap();
  pacer->Swapped();
}
