// The minimap: map positions by track row, the view and icon texture matrices against a
// python3 model of the texture transform, the quad's vertices, and a track without a row.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/scene/TrackSceneFixture.h"
#include "game/world/CMinimapManager.h"
#include "support/game/TrackSamples.h"

using strova::core::vector3df;

namespace {

// python3's texture transform: rotate about the centre, scale, translate; column-major.
std::vector<float> pythonTransform(float theta, float cx, float cy, float tx, float ty, float sx, float sy) {
  std::ostringstream script;
  script << "import math\n"
         << "t,cx,cy,tx,ty,sx,sy=" << theta << "," << cx << "," << cy << "," << tx << "," << ty << "," << sx << "," << sy
         << "\n"
         << "mm=lambda A,B:[[sum(A[i][k]*B[k][j] for k in range(3)) for j in range(3)] for i in range(3)]\n"
         << "R=[[math.cos(t),-math.sin(t),0],[math.sin(t),math.cos(t),0],[0,0,1]]\n"
         << "C=[[1,0,cx],[0,1,cy],[0,0,1]];Ci=[[1,0,-cx],[0,1,-cy],[0,0,1]]\n"
         << "S=[[sx,0,0],[0,sy,0],[0,0,1]];T=[[1,0,tx],[0,1,ty],[0,0,1]]\n"
         << "M=mm(T,mm(S,mm(C,mm(R,Ci))))\n"
         << "m=[[0]*4 for _ in range(4)]\n"
         << "for i in range(2):\n for j in range(2): m[i][j]=M[i][j]\n"
         << "for i in range(2): m[i][2]=M[i][2]\n"
         << "m[2][2]=1;m[3][3]=1\n"
         << "print(' '.join('%.9g'%m[r][c] for c in range(4) for r in range(4)))\n";
  const std::string command = "python3 -c \"" + script.str() + "\"";
  std::vector<float> values;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    float v;
    while (std::fscanf(pipe, "%f", &v) == 1) values.push_back(v);
    pclose(pipe);
  }
  return values;
}

void expectMatrix(const strova::core::CMatrix4<float>& m, const std::vector<float>& expected) {
  ASSERT_EQ(expected.size(), 16u);
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(m[k], expected[k], 2e-5f) << k;
}

struct Players : MinimapCars {
  std::vector<vector3df> positions;
  std::vector<bool> out;
  float heading = 0;
  bool Exists(int i) override { return i >= 0 && i < static_cast<int>(positions.size()); }
  int PlayerCount() override { return static_cast<int>(positions.size()); }
  vector3df Position(int i) override { return positions[i]; }
  float Heading(int) override { return heading; }
  bool IsOutOfLives(int i) override { return out[i]; }
};

class MinimapTest : public tracktest::TrackSceneTest {
 protected:
  void TearDown() override {
    SetMinimapPlayers(nullptr);
    CMinimapManager::ManageInstance(true);
    TrackSceneTest::TearDown();
  }
};

}  // namespace

TEST(MinimapMatrices, ViewAndIconMatchPython) {
  const float headings[] = {0.0f, 0.7f, -2.5f};
  for (float a : headings) {
    const float d = 0.1f, e = -0.2f;
    expectMatrix(CMinimapManager::MapMatrix(a, d, e),
                 pythonTransform(3.1415927f - a, 0.5f, 0.5f, d + 0.38095236f, e + 0.38095236f, 0.23809525f, 0.23809525f));
    const vector3df car(0.15f, 0, -0.1f);
    const float h = (car.X - d) * 28, l = (car.Z - e) * 28;
    expectMatrix(CMinimapManager::IconMatrix(a, car, d, e),
                 pythonTransform(0, 0.5f, 0.5f, h * std::cos(a) - l * std::sin(a) - 2.8333333f,
                                l * std::cos(a) + h * std::sin(a) - 2.8333333f, 6.6666665f, 6.6666665f));
    // The quad's centre shows the map point (0.5 + d, 0.5 + e).
    const strova::core::CMatrix4<float> m = CMinimapManager::MapMatrix(a, d, e);
    EXPECT_NEAR(m[0] * 0.5f + m[4] * 0.5f + m[8], 0.5f + d, 1e-5f);
    EXPECT_NEAR(m[1] * 0.5f + m[5] * 0.5f + m[9], 0.5f + e, 1e-5f);
  }
  // A car at the view centre: the icon's translation is -17/6 on both axes.
  const strova::core::CMatrix4<float> icon = CMinimapManager::IconMatrix(0.4f, vector3df(0.2f, 0, 0.3f), 0.2f, 0.3f);
  EXPECT_NEAR(icon[8], -2.8333333f + 6.6666665f * 0.0f, 1e-5f);
  EXPECT_NEAR(icon[12], 0.0f, 1e-6f);
}

TEST_F(MinimapTest, MapPositionsByTheTrackRow) {
  writePack({{0, 2}});
  CMinimapManager* minimap = CMinimapManager::ManageInstance(false);
  minimap->InitMinimap(0);
  EXPECT_EQ(minimap->m_trackRow, 1);
  EXPECT_EQ(minimap->MapPosition(vector3df(30000, 7, -25000)), vector3df(0, 0, 0));
  EXPECT_EQ(minimap->MapPosition(vector3df(61000, 0, -25000)), vector3df(0.1f, 0, 0));
  // The quad: strip order, both texture sets alike.
  ASSERT_NE(minimap->m_vertices, nullptr);
  const float first[7] = {93, 152, 0, 1, 1, 1, 1}, last[7] = {-12, 47, 0, 0, 0, 0, 0};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(minimap->m_vertices[i], first[i]) << i;
    EXPECT_EQ(minimap->m_vertices[21 + i], last[i]) << i;
  }
}

