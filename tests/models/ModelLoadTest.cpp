// Reading model files through the importer process: formats the tests write
// themselves, and every kind of hostile file and importer, each of which must
// end in one line and leave the program running.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "components/model/ModelLoad.h"
#include "components/model/ModelWire.h"
#include "tests/models/ModelFiles.h"

namespace {

// One row of kFormats. The face count is taken after every polygon is split into triangles, so a
// quad adds two: the pyramid's one quad and four triangles make 6. The bounds are those of the
// finished model, with node transforms applied.
struct TFormatCase {
  const char* what;
  // The file to read, written into the folder (with its companions).
  std::string (*write)(const TScratchFolder&);
  std::size_t faces;
  std::size_t vertices;  // 0: not checked (the reader decides how it splits vertices)
  TVec3f min, max;
  bool coloured;
  // Red, green, blue and alpha of vertex 0, compared only when `coloured` is true; the other rows
  // leave it zeroed.
  std::array<std::uint8_t, 4> first_colour;
};

std::string WriteGltf(const TScratchFolder& folder) {
  // One triangle, red, placed by its node at x + 10.
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // Three indices are used; the fourth only pads. The positions take 36 bytes and these 8, which
  // gives the buffer's byteLength of 44, while the index view reads just 6 bytes from offset 36.
  const std::uint16_t indices[4] = {0, 1, 2, 0};
  std::string bin(reinterpret_cast<const char*>(positions), sizeof positions);
  bin.append(reinterpret_cast<const char*>(indices), sizeof indices);
  // The .gltf names this file by a relative uri, so both must lie in the same folder, under
  // exactly this name.
  folder.Write("tri.bin", bin);
  // The accessor's min and max are in the mesh's own space, x from 0 to 1. The node's translation
  // moves them to 10 and 11, so a reader that drops node transforms fails on the bounds.
  return folder.Write("tri.gltf", R"({
  "asset": {"version": "2.0"},
  "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [10, 0, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
  "buffers": [{"uri": "tri.bin", "byteLength": 44}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})");
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// TFormatCase. A new row needs only a writer that returns the path to load and the values to
// expect.
const TFormatCase kFormats[] = {
    {"ASCII STL",
     [](const TScratchFolder& f) { return f.Write("cube.stl", AsciiStl(CubeTriangles(0, 1))); },
     12,
     0,
     {0, 0, 0},
     {1, 1, 1},
     false,
     {}},
    {"binary STL",
     [](const TScratchFolder& f) { return f.Write("cube.stl", BinaryStl(CubeTriangles(-2, 3), 12)); },
     12,
     0,
     {-2, -2, -2},
     {3, 3, 3},
     false,
     {}},
    {"OBJ, a pyramid of a quad and four triangles, no normals",
     [](const TScratchFolder& f) {
       // OBJ counts vertices from 1. There are no vn lines, so the unit-length check in the test
       // can pass only if normals are made on the way in.
       return f.Write("pyramid.obj",
                      "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\nv 0 2 0\n"
                      "f 1 2 3 4\nf 1 5 2\nf 2 5 3\nf 3 5 4\nf 4 5 1\n");
     },
     6,
     0,
     {-1, 0, -1},
     {1, 2, 1},
     false,
     {}},
    {"OBJ with a material file",
     [](const TScratchFolder& f) {
       // The material must be there before the load and under the name in mtllib. Its path is
       // dropped, because only the OBJ's path is handed to the loader.
       f.Write("green.mtl", "newmtl leaf\nKd 0 1 0\n");
       return f.Write("leaf.obj", "mtllib green.mtl\nusemtl leaf\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
     },
     1,
     3,
     {0, 0, 0},
     {1, 1, 0},
     true,
     {0, 255, 0, 255}},
    {"PLY (ASCII) with vertex colours",
     [](const TScratchFolder& f) {
       // Each vertex has a different colour, so comparing the first one with red also shows that
       // vertex 0 of the file is still vertex 0 of the model.
       return f.Write("tri.ply",
                      "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                      "property float z\nproperty uchar red\nproperty uchar green\nproperty uchar blue\n"
                      "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
                      "0 0 0 255 0 0\n2 0 0 0 255 0\n0 4 0 0 0 255\n3 0 1 2\n");
     },
     1,
     3,
     {0, 0, 0},
     {2, 4, 0},
     true,
     {255, 0, 0, 255}},
    {"OFF, a cube of quads",
     [](const TScratchFolder& f) {
       // OFF counts vertices from 0. Six quads of two triangles each give the 12 faces expected
       // below.
       return f.Write("cube.off",
                      "OFF\n8 6 0\n-1 -1 -1\n1 -1 -1\n1 1 -1\n-1 1 -1\n-1 -1 1\n1 -1 1\n1 1 1\n-1 1 1\n"
                      "4 0 3 2 1\n4 4 5 6 7\n4 0 1 5 4\n4 2 3 7 6\n4 1 2 6 5\n4 0 4 7 3\n");
     },
     12,
     0,
     {-1, -1, -1},
     {1, 1, 1},
     false,
     {}},
    {"glTF 2 with a node transform and a material", WriteGltf, 1, 3, {10, 0, 0}, {11, 1, 0}, true, {255, 0, 0, 255}},
};

TEST(ModelLoad, EachFormatGivesItsTrianglesBoundsNormalsAndColours) {
  for (const TFormatCase& c : kFormats) {
    SCOPED_TRACE(c.what);
    TScratchFolder folder;
    const TModelLoadResult result = LoadModelFile(c.write(folder));
    // An assertion, since the next line dereferences the model. It ends the whole test, so the
    // formats after a failing one are not tried.
    ASSERT_TRUE(result.model) << result.reason;
    const TModelData& m = *result.model;
    EXPECT_EQ(ModelDataProblem(m), "");
    EXPECT_EQ(m.FaceCount(), c.faces);
    if (c.vertices) {
      EXPECT_EQ(m.VertexCount(), c.vertices);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m.bounds.min[k], c.min[k], 1e-5);
      EXPECT_NEAR(m.bounds.max[k], c.max[k], 1e-5);
      // The centre is the middle of the box, not the mean of the vertices: for the glTF row x is
      // 0.5 * (10 + 11) = 10.5.
      EXPECT_FLOAT_EQ(m.bounds.center[k], 0.5f * (c.min[k] + c.max[k]));
    }
    // The sphere about the box's centre holds every vertex, and no more than the box's corners need.
    double half_diagonal = 0.0;
    // Sums the squared half-extents. For the unit cube that is 3 * 0.25 = 0.75, so the radius may
    // be at most about 0.866, plus a little slack for rounding.
    for (int k = 0; k < 3; ++k) half_diagonal += std::pow(0.5 * (c.max[k] - c.min[k]), 2);
    EXPECT_LE(m.bounds.radius, std::sqrt(half_diagonal) * 1.0001 + 1e-6);
    for (std::size_t v = 0; v < m.VertexCount(); ++v) {
      double d2 = 0.0, n2 = 0.0;
      for (int k = 0; k < 3; ++k) {
        d2 += std::pow(m.positions[3 * v + k] - m.bounds.center[k], 2);
        n2 += std::pow(m.normals[3 * v + k], 2);
      }
      // No tolerance here: a radius rounded down below its farthest vertex fails, even by the last
      // bit.
      EXPECT_LE(std::sqrt(d2), m.bounds.radius);
      EXPECT_NEAR(n2, 1.0, 1e-4) << "vertex " << v << ": the normal is made, and of unit length";
    }
    EXPECT_EQ(m.HasColours(), c.coloured);
    if (c.coloured) {
      const std::array<std::uint8_t, 4> first{m.colours[0], m.colours[1], m.colours[2], m.colours[3]};
      EXPECT_EQ(first, c.first_colour);
    }
  }
}

// Each face's normals point out of the solid: the file's winding survives.
TEST(ModelLoad, MadeNormalsPointOutwards) {
  TScratchFolder folder;
  // BinaryStl writes zero normals, so only the winding can tell which side is out.
  const TModelLoadResult result = LoadModelFile(folder.Write("cube.stl", BinaryStl(CubeTriangles(-1, 1), 12)));
  ASSERT_TRUE(result.model) << result.reason;
  const TModelData& m = *result.model;
  for (std::size_t v = 0; v < m.VertexCount(); ++v) {
    double dot = 0.0;
    // The cube is centred on the origin, so a position is also a direction outwards. Corner (1, 1,
    // 1) with normal (0, 0, 1) gives 1; a flipped normal gives -1.
    for (int k = 0; k < 3; ++k) dot += m.positions[3 * v + k] * m.normals[3 * v + k];
    EXPECT_GT(dot, 0.5) << "vertex " << v;
  }
}

// A fake importer: a shell script run in place of the real one.
class TFakeImporter {
 public:
  // Takes over OGL_MODEL_IMPORTER for the whole process until the destructor puts the former value
  // back, so keep one alive at a time and let it outlive the load. The script ignores its
  // arguments unless `body` uses them.
  TFakeImporter(const TScratchFolder& folder, const std::string& body) {
    path_ = folder.Write("fake-importer", "#!/bin/sh\n" + body + "\n");
    ::chmod(path_.c_str(), 0755);
    // Copied before the setenv below, which replaces the value and may invalidate the pointer
    // getenv returned.
    if (const char* real = std::getenv("OGL_MODEL_IMPORTER")) real_ = real;
    ::setenv("OGL_MODEL_IMPORTER", path_.c_str(), 1);
  }
  ~TFakeImporter() { ::setenv("OGL_MODEL_IMPORTER", real_.c_str(), 1); }

 private:
  std::string path_;
  std::string real_;
};

// What a fake importer sends: a header and a body as given.
std::string Wire(std::uint64_t vertices, std::uint64_t indices, const std::vector<float>& floats,
                 const std::vector<std::uint32_t>& index_values) {
  // The counts go into the header as given and are never compared with the vectors, which is how a
  // case announces one size and sends another. Fields not set here stay zero. `floats` holds all
  // positions, then all normals.
  TModelWireHeader h{};
  std::memcpy(h.magic, kModelWireMagic, sizeof h.magic);
  h.vertices = vertices;
  h.indices = indices;
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  bytes.append(reinterpret_cast<const char*>(floats.data()), floats.size() * sizeof(float));
  bytes.append(reinterpret_cast<const char*>(index_values.data()), index_values.size() * sizeof(std::uint32_t));
  return bytes;
}

// Three vertices' positions and normals.
std::vector<float> Triangle(float poison = 0.0f) { return {0, 0, poison, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1}; }

// One row of kHostile. `make` hands its fake importer back through the reference, so the script
// and the environment setting last until the load is over; rows that test the real importer leave
// it null.
struct THostileCase {
  const char* what;
  // Makes the file (and, for some, a fake importer); returns the path to read.
  std::string (*make)(const TScratchFolder&, std::unique_ptr<TFakeImporter>&);
  const char* reason;  // a part of the reason the line must hold, or "" for any
};

// A well-formed cube, so that a failed load is the importer's doing and not the file's.
std::string ModelFile(const TScratchFolder& f) { return f.Write("any.stl", AsciiStl(CubeTriangles(0, 1))); }

// Stands in for the importer with a script that sends the file `bytes`.
std::string Sends(const TScratchFolder& f, std::unique_ptr<TFakeImporter>& fake, const std::string& bytes) {
  // The bytes go through a file because they may hold NULs, which a shell script's text cannot
  // carry.
  const std::string out = f.Write("sent.bin", bytes);
  fake = std::make_unique<TFakeImporter>(f, "cat '" + out + "'");
  return ModelFile(f);
}

using TFake = std::unique_ptr<TFakeImporter>;

const THostileCase kHostile[] = {
    {"an empty file", [](const TScratchFolder& f, TFake&) { return f.Write("empty.stl", ""); }, "it is empty"},
    {"a folder", [](const TScratchFolder& f, TFake&) { return f.Path().string(); }, "it is a folder"},
    {"/dev/zero", [](const TScratchFolder&, TFake&) { return std::string("/dev/zero"); }, "not a regular file"},
    {"a FIFO without a writer",
     [](const TScratchFolder& f, TFake&) {
       // A plain open for reading would block here until a writer came, so the kind of file has to
       // be checked before it is opened that way.
       const std::string path = (f.Path() / "pipe.stl").string();
       ::mkfifo(path.c_str(), 0600);
       return path;
     },
     "not a regular file"},
    {"a file that is not there", [](const TScratchFolder& f, TFake&) { return (f.Path() / "none.obj").string(); },
     "No such file"},
    {"a truncated binary STL",
     [](const TScratchFolder& f, TFake&) {
       // The whole file is 84 + 12 * 50 = 684 bytes. Cutting 70 leaves 614: ten full triangles and
       // 30 bytes of the eleventh, under a header that still claims twelve.
       std::string bytes = BinaryStl(CubeTriangles(0, 1), 12);
       return f.Write("cut.stl", bytes.substr(0, bytes.size() - 70));
     },
     ""},
    {"a binary STL that claims four billion triangles",
     [](const TScratchFolder& f, TFake&) { return f.Write("huge.stl", BinaryStl(CubeTriangles(0, 1), 0xFFFFFFF0u)); },
     ""},
    {"a PLY that claims two billion vertices",
     [](const TScratchFolder& f, TFake&) {
       return f.Write("huge.ply",
                      "ply\nformat ascii 1.0\nelement vertex 2000000000\nproperty float x\nproperty float y\n"
                      "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
                      "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
     },
     ""},
    {"an OFF that claims a billion vertices",
     [](const TScratchFolder& f, TFake&) { return f.Write("huge.off", "OFF\n1000000000 1 0\n0 0 0\n3 0 1 2\n"); }, ""},
    {"an OBJ face naming a vertex that does not exist",
     [](const TScratchFolder& f, TFake&) { return f.Write("range.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 9\n"); }, ""},
    {"an OBJ with NaN coordinates",
     [](const TScratchFolder& f, TFake&) { return f.Write("nan.obj", "v 0 0 0\nv 1 0 0\nv nan 1 0\nf 1 2 3\n"); }, ""},
    {"an OBJ with infinite coordinates",
     [](const TScratchFolder& f, TFake&) { return f.Write("inf.obj", "v 0 0 0\nv 1 0 0\nv 1e39 1 0\nf 1 2 3\n"); }, ""},
    {"text in no model format",
     [](const TScratchFolder& f, TFake&) { return f.Write("notes.txt", "nothing to see here\n"); }, ""},
    {"bytes that are no model under a model's name",
     [](const TScratchFolder& f, TFake&) {
       std::string noise(4096, '\0');
       // Computed rather than random, so every run reads the same bytes.
       for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
       return f.Write("noise.stl", noise);
     },
     ""},
    {"an importer that crashes",
     [](const TScratchFolder& f, TFake& fake) {
       // $$ is the shell's own process id: the script dies by the signal itself instead of
       // returning an exit status.
       fake = std::make_unique<TFakeImporter>(f, "kill -SEGV $$");
       return ModelFile(f);
     },
     "the importer crashed on it (SEGV)"},
    {"an importer that is not there",
     [](const TScratchFolder& f, TFake& fake) {
       // This script never runs. The object is made for its destructor, which restores the
       // variable that the next line points at a missing path.
       fake = std::make_unique<TFakeImporter>(f, "");
       ::setenv("OGL_MODEL_IMPORTER", (f.Path() / "no-importer").c_str(), 1);
       return ModelFile(f);
     },
     "the importer could not be started"},
    {"an importer that fails without a word",
     [](const TScratchFolder& f, TFake& fake) {
       fake = std::make_unique<TFakeImporter>(f, "exit 7");
       return ModelFile(f);
     },
     "exit status 7"},
    {"an importer that claims a terabyte of vertices",
     [](const TScratchFolder& f, TFake& fake) { return Sends(f, fake, Wire(1ull << 40, 3, {}, {})); },
     "claims more geometry than a file of its size can hold"},
    {"an importer that sends less than it announced",
     [](const TScratchFolder& f, TFake& fake) {
       // Three indices announced and two sent: the body ends 4 bytes early.
       return Sends(f, fake, Wire(3, 3, Triangle(), {0, 1}));
     },
     "less than it announced"},
    {"an importer that sends more than it announced",
     [](const TScratchFolder& f, TFake& fake) {
       return Sends(f, fake, Wire(3, 3, Triangle(), {0, 1, 2, 0}));
     },
     "more than it announced"},
    {"an importer that sends an index out of range",
     [](const TScratchFolder& f, TFake& fake) {
       // With three vertices the valid indices are 0 to 2, so 3 is the first one out of range.
       return Sends(f, fake, Wire(3, 3, Triangle(), {0, 1, 3}));
     },
     "a face names a vertex that does not exist"},
    {"an importer that sends a NaN",
     [](const TScratchFolder& f, TFake& fake) {
       // The NaN lands in the z of the first vertex; counts and indices are right, so only a check
       // of the values can catch it.
       return Sends(f, fake, Wire(3, 3, Triangle(NAN), {0, 1, 2}));
     },
     "not a finite number"},
    {"an importer that sends something else",
     [](const TScratchFolder& f, TFake& fake) { return Sends(f, fake, std::string(64, 'x')); }, "not a model"},
};

TEST(ModelLoad, EveryHostileFileOrImporterIsOneLineAndNoModel) {
  for (const THostileCase& c : kHostile) {
    SCOPED_TRACE(c.what);
    TScratchFolder folder;
    // Declared after the folder, so it is destroyed first: the environment stops naming the script
    // before the script is removed.
    std::unique_ptr<TFakeImporter> fake;
    const std::string path = c.make(folder, fake);
    const TModelLoadResult result = LoadModelFile(path);
    EXPECT_FALSE(result.model);
    const std::string line = ModelLoadMessage(path, result.reason);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // rfind with position 0 matches only at the start, so this asks whether the line begins with
    // the path and the fixed words.
    EXPECT_EQ(line.rfind(path + ": cannot read the model: ", 0), 0u) << line;
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    std::cout << "  " << c.what << " -> " << line << "\n";
  }
}

// Loads through a fake importer that runs `hang`, cancelled after 300 ms.
void CancelsAt300Milliseconds(const char* hang) {
  TScratchFolder folder;
  // The script must outlast the cancel by far, or the load would end by itself and prove nothing.
  TFakeImporter fake(folder, hang);
  std::atomic<bool> cancel{false};
  std::thread canceller([&cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel = true;
  });
  const auto start = std::chrono::steady_clock::now();
  TModelLoadOptions options;
  options.cancel = &cancel;
  const TModelLoadResult result = LoadModelFile(ModelFile(folder), options);
  // Joined before any local is destroyed, since the thread writes to `cancel`. The checks come
  // after it, and a return before it would end the program through the destructor of a joinable
  // thread.
  canceller.join();
  EXPECT_FALSE(result.model);
  EXPECT_EQ(result.reason, "the load was cancelled");
  // Well above the 300 ms delay and well below the script's 60 seconds, so a slow machine passes
  // but waiting for the sleep to finish does not.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // No child is left behind.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  // waitpid would give 0 for a child still running and its id for one ended but not reaped. ECHILD
  // means the process has no children at all, so this test cannot share its process with other
  // live children.
  EXPECT_EQ(errno, ECHILD);
}

// A hanging importer is killed when the load is cancelled, and reaped: one
// that holds its pipes open, and one that closed them but does not end.
TEST(ModelLoad, CancelKillsAHangingImporterAtOnce) {
  // exec makes sleep take over the shell's process, so killing the importer kills the sleep too.
  // The second form closes standard output and error: the reader sees end of file at once, and the
  // cancel must also work while waiting for the exit.
  for (const char* hang : {"exec sleep 60", "exec sleep 60 >&- 2>&-"}) {
    SCOPED_TRACE(hang);
    CancelsAt300Milliseconds(hang);
  }
}

// Progress runs from its first report up to 1 for a model that arrives.
TEST(ModelLoad, ProgressEndsAtOne) {
  TScratchFolder folder;
  std::vector<double> told;
  TModelLoadOptions options;
  options.progress = [&told](double fraction) { told.push_back(fraction); };
  ASSERT_TRUE(LoadModelFile(ModelFile(folder), options).model);
  // back() on an empty vector is undefined, so this must stop the test.
  ASSERT_FALSE(told.empty());
  EXPECT_DOUBLE_EQ(told.back(), 1.0);
  // Equal neighbours count as sorted: a fraction may be reported twice but may not go back.
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
}

}  // namespace
