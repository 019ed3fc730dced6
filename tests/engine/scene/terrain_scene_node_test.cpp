// The heightmap terrain over heightmaps that ImageMagick writes: the grid and its heights
// against `convert txt:`, the baked transformation against glm, height queries, saved
// settings, clones, the level thresholds and choice, and the stitched indices for random
// cameras.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SceneManagerFixture.h"
#include "io/CAttributes.h"
#include "io/CFileSystem.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/CCameraSceneNode.h"
#include "scene/nodes/CTerrainSceneNode.h"
#include "CLogger.h"
#include "SEvent.h"
#include "os/Printer.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"
#include "io/CWriteFile.h"
#include "io/IWriteFile.h"
#include "video/image/CImage.h"
#include "video/image/IImageWriter.h"
#include "video/texture/CTextureManager.h"

using namespace strova;
using namespace strova::scene;
using core::vector3df;

namespace {

// The tests read these attributes back as floats through attribute(), except the colour, which is
// four bytes.
const unsigned int kFullMask = 0x60003;  // position, texture coordinate 0, normal, colour 0

// Every text the engine logs at information level or above, plain ones included (a logger
// without a receiver drops those).
class CLogTexts : public IEventReceiver {
 public:
  // The object makes itself the receiver of a new logger and installs that logger for the whole
  // engine, so only texts logged during its lifetime are collected.
  CLogTexts() : logger(new CLogger(this)) { os::Printer::setLogger(logger); }
  ~CLogTexts() override {
    // The printer lets go of the logger before it is dropped, so it never points at a freed one.
    os::Printer::setLogger(nullptr);
    logger->drop();
  }
  bool onEvent(const SEvent& event) override {
    if (event.Kind == EEK_LOG) texts.push_back(event.LogEvent.Text);
    return true;
  }
  // Counts the texts that contain the part. A text containing it twice still counts once.
  int count(const std::string& part) const {
    int n = 0;
    for (const std::string& t : texts) n += t.find(part) != std::string::npos;
    return n;
  }
  CLogger* logger;
  std::vector<std::string> texts;
};

// Channels run from 0 to 255. A value of -1 marks a pixel that was missing from the printed list.
struct SPixel {
  int r, g, b;
};

// Each test writes its own heightmaps into a temporary folder and loads them through fs. The
// helpers return borrowed nodes that the scene manager keeps alive.
class TerrainTest : public scenetest::SceneManagerFixture {
 protected:
  void SetUp() override {
    io::CFileSystem::resetProcessState();
    SceneManagerFixture::SetUp();
    if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
    fs = io::createFileSystem();
    // The scene manager of the base fixture is replaced by one that knows the file system, which
    // saving and loading scenes needs.
    smgr->drop();
    smgr = new CSceneManager(driver, fs, nullptr, nullptr);
  }
  void TearDown() override {
    // The base fixture goes first, so that the scene manager and its nodes are gone before the
    // file system they use is released.
    SceneManagerFixture::TearDown();
    fs = nullptr;
    io::CFileSystem::resetProcessState();
  }

  // An ImageMagick image (generator arguments such as "xc:white") written as 8-bit RGB PNG.
  std::string png(const std::string& name, int width, int height, const std::string& generator) {
    const std::string path = folder.file(name);
    // The generator goes to the shell unquoted because it may hold several arguments, while the
    // path is quoted. The PNG24 prefix forces three channels, so a plain grey image is not stored
    // as greyscale or with a palette.
    EXPECT_EQ(kestrtest::runCommand(kestrtest::imageMagickConvert() + " -size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " " + generator + " -depth 8 " +
                                    kestrtest::shellQuote("PNG24:" + path)),
              0);
    return path;
  }
  // The pixels as `convert txt:` prints them, by (x, y).
  std::vector<SPixel> txtPixels(const std::string& path, int width, int height) {
    bool ok = false;
    const std::vector<unsigned char> out =
        kestrtest::captureCommand(kestrtest::imageMagickConvert() + " " + kestrtest::shellQuote(path) + " -depth 8 txt:-", &ok);
    EXPECT_TRUE(ok);
    // Starting from -1 lets a test notice a pixel that was never printed.
    std::vector<SPixel> pixels(static_cast<size_t>(width) * height, SPixel{-1, -1, -1});
    std::istringstream lines(std::string(out.begin(), out.end()));
    std::string line;
    while (std::getline(lines, line)) {
      int x, y;
      double r, g, b;
      if (line.empty() || line[0] == '#') continue;
      // Five conversions are required, so a line of another shape is ignored, and coordinates past
      // the given size are not stored. Channels are read as floating point and cut to whole
      // numbers; an alpha value after them is not read.
      if (std::sscanf(line.c_str(), "%d,%d: (%lf,%lf,%lf", &x, &y, &r, &g, &b) == 5 && x < width && y < height)
        pixels[static_cast<size_t>(y) * width + x] = SPixel{int(r), int(g), int(b)};
    }
    return pixels;
  }

  CTerrainSceneNode* terrain(unsigned int mask = kFullMask, int maxLod = 5, int patchSize = ETPS_17,
                             const vector3df& position = vector3df(0, 0, 0),
                             const core::quaternion& rotation = core::quaternion(),
                             const vector3df& scale = vector3df(1, 1, 1)) {
    CTerrainSceneNode* t = new CTerrainSceneNode(fs, 7, mask, maxLod, patchSize, position, rotation, scale);
    smgr->getRootSceneNode()->addChild(t);
    // The parent's reference remains, so the caller gets a borrowed pointer.
    t->drop();
    return t;
  }
  bool load(CTerrainSceneNode* t, const std::string& path, video::SColor colour = video::SColor(255, 255, 255, 255),
            int smoothing = 0) {
    io::IReadFile* file = fs->createAndOpenFile(path.c_str());
    EXPECT_TRUE(file) << path;
    if (!file) return false;
    const bool ok = t->loadHeightMap(file, colour, smoothing);
    // loadHeightMap does not take over the file. It is dropped here whether or not the load
    // worked.
    file->drop();
    return ok;
  }

  // Attribute a of vertex v of a buffer, as floats.
  static const float* attribute(const CMeshBuffer& buffer, video::E_VERTEX_ATTRIBUTE a, size_t v) {
    const video::SVertexStream* s = buffer.getVertexStreams()->getStream(a);
    // A missing attribute is reported as the end of the streams, not as null. Both this case and a
    // stream without a buffer become a null result.
    if (s == buffer.getVertexStreams()->getStreamsEnd() || !s->Buffer) return nullptr;
    return reinterpret_cast<const float*>(static_cast<const unsigned char*>(s->Buffer->getData()) + s->Offset +
                                          v * s->Stride);
  }
  static vector3df position(const CMeshBuffer& buffer, size_t v) {
    const float* p = attribute(buffer, video::EVA_POSITION, v);
    return vector3df(p[0], p[1], p[2]);
  }
  // The mesh holds the untransformed grid, in units of cells. getRenderBuffer() holds the same
  // vertices with scale, rotation and position baked in, and many tests compare the two.
  static const CMeshBuffer& source(const CTerrainSceneNode* t) { return *t->getMesh()->getMeshBuffer(0); }

