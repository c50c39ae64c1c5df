// Picking faces: the hierarchy against a brute-force ray cast, rays through
// shared edges and corners, and the component that places, reads and picks.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>

#include "components/OGLModel.h"
#include "components/model/ModelBvh.h"
#include "components/model/ModelRay.h"
#include "components/model/OGLModelPrivate.h"
#include "platform/storedform/StoredForm.h"
#include "tests/models/ModelFiles.h"

namespace {

// `count` random triangles in the cube [-1, 1]^3, of random sizes.
TModelData RandomMesh(std::size_t count, std::mt19937& random) {
  std::uniform_real_distribution<float> at(-1.0f, 1.0f), size(0.01f, 0.4f);
  TModelData m;
  for (std::size_t f = 0; f < count; ++f) {
    const float c[3] = {at(random), at(random), at(random)};
    const float s = size(random);
    for (int v = 0; v < 3; ++v) {
      for (int k = 0; k < 3; ++k) m.positions.push_back(c[k] + s * at(random));
      m.normals.insert(m.normals.end(), {0, 0, 1});
      m.indices.push_back(static_cast<std::uint32_t>(3 * f + v));
    }
  }
  m.bounds = ComputeModelBounds(m);
  return m;
}

TEST(ModelBvh, AgreesWithTheBruteForceOnRandomRays) {
  std::mt19937 random(26);
  for (const std::size_t faces : {1u, 7u, 300u, 3000u}) {
    SCOPED_TRACE(std::to_string(faces) + " faces");
    const TModelData mesh = RandomMesh(faces, random);
    const TModelBvh bvh(mesh);
    std::uniform_real_distribution<float> at(-2.0f, 2.0f);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
      TModelRay ray;
      ray.origin = {at(random), at(random), at(random)};
      // Every fourth ray along an axis: the slab test's divisions by zero.
      const TVec3f target = {at(random) * 0.5f, at(random) * 0.5f, at(random) * 0.5f};
      for (int k = 0; k < 3; ++k) ray.direction[k] = target[k] - ray.origin[k];
      if (i % 4 == 0) ray.direction = {0, 0, ray.origin[2] > 0 ? -1.0f : 1.0f};
      const auto want = BruteForceRayHit(mesh, ray);
      const auto got = bvh.Nearest(ray);
      ASSERT_EQ(got.has_value(), want.has_value()) << "ray " << i;
      if (!want) continue;
      ++hits;
      EXPECT_EQ(got->face, want->face) << "ray " << i;
      EXPECT_FLOAT_EQ(got->t, want->t) << "ray " << i;
    }
    if (faces >= 300) {
      EXPECT_GT(hits, 300);
    }
  }
}

// A grid of quads: rays straight down through every corner and edge midpoint
// meet a face; none slips through between two triangles.
TEST(ModelBvh, RaysThroughSharedEdgesAndCornersDoNotSlipThrough) {
  constexpr int n = 16;
  TModelData grid;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) {
      grid.positions.insert(grid.positions.end(), {float(x) / n, float(y) / n, 0.0f});
      grid.normals.insert(grid.normals.end(), {0, 0, 1});
    }
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const std::uint32_t a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
      grid.indices.insert(grid.indices.end(), {a, b, d, a, d, c});
    }
  const TModelBvh bvh(grid);
  for (int y = 0; y <= 2 * n; ++y)
    for (int x = 0; x <= 2 * n; ++x) {
      TModelRay ray;
      ray.origin = {float(x) / (2 * n), float(y) / (2 * n), 1.0f};
      ray.direction = {0, 0, -1};
      const auto hit = bvh.Nearest(ray);
      ASSERT_TRUE(hit) << x << ", " << y;
      EXPECT_FLOAT_EQ(hit->t, 1.0f);
    }
}

TEST(ModelBvh, MissesWhatIsBehindOrBeside) {
  std::mt19937 random(1);
  const TModelData mesh = RandomMesh(100, random);
  const TModelBvh bvh(mesh);
  EXPECT_FALSE(bvh.Nearest({{0, 0, 5}, {0, 0, 1}}));  // pointing away
  EXPECT_FALSE(bvh.Nearest({{5, 5, 5}, {1, 0, 0}}));  // passing beside
  EXPECT_FALSE(TModelBvh(TModelData{}).Nearest({}));  // nothing to meet
}

