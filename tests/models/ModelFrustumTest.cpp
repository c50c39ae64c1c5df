// The faces a frustum cuts: the exact test on triangles that corner-based
// tests get wrong, and the hierarchy against every triangle tested alone.
#include <gtest/gtest.h>

#include <random>

#include "components/model/ModelBvh.h"
#include "components/view/OGLMatrix.h"

namespace {

// One triangle per entry, each its own three vertices.
TModelData Triangles(const std::vector<std::array<float, 9>>& faces) {
  TModelData m;
  for (const auto& f : faces) {
    for (int v = 0; v < 3; ++v) {
      m.positions.insert(m.positions.end(), {f[3 * v], f[3 * v + 1], f[3 * v + 2]});
      m.normals.insert(m.normals.end(), {0, 0, 1});
      m.indices.push_back(static_cast<std::uint32_t>(m.indices.size()));
    }
  }
  m.bounds = ComputeModelBounds(m);
  return m;
}

// A 90° camera at the origin looking down -z, near 1, far 10: at z = -2 the
// frustum is the square [-2, 2]^2.
TMatrix4 Camera() { return oglmatrix::Perspective(90.0, 1.0, 1.0, 10.0); }

TEST(ModelFrustum, TrianglesThatCornerTestsGetWrong) {
  struct Case {
    const char* what;
    std::array<float, 9> triangle;
    bool cut;
  };
  const Case cases[] = {
      {"inside", {-0.5f, -0.5f, -2, 0.5f, -0.5f, -2, 0, 0.5f, -2}, true},
      {"beside", {3, -0.5f, -2, 4, -0.5f, -2, 3.5f, 0.5f, -2}, false},
      {"around it, every corner outside", {-50, -50, -2, 50, -50, -2, 0, 50, -2}, true},
      // Corners outside different planes, but the edge passes by the frustum's corner.
      {"past the corner", {1.5f, 3, -2, 3, 1.5f, -2, 3, 3, -2}, false},
      {"across the corner", {1.5f, 2.2f, -2, 2.2f, 1.5f, -2, 3, 3, -2}, true},
      {"beyond far", {-0.5f, -0.5f, -11, 0.5f, -0.5f, -11, 0, 0.5f, -11}, false},
      {"before near", {-0.1f, -0.1f, -0.5f, 0.1f, -0.1f, -0.5f, 0, 0.1f, -0.5f}, false},
      {"behind the eye", {-0.5f, -0.5f, 2, 0.5f, -0.5f, 2, 0, 0.5f, 2}, false},
      // From behind the eye to far in front: only its part in front is in.
      {"through the eye's plane", {0, 0, -3, 0.2f, 0, 5, -0.2f, 0, 5}, true},
      {"through the eye's plane, beside", {8, 0, -3, 8.2f, 0, 5, 7.8f, 0, 5}, false},
      {"one corner inside", {1.5f, 0, -2, 3, 0, -2, 3, 1, -2}, true},
  };
  for (const Case& c : cases) {
    const TModelData mesh = Triangles({c.triangle});
    const std::vector<std::uint32_t> want = c.cut ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{};
    EXPECT_EQ(BruteForceFacesInFrustum(mesh, Camera()), want) << c.what;
    EXPECT_EQ(TModelBvh(mesh).FacesInFrustum(Camera()), want) << c.what;
  }
}

TEST(ModelFrustum, TheHierarchyAgreesWithEveryTriangleTestedAlone) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> at(-1.0f, 1.0f), size(0.01f, 0.3f);
  std::uniform_real_distribution<double> pixel(0.0, 400.0), extent(1.0, 120.0), turn(-180.0, 180.0);
  for (const std::size_t count : {1u, 50u, 5000u}) {
    SCOPED_TRACE(std::to_string(count) + " faces");
    TModelData mesh;
    for (std::size_t f = 0; f < count; ++f) {
      const float c[3] = {at(random), at(random), at(random)};
      const float s = size(random);
      for (int v = 0; v < 3; ++v) {
        for (int k = 0; k < 3; ++k) mesh.positions.push_back(c[k] + s * at(random));
        mesh.normals.insert(mesh.normals.end(), {0, 0, 1});
        mesh.indices.push_back(static_cast<std::uint32_t>(3 * f + v));
      }
    }
    mesh.bounds = ComputeModelBounds(mesh);
    const TModelBvh bvh(mesh);
    std::size_t found = 0;
    for (int i = 0; i < 200; ++i) {
      // Rectangles of a 400×400 picture, from outside the mesh and from inside it
      // (faces behind the eye and through its plane), perspective and orthographic.
      TMatrix4 projection = i % 3 == 2 ? oglmatrix::Ortho(-1.5, 1.5, -1.5, 1.5, 0.1, 10.0)
                                       : oglmatrix::Perspective(60.0, 1.0, 0.05, 10.0);
      TMatrix4 clip = oglmatrix::Multiply(oglmatrix::PickMatrix(pixel(random), pixel(random), extent(random),
                                                                extent(random), 400, 400),
                                          projection);
      clip = oglmatrix::Multiply(clip, oglmatrix::Rotation(turn(random), 0, 1, 0));
      clip = oglmatrix::Multiply(clip, oglmatrix::Rotation(turn(random), 1, 0, 0));
      const double distance = i % 2 == 0 ? 0.2 : 3.0;
      clip = oglmatrix::Multiply(clip, oglmatrix::Translation(0, 0, -distance));
      const std::vector<std::uint32_t> want = BruteForceFacesInFrustum(mesh, clip);
      ASSERT_EQ(bvh.FacesInFrustum(clip), want) << "frustum " << i;
      found += want.size();
    }
    if (count >= 5000) {
      EXPECT_GT(found, 1000u);
    }
  }
  EXPECT_TRUE(TModelBvh(TModelData{}).FacesInFrustum(Camera()).empty());
}

}  // namespace