  CCameraSceneNode* camera(const vector3df& at, const vector3df& target) {
    // The camera is made on the first call. Later calls move the same one, so a test can follow
    // what the terrain does as one camera moves.
    if (!cam) {
      cam = new CCameraSceneNode(1, at, target, false);
      smgr->getRootSceneNode()->addChild(cam);
      cam->drop();
      cam->setFarValue(5000);
      smgr->setActiveCamera(cam);
    }
    cam->setPosition(at);
    cam->updateAbsolutePosition(false);
    cam->setTarget(target);
    // Called by hand because no scene pass runs. It has to come before the terrain's own
    // onRegisterSceneNode, which picks the levels from the active camera.
    cam->onRegisterSceneNode();
    return cam;
  }

  kestrtest::TempDataFolder folder;
  boost::intrusive_ptr<io::IFileSystem> fs;
  CCameraSceneNode* cam = nullptr;
};

// The value getHeight returns for a point that is not over the terrain.
const float kOutside = -999999.9f;

// The weights add up to 1, so white gives 255 and a grey pixel gives its own level.
float heightOf(const SPixel& p) { return 0.59f * p.g + 0.3f * p.b + 0.11f * p.r; }

TEST_F(TerrainTest, A129PixelHeightmapGivesEightByEightPatchesWithTheMirroredPixelHeights) {
  // The fixed seed gives the fractal the same pixels for each run of one ImageMagick installation.
  const std::string path = png("hills.png", 129, 129, "-seed 5 plasma:fractal");
  const std::vector<SPixel> pixels = txtPixels(path, 129, 129);
  CTerrainSceneNode* t = terrain();
  // Before a load the constructor's five levels give five thresholds.
  t->calculateDistanceThresholds(false);
  // The values are 17 * 17 = 289 times 1, 4, 16, 25 and 49: squared distances based on the patch
  // size, here with a scale of 1.
  EXPECT_EQ(t->getLodThresholdsSq(), (std::vector<double>{289, 1156, 4624, 7225, 14161}));
  kestrtest::EngineLogCapture log;
  ASSERT_TRUE(load(t, path));
  EXPECT_EQ(log.count("Generated terrain data (129x129) in "), 1);
  EXPECT_EQ(t->getGridSize(), 129);
  // 128 cells divided by the 16 cells of a patch.
  EXPECT_EQ(t->getPatchCount(), 8);
  EXPECT_EQ(t->getMaxLod(), 4);  // patches of 17 vertices allow four levels
  EXPECT_EQ(t->getLodThresholdsSq(), (std::vector<double>{289, 1156, 4624, 7225}));
  EXPECT_STREQ(t->getHeightmapFile(), path.c_str());
  std::vector<int> levels;
  // The return value is the number of patches, 8 * 8. After a load they stand at level 0, the
  // finest.
  EXPECT_EQ(t->getCurrentLODOfPatches(levels), 64);
  EXPECT_EQ(levels, std::vector<int>(64, 0));

  const CMeshBuffer& grid = source(t);
  ASSERT_EQ(grid.getVertexStreams()->getVertexCount(), 129u * 129u);
  for (int r = 0; r < 129; ++r) {
    for (int c = 0; c < 129; ++c) {
      const size_t v = static_cast<size_t>(r) * 129 + c;
      // Grid row r runs along X and takes image column 128 - r, while grid column c runs along Z
      // and takes image row c. Vertex (0, 0) thus comes from pixel (128, 0), the right end of the
      // top row.
      const SPixel& p = pixels[static_cast<size_t>(c) * 129 + (128 - r)];
      ASSERT_GE(p.r, 0);
      const vector3df at = position(grid, v);
      ASSERT_EQ(at.X, r);
      ASSERT_EQ(at.Z, c);
      ASSERT_FLOAT_EQ(at.Y, heightOf(p)) << r << "," << c;
      const float* uv = attribute(grid, video::EVA_TEXCOORD0, v);
      // The first coordinate falls from 1 to 0 along X, mirrored like the pixels, and the second
      // rises from 0 to 1 along Z.
      ASSERT_FLOAT_EQ(uv[0], 1 - r / 128.0f);
      ASSERT_FLOAT_EQ(uv[1], c / 128.0f);
      const float* n = attribute(grid, video::EVA_NORMAL, v);
      ASSERT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5f);
      ASSERT_GT(n[1], 0);
    }
  }
  // The index buffer holds every patch at level 0, in 16 bits for 129 x 129 vertices.
  const video::CPrimitiveStream& primitives = t->getRenderBuffer()->getPrimitiveStream();
  // 129 * 129 = 16641 vertices can still be numbered in 16 bits.
  EXPECT_EQ(primitives.IndexType, video::EIT_16BIT);
  // 64 patches of 16 x 16 cells with two triangles each make 98304 indices, or 196608 bytes.
  EXPECT_EQ(primitives.IndexCount, 64u * 16 * 16 * 6);
  EXPECT_EQ(primitives.VertexEnd, 129u * 129u);
  EXPECT_EQ(primitives.IndexBuffer->getSize(), 64u * 16 * 16 * 6 * 2);

  // Patch size 33 on the same image: 4 per side; an image 100 wide: 6, the rest unused.
  CTerrainSceneNode* big = terrain(kFullMask, 17, ETPS_33);
  ASSERT_TRUE(load(big, path));
  EXPECT_EQ(big->getPatchCount(), 4);
  // The 17 levels asked for are cut to 5, since a step of 2 to the power 5 already spans the
  // patch's 32 cells.
  EXPECT_EQ(big->getMaxLod(), 5);
  CTerrainSceneNode* odd = terrain(kFullMask, 2);
  ASSERT_TRUE(load(odd, png("hundred.png", 100, 100, "xc:gray")));
  // 99 cells hold six whole patches of 16. The last 3 cells of each row and column belong to no
  // patch.
  EXPECT_EQ(odd->getPatchCount(), 6);
  // Two levels were asked for, fewer than the four that the patch size allows, so the request
  // stands.
  EXPECT_EQ(odd->getMaxLod(), 2);
}