TEST_F(MinimapTest, ATrackWithoutARowHasNoMinimap) {
  writePack({{0, 13}});
  Players players;
  players.positions = {vector3df(0, 0, 0)};
  players.out = {false};
  SetMinimapPlayers(&players);
  CMinimapManager* minimap = CMinimapManager::ManageInstance(false);
  minimap->InitMinimap(0);
  EXPECT_EQ(minimap->m_trackRow, -1);
  EXPECT_EQ(minimap->m_mapTexture, nullptr);
  minimap->m_isVisible = true;
  minimap->RenderMinimap();  // nothing drawn, nothing read past the table
  EXPECT_EQ(minimap->MapPosition(vector3df(5, 5, 5)), vector3df(0, 0, 0));
  EXPECT_EQ(Singleton<CMinimapManager>::PeekInstance(), minimap);
}

// The sample track's map picture against the minimap's own transform: python3 reads the
// picture file (its header, its row order flag and its pixels) and answers the colour at the
// texture point of each map position, texture row 0 being the picture's top row as the
// texture holds it. Every point of the loop, on its centre line and out on both edge lanes,
// lies on the drawn road; the shortcut's middle on the drawn shortcut; the infield and the
// ground beyond the loop on neither.
TEST_F(MinimapTest, TheSampleTracksIconsLieOnItsDrawnRoad) {
  writePack({{0, 1}});
  CMinimapManager* minimap = CMinimapManager::ManageInstance(false);
  minimap->InitMinimap(0);
  ASSERT_EQ(minimap->m_trackRow, 0);
  const kestrtest::SampleTrackGeometry track;
  std::string picture;
  for (const kestrtest::SSampleTrackFile& file : kestrtest::sampleTrackSideFiles(1))
    if (file.Name == "minimap01_bahamas.tga") {
      folder.write(file.Name, file.Bytes);
      picture = folder.file(file.Name);
    }
  ASSERT_FALSE(picture.empty());
  std::vector<vector3df> road, off;
  const auto& c = track.centre();
  for (size_t i = 0; i < c.size(); ++i) {
    const vector3df next = c[(i + 1) % c.size()];
    vector3df d = next - c[i];
    d.Y = 0;
    d.normalize();
    const vector3df side(d.Z, 0, -d.X);
    for (float lateral : {-1500.0f, 0.0f, 1500.0f}) {
      road.push_back(c[i] + side * lateral);
      road.push_back((c[i] + next) * 0.5f + side * lateral);
    }
  }
  off = {vector3df(0, 0, 0), vector3df(10000, 0, 0), vector3df(0, 0, 30000), vector3df(-45000, 0, 0)};
  const vector3df shortcutMiddle = track.shortcut()[track.shortcut().size() / 2];
  std::ostringstream points;
  std::vector<vector3df> all = road;
  all.insert(all.end(), off.begin(), off.end());
  all.push_back(shortcutMiddle);
  for (const vector3df& p : all) {
    const vector3df m = minimap->MapPosition(p);
    points << 0.5f + m.X << "," << 0.5f + m.Z << ";";
  }
  const std::string script =
      "import struct,sys\n"
      "d=open(sys.argv[1],'rb').read()\n"
      "w,h=struct.unpack_from('<HH',d,12)\n"
      "bpp=d[16]//8\n"
      "top=d[17]&0x20\n"
      "base=18+d[0]\n"
      "for uv in sys.argv[2].split(';')[:-1]:\n"
      " u,v=map(float,uv.split(','))\n"
      " x=int(u*w);y=int(v*h)\n"
      " r=y if top else h-1-y\n"
      " o=base+(r*w+x)*bpp\n"
      " print(d[o+2],d[o+1],d[o])\n";
  folder.write("read_map.py", script);
  std::vector<int> colours;
  if (FILE* pipe = popen(("python3 '" + folder.file("read_map.py") + "' '" + picture + "' '" + points.str() + "'").c_str(), "r")) {
    int v;
    while (std::fscanf(pipe, "%d", &v) == 1) colours.push_back(v);
    pclose(pipe);
  }
  ASSERT_EQ(colours.size(), 3 * all.size());
  auto colourAt = [&](size_t k) { return std::vector<int>{colours[3 * k], colours[3 * k + 1], colours[3 * k + 2]}; };
  const std::vector<int> roadColour = {60, 60, 60}, shortcutColour = {150, 130, 100};
  for (size_t k = 0; k < road.size(); ++k)
    EXPECT_EQ(colourAt(k), roadColour) << road[k].X << ", " << road[k].Z;
  for (size_t k = 0; k < off.size(); ++k) {
    EXPECT_NE(colourAt(road.size() + k), roadColour) << off[k].X << ", " << off[k].Z;
    EXPECT_NE(colourAt(road.size() + k), shortcutColour) << off[k].X << ", " << off[k].Z;
  }
  EXPECT_EQ(colourAt(all.size() - 1), shortcutColour);
}