// The cube [0, 1]^3 as a model file in a folder of its own.
struct TCubeFile {
  TScratchFolder folder;
  std::string name = "cube.stl";
  TCubeFile() { folder.Write(name, BinaryStl(CubeTriangles(0, 1), 12)); }
};

TEST(ModelComponent, ARelativeNameIsReadInTheBaseFolderAndAFailedReadKeepsTheModel) {
  TCubeFile cube;
  TOGLModel model(nullptr);
  int changes = 0;
  struct TCount {
    int* n;
    void Changed(TObject*) { ++*n; }
  } count{&changes};
  model.OnChange = TNotifyEvent::Bind<&TCount::Changed>(&count);
  model.SetBaseFolder(cube.folder.Path().string());
  model.SetFileName(cube.name);
  EXPECT_TRUE(model.IsLoaded()) << model.ErrorString();
  EXPECT_EQ(model.FaceCount(), 12);
  EXPECT_EQ(model.ErrorString(), "");
  EXPECT_EQ(changes, 1);

  model.SetFileName("missing.obj");
  EXPECT_EQ(model.ErrorString(),
            (cube.folder.Path() / "missing.obj").string() + ": cannot read the model: No such file or directory");
  EXPECT_TRUE(model.IsLoaded());
  EXPECT_EQ(model.FaceCount(), 12);
  EXPECT_EQ(changes, 1) << "a failed read changes nothing";
}

TEST(ModelComponent, PlacementMovesTheSphereAndThePicks) {
  TCubeFile cube;
  TOGLModel model(nullptr);
  model.SetFileName((cube.folder.Path() / cube.name).string());
  ASSERT_TRUE(model.IsLoaded()) << model.ErrorString();
  TOGLSphere sphere = model.BoundingSphere();
  EXPECT_NEAR(sphere.center.x, 0.5, 1e-6);
  EXPECT_NEAR(sphere.radius, std::sqrt(0.75), 1e-5);

  // Scaled by 2, turned 90 degrees about Z, moved to x = 10: the cube spans
  // x in [8, 10], y in [0, 2], z in [0, 2].
  model.Position()->PutX(10.0f);
  model.Rotation()->PutZ(90.0f);
  for (auto put : {&TOGLVector::PutX, &TOGLVector::PutY, &TOGLVector::PutZ}) (model.Scale()->*put)(2.0f);
  sphere = model.BoundingSphere();
  EXPECT_NEAR(sphere.center.x, 9.0, 1e-5);
  EXPECT_NEAR(sphere.center.y, 1.0, 1e-5);
  EXPECT_NEAR(sphere.radius, 2 * std::sqrt(0.75), 1e-4);

  const auto hit = model.FaceAt({{9.0, 1.0, 10.0}, {0.0, 0.0, -1.0}});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, 2.0, 1e-5);
  EXPECT_NEAR(hit->distance, 8.0, 1e-5);
  EXPECT_TRUE(hit->face == 2 || hit->face == 3) << "the top of the cube: " << hit->face;
  const auto side = model.FaceAt({{0.0, 1.0, 1.0}, {1.0, 0.0, 0.0}});
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->point.x, 8.0, 1e-5);
  EXPECT_FALSE(model.FaceAt({{0.0, 5.0, 1.0}, {1.0, 0.0, 0.0}}));
}

// The asynchronous way: the file is read and made pickable on another thread,
// and handed to the model on its own; a failure there changes nothing here.
TEST(ModelComponent, AGeometryReadOnAnotherThreadIsAdoptedWhole) {
  TCubeFile cube;
  TOGLModel model(nullptr);
  TModelGeometry good, bad;
  std::thread reader([&] {
    good = ReadModelGeometry((cube.folder.Path() / cube.name).string(), true);
    bad = ReadModelGeometry((cube.folder.Path() / "none.stl").string(), true);
  });
  reader.join();
  ASSERT_TRUE(good.data && good.bvh) << good.error;
  const TModelBvh* built = good.bvh.get();
  EXPECT_TRUE(TOGLModelPrivate::Of(model).Adopt(std::move(good)));
  EXPECT_EQ(model.FaceCount(), 12);
  EXPECT_TRUE(model.FaceAt({{0.5, 0.5, 5.0}, {0.0, 0.0, -1.0}}));
  EXPECT_EQ(TOGLModelPrivate::Of(model).bvh_.get(), built) << "picked with the hierarchy built there";
  EXPECT_FALSE(TOGLModelPrivate::Of(model).Adopt(std::move(bad)));
  EXPECT_EQ(model.ErrorString(),
            (cube.folder.Path() / "none.stl").string() + ": cannot read the model: No such file or directory");
  EXPECT_EQ(model.FaceCount(), 12);
}