TEST_F(TerrainTest, ChannelWeightsColourAndFlatNormals) {
  struct SCase {
    const char* colour;
    float height;
  };
  // The primaries show one weight each: 255 * 0.11 = 28.05 for red, 255 * 0.3 = 76.5 for blue and
  // 255 * 0.59 = 150.45 for green.
  for (const SCase& c : {SCase{"white", 255.0f}, SCase{"red", 28.05f}, SCase{"blue", 76.5f}, SCase{"lime", 150.45f}}) {
    CTerrainSceneNode* t = terrain();
    ASSERT_TRUE(load(t, png(std::string(c.colour) + ".png", 9, 9, std::string("xc:") + c.colour),
                     video::SColor(10, 20, 30, 40)));
    const CMeshBuffer& grid = source(t);
    for (size_t v = 0; v < 81; ++v) {
      EXPECT_NEAR(position(grid, v).Y, c.height, 1e-4f) << c.colour;
      const float* n = attribute(grid, video::EVA_NORMAL, v);
      EXPECT_EQ(vector3df(n[0], n[1], n[2]), vector3df(0, 1, 0)) << c.colour << " " << v;
      uint32_t colour;
      // The colour is four packed bytes, not a float, so its bits are copied out instead of being
      // read through the float pointer.
      std::memcpy(&colour, attribute(grid, video::EVA_COLOR0, v), 4);
      EXPECT_EQ(colour, video::SColor(10, 20, 30, 40).color);
    }
  }
}

TEST_F(TerrainTest, SmoothingAveragesInnerVerticesInPlaceInRowOrder) {
  // A 3 x 3 grid: only the centre changes; a 4 x 4 grid shows the in-place order.
  const std::string path = png("steps.png", 4, 4, "xc:black -fill white -draw \"point 1,1\" -draw \"point 2,2\"");
  const std::vector<SPixel> pixels = txtPixels(path, 4, 4);
  std::vector<float> h(16);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) h[r * 4 + c] = heightOf(pixels[c * 4 + (3 - r)]);
  // Averages are written back at once, so later vertices see them. The grid starts with 255 at (1,
  // 2) and (2, 1). In the first pass (1, 1) becomes 127.5, then (1, 2) and (2, 1) become 31.875
  // and (2, 2) becomes 15.9375. Had the averages gone into a separate copy, (1, 2) would have
  // become 0.
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 1; r < 3; ++r)
      for (int c = 1; c < 3; ++c)
        h[r * 4 + c] = 0.25f * (h[(r - 1) * 4 + c] + h[(r + 1) * 4 + c] + h[r * 4 + c - 1] + h[r * 4 + c + 1]);
  CTerrainSceneNode* t = terrain();
  ASSERT_TRUE(load(t, path, video::SColor(255, 255, 255, 255), 2));
  for (size_t v = 0; v < 16; ++v) EXPECT_FLOAT_EQ(position(source(t), v).Y, h[v]) << v;

  CTerrainSceneNode* unsmoothed = terrain();
  ASSERT_TRUE(load(unsmoothed, path, video::SColor(255, 255, 255, 255), 0));
  EXPECT_EQ(position(source(unsmoothed), 1 * 4 + 2).Y, 255.0f);  // pixel (2, 2)
  EXPECT_EQ(position(source(unsmoothed), 2 * 4 + 1).Y, 255.0f);  // pixel (1, 1)
}

TEST_F(TerrainTest, TheBakedTransformationMatchesGlmAndGetHeightFollowsIt) {
  const std::string path = png("hills.png", 33, 33, "-seed 9 plasma:fractal");
  const vector3df move(100, -20, 50), scale(2, 0.5f, 3);
  CTerrainSceneNode* t = terrain(kFullMask, 5, ETPS_17, move, core::quaternion(), scale);
  ASSERT_TRUE(load(t, path));
  const CMeshBuffer& grid = source(t);
  const CMeshBuffer& baked = *t->getRenderBuffer();
  // Heights at grid vertices, scaled and moved; the last row and column are outside.
  for (int r : {0, 5, 31})
    for (int c : {0, 17, 31})
      EXPECT_FLOAT_EQ(t->getHeight(move.X + r * scale.X, move.Z + c * scale.Z),
                      move.Y + position(grid, r * 33 + c).Y * scale.Y);
  // Row 32 is the last row of vertices and has no cell beyond it, so a point exactly on it already
  // counts as outside.
  EXPECT_EQ(t->getHeight(move.X + 32 * scale.X, move.Z), kOutside);
  EXPECT_EQ(t->getHeight(move.X - 0.01f, move.Z), kOutside);
  // Inside a cell the two triangles of the diagonal (r, c)-(r + 1, c + 1).
  const float h00 = position(grid, 3 * 33 + 4).Y, h10 = position(grid, 4 * 33 + 4).Y;
  const float h01 = position(grid, 3 * 33 + 5).Y, h11 = position(grid, 4 * 33 + 5).Y;
  // The point lies 0.75 along the rows and 0.25 along the columns of its cell. The row part is
  // larger, so it is in the triangle with h10, and the height goes from h00 to h10 and on to h11.
  EXPECT_NEAR(t->getHeight(move.X + 3.75f * scale.X, move.Z + 4.25f * scale.Z),
              move.Y + scale.Y * (h00 + (h10 - h00) * 0.75f + (h11 - h10) * 0.25f), 1e-3f);
  // Here the column part is larger, so the other triangle applies and the path leads over h01.
  EXPECT_NEAR(t->getHeight(move.X + 3.25f * scale.X, move.Z + 4.75f * scale.Z),
              move.Y + scale.Y * (h00 + (h01 - h00) * 0.75f + (h11 - h01) * 0.25f), 1e-3f);
  // Thresholds follow the scale.
  EXPECT_DOUBLE_EQ(t->getLodThresholdsSq()[1], 4.0 * float(289 * 2.0f * 3.0f));

  // A turn about the grid's centre (the default pivot), then about a pivot of our own.
  const glm::quat turn = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.3f, 1, -0.2f)));
  const core::quaternion q(turn.x, turn.y, turn.z, turn.w);
  // The expected vertex is scaled, moved by the position, turned about the pivot and moved back.
  // Scaling after the turn, or turning about the origin, would give other points.
  auto check = [&](const glm::vec3& pivot) {
    const glm::mat3 m = glm::mat3_cast(turn);
    // Two opposite corners of the grid and one vertex in between.
    for (size_t v : {size_t(0), size_t(100), size_t(33 * 33 - 1)}) {
      const vector3df p = position(grid, v);
      const glm::vec3 expected =
          m * (glm::vec3(move.X, move.Y, move.Z) - pivot + glm::vec3(scale.X, scale.Y, scale.Z) * glm::vec3(p.X, p.Y, p.Z)) +
          pivot;
      const vector3df got = position(baked, v);
      EXPECT_NEAR(got.X, expected.x, 1e-3f);
      EXPECT_NEAR(got.Y, expected.y, 1e-3f);
      EXPECT_NEAR(got.Z, expected.z, 1e-3f);
    }
  };
  // Read before the turn, because a load leaves the pivot at this point.
  const vector3df centre = t->getTerrainCenter();
  t->setRotation(q);
  check(glm::vec3(centre.X, centre.Y, centre.Z));
  EXPECT_EQ(t->getRotation(), q);
  t->setRotationPivot(vector3df(5, 6, 7));
  // The same rotation is set again so that the vertices are baked with the new pivot before they
  // are checked.
  t->setRotation(q);
  check(glm::vec3(5, 6, 7));
  // A new load puts the pivot back at the centre.
  t->setRotation(core::quaternion());
  ASSERT_TRUE(load(t, path));
  EXPECT_EQ(t->getRotationPivot(), t->getTerrainCenter());
  EXPECT_NE(t->getRotationPivot(), vector3df(5, 6, 7));
  // The patch boxes hold their baked vertices.
  const core::aabbox3df& box = t->getBoundingBox(1, 0);
  for (int r = 16; r <= 32; ++r)
    for (int c = 0; c <= 16; ++c) {
      const vector3df p = position(baked, r * 33 + c);
      EXPECT_TRUE(p.X >= box.MinEdge.X && p.X <= box.MaxEdge.X && p.Z >= box.MinEdge.Z && p.Z <= box.MaxEdge.Z);
    }
}

