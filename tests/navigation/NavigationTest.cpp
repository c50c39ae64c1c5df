// The navigation component on a real view: turning it on, input sent to
// the view's surface, notifications, repaint merging, Home, the stored form.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QMouseEvent>
#include <cmath>
#include <string>
#include <vector>

#include "components/OGLNavigation.h"
#include "platform/storedform/StoredForm.h"
#include "tests/view/ViewFixture.h"

namespace {

// The pose is a copy of six numbers, so one taken before an action stays as it was while the
// camera moves on. The tests compare such copies with ==, which demands exact equality.
TEyePose PoseOfCamera(const TOGLCamera& c) {
  return {{c.Position()->X(), c.Position()->Y(), c.Position()->Z()},
          {c.Rotation()->X(), c.Rotation()->Y(), c.Rotation()->Z()}};
}

// A mouse event as Qt delivers it to the view's own surface.
void SendMouse(TOGLView& view, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p) {
  QWindow* surface = view.OwnSurface();
  // Qt wants the position both in the surface's own coordinates and on the screen. Here button is
  // the one that changed, while held is the set still down after the event.
  QMouseEvent e(type, QPointF(p), surface->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
  // sendEvent runs the handlers before it returns, so the event can live on the stack and a test
  // can check the camera on the very next line.
  QCoreApplication::sendEvent(surface, &e);
}
// A press counts its own button as held and a release does not, because Qt reports the buttons as
// they are after the event. A move changes no button, so what is held is the caller's to say.
void Press(TOGLView& v, Qt::MouseButton b, QPoint p) { SendMouse(v, QEvent::MouseButtonPress, b, b, p); }
void Move(TOGLView& v, Qt::MouseButtons held, QPoint p) { SendMouse(v, QEvent::MouseMove, Qt::NoButton, held, p); }
void Release(TOGLView& v, Qt::MouseButton b, QPoint p) { SendMouse(v, QEvent::MouseButtonRelease, b, {}, p); }

// Counts the camera's notifications on their way to the view.
struct CameraListener {
  TOGLView* view = nullptr;
  int heard = 0;
  // Listening takes over the camera's one event, so the call is passed on to the view; otherwise a
  // change announced through it would end here and bring no repaint. The view pointer is used
  // unchecked and must be set before the camera changes.
  void Changed(TObject* sender) {
    ++heard;
    view->ViewChanged(sender);
  }
};

class Navigation : public ViewTest {
 protected:
  void SetUp() override {
    view = NewView(400, 300);
    // The camera is placed before the listener is bound, so this write is not counted and heard is
    // still 0 when a test begins.
    camera.Position()->PutZ(5.0f);
    view->SetCamera(&camera);
    listener.view = view;
    // Bound after SetCamera, so that this binding is the one in force while the tests run.
    camera.OnSettingsChange = TNotifyEvent::Bind<&CameraListener::Changed>(&listener);
    ShowAndSettle(*view);
  }

  TOGLCamera camera{nullptr};
  TCountingView* view = nullptr;
  CameraListener listener;
};

TEST_F(Navigation, TurningOnAimsAtTheTargetFromWhereTheCameraStands) {
  // The camera stands at (0, 0.2, 5) and looks straight down -Z, past the origin.
  TOGLNavigation navigation(nullptr);
  navigation.SetView(view);
  const TEyePose eye = PoseOfCamera(camera);
  EXPECT_EQ(eye.position, (TPoint3D{0, 0.2f, 5}));
  EXPECT_TRUE(navigation::IsAimedAt(eye, {0, 0, 0}));
  // The aim is made of pitch and yaw alone; the roll must be exactly zero, not merely small.
  EXPECT_EQ(eye.rotation.z, 0);
  EXPECT_EQ(listener.heard, 1) << "aiming writes the rotation, once";

  // A new target aims again; a camera already aimed does not move at all.
  navigation.Target()->PutY(1.0f);
  EXPECT_TRUE(navigation::IsAimedAt(PoseOfCamera(camera), {0, 1, 0}));
  const int heard = listener.heard;
  // Turning navigation on aims again, but the camera already points at (0, 1, 0), so nothing is
  // written and the count must not rise.
  navigation.SetEnabled(false);
  navigation.SetEnabled(true);
  EXPECT_EQ(listener.heard, heard);
}

TEST_F(Navigation, ADisabledNavigationTakesNoInput) {
  TOGLNavigation navigation(nullptr);
  // Disabled before the view is set: in the other order SetView would aim the camera, and the
  // count of 0 below would not hold.
  navigation.SetEnabled(false);
  navigation.SetView(view);
  const TEyePose before = PoseOfCamera(camera);
  Press(*view, Qt::LeftButton, {100, 100});
  Move(*view, Qt::LeftButton, {150, 120});
  Release(*view, Qt::LeftButton, {150, 120});
  EXPECT_EQ(PoseOfCamera(camera), before);
  EXPECT_EQ(listener.heard, 0);
}

TEST_F(Navigation, ADragOfManyMovesInOneTurnDrawsOneFrame) {
  TOGLNavigation navigation(nullptr);
  navigation.SetView(view);
  // The first press activates the window, which repaints the view (its form
  // became active); that frame is none of the drag's.
  Press(*view, Qt::LeftButton, {200, 150});
  Release(*view, Qt::LeftButton, {200, 150});
  ShowAndSettle(*view);
  const int frames = view->frames;
  Press(*view, Qt::LeftButton, {200, 150});
  // The last move ends at (400, 200), 200 pixels right and 50 down. The moves are sent without
  // pumping the event loop between them, so their repaint requests pile up within one turn.
  for (int i = 1; i <= 200; ++i) Move(*view, Qt::LeftButton, {200 + i, 150 + i / 4});
  EXPECT_TRUE(navigation::IsAimedAt(PoseOfCamera(camera), {0, 0, 0}));
  EXPECT_NEAR(camera.Rotation()->Y(), 100.0f, 1e-3);  // 200 pixels at half a degree
  // At least 200, not exactly: the count also holds the aiming done by SetView.
  EXPECT_GE(listener.heard, 200);
  EXPECT_TRUE(PumpUntil([&] { return view->frames > frames; }));
  // The wait above ends at the first new frame. These extra turns give a second one time to
  // appear, which would show that the requests were not merged.
  for (int i = 0; i < 5; ++i) Pump();
  EXPECT_EQ(view->frames, frames + 1);
  Release(*view, Qt::LeftButton, {400, 200});
  EXPECT_FALSE(navigation.Dragging());
}

TEST_F(Navigation, HomeRestoresCameraAndTargetExactly) {
  TOGLNavigation navigation(nullptr);
  navigation.SetView(view);
  // Taken after SetView, because the aiming it does is part of the pose that Home brings back.
  const TEyePose home = PoseOfCamera(camera);
  Press(*view, Qt::LeftButton, {10, 10});
  Move(*view, Qt::LeftButton, {73, -41});
  Release(*view, Qt::LeftButton, {73, -41});
  // The middle button pans, which moves the target along with the camera, so Home has both to
  // restore.
  Press(*view, Qt::MiddleButton, {10, 10});
  Move(*view, Qt::MiddleButton, {40, 60});
  Release(*view, Qt::MiddleButton, {40, 60});
  EXPECT_TRUE(navigation.MouseWheel(0, 3 * 120, 0));
  // Makes sure the input really moved the camera and the target; without this, a Home that did
  // nothing would pass.
  EXPECT_NE(PoseOfCamera(camera), home);
  EXPECT_NE(navigation.Target()->X(), 0.0f);
  EXPECT_TRUE(navigation.KeyDown(vkHome, 0));
  EXPECT_EQ(PoseOfCamera(camera), home);
  EXPECT_EQ(navigation.Target()->X(), 0.0f);
  EXPECT_EQ(navigation.Target()->Y(), 0.0f);
  EXPECT_EQ(navigation.Target()->Z(), 0.0f);
}

struct KeyCase {
  const char* name;
  TKey key;
  // Yaw and pitch are changes in degrees, while the distance is a ratio of after to before.
  double yaw, pitch, distance_factor;
};

class NavigationKeys : public Navigation, public testing::WithParamInterface<KeyCase> {};

TEST_P(NavigationKeys, StepAsTheirDragOrNotchWould) {
  const KeyCase& c = GetParam();
  TOGLNavigation navigation(nullptr);
  navigation.SetView(view);
  // OrbitOf may give no orbit, so each result is asserted before it is dereferenced.
  const std::optional<TOrbit> before = navigation::OrbitOf(PoseOfCamera(camera), {0, 0, 0});
  ASSERT_TRUE(before);
  EXPECT_TRUE(navigation.KeyDown(c.key, 0));
  const std::optional<TOrbit> after = navigation::OrbitOf(PoseOfCamera(camera), {0, 0, 0});
  ASSERT_TRUE(after);
  EXPECT_NEAR(after->yaw - before->yaw, c.yaw, 1e-4);
  EXPECT_NEAR(after->pitch - before->pitch, c.pitch, 1e-4);
  // The start distance is hypot(0.2, 5), about 5.004, so Plus must bring it to about 4.504 and
  // Minus to about 5.560.
  EXPECT_NEAR(after->distance / before->distance, c.distance_factor, 1e-5);
}

// An arrow's 5 degrees equal a drag of 10 pixels at half a degree each. Minus has the factor 1 /
// 0.9, so it takes back one Plus exactly. The names become part of the test names, so they must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, NavigationKeys,
                         testing::Values(KeyCase{"Left", vkLeft, -5, 0, 1}, KeyCase{"Right", vkRight, 5, 0, 1},
                                         KeyCase{"Up", vkUp, 0, -5, 1}, KeyCase{"Down", vkDown, 0, 5, 1},
                                         KeyCase{"Plus", vkPlus, 0, 0, 0.9}, KeyCase{"Equal", vkEqual, 0, 0, 0.9},
                                         KeyCase{"Minus", vkMinus, 0, 0, 1 / 0.9}),
                         [](const testing::TestParamInfo<KeyCase>& c) { return std::string(c.param.name); });

TEST_F(Navigation, ADragWhoseReleaseNeverCameEndsAtTheNextMoveOrWithTheFocus) {
  TOGLNavigation navigation(nullptr);
  navigation.SetView(view);
  Press(*view, Qt::LeftButton, {10, 10});
  // The button is up, yet no release was seen (it went to another window).
  const TEyePose before = PoseOfCamera(camera);
  // Were the drag still on, these 70 pixels would turn the camera by 35 degrees. Instead the move
  // finds no button held, ends the drag and leaves the pose alone.
  Move(*view, Qt::NoButton, {80, 10});
  EXPECT_EQ(PoseOfCamera(camera), before);
  EXPECT_FALSE(navigation.Dragging());
  Press(*view, Qt::LeftButton, {10, 10});
  QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  // The loss of focus goes to the view's widget, not to the surface that takes the mouse events.
  QCoreApplication::sendEvent(view->Handle(), &lost);
  EXPECT_FALSE(navigation.Dragging());
}

TEST_F(Navigation, WheelZoomsTowardsTheTargetNeverReachingIt) {
  TOGLNavigation navigation(nullptr);
  navigation.SetView(view);
  // At 0.9 a notch, 2000 notches would shrink the distance by about 10 to the power of -91, far
  // below what a float can hold. The distance stays above zero only if the zoom stops short of
  // that.
  for (int i = 0; i < 2000; ++i) navigation.MouseWheel(0, 120, 0);
  const TEyePose eye = PoseOfCamera(camera);
  const double distance = std::hypot(eye.position.x, eye.position.y, eye.position.z);
  EXPECT_GT(distance, 0.0);
  EXPECT_TRUE(navigation::IsAimedAt(eye, {0, 0, 0}, 0.1));
  // Back out, a touchpad's pixels in proportion: 240 pixels are two notches.
  navigation.KeyDown(vkHome, 0);
  // The angle is 0 and the pixels carry the movement. Two notches out divide the distance by 0.9
  // twice, so about 5.004 becomes 5.004 / 0.81, about 6.178.
  navigation.MouseWheel(0, 0, -240);
  const TEyePose out = PoseOfCamera(camera);
  EXPECT_NEAR(std::hypot(out.position.x, out.position.y, out.position.z), std::hypot(0.2, 5.0) / 0.81, 1e-4);
}

TEST_F(Navigation, ADestroyedViewOrNavigationIsLetGo) {
  auto* navigation = new TOGLNavigation(nullptr);
  navigation->SetView(view);
  EXPECT_EQ(view->Navigation(), navigation);
  delete navigation;
  EXPECT_EQ(view->Navigation(), nullptr);
  TOGLNavigation survivor(nullptr);
  survivor.SetView(view);
  // Here the view goes first. The navigation must drop its pointer, and then it refuses the wheel
  // by returning false.
  delete view;
  EXPECT_EQ(survivor.View(), nullptr);
  EXPECT_FALSE(survivor.MouseWheel(0, 120, 0));
}

// A window holding components and controls, which writes all it owns.
class THost : public TWinControl {
  DECLARE_CLASS_INFO(THost)