// The ray through a view's centre pixel goes through the point the camera is
// aimed at (the navigation's aim, the view's convention), and picks the face
// of the model there.
TEST(ModelComponent, TheCentrePixelsRayGoesWhereTheCameraAimsAndPicksTheFaceThere) {
  const TPoint3D target{0.5, 0.5, 0.5};
  const auto orbit = navigation::AimAt({3.0, 4.0, 10.0}, target);
  ASSERT_TRUE(orbit);
  TRayCamera camera;
  camera.eye = navigation::PoseOf(*orbit);
  camera.aspect = 301.0 / 201.0;
  camera.width = 301;  // odd sizes: a pixel's centre is the viewport's
  camera.height = 201;
  const auto ray = RayThroughPixel(camera, 150, 100);
  ASSERT_TRUE(ray);
  // The target's distance from the ray's line.
  const TPoint3D d = ray->direction, o = ray->origin;
  const TPoint3D w{target.x - o.x, target.y - o.y, target.z - o.z};
  const TPoint3D c{w.y * d.z - w.z * d.y, w.z * d.x - w.x * d.z, w.x * d.y - w.y * d.x};
  EXPECT_NEAR(std::hypot(c.x, c.y, c.z) / std::hypot(d.x, d.y, d.z), 0.0, 1e-4);

  TCubeFile cube;
  TOGLModel model(nullptr);
  model.SetFileName((cube.folder.Path() / cube.name).string());
  const auto hit = model.FaceAt(*ray);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->face == 2 || hit->face == 3) << "the top, which faces the camera: " << hit->face;
  EXPECT_NEAR(hit->point.z, 1.0, 1e-5);
  EXPECT_FALSE(RayThroughPixel(TRayCamera{camera.eye, 45.0, 1.0, 0.0, 10.0, 10, 10}, 0, 0)) << "no near plane";
}

// A root that stores the components it owns.
class TModelHost : public TComponent {
  DECLARE_CLASS_INFO(TModelHost)

 public:
  using TComponent::TComponent;
  void GetChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const override {
    if (root != this) return;
    for (int i = 0; i < ComponentCount(); ++i) proc(Components(i));
  }
};

TEST(ModelComponent, ADescriptionMakesOneAndWritesItBack) {
  TCubeFile cube;
  TModelHost root(nullptr);
  root.SetName("Host");
  // As a reader of a description file in the cube's folder: the name is relative.
  TOGLModel::SetDefaultBaseFolder(cube.folder.Path().string());
  ReadComponent("object Host: TModelHost\n  object Part: TOGLModel\n    FileName = '" + cube.name +
                    "'\n    Visible = False\n    Position.Y = 2.0\n    Scale.X = 3.0\n    Color = clRed\n  end\nend\n",
                root);
  TOGLModel::SetDefaultBaseFolder("");
  auto* model = dynamic_cast<TOGLModel*>(root.FindComponent("Part"));
  ASSERT_TRUE(model);
  EXPECT_EQ(model->BaseFolder(), cube.folder.Path().string());
  EXPECT_TRUE(model->IsLoaded()) << model->ErrorString();
  EXPECT_FALSE(model->Visible());
  EXPECT_EQ(model->Position()->Y(), 2.0f);
  EXPECT_EQ(model->Scale()->X(), 3.0f);
  EXPECT_EQ(model->Scale()->Y(), 1.0f);
  EXPECT_EQ(model->Color(), clRed);
  const std::string text = WriteComponent(root);
  for (const char* stored : {"Visible = False", "Position.Y = 2.0", "Scale.X = 3.0", "Scale.Y = 1.0", "Color = clRed"})
    EXPECT_NE(text.find(stored), std::string::npos) << stored << " in\n" << text;
}

DEFINE_CLASS_INFO(TModelHost, TComponent)

}  // namespace