TEST_F(TerrainTest, SavedSettingsReloadByNameAndStayInsideTheDataFolder) {
  const std::string path = png("map.png", 17, 17, "xc:gray");
  CTerrainSceneNode* t = terrain(kFullMask);
  ASSERT_TRUE(load(t, path));
  t->scaleTexture(4, 0);
  io::CAttributes saved;
  t->serializeAttributes(&saved, nullptr);
  EXPECT_STREQ(saved.getString("Heightmap").c_str(), path.c_str());
  EXPECT_FLOAT_EQ(saved.getFloat("TextureScale1"), 4);
  EXPECT_FLOAT_EQ(saved.getFloat("TextureScale2"), 0);
  // Vertex 16 is the last column of the first row, where the coordinate is 4 * 16 / 16.
  EXPECT_FLOAT_EQ(attribute(*t->getRenderBuffer(), video::EVA_TEXCOORD0, 16)[1], 4);

  kestrtest::EngineLogCapture log;
  CTerrainSceneNode* copy = terrain(kFullMask);
  copy->deserializeAttributes(&saved, nullptr);
  EXPECT_EQ(copy->getGridSize(), 17);
  // A scale of 0 counts as 1: (4, 1) differs from (1, 1).
  EXPECT_FLOAT_EQ(attribute(*copy->getRenderBuffer(), video::EVA_TEXCOORD0, 16)[1], 4);
  // Vertex 17 * 16 is the first column of the last row. The scale multiplies the part subtracted
  // from 1, so the result is 1 - 4 = -3.
  EXPECT_FLOAT_EQ(attribute(*copy->getRenderBuffer(), video::EVA_TEXCOORD0, 17 * 16)[0], 1 - 16 * 4 / 16.0f);
  // The same name again does not reload.
  copy->deserializeAttributes(&saved, nullptr);
  // The capture began after the first terrain was loaded, so the single message is the copy's
  // first load. The second call with the same name added none.
  EXPECT_EQ(log.count("Generated terrain data"), 1);

  io::CAttributes missing;
  missing.addString("Heightmap", "nothing.png", false);
  copy->deserializeAttributes(&missing, nullptr);
  EXPECT_EQ(log.count("could not open heightmap"), 1);
  // A heightmap that cannot be opened leaves the terrain as it was.
  EXPECT_EQ(copy->getGridSize(), 17);

  // Names that leave the data folder are refused before anything opens them, though the
  // files are there.
  const std::string dir = folder.path().substr(0, folder.path().size() - 1);
  // The folder's path ends in a slash, which was cut off above so that the search finds the
  // parent. For "/tmp/ab/" the parent is "/tmp/", the leaf "ab" and the outside file
  // "/tmp/ab-outside.png". That path begins with the same letters as the folder, so comparing
  // prefixes without the closing slash would take it for an inside one.
  const std::string parent = dir.substr(0, dir.rfind('/') + 1), leaf = dir.substr(dir.rfind('/') + 1);
  const std::string outside = parent + leaf + "-outside.png";
  ASSERT_EQ(kestrtest::runCommand(kestrtest::imageMagickConvert() + " -size 9x9 xc:white " +
                                  kestrtest::shellQuote("PNG24:" + outside)),
            0);
  // Three ways to name the same file: relative through the parent, absolute through the folder and
  // back out, and plainly absolute. The size staying at 17 shows that the 9 x 9 image was not
  // loaded.
  for (const std::string& name : {"../" + leaf + "-outside.png", folder.path() + "../" + leaf + "-outside.png", outside}) {
    io::CAttributes refused;
    refused.addString("Heightmap", name.c_str(), false);
    copy->deserializeAttributes(&refused, nullptr);
    EXPECT_EQ(copy->getGridSize(), 17) << name;
  }
  EXPECT_EQ(log.count("Refused a file name outside the data folder"), 3);
  // The file lies beside the temporary folder, not in it, so the test deletes it itself.
  std::remove(outside.c_str());
  // An absolute name inside the folder loads.
  const std::string inside = png("inside.png", 9, 9, "xc:white");
  io::CAttributes absolute;
  absolute.addString("Heightmap", inside.c_str(), false);
  copy->deserializeAttributes(&absolute, nullptr);
  // The size changes from 17 to 9, which proves that the absolute name was really loaded.
  EXPECT_EQ(copy->getGridSize(), 9);
}

