// The view's animation after its switch was toggled in a storm: one first
// frame, then frames at the display's pace, not a burst and then none.
#include <QElapsedTimer>
#include <QScreen>

#include "tests/view/ViewFixture.h"

namespace {

class ViewAnimation : public ViewTest {
 public:
  void Swapped(TObject*) { ++swaps; }

 protected:
  // The most frames the display can show in `ms`, with one to spare at each end.
  static int MostFrames(qint64 ms) {
    const qreal rate = QGuiApplication::primaryScreen()->refreshRate();
    return static_cast<int>((rate > 1.0 ? rate : 60.0) * ms / 1000.0) + 2;
  }

  // The frames swapped while the event loop runs for `ms`.
  int SwapsDuring(int ms) {
    const int before = swaps;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
    elapsed = t.elapsed();
    return swaps - before;
  }

  int swaps = 0;
  qint64 elapsed = 0;
};

TEST_F(ViewAnimation, AStormOfTogglesEndingOnAnimatesAtTheDisplaysPace) {
  TOGLCamera camera(nullptr);
  TCountingView* view = NewView();
  view->SetCamera(&camera);
  view->SetOnFrameSwapped(TNotifyEvent::Bind<&ViewAnimation::Swapped>(this));
  ShowAndSettle(*view);
  for (int i = 0; i < 1000; ++i) view->SetAnimating(i % 2 == 0);
  view->SetAnimating(true);
  ASSERT_TRUE(view->Animating());
  const int first = SwapsDuring(300);
  EXPECT_LE(first, MostFrames(elapsed)) << "a burst of frames";
  const int then = SwapsDuring(500);
  EXPECT_GE(then, 5) << "the animation stalled";
  EXPECT_LE(then, MostFrames(elapsed));
  view->SetAnimating(false);
}

}  // namespace
