// The main window built from its description, in process: initial values,
// the handlers' effects, the view's pixels for several bar positions, and
// the order in which closing takes the window apart.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "SceneProjection.h"
#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "demo/Unit1.h"
#include "platform/forms/Application.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"
#include "platform/storedform/StoredForm.h"
#include "tests/support/GLDriver.h"
#include "tests/support/ViewportPixels.h"

namespace {

// Each test gets its own application and a newly created form. SetUp does not show the window, so
// tests that need layout or pixels call Show themselves.
class MainWindow : public testing::Test {
 protected:
  void SetUp() override {
    app_.Initialize();
    app_.CreateForm(form_);
    KeepGLDriverLoaded();  // loaded with the view's context
  }

  TApplication app_;
  TForm1* form_ = nullptr;
};

// The captions tell whether a handler ran: DeslocX's handler writes "DeslocX = 1", while the
// description's text is "Desloc X" with no number.
TEST_F(MainWindow, StartsWithTheDescriptionsValuesAndNoHandlerRun) {
  EXPECT_EQ(form_->Caption(), "Exemplo B\u00e1sico de Open GL");
  EXPECT_EQ(form_->Label1->Caption(), "Posi\u00e7\u00e3o da C\u00e2mera em Z");
  EXPECT_EQ(form_->Label2->Caption(), "10");
  EXPECT_EQ(form_->LblDeslocX->Caption(), "Desloc X");
  EXPECT_EQ(form_->LblRotY->Caption(), "Rot Y");

  struct Bar {
    TScrollBar* bar;
    TScrollBarKind kind;
    int min, max, position, tab_order;
  };
  for (const Bar& b :
       {Bar{form_->ScrollCamZ, sbVertical, 0, 100, 10, 1}, Bar{form_->DeslocX, sbHorizontal, -10, 10, 0, 2},
        Bar{form_->RotY, sbHorizontal, 0, 360, 0, 3}}) {
    SCOPED_TRACE(b.bar->Name());
    EXPECT_EQ(b.bar->Kind(), b.kind);
    EXPECT_EQ(b.bar->Min(), b.min);
    EXPECT_EQ(b.bar->Max(), b.max);
    EXPECT_EQ(b.bar->Position(), b.position);
    EXPECT_EQ(b.bar->TabOrder(), b.tab_order);
  }

  EXPECT_EQ(form_->Tela3D->Camera(), form_->Cam);
  EXPECT_EQ(form_->Tela3D->BackgroundColor(), clTeal);
  EXPECT_EQ(form_->Cam->Position()->Y(), 0.2f);
  EXPECT_EQ(form_->Cam->Position()->Z(), 10.0f);
  EXPECT_EQ(form_->Cam->ViewFar(), 1000.0f);
  EXPECT_EQ(form_->Cam->DesignLeft(), 160);
  EXPECT_EQ(form_->Cam->DesignTop(), 320);

  // The view's context exists before the window was ever shown.
  EXPECT_TRUE(form_->Tela3D->HasContext());
  EXPECT_FALSE(form_->Widget()->isVisible());
}

TEST_F(MainWindow, ClientAreaHoldsTheLayoutAndResizingMovesNothing) {
  form_->Show();
  QWidget* window = form_->Widget();
  EXPECT_EQ(window->size(), QSize(549, 365));
  EXPECT_EQ(form_->Tela3D->Widget()->geometry(), QRect(8, 0, 489, 313));
  window->resize(300, 200);
  // Lets pending resize and layout events run first; otherwise the geometry would be read before
  // anything had a chance to move.
  QCoreApplication::processEvents();
  EXPECT_EQ(form_->Tela3D->Widget()->geometry(), QRect(8, 0, 489, 313));
  EXPECT_EQ(form_->ScrollCamZ->Widget()->geometry(), QRect(520, 240, 17, 89));
}

// Members are named by pointer so that the table can be written without a form. The bar is asked
// for position and must end at final_position, which differs when the request lies outside Min to
// Max: -50 on DeslocX ends at -10.
struct HandlerCase {
  const char* name;
  TScrollBar* TForm1::*bar;
  int position;
  TLabel* TForm1::*label;
  const char* caption;
  int final_position;
};

TEST_F(MainWindow, MovingABarUpdatesItsLabelAndTheScene) {
  const std::vector<HandlerCase> cases = {
      {"first move of DeslocX", &TForm1::DeslocX, 1, &TForm1::LblDeslocX, "DeslocX = 1", 1},
      {"DeslocX at its left end", &TForm1::DeslocX, -10, &TForm1::LblDeslocX, "DeslocX = -10", -10},
      {"DeslocX beyond its left end", &TForm1::DeslocX, -50, &TForm1::LblDeslocX, "DeslocX = -10", -10},
      {"RotY at its right end", &TForm1::RotY, 360, &TForm1::LblRotY, "Rot Y = 360", 360},
      {"RotY at 90", &TForm1::RotY, 90, &TForm1::LblRotY, "Rot Y = 90", 90},
      {"ScrollCamZ at its top end", &TForm1::ScrollCamZ, 0, &TForm1::Label2, "0", 0},
      {"ScrollCamZ at its bottom end", &TForm1::ScrollCamZ, 100, &TForm1::Label2, "100", 100},
      {"ScrollCamZ beyond its bottom end", &TForm1::ScrollCamZ, 1000, &TForm1::Label2, "100", 100},
  };
  // The cases share one form and are not reset, so their order matters. A request beyond an end
  // follows the case that already put the bar there, and must leave both position and caption as
  // they were.
  for (const HandlerCase& c : cases) {
    SCOPED_TRACE(c.name);
    (form_->*c.bar)->SetPosition(c.position);
    EXPECT_EQ((form_->*c.bar)->Position(), c.final_position);
    EXPECT_EQ((form_->*c.label)->Caption(), c.caption);
  }
  // The camera follows ScrollCamZ and nothing else.
  EXPECT_EQ(form_->Cam->Position()->Z(), 100.0f);
  // DeslocX and RotY have moved as well by now, so X and Y at their starting values show that
  // those bars leave the camera alone.
  EXPECT_EQ(form_->Cam->Position()->X(), 0.0f);
  EXPECT_EQ(form_->Cam->Position()->Y(), 0.2f);
  form_->ScrollCamZ->SetPosition(25);
  EXPECT_EQ(form_->Cam->Position()->Z(), 25.0f);
}

TEST_F(MainWindow, WritingTheCurrentPositionCallsNoHandler) {
  for (auto [bar, label] : {std::pair{form_->ScrollCamZ, form_->Label2}, std::pair{form_->DeslocX, form_->LblDeslocX},
                            std::pair{form_->RotY, form_->LblRotY}}) {
    SCOPED_TRACE(bar->Name());
    // Each handler overwrites its label, so a marker text that survives the write proves that the
    // handler was not called.
    label->SetCaption("untouched");
    bar->SetPosition(bar->Position());
    EXPECT_EQ(label->Caption(), "untouched");
  }
  EXPECT_EQ(form_->Cam->Position()->Z(), 10.0f);
}

TEST_F(MainWindow, WritingTheWindowGivesBackItsDescription) {
  // Entry by entry, floats as singles; the labels' sizes follow their text in
  // this system's font, so those two values are left out.
  const TStoredObject stored = ParseDescription(kUnit1Description);
  // Both texts go through the same parser, so layout and number formatting in the written text do
  // not matter, only the entries and their order.
  const TStoredObject written = ParseDescription(WriteComponent(*form_));
  // Turns each entry into a "Name=value" string, so that comparing two vectors checks names,
  // values and order at once and a failure prints readable text.
  const auto entries = [](const TStoredObject& o) {
    std::vector<std::string> out;
    const bool label = o.ClassName == "TLabel";
    for (const TStoredEntry& e : o.Entries) {
      if (label && (e.Name == "Width" || e.Name == "Height")) continue;
      const TStoredValue& v = e.Value;
      std::string text = e.Name + "=";
      switch (v.ValueKind) {
        case TStoredValue::Kind::Integer: text += std::to_string(v.Int); break;
        // Narrowing to single first makes a stored 0.2 and the same value written back from a
        // float print alike, as 0.200000.
        case TStoredValue::Kind::Float: text += std::to_string(static_cast<float>(v.Real)); break;
        case TStoredValue::Kind::Set:
          for (const std::string& m : v.Members) text += m + ",";
          break;
        default: text += v.Text; break;
      }
      out.push_back(text);
    }
    return out;
  };
  // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
  ASSERT_EQ(written.Children.size(), stored.Children.size());
  EXPECT_EQ(entries(written), entries(stored));
  for (std::size_t i = 0; i < stored.Children.size(); ++i) {
    SCOPED_TRACE(stored.Children[i].Name);
    EXPECT_EQ(written.Children[i].Name, stored.Children[i].Name);
    EXPECT_EQ(written.Children[i].ClassName, stored.Children[i].ClassName);
    EXPECT_EQ(entries(written.Children[i]), entries(stored.Children[i]));
  }
}

// Watches components and windows go and writes down the order.
class TTeardownLog : public TComponent {
 public:
  TTeardownLog() : TComponent(nullptr) {}
  // Called for the components that the test registers through FreeNotification. It notes the name
  // during the call and keeps no pointer, as the component is on its way out.
  void Notification(TComponent* c, TOperation op) override {
    if (op == TOperation::Remove) order.push_back(c->Name());
  }
  std::vector<std::string> order;
};

TEST(MainWindowEnd, ClosingGoesWindowFirstThenTheControlsAndTheCameraLast) {
  // Declared outside the block so that it outlives the application: entries may still arrive while
  // app is destroyed at the closing brace.
  TTeardownLog log;
  {
    TApplication app;
    app.Initialize();
    app.CreateForm(Form1);
    KeepGLDriverLoaded();
    for (int i = 0; i < Form1->ComponentCount(); ++i) Form1->Components(i)->FreeNotification(&log);
    QObject::connect(Form1->Widget(), &QObject::destroyed, [&] { log.order.push_back("window"); });
    QObject::connect(Form1->Tela3D->OwnSurface(), &QObject::destroyed, [&] { log.order.push_back("view surface"); });
    Form1->Show();
    // Queued before Run, so the close happens on the first turns of the event loop and Run can
    // return.
    QTimer::singleShot(0, [] { Form1->Close(); });
    app.Run();
  }
  // Nine components and the two Qt objects connected above make 11 entries. The assertion also
  // protects the indexing below. The order between "window" and "Cam" is left open.
  ASSERT_EQ(log.order.size(), 11u);
  EXPECT_EQ(log.order.front(), "view surface");
  EXPECT_EQ(log.order[1], "window");
  EXPECT_EQ(log.order.back(), "Cam");
}

// Reads the frame back inside the view's paint, after the scene is drawn.
class TFrameGrab {
 public:
  // Replaces the form's own paint handler, which is why Paint has to call Tela3DPaint itself. The
  // binding holds this, so the object must stay in place while frames are drawn.
  explicit TFrameGrab(TForm1& form) : form_(form) {
    form.Tela3D->SetOnPaint(TNotifyEvent::Bind<&TFrameGrab::Paint>(this));
  }