TEST_F(TerrainTest, ClonesReloadWithPatchesOfSeventeenWhiteVerticesAndTheMaterials) {
  const std::string path = png("map.png", 65, 65, "-seed 3 plasma:fractal");
  // Patch size, level limit and colour all differ from what the clone is expected to have, so a
  // setting copied by mistake would be noticed.
  CTerrainSceneNode* t = terrain(kFullMask, 6, ETPS_33);
  ASSERT_TRUE(load(t, path, video::SColor(255, 0, 0, 255)));
  t->setName("land");
  ISceneNode* holder = smgr->addSceneNode("empty");
  ASSERT_TRUE(holder);
  ISceneNode* made = t->clone(holder);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getParent(), holder);
  // Only the new parent holds a reference. The caller gets a borrowed pointer and must not drop
  // it.
  EXPECT_EQ(made->getReferenceCount(), 1);
  EXPECT_EQ(made->getType(), ESNT_TERRAIN);
  CTerrainSceneNode* copy = static_cast<CTerrainSceneNode*>(made);
  EXPECT_STREQ(copy->getName(), "land");
  EXPECT_EQ(copy->getID(), 7);
  EXPECT_EQ(copy->getPatchSize(), 17);
  EXPECT_EQ(copy->getMaxLod(), 4);
  // 64 cells in patches of 16 make 4 per side, where the original's patches of 32 make 2.
  EXPECT_EQ(copy->getPatchCount(), 4);
  uint32_t colour;
  std::memcpy(&colour, attribute(source(copy), video::EVA_COLOR0, 40), 4);
  EXPECT_EQ(colour, video::SColor(255, 255, 255, 255).color);
  // Steps of 97 through rows of 65 vertices reach varying rows and columns without comparing each
  // vertex.
  for (size_t v = 0; v < 65 * 65; v += 97) EXPECT_EQ(position(source(copy), v), position(source(t), v));
  // Without a new parent the clone goes under this node's parent; the plain form is the
  // caller's.
  ISceneNode* sibling = t->clone(nullptr);
  EXPECT_EQ(sibling->getParent(), t->getParent());
  // The cast reaches the form without arguments through the base class. That clone has no parent,
  // so the reference belongs to the test.
  ISceneNode* own = static_cast<ISceneNode*>(t)->clone();
  EXPECT_EQ(own->getParent(), nullptr);
  own->drop();
}

TEST_F(TerrainTest, LevelsFollowTheCameraDistanceAndMoveOnlyPastTheDeltas) {
  CTerrainSceneNode* t = terrain(kFullMask, 5, ETPS_17);
  ASSERT_TRUE(load(t, png("flat.png", 129, 129, "xc:black")));
  // Patch (0, 0) has its centre at (8, 0, 8); a camera over it looking away along +Z.
  CCameraSceneNode* c = camera(vector3df(8, 10, 8), vector3df(8, 10, 100));
  EXPECT_TRUE(t->onRegisterSceneNode());
  std::vector<int> levels;
  t->getCurrentLODOfPatches(levels);
  EXPECT_EQ(levels[0], 0);
  struct SCase {
    float distanceSq;
    int level;
  };
  // With the thresholds 289, 1156, 4624 and 7225, the level is the index of the last one passed.
  // 300 has passed only the first and gives 0, 1200 has passed two and gives 1. Nearer than the
  // first threshold is level 0 as well.
  for (const SCase& s : {SCase{100, 0}, SCase{300, 0}, SCase{1200, 1}, SCase{4700, 2}, SCase{7300, 3}}) {
    t->setPosition(vector3df(0, 0, 0));  // forces a recalculation
    // The camera stands straight above the patch centre on flat ground at height 0, so its height
    // is the distance. For 1200 that is about 34.64.
    camera(vector3df(8, std::sqrt(s.distanceSq), 8), vector3df(8, 10, 100));
    t->onRegisterSceneNode();
    t->getCurrentLODOfPatches(levels);
    EXPECT_EQ(levels[0], s.level) << s.distanceSq;
  }
  // From here on only moves past the deltas recompute: 9.9 along X and a 0.9 degree turn
  // do not, 10 along X does.
  t->setPosition(vector3df(0, 0, 0));
  camera(vector3df(8, 10, 8), vector3df(8, 10, 100));
  t->onRegisterSceneNode();
  // Level 3 is planted as a marker. A recalculation from this camera would put patch 0 back to 0,
  // so a 3 found later means that nothing was recalculated.
  t->setCurrentLODOfPatches(3);
  const float yaw = 0.9f * 3.14159265f / 180;
  camera(vector3df(17.9f, 10, 8), vector3df(17.9f + 92 * std::sin(yaw), 10, 8 + 92 * std::cos(yaw)));
  t->onRegisterSceneNode();
  t->getCurrentLODOfPatches(levels);
  EXPECT_EQ(levels[0], 3);
  // The move is measured from the camera position of the last recalculation, X = 8, not from the
  // 17.9 seen in between. 18 - 8 reaches the limit of 10, though the last step was only 0.1.
  camera(vector3df(18, 10, 8), vector3df(18, 10, 100));
  t->onRegisterSceneNode();
  t->getCurrentLODOfPatches(levels);
  // The new squared distance is 10 * 10 + 10 * 10 = 200, below the first threshold.
  EXPECT_EQ(levels[0], 0);
  // A yaw from 359.5 to 0.2 degrees is a turn of 359.3.
  auto aim = [&](float degrees) {
    const float a = degrees * 3.14159265f / 180;
    camera(vector3df(18, 10, 8), vector3df(18 + 90 * std::sin(a), 10, 8 + 90 * std::cos(a)));
  };
  // This first aim makes a yaw of 359.5 the stored one, before the marker is planted again.
  aim(-0.5f);
  t->onRegisterSceneNode();
  t->setCurrentLODOfPatches(3);
  aim(0.2f);
  t->onRegisterSceneNode();
  t->getCurrentLODOfPatches(levels);
  // The marker is gone: yaws are compared as plain numbers, so crossing zero recalculates although
  // the view turned by only 0.7 degrees. That costs some work but leaves no outdated level.
  EXPECT_NE(levels[0], 3);
  // Patches outside the frustum's box are not drawn.
  camera(vector3df(8, 10, -200), vector3df(8, 10, -400));
  c->setFarValue(100);
  // The camera is set up once more so that its frustum takes in the new far value. It looks along
  // -Z from Z = -200, away from the terrain, which begins at 0.
  camera(vector3df(8, 10, -200), vector3df(8, 10, -400));
  t->setPosition(vector3df(0, 0, 0));
  t->onRegisterSceneNode();
  t->getCurrentLODOfPatches(levels);
  // A level of -1 marks a patch that is not drawn, and such patches add no indices.
  EXPECT_EQ(levels, std::vector<int>(64, -1));
  EXPECT_EQ(t->getIndicesToRender(), 0);
}

