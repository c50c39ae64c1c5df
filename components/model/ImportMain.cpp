// oglmodel-import MEMORY_BYTES CPU_SECONDS FILE
//
// Reads one model file with the importer and writes its triangles to the
// standard output (ModelWire.h). It runs as a process of its own so that a
// file that crashes, exhausts or hangs the importer costs this process only:
// it limits its own address space and processor time before it reads. On
// failure it writes one line, the reason, to its standard error and exits 3.
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <assimp/Importer.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "components/model/ModelWire.h"

#if defined(__SANITIZE_ADDRESS__)
#define OGL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OGL_ASAN 1
#endif
#endif

namespace {

static_assert(sizeof(aiVector3D) == 3 * sizeof(float), "the wire carries single-precision coordinates");

struct TInstance {
  unsigned mesh;
  aiMatrix4x4 transform;
};

// Every placement of every mesh: the nodes' transforms multiplied down the tree.
void CollectInstances(const aiNode* node, const aiMatrix4x4& parent, std::vector<TInstance>& out, int depth) {
  if (node == nullptr || depth > 256) return;
  const aiMatrix4x4 transform = parent * node->mTransformation;
  for (unsigned i = 0; i < node->mNumMeshes; ++i) out.push_back({node->mMeshes[i], transform});
  for (unsigned i = 0; i < node->mNumChildren; ++i) CollectInstances(node->mChildren[i], transform, out, depth + 1);
}

std::uint8_t Byte(float c) {
  if (!(c > 0.0f)) return 0;
  if (c >= 1.0f) return 255;
  return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

// The diffuse colour a mesh's material gives it, unless the material is the
// importer's stand-in for a file that names none.
bool MaterialColour(const aiScene& scene, const aiMesh& mesh, aiColor4D& out) {
  if (mesh.mMaterialIndex >= scene.mNumMaterials) return false;
  const aiMaterial* material = scene.mMaterials[mesh.mMaterialIndex];
  aiString name;
  material->Get(AI_MATKEY_NAME, name);
  if (std::string(name.C_Str()) == AI_DEFAULT_MATERIAL_NAME) return false;
  aiColor4D colour;
  if (material->Get(AI_MATKEY_COLOR_DIFFUSE, colour) != AI_SUCCESS) return false;
  // Some readers give a file without materials an unnamed one of this grey.
  if (name.length == 0 && colour == aiColor4D(0.6f, 0.6f, 0.6f, 1.0f)) return false;
  out = colour;
  return true;
}

bool MeshHasColour(const aiScene& scene, const aiMesh& mesh) {
  aiColor4D c;
  return mesh.HasVertexColors(0) || MaterialColour(scene, mesh, c);
}

std::string ImporterError(const Assimp::Importer& importer) {
  std::string reason = importer.GetErrorString();
  if (const auto nl = reason.find('\n'); nl != std::string::npos) reason.resize(nl);
  if (reason.empty()) return "the importer knows no such format";
  // The importer catches its own allocation failures, under the address-space limit.
  if (reason == "std::bad_alloc") return "it needs more memory than its size allows";
  return reason;
}

// Why the scene's coordinates are unusable, or empty. Normals a file gives as
// zero (binary STL writers often do) are dropped here, so that they are made.
std::string CheckAndDropZeroNormals(const aiScene& scene) {
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    aiMesh& mesh = *scene.mMeshes[m];
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
      const aiVector3D& p = mesh.mVertices[v];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return "a vertex coordinate is not a finite number";
    }
    if (!mesh.HasNormals()) continue;
    bool usable = true;
    for (unsigned v = 0; v < mesh.mNumVertices && usable; ++v) {
      const float length = mesh.mNormals[v].SquareLength();
      usable = length > 0.0f && std::isfinite(length);
    }
    if (!usable) {
      delete[] mesh.mNormals;
      mesh.mNormals = nullptr;
    }
  }
  return {};
}

// Exit status 3 says the standard error holds the reason; any other failure
// (a sanitizer's report, say) is the importer's own.
int Fail(const std::string& reason) {
  std::fprintf(stderr, "%s\n", reason.c_str());
  return 3;
}