  // Requests a frame and runs the event loop until the counter moves, for at most 10 seconds. Any
  // frame counted here is drawn after the bar positions set before the call. On a timeout the test
  // is marked failed and the previous image is returned, which is null if there was none.
  QImage Next() {
    const int before = frames_;
    form_.Tela3D->InvalidateView();
    QElapsedTimer timer;
    timer.start();
    while (frames_ == before && timer.elapsed() < 10000) QTest::qWait(5);
    EXPECT_GT(frames_, before) << "no frame was drawn";
    return image_;
  }

 private:
  void Paint(TObject* sender) {
    form_.Tela3DPaint(sender);
    image_ = ReadViewportPixels();  // row 0 is the bottom row, as GL window coordinates count
    ++frames_;
  }

  TForm1& form_;
  QImage image_;
  int frames_ = 0;
};

enum class Colour { Teal, Yellow, DarkRed };

// Allows 2 per channel for rounding. The three ranges do not overlap, so a pixel matches one
// colour at most, and a clearly blended edge pixel matches none.
bool Is(QRgb p, Colour c) {
  const auto near = [p](int r, int g, int b) {
    return std::abs(qRed(p) - r) <= 2 && std::abs(qGreen(p) - g) <= 2 && std::abs(qBlue(p) - b) <= 2;
  };
  switch (c) {
    case Colour::Teal: return near(0, 128, 128);
    case Colour::Yellow: return near(255, 255, 0);
    case Colour::DarkRed: return near(128, 0, 0);
  }
  return false;
}

int Count(const QImage& img, Colour c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += Is(img.pixel(x, y), c);
  return n;
}

// The point is in scene coordinates; ViewPixel turns it into a pixel for the state of the case at
// hand.
struct Probe {
  const char* what;
  QVector3D point;
  Colour colour;
};

// The state lists camZ, deslocX and rotY in that order, so {10, -3, 0} is a shift by -3. A case
// without probes still checks the corners and whether any yellow is left.
struct FrameCase {
  const char* name;
  SceneState state;
  std::vector<Probe> probes;
  bool yellow_visible;
  bool top_corners_teal = true;
};

TEST_F(MainWindow, ViewShowsTheTrianglesWhereCameraAndSceneTransformsPutThem) {
  using namespace scene;
  // With the camera at 10, the yellow centre (0, -1/3, 0) lies 0.533 below the camera's axis and
  // lands on pixel (244, 136), counted from the bottom left.
  const std::vector<Probe> both_in_sight = {
      {"yellow centre", Centre(kYellow), Colour::Yellow},
      {"inside the yellow apex", TowardsVertex(kYellow, 1, 0.9f), Colour::Yellow},
      {"above the yellow apex", TowardsVertex(kYellow, 1, 1.1f), Colour::Teal},
      {"inside the yellow lower left corner", TowardsVertex(kYellow, 0, 0.9f), Colour::Yellow},
      {"inside the left red tip", TowardsVertex(kDarkRed, 0, 0.85f), Colour::DarkRed},
      {"beyond the left red tip", TowardsVertex(kDarkRed, 0, 1.15f), Colour::Teal},
      {"inside the right red tip", TowardsVertex(kDarkRed, 2, 0.85f), Colour::DarkRed},
      {"beyond the right red tip", TowardsVertex(kDarkRed, 2, 1.15f), Colour::Teal},
  };
  const std::vector<FrameCase> cases = {
      {"as started", {10, 0, 0}, both_in_sight, true},
      {"shifted by DeslocX", {10, -3, 0}, both_in_sight, true},
      {"full turn of RotY", {10, 0, 360}, both_in_sight, true},
      // Edge-on: the yellow triangle vanishes; the red one's positive-X end turned away.
      {"RotY at 90", {10, 0, 90}, {{"red centre", Centre(kDarkRed), Colour::DarkRed}}, false},
      // Turned about the scene's own axis first, then shifted.
      {"RotY at 90 and shifted", {10, 2, 90}, {{"red centre", Centre(kDarkRed), Colour::DarkRed}}, true},
      {"camera far away", {100, 0, 0}, {{"yellow centre", Centre(kYellow), Colour::Yellow}}, true},
      // The yellow triangle lies in the camera's plane, nearer than the near
      // plane; the red one reaches past the camera and fills the top.
      {"camera at the scene's plane", {0, 0, 0}, {}, false, false},
      {"DeslocX at its left end", {10, -10, 0}, {}, false},
  };

  form_->Show();
  // The view needs an exposed window before its frames can be relied on.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Widget()));
  TFrameGrab grab(*form_);
  // Every case sets all three bars, so nothing carries over from the case before.
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    form_->ScrollCamZ->SetPosition(c.state.camZ);
    form_->DeslocX->SetPosition(c.state.deslocX);
    form_->RotY->SetPosition(c.state.rotY);
    const QImage frame = grab.Next();
    ASSERT_EQ(frame.size(), QSize(kViewWidth, kViewHeight));
    const int top = kViewHeight - 2;  // GL rows count from the bottom
    for (const QPoint corner : {QPoint(1, 1), QPoint(kViewWidth - 2, 1), QPoint(1, top), QPoint(kViewWidth - 2, top)}) {
      // Only the two upper corners can be expected dark red; the lower ones must be teal in every
      // case.
      const Colour expected = corner.y() == top && !c.top_corners_teal ? Colour::DarkRed : Colour::Teal;
      EXPECT_TRUE(Is(frame.pixel(corner), expected)) << "corner " << corner.x() << "," << corner.y();
    }
    for (const Probe& p : c.probes) {
      const std::optional<QPoint> at = ViewPixel(c.state, p.point);
      // The optional must hold a point before it is dereferenced, so a probe out of sight ends the
      // whole test.
      ASSERT_TRUE(at) << p.what << " is out of sight";
      // No row flip here: the frame and ViewPixel both count rows from the bottom.
      const QRgb px = frame.pixel(*at);
      EXPECT_TRUE(Is(px, p.colour)) << p.what << " at " << at->x() << "," << at->y() << " is " << qRed(px) << ","
                                    << qGreen(px) << "," << qBlue(px);
    }
    // Counted over the whole frame, because probes at single points could not prove that yellow is
    // absent.
    EXPECT_EQ(Count(frame, Colour::Yellow) > 0, c.yellow_visible);
    // At -10 the rightmost corner stands at x = -8.5, 10.5 from the camera, where the view reaches
    // only about 6.8 to each side. All 489 * 313 = 153057 pixels must therefore be background.
    if (c.state.deslocX == -10) {
      EXPECT_EQ(Count(frame, Colour::Teal), kViewWidth * kViewHeight);
    }
  }
}

}  // namespace