TEST_F(TerrainTest, OverriddenThresholdsStayAndSettersRefuseWhatDoesNotExist) {
  CTerrainSceneNode* t = terrain(kFullMask, 5, ETPS_17);
  // Before a load there are no levels and no patches: nothing happens.
  EXPECT_FALSE(t->overrideLODDistance(1, 50));
  t->setLODOfPatch(0, 0, 2);
  t->setCurrentLODOfPatches(std::vector<int>(64, 1));
  std::vector<unsigned int> indices(3, 9);
  // -1 is the answer for a patch or level that does not exist.
  EXPECT_EQ(t->getIndicesForPatch(indices, 0, 0, 0), -1);
  ASSERT_TRUE(load(t, png("flat.png", 129, 129, "xc:black")));
  t->calculateDistanceThresholds(false);
  EXPECT_EQ(t->getLodThresholdsSq().size(), 4u);

  // A vector shorter than the patch list changes nothing.
  t->setCurrentLODOfPatches(std::vector<int>(63, 2));
  std::vector<int> levels;
  t->getCurrentLODOfPatches(levels);
  EXPECT_EQ(levels, std::vector<int>(64, 0));
  // Patch rows run from 0 to 7, so row 8 is ignored and must not touch another patch's entry.
  t->setLODOfPatch(8, 0, 2);
  t->getCurrentLODOfPatches(levels);
  EXPECT_EQ(levels, std::vector<int>(64, 0));

  EXPECT_TRUE(t->overrideLODDistance(1, 50));
  // The distance is given plainly and stored squared, 50 * 50.
  EXPECT_EQ(t->getLodThresholdsSq()[1], 2500);
  t->setScale(vector3df(2, 2, 2));
  EXPECT_EQ(t->getLodThresholdsSq()[1], 2500);
  // After an override the other thresholds are not recalculated either. With a scale of 2 the
  // first would otherwise be 289 * 4 = 1156.
  EXPECT_EQ(t->getLodThresholdsSq()[0], 289);
  EXPECT_FALSE(t->overrideLODDistance(4, 50));
  EXPECT_FALSE(t->overrideLODDistance(-1, 50));

  // One patch's indices at a level of its own, with the others' levels kept.
  t->setLODOfPatch(2, 3, 1);
  // The arguments are patch row, patch column and level. The level given here applies to this call
  // only; the patch's stored level 1 is checked below.
  EXPECT_EQ(t->getIndicesForPatch(indices, 2, 3, 0), 16 * 16 * 6);
  // The vector is sized for 17 x 17 cells, 1734 entries, while only 1536 are written. Callers must
  // use the returned count and not the vector's size.
  EXPECT_EQ(indices.size(), 17u * 17 * 6);
  // Quads row by row, each as (x, z + 1), (x, z), (x + 1, z + 1) and (x + 1, z + 1), (x, z), (x + 1, z).
  std::vector<unsigned int> plain;
  for (unsigned int z = 0; z < 16; ++z)
    for (unsigned int x = 0; x < 16; ++x) {
      // The patch begins at grid row 32 and column 48, vertex 32 * 129 + 48 = 4176. Here z counts
      // rows, 129 vertices apart, and x counts columns.
      const unsigned int i00 = (2 * 16 + z) * 129 + 3 * 16 + x, i10 = i00 + 1, i01 = i00 + 129, i11 = i01 + 1;
      plain.insert(plain.end(), {i01, i00, i11, i11, i00, i10});
    }
  EXPECT_EQ(std::vector<unsigned int>(indices.begin(), indices.begin() + 16 * 16 * 6), plain);
  t->getCurrentLODOfPatches(levels);
  EXPECT_EQ(levels[2 * 8 + 3], 1);
  // A level of -1 asks for the patch's stored level. At level 1 the step is 2 cells, which leaves
  // 8 x 8 quads.
  EXPECT_EQ(t->getIndicesForPatch(indices, 2, 3, -1), 8 * 8 * 6);
  EXPECT_EQ(t->getIndicesForPatch(indices, 8, 0, 0), -1);
  // The levels that can be named here are 0 to 3, although the patches can be set to level 4 and
  // are then read with -1, as below.
  EXPECT_EQ(t->getIndicesForPatch(indices, 0, 0, 4), -1);
  EXPECT_EQ(t->getIndicesForPatch(indices, 0, 0, -2), -1);
  t->setLODOfPatch(0, 0, -1);
  indices.assign(2, 5);
  // A patch that exists but is not drawn gives -2, which tells it apart from a wrong request, and
  // the vector is left alone.
  EXPECT_EQ(t->getIndicesForPatch(indices, 0, 0, -1), -2);
  EXPECT_EQ(indices, std::vector<unsigned int>(2, 5));

  // Every patch at the coarsest step (16 cells): one quad, six indices each.
  t->setCurrentLODOfPatches(4);
  // Setting levels does not rebuild the index buffer, so the indices are counted and written by
  // this call.
  t->preRenderIndicesCalculations();
  EXPECT_EQ(t->getIndicesToRender(), 64 * 6);
  EXPECT_EQ(t->getIndicesForPatch(indices, 5, 6, -1), 6);
  const std::vector<unsigned int> corner(indices.begin(), indices.begin() + 6);
  const unsigned int base = 5 * 16 * 129 + 6 * 16;
  // The patch begins at row 80 and column 96, vertex 80 * 129 + 96 = 10416. Its two triangles use
  // only the patch's four corners.
  EXPECT_EQ(corner, (std::vector<unsigned int>{base + 16 * 129, base, base + 16 * 129 + 16, base + 16 * 129 + 16, base,
                                                base + 16}));
}

TEST_F(TerrainTest, AFinerPatchPullsItsBorderOntoACoarserNeighbour) {
  CTerrainSceneNode* t = terrain(kFullMask, 5, ETPS_17);
  ASSERT_TRUE(load(t, png("flat.png", 129, 129, "xc:black")));
  t->setCurrentLODOfPatches(0);
  // Level 2 means a step of 4, so this neighbour has only every fourth vertex on the shared
  // border.
  t->setLODOfPatch(1, 2, 2);  // the next row of patch (0, 2)
  const int patch = 0 * 8 + 2;
  const unsigned int expected[17] = {0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 16};
  for (unsigned int x = 0; x <= 16; ++x) {
    // On the border an offset is rounded down to a multiple of the neighbour's step: 5 becomes 4,
    // and 16 stays. Otherwise the finer patch would use vertices that the coarser edge skips, and
    // the two surfaces could part. One row further in, at 15, nothing is moved.
    EXPECT_EQ(t->getIndex(2, 0, patch, x, 16), 129 * 16 + 2 * 16 + static_cast<int>(expected[x])) << x;
    EXPECT_EQ(t->getIndex(2, 0, patch, x, 15), 129 * 15 + 2 * 16 + static_cast<int>(x)) << x;
  }
  // Offsets past the patch are held at its edge.
  EXPECT_EQ(t->getIndex(2, 0, patch, 40, 3), 129 * 3 + 2 * 16 + 16);
  // A neighbour that is not drawn never counts as coarser.
  t->setLODOfPatch(1, 2, -1);
  EXPECT_EQ(t->getIndex(2, 0, patch, 5, 16), 129 * 16 + 2 * 16 + 5);
}

