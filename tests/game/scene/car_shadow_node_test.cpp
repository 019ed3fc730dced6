// The car shadow's border against a python3 model of its clamping for random suns, and
// its fixed tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "game/scene/CarShadowSceneNode.h"
#include "game/render/CarsSceneNode.h"
#include "game/scene/TrackSceneFixture.h"
#include "scene/ESceneNodeTypes.h"

using strova::core::vector3df;

namespace {

// Border x and z of vertices 4 to 11 for a car of w by l and a sun at P in its space.
std::vector<float> pythonBorder(float w, float l, const vector3df& p) {
  // The script reaches the shell inside double quotes, so it may use single quotes alone. For a
  // car of 180 by 420 the side edges start at x = -140 and 140, and their distance is kept between
  // 150 and 750. A sun at (3000, 0, 0) gives k = -20 / 20 = -1 and a shift of -4500, so the left
  // edge ends at -750 and the right one at 150.
  std::ostringstream s;
  s << "w,l,px,py,pz=" << w << "," << l << "," << p.X << "," << p.Y << "," << p.Z << "\n"
    << "W,L=w+100,l+80\n"
    << "ix,iz=w/2+60,l/2+60\n"
    << "ox,oz=ix*5,iz*4\n"
    << "k=-20/(abs(py)+20);sx=k*px*1.5;sz=k*pz*2\n"
    << "def c(b,sh,i,o):\n"
    << " t=b+sh\n"
    << " lo,hi=(-i,i) if abs(b)<=1e-6 else ((i,o) if b>0 else (-o,-i))\n"
    << " return lo if t<lo else (hi if t>hi else t)\n"
    << "rest=[(-W/2,L/2),(W/2,L/2),(-W/2,-L/2),(W/2,-L/2),(0,L/2),(W/2,0),(0,-L/2),(-W/2,0)]\n"
    << "print(' '.join('%.6f %.6f'%(c(x,sx,ix,ox),c(z,sz,iz,oz)) for x,z in rest))\n";
  std::vector<float> out;
  if (FILE* pipe = popen(("python3 -c \"" + s.str() + "\"").c_str(), "r")) {
    float v;
    while (std::fscanf(pipe, "%f", &v) == 1) out.push_back(v);
    pclose(pipe);
  }
  // Stays empty when python cannot run, which the caller's check for 16 values turns into a
  // failure.
  return out;
}

class CarShadowTest : public tracktest::TrackSceneTest {};

}  // namespace

TEST_F(CarShadowTest, TheBorderMatchesAPythonModelForRandomSuns) {
  CarShadowSceneNode* shadow = new CarShadowSceneNode(180, 420);
  ASSERT_NE(shadow->m_vertexBuffer, nullptr);
  unsigned state = 12345;
  // Unsigned overflow wraps by definition, so each run sees the same suns. The upper 24 bits
  // divided by 2^24 lie between 0 and just under 1, which gives coordinates from -10000 up to
  // 10000.
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f * 20000.0f - 10000.0f;
  };
  std::vector<vector3df> suns = {vector3df(0, 5000, 0), vector3df(3000, 0, 0), vector3df(1e6f, 10, 0),
                                 vector3df(0, -300, 1e6f)};
  for (int i = 0; i < 6; ++i) suns.push_back(vector3df(next(), next(), next()));
  for (const vector3df& sun : suns) {
    shadow->UpdateBuffersFor(sun, strova::core::CMatrix4<float>());
    const std::vector<float> expected = pythonBorder(180, 420, sun);
    ASSERT_EQ(expected.size(), 16u);
    const float* data = &shadow->m_vertices[0][0];  // the buffer's client memory
    // A vertex takes five floats, x, y and z first, while the model prints only x and z, starting
    // with vertex 4.
    for (int v = 4; v < 12; ++v) {
      EXPECT_NEAR(data[v * 5 + 0], expected[(v - 4) * 2], 1e-2f) << v << " x, sun " << sun.X;
      EXPECT_NEAR(data[v * 5 + 2], expected[(v - 4) * 2 + 1], 1e-2f) << v << " z, sun " << sun.X;
      EXPECT_FLOAT_EQ(data[v * 5 + 1], 0.01f);
    }
    for (int v = 0; v < 4; ++v) EXPECT_EQ(data[v * 5 + 0], shadow->m_basePositions[v][0]) << "inner corners stay";
  }
  // The sun straight above: the outer corners at the inner limits.
  shadow->UpdateBuffersFor(vector3df(0, 100, 0), strova::core::CMatrix4<float>());
  EXPECT_FLOAT_EQ(shadow->m_vertices[4][0], -(90.0f + 60.0f));
  EXPECT_FLOAT_EQ(shadow->m_vertices[4][2], 210.0f + 60.0f);
  // The sign of the base picks the range: 0 may move within -150 to 150, -140 within -750 to -150,
  // and 140 within 150 to 750.
  EXPECT_EQ(CarShadowSceneNode::ClampVtx(0, 5000, 150, 750), 150);
  EXPECT_EQ(CarShadowSceneNode::ClampVtx(-140, 5000, 150, 750), -150);
  EXPECT_EQ(CarShadowSceneNode::ClampVtx(140, 5000, 150, 750), 750);
  shadow->drop();

  CarsSceneNode* cars = new CarsSceneNode();
  EXPECT_EQ(cars->getType(), strova::scene::ESNT_ANY);
  EXPECT_TRUE(cars->onRegisterSceneNode());
  cars->drop();
}