 public:
  using TWinControl::TWinControl;
  int wheels = 0;
  int keys = 0;
  void ViewWheel(TObject*, TShiftState, int, int, int, int) { ++wheels; }
  void ViewKey(TObject*, TKey, TShiftState) { ++keys; }
  void ViewDblClick(TObject*) {}
  // Walks the owned components rather than the child controls, so that a camera or a navigation,
  // which are not controls, is written too. For any other root it hands out nothing.
  void GetChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const override {
    if (root != this) return;
    for (int i = 0; i < ComponentCount(); ++i) proc(Components(i));
  }
};

// A description turns navigation on without code, and binds the view's input events.
TEST(NavigationDescription, ReadingOneTurnsNavigationOnAndWritingKeepsIt) {
  THost root(nullptr);
  root.SetName("Host");
  QWidget top;
  top.resize(300, 200);
  root.SetParentWidget(&top);
  // Nav names Tela3D before that object appears, so the reference can be resolved only once the
  // view has been read. Enabled is not mentioned, yet navigation must end up on and aimed at the
  // target's Y of 1.
  ReadComponent(R"(object Host: THost
  object Cam: TOGLCamera
    Position.Z = 4.0
  end
  object Nav: TOGLNavigation
    View = Tela3D
    Target.Y = 1.0
  end
  object Tela3D: TOGLView
    Width = 300
    Height = 200
    Camera = Cam
    OnDblClick = ViewDblClick
    OnMouseWheel = ViewWheel
    OnKeyDown = ViewKey
    OnKeyUp = ViewKey
  end
end
)",
                root);
  auto* nav = dynamic_cast<TOGLNavigation*>(root.FindComponent("Nav"));
  auto* cam = dynamic_cast<TOGLCamera*>(root.FindComponent("Cam"));
  auto* tela = dynamic_cast<TOGLView*>(root.FindComponent("Tela3D"));
  ASSERT_TRUE(nav && cam && tela);
  EXPECT_EQ(nav->View(), tela);
  EXPECT_EQ(tela->Navigation(), nav);
  EXPECT_TRUE(nav->Enabled());
  EXPECT_TRUE(navigation::IsAimedAt(PoseOfCamera(*cam), {0, 1, 0}));
  const std::string text = WriteComponent(root, TDescriptionFormat::Text);
  EXPECT_NE(text.find("View = Tela3D"), std::string::npos) << text;
  EXPECT_NE(text.find("Target.Y = 1.0"), std::string::npos) << text;
  EXPECT_EQ(text.find("Enabled"), std::string::npos) << "Enabled is stored only when off";
  for (const char* bound :
       {"OnDblClick = ViewDblClick", "OnMouseWheel = ViewWheel", "OnKeyDown = ViewKey", "OnKeyUp = ViewKey"})
    EXPECT_NE(text.find(bound), std::string::npos) << bound;
  // The handlers are called directly, without input, to prove that the bound names reach this
  // root's methods. OnKeyDown shares ViewKey but is not called, so keys is 1.
  tela->OnMouseWheel()(tela, 0, 120, 0, 1, 2);
  tela->OnKeyUp()(tela, vkHome, 0);
  EXPECT_EQ(root.wheels, 1);
  EXPECT_EQ(root.keys, 1);
}