// Every vertex a drawn patch puts on a border it shares with a coarser drawn neighbour is a
// vertex of that neighbour's edge; and the written buffer is the patches' indices in order.
TEST_F(TerrainTest, RandomCamerasLeaveNoVertexOffTheCoarserNeighboursEdge) {
  const std::string path = png("hills.png", 129, 129, "-seed 11 plasma:fractal");
  CTerrainSceneNode* t = terrain(kFullMask, 5, ETPS_17);
  ASSERT_TRUE(load(t, path));
  // A fixed seed makes the 40 rounds repeatable.
  std::mt19937 rng(42);
  // The terrain covers 0 to 128 in X and Z, so some eyes may stand beside it and see only part of
  // the patches.
  std::uniform_real_distribution<float> along(-60, 190), up(5, 200), turn(-3.1f, 3.1f);
  int mixedBorders = 0;
  for (int round = 0; round < 40; ++round) {
    const vector3df eye(along(rng), up(rng), along(rng));
    const float a = turn(rng);
    camera(eye, eye + vector3df(std::sin(a) * 50, -20, std::cos(a) * 50));
    t->onRegisterSceneNode();
    std::vector<int> levels;
    t->getCurrentLODOfPatches(levels);

    std::vector<unsigned int> all, one;
    std::vector<std::set<unsigned int>> used(64);
    for (int pr = 0; pr < 8; ++pr)
      for (int pc = 0; pc < 8; ++pc) {
        const int n = t->getIndicesForPatch(one, pr, pc, -1);
        // A patch that is not drawn gives a negative count and has no place in the buffer, so it
        // is left out of the expected order.
        if (n < 0) continue;
        // Only the first n entries belong to this patch. The rest of the vector is room to spare.
        all.insert(all.end(), one.begin(), one.begin() + n);
        used[pr * 8 + pc].insert(one.begin(), one.begin() + n);
      }
    ASSERT_EQ(t->getIndicesToRender(), static_cast<int>(all.size()));
    const uint16_t* written =
        static_cast<const uint16_t*>(t->getRenderBuffer()->getPrimitiveStream().IndexBuffer->getData());
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(written[i], all[i]) << i;

    // Shared borders: (pr, pc) with its next row and with its next column.
    for (int pr = 0; pr < 8; ++pr)
      for (int pc = 0; pc < 8; ++pc)
        for (int side = 0; side < 2; ++side) {
          const int qr = pr + (side == 0), qc = pc + (side == 1);
          if (qr > 7 || qc > 7) continue;
          const int a0 = pr * 8 + pc, b0 = qr * 8 + qc;
          // A border matters only if both patches are drawn at different levels.
          if (levels[a0] < 0 || levels[b0] < 0 || levels[a0] == levels[b0]) continue;
          ++mixedBorders;
          // The lower level is the finer patch, and that is the one that has to give way.
          const int fine = levels[a0] < levels[b0] ? a0 : b0, coarse = fine == a0 ? b0 : a0;
          // The border's grid vertices, from its first corner along it.
          std::vector<unsigned int> border;
          // Side 0 is the border with the next row, where the column changes along it. Side 1 is
          // the border with the next column, where the row changes.
          for (int k = 0; k <= 16; ++k)
            border.push_back(side == 0 ? static_cast<unsigned int>((qr * 16) * 129 + pc * 16 + k)
                                       : static_cast<unsigned int>((pr * 16 + k) * 129 + qc * 16));
          const unsigned int step = 1u << levels[coarse];
          for (int k = 0; k <= 16; ++k) {
            // The finer patch may leave border vertices out, as stitching does, so only the ones
            // it uses are checked.
            if (!used[fine].count(border[k])) continue;
            // A coarse level of 2 gives a step of 4 and allows k = 0, 4, 8, 12 and 16. The second
            // check confirms that the neighbour really draws with that vertex, so no T-junction is
            // left on the border.
            EXPECT_EQ(k % step, 0u) << "round " << round << " patches " << fine << "/" << coarse << " k " << k;
            EXPECT_TRUE(used[coarse].count(border[k])) << "round " << round << " k " << k;
          }
        }
  }
  // Guards against cameras that see too few borders between levels, which would leave the checks
  // above with nothing to do.
  EXPECT_GT(mixedBorders, 20);
}

TEST_F(TerrainTest, OneBlockHeightmapsTooLargeAndBadFilesAreRefused) {
  CLogTexts log;
  CTerrainSceneNode* t = terrain(kFullMask);
  EXPECT_FALSE(t->loadHeightMap(nullptr, video::SColor(), 0));
  EXPECT_FALSE(t->loadHeightMapRAW(nullptr, 16, video::SColor(), 0));
  folder.write("junk.png", std::string("not an image at all"));
  EXPECT_FALSE(load(t, folder.file("junk.png")));
  // The two calls with a null file returned false without logging this text, so the one message
  // belongs to the junk file.
  EXPECT_EQ(log.count("Unable to load heightmap."), 1);
  // 20000 pixels wide: 4e8 vertices of 36 bytes overflow the 32-bit block size.
  // (Written by the engine's own PNG writer: ImageMagick's policy refuses such widths.)
  const std::string wide = folder.file("wide.png");
  // One row is enough, because the grid is square with the width as its side: 20000 * 20000 * 36
  // bytes is about 1.4e10, more than the 4.29e9 that 32 bits can hold.
  boost::intrusive_ptr<video::CImage> row(new video::CImage(video::EPF_R8G8B8A8, core::dimension2d<int>(20000, 1)));
  row->fill(video::SColor(255, 255, 255, 255));
  {
    io::IWriteFile* out = io::createWriteFile(wide.c_str(), false);
    ASSERT_TRUE(out);
    video::IImageWriter* writer = video::createImageWriterPNG();
    EXPECT_TRUE(writer->writeImage(out, row, 0));
    writer->drop();
    out->drop();
    // Decoding the file separately shows that the image itself is good, so the refusal below is
    // due to the size of the terrain.
    io::IReadFile* in = fs->createAndOpenFile(wide.c_str());
    ASSERT_TRUE(in);
    boost::intrusive_ptr<video::CImage> decoded = driver->getTextureManager()->createImageFromFile(in);
    in->drop();
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->getWidth(), 20000);
  }
  EXPECT_FALSE(load(t, wide));
  EXPECT_EQ(log.count("Unable to load heightmap."), 2);
  // After the refusal the terrain is still empty, with neither a size nor a file name.
  EXPECT_EQ(t->getGridSize(), 0);
  EXPECT_STREQ(t->getHeightmapFile(), "");

  // One pixel: one vertex, no patches, texture coordinates 0 and an upward normal.
  ASSERT_TRUE(load(t, png("dot.png", 1, 1, "xc:white")));
  EXPECT_EQ(t->getGridSize(), 1);
  EXPECT_EQ(t->getPatchCount(), 0);
  const float* uv = attribute(source(t), video::EVA_TEXCOORD0, 0);
  // With one vertex the divisor, size - 1, would be 0. The coordinates are fixed at 0 instead, and
  // scaling them later must not bring the division back.
  EXPECT_EQ(uv[0], 0.0f);
  EXPECT_EQ(uv[1], 0.0f);
  t->scaleTexture(3, 2);
  uv = attribute(*t->getRenderBuffer(), video::EVA_TEXCOORD0, 0);
  EXPECT_EQ(uv[0], 0.0f);
  EXPECT_EQ(uv[1], 0.0f);
  const float* n = attribute(source(t), video::EVA_NORMAL, 0);
  EXPECT_EQ(vector3df(n[0], n[1], n[2]), vector3df(0, 1, 0));
  // A single vertex makes no cell, so even the point exactly on it has no height.
  EXPECT_EQ(t->getHeight(0, 0), kOutside);
  camera(vector3df(0, 10, -10), vector3df(0, 0, 0));
  EXPECT_TRUE(t->onRegisterSceneNode());
  EXPECT_EQ(t->getIndicesToRender(), 0);
}

