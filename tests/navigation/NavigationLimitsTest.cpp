// The navigation at its edges: a camera that goes while navigation is under
// way, and targets or cameras near the end of single precision.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <new>

#include "components/OGLNavigation.h"
#include "tests/view/ViewFixture.h"

namespace {

TEyePose PoseOfCamera(const TOGLCamera& c) {
  return {{c.Position()->X(), c.Position()->Y(), c.Position()->Z()},
          {c.Rotation()->X(), c.Rotation()->Y(), c.Rotation()->Z()}};
}

bool Finite(const TPoint3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

class NavigationLimits : public ViewTest {
 protected:
  void SetUp() override {
    view = NewView(400, 300);
    ShowAndSettle(*view);
  }
  TCountingView* view = nullptr;
};

// A camera made where a destroyed one stood is another camera: navigation
// begins on it afresh, aimed from where it stands, with its own home.
TEST_F(NavigationLimits, ACameraMadeWhereAGoneOneStoodIsNavigatedAsNew) {
  alignas(TOGLCamera) unsigned char place[sizeof(TOGLCamera)];
  auto* first = new (place) TOGLCamera(nullptr);
  first->Position()->PutZ(5.0f);
  view->SetCamera(first);
  TOGLNavigation navigation(nullptr);
  navigation.SetView(view);
  EXPECT_TRUE(navigation.KeyDown(vkLeft, 0));
  first->~TOGLCamera();

  auto* second = new (place) TOGLCamera(nullptr);
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(place));
  second->Position()->PutX(3.0f);
  second->Position()->PutZ(-4.0f);
  view->SetCamera(second);
  EXPECT_TRUE(navigation.KeyDown(vkHome, 0));
  // Home is where this camera began: its own place, turned to the target.
  const TEyePose eye = PoseOfCamera(*second);
  EXPECT_EQ(eye.position, (TPoint3D{3.0f, 0.2f, -4.0f}));
  EXPECT_TRUE(navigation::IsAimedAt(eye, {0, 0, 0}, 1e-3));
  view->SetCamera(nullptr);
  second->~TOGLCamera();
}

// What a user may do next, each tried on a fresh camera and navigation.
struct Action {
  const char* name;
  std::function<void(TOGLNavigation&)> run;
};

const Action kActions[] = {
    {"turn drag",
     [](TOGLNavigation& n) {
       n.MouseDown(TMouseButton::mbLeft, ssLeft, 100, 100);
       n.MouseMove(ssLeft, 160, 130);
       n.MouseUp(TMouseButton::mbLeft, 0, 160, 130);
     }},
    {"pan drag",
     [](TOGLNavigation& n) {
       n.MouseDown(TMouseButton::mbMiddle, ssMiddle, 100, 100);
       n.MouseMove(ssMiddle, 300, 250);
       n.MouseUp(TMouseButton::mbMiddle, 0, 300, 250);
     }},
    {"wheel out", [](TOGLNavigation& n) { n.MouseWheel(0, -120 * 40, 0); }},
    {"wheel in", [](TOGLNavigation& n) { n.MouseWheel(0, 120 * 40, 0); }},
    {"keys", [](TOGLNavigation& n) {
       for (const TKey k : {vkLeft, vkUp, vkDown, vkRight, vkMinus, vkPlus}) n.KeyDown(k, 0);
     }},
};

struct Start {
  const char* name;
  TPoint3D target;
  TPoint3D camera;
};

const Start kStarts[] = {
    {"target at FLT_MAX", {FLT_MAX, 0, 0}, {0, 0.2, 5}},
    {"target at -FLT_MAX on two axes", {-FLT_MAX, FLT_MAX, 0}, {0, 0.2, 5}},
    {"target far down Z", {0, 0, -FLT_MAX}, {0, 0.2, 5}},
    {"target at infinity", {INFINITY, 0, 0}, {0, 0.2, 5}},
    {"target not a number", {NAN, 0, 0}, {0, 0.2, 5}},
    {"camera at FLT_MAX", {0, 0, 0}, {FLT_MAX, 0, 0}},
    {"both at the ends", {-FLT_MAX, 0, 0}, {FLT_MAX, 0, 0}},
};

// The camera stays finite, whatever the target: a move that would leave
// single precision is not made.
TEST_F(NavigationLimits, NoTargetOrMoveMakesTheCameraInfinite) {
  for (const Start& s : kStarts) {
    for (const Action& a : kActions) {
      SCOPED_TRACE(std::string(s.name) + ", " + a.name);
      TOGLCamera camera(nullptr);
      camera.Position()->PutX(static_cast<float>(s.camera.x));
      camera.Position()->PutY(static_cast<float>(s.camera.y));
      camera.Position()->PutZ(static_cast<float>(s.camera.z));
      view->SetCamera(&camera);
      TOGLNavigation navigation(nullptr);
      navigation.Target()->PutX(static_cast<float>(s.target.x));
      navigation.Target()->PutY(static_cast<float>(s.target.y));
      navigation.Target()->PutZ(static_cast<float>(s.target.z));
      navigation.SetView(view);
      a.run(navigation);
      const TEyePose eye = PoseOfCamera(camera);
      EXPECT_TRUE(Finite(eye.position)) << eye.position.x << " " << eye.position.y << " " << eye.position.z;
      EXPECT_TRUE(Finite(eye.rotation)) << eye.rotation.x << " " << eye.rotation.y << " " << eye.rotation.z;
      if (Finite(s.target)) {
        const TPoint3D t{navigation.Target()->X(), navigation.Target()->Y(), navigation.Target()->Z()};
        EXPECT_TRUE(Finite(t)) << t.x << " " << t.y << " " << t.z;
      }
      view->SetCamera(nullptr);
    }
  }
}

}  // namespace