// The camera moves' values ride in a description; at their defaults they are
// not written, so earlier descriptions stay as they were.
TEST(NavigationDescription, TheCameraMovesValuesAndTheProjectionAreStoredOnlyWhenSet) {
  // These are looked for as plain substrings of the whole text. Projection belongs to the camera,
  // the others to the navigation.
  const std::vector<std::string> kMoves = {"Projection", "SceneCenter", "SceneRadius", "FitMargin", "ZoomToCursor",
                                           "TransitionDuration"};
  {
    THost root(nullptr);
    root.SetName("Host");
    new TOGLCamera(&root);
    new TOGLNavigation(&root);
    const std::string text = WriteComponent(root, TDescriptionFormat::Text);
    for (const std::string& name : kMoves) EXPECT_EQ(text.find(name), std::string::npos) << name << " in\n" << text;
  }
  THost root(nullptr);
  root.SetName("Host");
  // Each value differs from its default, otherwise it would be missing from the text written
  // below. The navigation has no view here and must still keep what it read.
  ReadComponent(R"(object Host: THost
  object Cam: TOGLCamera
    Position.Z = 4.0
    Projection = prOrthographic
  end
  object Nav: TOGLNavigation
    SceneCenter.X = 1.0
    SceneRadius = 2.0
    FitMargin = 0.25
    ZoomToCursor = True
    TransitionDuration = 120
  end
end
)",
                root);
  auto* nav = dynamic_cast<TOGLNavigation*>(root.FindComponent("Nav"));
  auto* cam = dynamic_cast<TOGLCamera*>(root.FindComponent("Cam"));
  ASSERT_TRUE(nav && cam);
  EXPECT_EQ(cam->Projection(), prOrthographic);
  EXPECT_EQ(nav->SceneCenter()->X(), 1.0f);
  EXPECT_EQ(nav->SceneRadius(), 2.0f);
  EXPECT_EQ(nav->FitMargin(), 0.25f);
  EXPECT_TRUE(nav->ZoomToCursor());
  EXPECT_EQ(nav->TransitionDuration(), 120);
  const std::string text = WriteComponent(root, TDescriptionFormat::Text);
  for (const std::string& name : kMoves) EXPECT_NE(text.find(name), std::string::npos) << name << " not in\n" << text;
}