TEST_F(TerrainTest, TheDefaultFactoryMakesTheTerrain) {
  ISceneNode* made = smgr->addSceneNode("terrain");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getType(), ESNT_TERRAIN);
  CTerrainSceneNode* t = static_cast<CTerrainSceneNode*>(made);
  EXPECT_EQ(t->getPatchSize(), 17);
  // This is the limit as requested. It is cut to 4 by the load below, when the patch size is
  // applied.
  EXPECT_EQ(t->getMaxLod(), 17);
  // Two attributes only, the position and the second texture coordinate, which is why TEXCOORD1 is
  // read below instead of TEXCOORD0.
  EXPECT_EQ(t->getRenderBuffer()->getVertexStreams()->getAttributeMask(), 0x5u);
  io::CAttributes settings;
  settings.addString("Heightmap", png("map.png", 33, 33, "xc:gray").c_str(), false);
  t->deserializeAttributes(&settings, nullptr);
  EXPECT_EQ(t->getGridSize(), 33);
  EXPECT_EQ(t->getMaxLod(), 4);
  const float* uv = attribute(*t->getRenderBuffer(), video::EVA_TEXCOORD1, 33);
  // Vertex 33 is the first column of row 1, one of 32 steps along X.
  EXPECT_FLOAT_EQ(uv[0], 1 - 1 / 32.0f);
}

}  // namespace

namespace {

// Through a scene file: the terrain is saved with its heightmap's name and comes back built.
TEST_F(TerrainTest, ASavedSceneReloadsTheTerrainFromItsHeightmap) {
  // The space in the name has to survive the shell, the saved scene and the reload.
  const std::string path = png("scene map.png", 33, 33, "-seed 4 plasma:fractal");
  CTerrainSceneNode* t = static_cast<CTerrainSceneNode*>(smgr->addSceneNode("terrain"));
  ASSERT_TRUE(t);
  t->setName("ground");
  ASSERT_TRUE(load(t, path));
  t->scaleTexture(3, 2);
  t->setPosition(vector3df(4, 5, 6));
  ASSERT_TRUE(smgr->saveScene(folder.file("scene.xml").c_str()));

  // A second manager on the same driver and file system loads the scene, so the reloaded terrain
  // can be compared with the first while both exist. It belongs to the test and is dropped at the
  // end.
  CSceneManager* loaded = new CSceneManager(driver, fs, nullptr, nullptr);
  ASSERT_TRUE(loaded->loadScene(folder.file("scene.xml").c_str()));
  ISceneNode* node = loaded->getRootSceneNode()->getSceneNodeFromName("ground");
  ASSERT_TRUE(node);
  ASSERT_EQ(node->getType(), ESNT_TERRAIN);
  CTerrainSceneNode* back = static_cast<CTerrainSceneNode*>(node);
  EXPECT_STREQ(back->getHeightmapFile(), path.c_str());
  EXPECT_EQ(back->getGridSize(), 33);
  EXPECT_EQ(back->getPosition(), vector3df(4, 5, 6));
  for (size_t v = 0; v < 33 * 33; v += 31) {
    EXPECT_EQ(position(source(back), v), position(source(t), v));
    // Equal baked vertices show that the saved position was applied as well as the heights.
    EXPECT_EQ(position(*back->getRenderBuffer(), v), position(*t->getRenderBuffer(), v));
    // The second texture coordinate set uses the second scale given to scaleTexture, so this value
    // depends on the 2 having been saved.
    EXPECT_FLOAT_EQ(attribute(*back->getRenderBuffer(), video::EVA_TEXCOORD1, v)[1],
                    attribute(*t->getRenderBuffer(), video::EVA_TEXCOORD1, v)[1]);
  }
  loaded->drop();
}

}  // namespace

namespace {

// A heightmap that rises by the same step on every image row is one tilted plane: every
// vertex normal, border and corner ones included, is that plane's normal.
TEST_F(TerrainTest, ATiltedPlaneHasItsOwnNormalEverywhere) {
  const std::string path = png("ramp.png", 17, 17, "xc:black -fx \"j*8/255\"");
  const std::vector<SPixel> pixels = txtPixels(path, 17, 17);
  // The formula works with channel values from 0 to 1, so j * 8 / 255 is written as level 8 * j,
  // at most 128. This confirms the exact steps before the normals are judged by them.
  for (int j = 0; j < 17; ++j) ASSERT_EQ(pixels[static_cast<size_t>(j) * 17 + 5].g, 8 * j);
  CTerrainSceneNode* t = terrain();
  ASSERT_TRUE(load(t, path));
  // Image row j is grid column c: the height rises by 8 per unit of Z.
  const glm::vec3 expected = glm::normalize(glm::vec3(0, 1, -8));
  // The plane Y = 8 * Z has the normal (0, 1, -8), about (0, 0.124, -0.992) at unit length. Border
  // vertices have fewer neighbours, so a normal that counted missing ones as height 0 would differ
  // there.
  for (size_t v = 0; v < 17 * 17; ++v) {
    const float* n = attribute(source(t), video::EVA_NORMAL, v);
    ASSERT_NEAR(n[0], expected.x, 1e-4f) << v;
    ASSERT_NEAR(n[1], expected.y, 1e-4f) << v;
    ASSERT_NEAR(n[2], expected.z, 1e-4f) << v;
  }
}

}  // namespace