int Import(const char* path) {
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_ValidateDataStructure);
  if (scene == nullptr) return Fail(ImporterError(importer));
  // Before vertices are joined, which would hide a bad one behind a good one.
  if (std::string problem = CheckAndDropZeroNormals(*scene); !problem.empty()) return Fail(problem);
  scene = importer.ApplyPostProcessing(aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals);
  if (scene == nullptr) return Fail(ImporterError(importer));
  std::vector<TInstance> instances;
  CollectInstances(scene->mRootNode, aiMatrix4x4(), instances, 0);
  // Meshes in the file's order, each mesh's placements in the tree's order.
  std::vector<TInstance> ordered;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m)
    for (const TInstance& i : instances)
      if (i.mesh == m) ordered.push_back(i);

  bool coloured = false;
  std::uint64_t vertices = 0;
  for (const TInstance& i : ordered) {
    coloured = coloured || MeshHasColour(*scene, *scene->mMeshes[i.mesh]);
    vertices += scene->mMeshes[i.mesh]->mNumVertices;
  }
  if (vertices > 0xFFFFFFF0u) return Fail("it has more vertices than a model may hold");

  std::uint64_t indices = 0;
  for (const TInstance& i : ordered) {
    const aiMesh& mesh = *scene->mMeshes[i.mesh];
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) indices += mesh.mFaces[f].mNumIndices == 3 ? 3 : 0;
  }
  if (indices == 0) return Fail("it has no faces");

  // Streamed in the wire's order, one array after another over all placements.
  TModelWireWriter out(STDOUT_FILENO);
  TModelWireHeader header{};
  std::memcpy(header.magic, kModelWireMagic, sizeof header.magic);
  header.vertices = vertices;
  header.indices = indices;
  header.has_colours = coloured ? 1 : 0;
  out.Put(header);
  for (const TInstance& instance : ordered) {
    const aiMesh& mesh = *scene->mMeshes[instance.mesh];
    if (instance.transform.IsIdentity()) {
      out.Put(mesh.mVertices, sizeof(aiVector3D) * mesh.mNumVertices);
      continue;
    }
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) out.Put(instance.transform * mesh.mVertices[v]);
  }
  for (const TInstance& instance : ordered) {
    const aiMesh& mesh = *scene->mMeshes[instance.mesh];
    aiMatrix3x3 normal_transform(instance.transform);
    normal_transform.Inverse().Transpose();
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
      aiVector3D n = mesh.HasNormals() ? normal_transform * mesh.mNormals[v] : aiVector3D(0, 0, 1);
      const float length = n.Length();
      out.Put(length > 0.0f && std::isfinite(length) ? n / length : aiVector3D(0, 0, 1));
    }
  }
  if (coloured) {
    for (const TInstance& instance : ordered) {
      const aiMesh& mesh = *scene->mMeshes[instance.mesh];
      aiColor4D material{0.6f, 0.6f, 0.6f, 1.0f};
      MaterialColour(*scene, mesh, material);
      for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        const aiColor4D c = mesh.HasVertexColors(0) ? mesh.mColors[0][v] : material;
        const std::uint8_t rgba[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        out.Put(rgba);
      }
    }
  }
  std::uint32_t base = 0;
  for (const TInstance& instance : ordered) {
    const aiMesh& mesh = *scene->mMeshes[instance.mesh];
    // Points and lines have no faces to draw or pick.
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) continue;
      const std::uint32_t corners[3] = {base + face.mIndices[0], base + face.mIndices[1], base + face.mIndices[2]};
      out.Put(corners);
    }
    base += mesh.mNumVertices;
  }
  if (!out.Flush()) return Fail("its triangles could not be handed on");
  return 0;
}

bool Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  return setrlimit(resource, &limit) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: oglmodel-import MEMORY_BYTES CPU_SECONDS FILE");
  const unsigned long long memory = std::strtoull(argv[1], nullptr, 10);
  const unsigned long long cpu = std::strtoull(argv[2], nullptr, 10);
  if (memory == 0 || cpu == 0) return Fail("usage: oglmodel-import MEMORY_BYTES CPU_SECONDS FILE");
#ifndef OGL_ASAN
  // AddressSanitizer reserves terabytes of address space up front; under it
  // the parent's size checks and time limit bound the import alone.
  if (!Limit(RLIMIT_AS, memory)) return Fail("the importer's memory could not be limited");
#endif
  if (!Limit(RLIMIT_CPU, cpu) || !Limit(RLIMIT_CORE, 0)) return Fail("the importer's time could not be limited");
  // The importer allocates and frees large arrays step after step: from the
  // heap, kept, each step reuses the pages the last one touched instead of
  // faulting in fresh ones.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  try {
    return Import(argv[3]);
  } catch (const std::bad_alloc&) {
    return Fail("it needs more memory than its size allows");
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
