// The view's construction, property rules, repaint requests, window and
// context life, and its camera's lifetime, on a real X server or Wayland
// compositor with Mesa.
#include <QApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/model/Exception.h"
#include "tests/view/ViewFixture.h"

namespace {

// Reads the constructor's values on a view with no parent and no repaint request, and expects the
// window and the context still to be absent. The ambient 0x333333 is 51 / 255 = 0.2 per channel,
// GL's own default for the light model.
TEST_F(ViewTest, NewViewHasNoWindowContextOrCamera) {
  TCountingView view(nullptr);
  EXPECT_EQ(view.Width(), 400);
  EXPECT_EQ(view.Height(), 250);
  EXPECT_FALSE(view.HandleAllocated());
  EXPECT_FALSE(view.HasContext());
  EXPECT_EQ(view.Camera(), nullptr);
  EXPECT_EQ(view.ColorAmbient()->Color(), 0x333333);
  EXPECT_FALSE(view.Antialiasing());
  EXPECT_EQ(view.BackgroundColor(), 0);
  EXPECT_EQ(view.CullFace(), cfNone);
  EXPECT_TRUE(view.Dithering());
  EXPECT_FALSE(view.Lighting());
  EXPECT_EQ(view.PerspectiveCorrection(), quDontCare);
  EXPECT_EQ(view.PolygonMode(), pmFill);
  EXPECT_EQ(view.ShadeModel(), smSmooth);
  EXPECT_FALSE(view.OnPaint());
}

// Checks the class description alone, without making a view: names, order and defaults must match
// the table one for one.
TEST(ViewClass, PublishesItsPropertiesInOrderWithTheirDefaults) {
  struct Expected {
    const char* name;
    // Empty means that the property declares no default, which is different from a default of 0.
    std::optional<std::int64_t> default_value;
  };
  const std::vector<Expected> expected{
      {"Name", {}},
      {"Tag", 0},
      {"Left", {}},
      {"Top", {}},
      {"Width", {}},
      {"Height", {}},
      {"Cursor", 0},
      {"Hint", {}},
      {"HelpContext", 0},
      {"ColorAmbient", {}},
      {"Antialiasing", 0},
      {"BackgroundColor", {}},
      {"Coordinates", {}},
      {"Camera", {}},
      {"CullFace", cfNone},
      {"Dithering", 1},
      {"Fog", {}},
      {"Lighting", {}},
      {"PerspectiveCorrection", quDontCare},
      {"PolygonMode", pmFill},
      {"ShadeModel", smSmooth},
      {"OnPaint", {}},
      {"Align", alNone},
      {"Color", clWindow},
      {"TabStop", 0},
      {"TabOrder", -1},
      {"Visible", 1},
      {"OnClick", {}},
      {"OnEnter", {}},
      {"OnExit", {}},
      {"OnMouseDown", {}},
      {"OnMouseMove", {}},
      {"OnMouseUp", {}},
      // After the control's: the later additions, each after those before it.
      {"OnContextCreated", {}},
      {"OnResizeScene", {}},
      {"OnContextAboutToBeDestroyed", {}},
      {"OnDblClick", {}},
      {"OnMouseWheel", {}},
      {"OnKeyDown", {}},
      {"OnKeyUp", {}},
      {"SelectionColor", 0x00A5FF},
      {"HoverColor", 0xFFB464},
      {"AxesGizmo", 0},
  };
  const auto props = TOGLView::StaticClass().Properties();
  // Stops here on a mismatch, because the loop indexes both lists with the same number.
  ASSERT_EQ(props.size(), expected.size());
  for (std::size_t i = 0; i < props.size(); ++i) {
    EXPECT_EQ(props[i]->Name, expected[i].name);
    EXPECT_EQ(props[i]->DefaultValue, expected[i].default_value) << expected[i].name;
  }
  // The class must also be found by its name and be constructible from there.
  ASSERT_NE(FindClass("TOGLView"), nullptr);
  EXPECT_TRUE(FindClass("TOGLView")->CanConstruct());
}

// Each common-rule property with a value that differs from the constructor's.
const std::vector<std::pair<const char*, std::function<void(TOGLView&)>>> kCommonRuleWrites{
    {"Antialiasing", [](TOGLView& v) { v.SetAntialiasing(true); }},
    {"BackgroundColor", [](TOGLView& v) { v.SetBackgroundColor(clTeal); }},
    {"CullFace", [](TOGLView& v) { v.SetCullFace(cfBack); }},
    {"Dithering", [](TOGLView& v) { v.SetDithering(false); }},
    {"Lighting", [](TOGLView& v) { v.SetLighting(true); }},
    {"PerspectiveCorrection", [](TOGLView& v) { v.SetPerspectiveCorrection(quNicest); }},
    {"PolygonMode", [](TOGLView& v) { v.SetPolygonMode(pmLine); }},
    {"ShadeModel", [](TOGLView& v) { v.SetShadeModel(smFlat); }},
    {"AxesGizmo", [](TOGLView& v) { v.SetAxesGizmo(true); }},
};

// Each property gets a fresh view. The first write happens with no window and must only store; the
// second, with a context, repeats the value and must draw nothing, which also shows that the first
// one was kept.
TEST_F(ViewTest, CommonRuleStoresWithoutWindowAndRepaintsOnlyWithContext) {
  for (const auto& [name, write] : kCommonRuleWrites) {
    SCOPED_TRACE(name);
    TCountingView* view = NewView();
    write(*view);
    EXPECT_FALSE(view->HandleAllocated()) << "no window is made without a context";
    EXPECT_FALSE(host.HandleAllocated());

    TOGLCamera camera(nullptr);
    view->SetCamera(&camera);
    ShowAndSettle(*view);
    const int frames = view->frames;
    write(*view);  // the same value again: nothing
    Pump();
    EXPECT_EQ(view->frames, frames);
    // The view goes while its camera still exists, and the host's window goes too, or the next
    // round would find the host's handle already allocated.
    delete view;
    host.DestroyHandle();
  }
}

// One view serves all the writes. Each touches a different property and changes its value, so each
// must bring exactly one frame.
TEST_F(ViewTest, CommonRuleChangeWithContextGivesOneFrame) {
  TCountingView* view = NewView();
  TOGLCamera camera(nullptr);
  view->SetCamera(&camera);
  ShowAndSettle(*view);
  for (const auto& [name, write] : kCommonRuleWrites) {
    SCOPED_TRACE(name);
    const int frames = view->frames;
    write(*view);
    Pump();
    EXPECT_EQ(view->frames, frames + 1);
  }
}

// Unlike the common-rule properties, the camera asks for a repaint even when the same one, or
// none, is assigned again.
TEST_F(ViewTest, CameraAlwaysRequestsARepaintAndMakesTheWindow) {
  TCountingView* view = NewView();
  TOGLCamera camera(nullptr);
  view->SetCamera(nullptr);  // no camera either: still a request, so a window
  EXPECT_TRUE(view->HandleAllocated());
  EXPECT_TRUE(host.HandleAllocated()) << "the parent's window is made first";
  EXPECT_TRUE(view->HasContext());
  ShowAndSettle(*view);
  // Covers a new camera, the same one again and none. The cast gives the list a single element
  // type, which a bare nullptr would prevent.
  for (TOGLCamera* c : {&camera, &camera, static_cast<TOGLCamera*>(nullptr)}) {
    const int frames = view->frames;
    view->SetCamera(c);
    Pump();
    EXPECT_EQ(view->frames, frames + 1);
  }
}

// Five different sources ask for a repaint before the event loop runs, and the view answers with
// one frame.
TEST_F(ViewTest, RequestsBeforeThePaintMergeIntoOneFrame) {
  TCountingView* view = NewView();
  TOGLCamera camera(nullptr);
  view->SetCamera(&camera);
  ShowAndSettle(*view);
  const int frames = view->frames;
  view->InvalidateView();
  camera.Position()->PutZ(7.0f);
  view->Coordinates()->SetVisible(true);
  view->Fog()->SetDensity(0.5f);
  view->SetBackgroundColor(clTeal);
  EXPECT_EQ(view->frames, frames) << "served at the next turn of the event loop";
  Pump();
  EXPECT_EQ(view->frames, frames + 1);
  // A second turn of the loop shows that no request was left over from the merge.
  Pump();
  EXPECT_EQ(view->frames, frames + 1);
}

// What a listener of the view's change event hears: the part, the setting's
// name, and whether the view's repaint request (which makes the window) came first.
struct TChangeLog {
  // Compared as a whole, so a test can check the number, order and content of the announcements
  // with one vector comparison.
  struct TEntry {
    TViewPart part;
    std::string setting;
    bool requested_first;
    friend bool operator==(const TEntry&, const TEntry&) = default;
  };
  TOGLView* view = nullptr;
  std::vector<TEntry> entries;
  void Hear(TObject* /*sender*/, TViewPart part, const char* setting) {
    // The view starts without a window and a repaint request makes one, so an allocated handle at
    // this moment means that the request came first. The setting's name is copied into a string
    // and must not be null.
    entries.push_back({part, setting, view->HandleAllocated()});
  }
};

TEST_F(ViewTest, EachChangeIsAnnouncedOnceWithItsPartAfterItsRequest) {
  TOGLCamera camera(nullptr);
  TOGLFog fog;
  // Two settings differ from a new view's fog, yet copying it whole must be announced once, not
  // once per setting.
  fog.SetDensity(0.25f);
  fog.SetEnabled(true);
  using E = TChangeLog::TEntry;
  struct Case {
    const char* what;
    std::function<void(TOGLView&)> change;
    std::vector<E> heard;
  };
  // An own setting carries its name and makes no window, hence false. Changes of a part or of the
  // camera carry an empty name and make the window first, hence true.
  const Case cases[] = {
      {"own setting", [](TOGLView& v) { v.SetLighting(true); }, {E{TViewPart::Setting, "Lighting", false}}},
      {"own setting, the same value", [](TOGLView& v) { v.SetLighting(false); }, {}},
      {"ambient colour",
       [](TOGLView& v) { v.ColorAmbient()->SetColor(0x123456); },
       {E{TViewPart::ColorAmbient, "", true}}},
      {"coordinates", [](TOGLView& v) { v.Coordinates()->SetLength(3.0f); }, {E{TViewPart::Coordinates, "", true}}},
      {"fog copied whole", [&](TOGLView& v) { v.SetFog(&fog); }, {E{TViewPart::Fog, "", true}}},
      {"another camera", [&](TOGLView& v) { v.SetCamera(&camera); }, {E{TViewPart::Camera, "", true}}},
      {"camera setting",
       [&](TOGLView& v) {
         // Assigning the camera gives the first entry and moving it gives the second.
         v.SetCamera(&camera);
         camera.Position()->PutZ(7.0f);
       },
       {E{TViewPart::Camera, "", true}, E{TViewPart::Camera, "", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCountingView* view = NewView();
    // The listener is attached after the view is set up, so the log holds only what the case
    // itself changes.
    TChangeLog log{view, {}};
    view->SetOnViewChange(TViewChangeEvent::Bind<&TChangeLog::Hear>(&log));
    c.change(*view);
    EXPECT_EQ(log.entries, c.heard);
    // A new view per case keeps the handle test meaningful: a window left from an earlier case
    // would make each entry read as requested first.
    delete view;
    host.DestroyHandle();
  }
}

TEST_F(ViewTest, ObjectPropertiesCopyIntoTheOwnObjects) {
  TCountingView* view = NewView();
  TOGLCamera camera(nullptr);
  view->SetCamera(&camera);
  ShowAndSettle(*view);
  // Remembered to show that assigning copies the value and leaves the view's own object in place.
  TOGLColor* own_color = view->ColorAmbient();
  {
    auto given = std::make_unique<TOGLColor>();
    given->SetColor(clRed);
    const int frames = view->frames;
    view->SetColorAmbient(given.get());
    Pump();
    EXPECT_EQ(view->frames, frames + 1);
  }  // the given object goes; the view keeps its own
  EXPECT_EQ(view->ColorAmbient(), own_color);
  EXPECT_EQ(own_color->Color(), clRed);

  auto fog = std::make_unique<TOGLFog>();
  fog->SetEnabled(true);
  view->SetFog(fog.get());
  EXPECT_TRUE(view->Fog()->Enabled());
  EXPECT_NE(view->Fog(), fog.get());
  auto axes = std::make_unique<TOGLCoordinates>();
  axes->SetLength(3.0f);
  view->SetCoordinates(axes.get());
  EXPECT_EQ(view->Coordinates()->Length(), 3.0f);
  // The setter accepts an object of another class but ignores it, so the length stays 3.
  view->SetCoordinates(fog.get());  // foreign: nothing
  EXPECT_EQ(view->Coordinates()->Length(), 3.0f);
}

TEST_F(ViewTest, WithoutParentWindowTheRequestRaises) {
  TCountingView view(nullptr);
  view.SetName("Lone");
  TOGLCamera camera(nullptr);
  // Caught by hand because the message is checked as well as the type.
  try {
    view.SetCamera(&camera);
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(),
                 "Control 'Lone' has no parent window: set its Parent, or SetParentWidget to put it in a widget");
  }
  EXPECT_FALSE(view.HandleAllocated());
}

TEST_F(ViewTest, RecreatedWindowGetsANewContextAndStillDraws) {
  TCountingView* view = NewView();
  TOGLCamera camera(nullptr);
  view->SetCamera(&camera);
  view->SetBackgroundColor(clTeal);
  ShowAndSettle(*view);
  // A QPointer turns null when its object is destroyed, so these two show the release of the old
  // context and surface without keeping them alive.
  QPointer<QOpenGLContext> old_context = view->Context().Get();
  QPointer<QWindow> old_surface = view->Surface();
  // Without this, a context that was missing from the start would pass as released.
  ASSERT_FALSE(old_context.isNull());

  view->RecreateWnd();
  EXPECT_TRUE(old_context.isNull()) << "released with the old window";
  EXPECT_TRUE(old_surface.isNull());
  ASSERT_TRUE(view->HasContext());
  EXPECT_EQ(view->Surface(), view->OwnSurface());
  ShowAndSettle(*view);
  // The pixel is the centre of the 200 by 150 view, in the teal background, which the view must
  // carry over to its new window.
  EXPECT_EQ(Frame(*view).pixel(100, 75), Rgb(0, 128, 128));
}

TEST_F(ViewTest, HiddenViewDrawsNothingAndShowingItDrawsAgain) {
  TCountingView* view = NewView();
  TOGLCamera camera(nullptr);
  view->SetCamera(&camera);
  view->SetBackgroundColor(clTeal);
  ShowAndSettle(*view);
  struct Case {
    const char* what;
    std::function<void(bool)> show;
  };
  const Case cases[] = {
      {"the view", [&](bool on) { view->SetVisible(on); }},
      {"its top-level window", [&](bool on) { top.setVisible(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.show(false);
    // Hiding may reach the view only through window system events, so the count is taken after it
    // reports that it cannot draw.
    ASSERT_TRUE(PumpUntil([&] { return !view->CanDrawNow(); }));
    Pump();
    const int frames = view->frames;
    view->InvalidateView();
    // Adds to the current depth instead of setting a fixed one, so that the second round is a real
    // change too.
    camera.Position()->PutZ(camera.Position()->Z() + 1.0f);
    Pump();
    Pump();
    EXPECT_EQ(view->frames, frames) << "a hidden view draws nothing";

    c.show(true);
    // No request is made here: the frame must come from the showing alone.
    EXPECT_TRUE(PumpUntil([&] { return view->frames > frames; })) << "showing asks for a frame";
    EXPECT_TRUE(view->CanDrawNow());
    EXPECT_EQ(Frame(*view).pixel(100, 75), Rgb(0, 128, 128));
  }
}

TEST_F(ViewTest, DesignModeMakesNoContextAndDrawsNothing) {
  TCountingView* view = NewView();
  // Must come before the camera is assigned, since that makes the window and would otherwise make
  // the context.
  view->SetDesigning(true);
  TOGLCamera camera(nullptr);
  view->SetCamera(&camera);
  EXPECT_TRUE(view->HandleAllocated());
  EXPECT_FALSE(view->HasContext());
  Pump();
  Pump();
  EXPECT_EQ(view->frames, 0);
}

// A height of 0 leaves the aspect ratio, 200 / 0, undefined. Both the request and a frame drawn
// directly must get through without an exception.
TEST_F(ViewTest, ZeroClientHeightRaisesNothing) {
  TCountingView* view = NewView(200, 0);
  TOGLCamera camera(nullptr);
  EXPECT_NO_THROW(view->SetCamera(&camera));
  EXPECT_NO_THROW(view->RenderFrame());
  Pump();
}

// --- Camera lifetime

TEST_F(ViewTest, CameraDestroyedBeforeTheViewIsDropped) {
  TCountingView* view = NewView();
  // Made with new so that the test decides when it goes, here while the view still uses it.
  auto* camera = new TOGLCamera(nullptr);
  view->SetCamera(camera);
  ShowAndSettle(*view);
  const int frames = view->frames;
  delete camera;
  EXPECT_EQ(view->Camera(), nullptr);
  Pump();
  EXPECT_EQ(view->frames, frames + 1) << "the view repaints without its camera";
}

TEST_F(ViewTest, ViewDestroyedBeforeTheCameraTakesItsHookAlong) {
  TOGLCamera camera(nullptr);
  TCountingView* view = NewView();
  view->SetCamera(&camera);
  delete view;
  // The view must clear its hook when it goes; otherwise the move below would call into a
  // destroyed view.
  EXPECT_FALSE(camera.OnSettingsChange);
  camera.Position()->PutX(1.0f);  // tells nobody
}

// The camera has a single OnSettingsChange hook, so the second assignment replaces the first
// view's.
TEST_F(ViewTest, OnlyTheLastAssignedViewHearsTheSharedCamera) {
  TOGLCamera camera(nullptr);
  TCountingView* first = NewView();
  TCountingView* second = NewView();
  first->SetCamera(&camera);
  second->SetCamera(&camera);
  ShowAndSettle(*first);
  ShowAndSettle(*second);
  const int a = first->frames;
  const int b = second->frames;
  camera.Position()->PutZ(3.0f);
  Pump();
  EXPECT_EQ(first->frames, a);
  EXPECT_EQ(second->frames, b + 1);

  // A view may clear the hook only if it is its own: clearing it blindly would cut off the second
  // view.
  delete first;  // leaves the second view's hook in place
  EXPECT_TRUE(camera.OnSettingsChange);
  camera.Position()->PutZ(4.0f);
  Pump();
  EXPECT_EQ(second->frames, b + 2);

  TOGLCamera other(nullptr);
  second->SetCamera(&other);  // leaving a camera takes the hook off it
  EXPECT_FALSE(camera.OnSettingsChange);
}

TEST_F(ViewTest, ComponentsOfOneOwnerGoInAnyOrder) {
  // A form-like owner destroys the camera last-created first; both orders are clean.
  for (const bool camera_first : {true, false}) {
    auto* owner = new TWinControl(nullptr);
    owner->SetParentWidget(&top);
    TOGLCamera* camera = nullptr;
    // Created first, the camera is destroyed after the view; created second, before it. The test
    // has no expectations of its own and passes if both teardowns run through.
    if (camera_first) camera = new TOGLCamera(owner);
    auto* view = new TCountingView(owner);
    view->SetParent(owner);
    if (!camera_first) camera = new TOGLCamera(owner);
    view->SetCamera(camera);
    Pump();
    delete owner;
  }
}

// --- Failed context creation (its own process: no GL integration at all)

TEST_F(ViewTest, FailedContextKeepsTheWindowShowsNothingAndDrawsNothing) {
  // Either variable, whatever its value, marks the process as the one without GL; elsewhere the
  // context would succeed and the checks would not apply.
  if (!std::getenv("QT_XCB_GL_INTEGRATION") && !std::getenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) {
    GTEST_SKIP() << "runs in the process without GL";
  }
  const auto windows_before = QApplication::topLevelWidgets().size();
  TCountingView* view = NewView();
  TOGLCamera camera(nullptr);
  EXPECT_NO_THROW(view->SetCamera(&camera));
  EXPECT_TRUE(view->HandleAllocated());
  EXPECT_FALSE(view->HasContext());
  EXPECT_EQ(view->Surface(), nullptr);
  Pump();
  // Asks again after the failure: a later request must not bring a frame either.
  view->InvalidateView();
  Pump();
  EXPECT_EQ(view->frames, 0);
  // A message box would be one more top-level widget, so an unchanged count shows that the failure
  // stayed silent.
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows_before) << "no message box";
  EXPECT_TRUE(view->HandleAllocated());
}

}  // namespace