// Without a frame to glide in, the component's moves land at once, and undo
// and redo walk them exactly.
TEST_F(Navigation, TheMovesLandAndUndoExactly) {
  TOGLNavigation navigation(nullptr);
  navigation.SetView(view);
  const TEyePose start = PoseOfCamera(camera);
  const float distance = std::hypot(camera.Position()->X(), camera.Position()->Y(), camera.Position()->Z());
  // The aiming done by SetView is not a step that can be undone.
  EXPECT_FALSE(navigation.CanUndoView());
  ASSERT_TRUE(navigation.SetStandardView(svRight));
  EXPECT_NEAR(camera.Position()->X(), distance, 1e-5);
  EXPECT_EQ(camera.Rotation()->Y(), -90.0f);
  const TEyePose right = PoseOfCamera(camera);
  ASSERT_TRUE(navigation.SetProjection(prOrthographic));
  // The switch carries the eye's distance over to the orthographic camera.
  EXPECT_NEAR(camera.OrthoDistance(), distance, 1e-5);
  ASSERT_TRUE(navigation.Recentre({0, 1, 0}));
  EXPECT_EQ(navigation.Target()->Y(), 1.0f);
  // Steps come back newest first: this one undoes Recentre, the next the projection, and the third
  // the standard view, after which there is nothing left and UndoView returns false.
  ASSERT_TRUE(navigation.UndoView());
  ASSERT_TRUE(navigation.UndoView());
  EXPECT_EQ(camera.Projection(), prPerspective);
  EXPECT_EQ(PoseOfCamera(camera).position, right.position);
  ASSERT_TRUE(navigation.UndoView());
  EXPECT_EQ(PoseOfCamera(camera).position, start.position);
  EXPECT_EQ(PoseOfCamera(camera).rotation, start.rotation);
  EXPECT_FALSE(navigation.UndoView());
  ASSERT_TRUE(navigation.RedoView());
  EXPECT_EQ(PoseOfCamera(camera).position, right.position);
}

}  // namespace

// Ties the names used in descriptions to the methods, both for binding an event when reading and
// for naming its handler when writing. The strings must match those in the descriptions above.
DEFINE_CLASS_INFO(THost, TWinControl, TProperties{},
                  TMethods{
                      published::Method<&THost::ViewWheel>("ViewWheel"),
                      published::Method<&THost::ViewKey>("ViewKey"),
                      published::Method<&THost::ViewDblClick>("ViewDblClick"),
                  })
