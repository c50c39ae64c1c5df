// Picking on the demonstration's scene (its camera, its two triangles, named
// here): the world point and the name under a pixel, nothing on the
// background, and a pick leaves the screen and the next frame alone.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QVector3D>
#include <cmath>

#include "tests/demo/SceneProjection.h"
#include "tests/view/ViewFixture.h"

namespace {

// The demonstration's paint code, with names: how each triangle is named is
// the case's choice.
struct NamedScene {
  enum class Naming { LoadBoth, PushOnTheZero, NestedInOne, None } naming = Naming::LoadBoth;

  void Triangle(const QVector3D (&t)[3], float r, float g, float b) {
    glBegin(GL_TRIANGLES);
    glColor3f(r, g, b);
    for (const QVector3D& v : t) glVertex3f(v.x(), v.y(), v.z());
    glEnd();
  }

  void Paint(TObject* /*sender*/) {
    switch (naming) {
      case Naming::LoadBoth:
        glLoadName(7);
        Triangle(scene::kYellow, 1, 1, 0);
        glLoadName(8);
        Triangle(scene::kDarkRed, 0.5f, 0, 0);
        break;
      case Naming::PushOnTheZero:
        glPushName(3);
        Triangle(scene::kYellow, 1, 1, 0);
        glPopName();
        glPushName(4);
        Triangle(scene::kDarkRed, 0.5f, 0, 0);
        glPopName();
        break;
      case Naming::NestedInOne:
        glLoadName(1);
        glPushName(10);
        Triangle(scene::kYellow, 1, 1, 0);
        glLoadName(20);
        Triangle(scene::kDarkRed, 0.5f, 0, 0);
        glPopName();
        break;
      case Naming::None:
        Triangle(scene::kYellow, 1, 1, 0);
        Triangle(scene::kDarkRed, 0.5f, 0, 0);
        break;
    }
  }
};

class Picking : public ViewTest {
 protected:
  void SetUp() override {
    // The demonstration's camera and view.
    camera.Position()->PutY(0.2f);
    camera.Position()->PutZ(10.0f);
    camera.SetViewFar(1000.0f);
    view = NewView(kViewWidth, kViewHeight);
    view->SetBackgroundColor(clTeal);
    view->SetOnPaint(TNotifyEvent::Bind<&NamedScene::Paint>(&scene));
    view->SetCamera(&camera);
    ShowAndSettle(*view);
  }

  // The logical pixel (y down) where a scene point lands.
  static QPoint At(const QVector3D& p) {
    const std::optional<QPoint> gl = ViewPixel(SceneState{}, p);
    EXPECT_TRUE(gl);
    return gl ? QPoint(gl->x(), kViewHeight - 1 - gl->y()) : QPoint();
  }

  static double DistanceToPlane(const TPoint3D& p, const QVector3D (&t)[3]) {
    const QVector3D n = QVector3D::normal(t[0], t[1], t[2]);
    return std::abs(QVector3D::dotProduct(QVector3D(float(p.x), float(p.y), float(p.z)) - t[0], n));
  }

  TOGLCamera camera{nullptr};
  TCountingView* view = nullptr;
  NamedScene scene;
};

// Points well inside one triangle each, where the other does not cover them.
const QVector3D kOnYellow = scene::Centre(scene::kYellow);
const QVector3D kOnDarkRed = scene::TowardsVertex(scene::kDarkRed, 1, 0.8f);  // in front of the yellow one
const QVector3D kOnDarkRedAlone = scene::TowardsVertex(scene::kDarkRed, 0, 0.9f);
const QPoint kBackground{4, 4};

TEST_F(Picking, AWorldPointLiesOnTheTrianglesPlane) {
  for (const QVector3D& p : {kOnYellow, kOnDarkRed, kOnDarkRedAlone}) {
    const std::optional<TPoint3D> world = view->WorldPointAt(At(p).x(), At(p).y());
    ASSERT_TRUE(world) << "at " << At(p).x() << "," << At(p).y();
    const bool yellow = p == kOnYellow;
    EXPECT_LT(DistanceToPlane(*world, yellow ? scene::kYellow : scene::kDarkRed), 1e-3);
    // And near the point aimed at: one pixel is about 0.026 scene units there.
    EXPECT_LT((QVector3D(float(world->x), float(world->y), float(world->z)) - p).length(), 0.05f);
  }
  EXPECT_FALSE(view->WorldPointAt(kBackground.x(), kBackground.y()));
  EXPECT_FALSE(view->WorldPointAt(-1, 10)) << "outside the view";
}

struct NameCase {
  const char* name;
  NamedScene::Naming naming;
  std::vector<std::uint32_t> yellow, dark_red;
};

class PickingNames : public Picking, public testing::WithParamInterface<NameCase> {};

TEST_P(PickingNames, GiveTheNearestNamedObjectsStack) {
  scene.naming = GetParam().naming;
  view->InvalidateView();
  Pump();
  EXPECT_EQ(view->ObjectAt(At(kOnYellow).x(), At(kOnYellow).y()), GetParam().yellow);
  EXPECT_EQ(view->ObjectAt(At(kOnDarkRed).x(), At(kOnDarkRed).y()), GetParam().dark_red);
  EXPECT_EQ(view->ObjectAt(At(kOnDarkRedAlone).x(), At(kOnDarkRedAlone).y()), GetParam().dark_red);
  EXPECT_TRUE(view->ObjectAt(kBackground.x(), kBackground.y()).empty());
}

using V = std::vector<std::uint32_t>;
INSTANTIATE_TEST_SUITE_P(Cases, PickingNames,
                         testing::Values(NameCase{"LoadName", NamedScene::Naming::LoadBoth, V{7}, V{8}},
                                         NameCase{"PushName", NamedScene::Naming::PushOnTheZero, V{3}, V{4}},
                                         NameCase{"Nested", NamedScene::Naming::NestedInOne, V{1, 10}, V{1, 20}},
                                         NameCase{"Unnamed", NamedScene::Naming::None, V{}, V{}}),
                         [](const testing::TestParamInfo<NameCase>& c) { return std::string(c.param.name); });

TEST_F(Picking, APickPutsNothingOnScreenAndLeavesTheNextFrameAsItWas) {
  const QImage before = Frame(*view);
  const int frames = view->frames;
  EXPECT_EQ(view->ObjectAt(At(kOnYellow).x(), At(kOnYellow).y()), V{7});
  EXPECT_TRUE(view->WorldPointAt(At(kOnYellow).x(), At(kOnYellow).y()));
  EXPECT_EQ(view->frames, frames + 1) << "one frame drawn in selection mode";
  if (!OnWayland()) {
    QWindow* surface = view->OwnSurface();
    const QImage shown =
        surface->screen()->grabWindow(surface->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, before) << "the pick showed something";
  }
  EXPECT_EQ(Frame(*view), before);
  // The depth the next frame left is the scene's again.
  EXPECT_TRUE(view->WorldPointAt(At(kOnDarkRed).x(), At(kOnDarkRed).y()));
}

TEST_F(Picking, WithoutCameraOrContextThereIsNothingToPick) {
  view->SetCamera(nullptr);
  Pump();
  Frame(*view);
  EXPECT_FALSE(view->WorldPointAt(At(kOnYellow).x(), At(kOnYellow).y()));
  EXPECT_TRUE(view->ObjectAt(At(kOnYellow).x(), At(kOnYellow).y()).empty());
}

}  // namespace
