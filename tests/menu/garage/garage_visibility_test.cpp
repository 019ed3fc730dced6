// Which parked cars the eye sees: the walls' octree against a brute-force segment and
// triangle test over the same walls from 50 eye positions (numpy, segment_hits.py), the
// distance shortcuts, the fallback without walls, and a tap where glm projects a place's cube.
#include "GarageFixture.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "IDevice.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/SceneHelper.h"
#include "scene/ESceneNodeTypes.h"
#include "support/game/MenuRoomSamples.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "video/IRenderTarget.h"
#include "video/driver/IVideoDriver.h"

using namespace garagetest;

namespace {

// Upright quads (two triangles each) between some places and the eye's side of the room.
std::vector<float> Walls() {
  // Each wall lies in a plane of constant z and rises from the floor at y 0.
  struct Wall {
    float x0, x1, z, height;
  } walls[] = {{-1300, -350, 400, 400}, {250, 1100, -300, 300}, {-200, 300, 1250, 500}, {-1300, -700, 1200, 500}};
  std::vector<float> t;
  for (const Wall& w : walls) {
    // Nine floats make a triangle and the two share the diagonal from the lower x0 corner to the
    // upper x1 corner, so four walls give 8 triangles, or 72 floats.
    t.insert(t.end(), {w.x0, 0, w.z, w.x0, w.height, w.z, w.x1, w.height, w.z});
    t.insert(t.end(), {w.x0, 0, w.z, w.x1, w.height, w.z, w.x1, 0, w.z});
  }
  return t;
}

// Moeller-Trumbore over the segment from a to b.
bool SegmentHits(const glm::vec3& a, const glm::vec3& b, const std::vector<float>& t) {
  // Left unnormalised on purpose: the distance d below is then a fraction of the segment, and 0 to
  // 1 covers exactly the stretch from a to b. A wall beyond b does not count.
  const glm::vec3 dir = b - a;
  for (size_t i = 0; i + 9 <= t.size(); i += 9) {
    const glm::vec3 v0(t[i], t[i + 1], t[i + 2]), v1(t[i + 3], t[i + 4], t[i + 5]), v2(t[i + 6], t[i + 7], t[i + 8]);
    const glm::vec3 e1 = v1 - v0, e2 = v2 - v0, p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);
    // A segment parallel to the triangle gives a determinant near 0, which must not be divided by.
    // Only its size is tested, so a wall blocks from both of its sides.
    if (std::fabs(det) < 1e-9f) continue;
    const glm::vec3 s = a - v0;
    const float u = glm::dot(s, p) / det;
    if (u < 0 || u > 1) continue;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(dir, q) / det;
    // u, v and u + v may reach their limits, so a segment through an edge or through the shared
    // diagonal still counts as a hit.
    if (v < 0 || u + v > 1) continue;
    const float d = glm::dot(e2, q) / det;
    if (d >= 0 && d <= 1) return true;
  }
  return false;
}

// Offsets in x and z to the corners of a 300 by 300 square around a place. Their order is also the
// order of the four answers per place in the numpy results.
const float kCorners[4][2] = {{-150, 150}, {150, 150}, {150, -150}, {-150, -150}};

glm::vec3 Place(int slot) {
  const vector3df p = PlacePosition(slot);
  return glm::vec3(p.X, p.Y, p.Z);
}

// Whether the distance rule shows the place's car before any ray is cast.
bool NearEnough(int slot, const glm::vec3& eye, const glm::vec3& place) {
  // Squared distances: the limits are about 1414 units for place 5, 2236 for places 4 and 6, and
  // 2793 from place 7 up. At 1500 units d2 is 2250000, so place 4 shows at once while place 5
  // needs its rays. Places 1 to 3 match no condition, so they depend on rays alone and their d2 of
  // 0 has no effect.
  const float d2 = slot > 3 ? glm::dot(place - eye, place - eye) : 0;
  return (slot == 5 && d2 < 2000000.0f) || ((slot == 4 || slot == 6) && d2 < 5000000.0f) ||
         (slot >= 7 && d2 < 7800000.0f);
}

// hits(c) answers whether the ray to corner c crosses a wall.
template <class Hits>
bool ExpectedInView(int slot, const glm::vec3& eye, const glm::vec3& place, Hits hits) {
  // Past the distance rule a car counts as hidden only when all four corner rays are blocked; a
  // single free corner shows it.
  if (NearEnough(slot, eye, place)) return true;
  for (int c = 0; c < 4; ++c)
    if (!hits(c)) return true;
  return false;
}

bool ExpectedInView(int slot, const glm::vec3& eye, const std::vector<float>& walls, const glm::vec3& place) {
  // Same rule, with every ray worked out here by SegmentHits instead of looked up in answers
  // computed beforehand.
  return ExpectedInView(slot, eye, place, [&](int c) {
    return SegmentHits(eye, place + glm::vec3(kCorners[c][0], 0, kCorners[c][1]), walls);
  });
}

// numpy's answer for each segment (from, to) against the triangles; empty when it gave none.
std::vector<int> NumpySegmentHits(const std::string& dir, const std::vector<float>& triangles,
                                  const std::vector<std::pair<glm::vec3, glm::vec3>>& segments) {
  {
    // The streams live in their own block so that both files are flushed and closed before the
    // script reads them. The file names are appended directly, so dir has to end with a separator.
    std::ofstream t(dir + "walls.txt"), s(dir + "segments.txt");
    // Nine significant digits bring any float back unchanged, so numpy works on the same numbers
    // as the game.
    t.precision(9);  // every float as it is
    s.precision(9);
    for (size_t i = 0; i + 9 <= triangles.size(); i += 9) {
      for (size_t k = 0; k < 9; ++k) t << triangles[i + k] << (k == 8 ? "\n" : " ");
    }
    for (const auto& seg : segments)
      s << seg.first.x << ' ' << seg.first.y << ' ' << seg.first.z << ' ' << seg.second.x << ' ' << seg.second.y << ' '
        << seg.second.z << '\n';
  }
  const std::string command = "/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/menu/garage/segment_hits.py " + dir +
                              "walls.txt " + dir + "segments.txt";
  // The pipe is closed on every way out, and a failed popen leaves a null pointer, which skips the
  // reading loop. A script that fails shows up only as too few answers, so the caller has to check
  // the count.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<int> hits;
  int value = 0;
  while (pipe && std::fscanf(pipe.get(), "%d", &value) == 1) hits.push_back(value);
  return hits;
}

TEST_F(GarageTest, TheWallsOctreeHidesExactlyTheCarsABruteForceRayTestHides) {
  LoadCatalogue(9, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  const std::vector<float> walls = Walls();
  BuildRoom(walls);
  garage()->InitGarage();
  page.ExecuteGPOn3DLoad();
  page.ExecuteGPInit();
  // A fixed seed repeats the same eye positions on every run, so a failing eye number can be
  // looked at again.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-1500, 1500), z(-2600, 200), y(60, 300);
  std::vector<glm::vec3> eyes;
  // Filled eye by eye, then place by place, then corner by corner: 50 x 9 x 4 = 1800 rays. The
  // lookup below relies on this order.
  std::vector<std::pair<glm::vec3, glm::vec3>> segments;  // eye, slot, corner order
  for (int i = 0; i < 50; ++i) {
    const glm::vec3 eye(x(random), y(random), z(random));
    eyes.push_back(eye);
    for (int slot = 1; slot <= 9; ++slot)
      for (const auto& c : kCorners) segments.push_back({eye, Place(slot) + glm::vec3(c[0], 0, c[1])});
  }
  const std::vector<int> hits = NumpySegmentHits(folder.path(), walls, segments);
  // Has to stop the test, because the loop below indexes hits without checking its length.
  ASSERT_EQ(hits.size(), segments.size()) << "numpy answered for every ray";
  int hidden = 0, shown = 0;
  for (int i = 0; i < 50; ++i) {
    const glm::vec3& eye = eyes[static_cast<size_t>(i)];
    MoveEye(vector3df(eye.x, eye.y, eye.z));
    // Visibility is worked out from where the eye is now, so it is refreshed after each move and
    // before any car is asked.
    garage()->UpdateVisibility();
    for (int slot = 1; slot <= 9; ++slot) {
      const bool visible = garage()->GetSlot(slot)->car->m_node->isVisible();
      // Index of the first of this place's four answers. For eye 1 and place 3 it is (1 * 9 + 2) *
      // 4 = 44, and corners 0 to 3 are at 44 to 47.
      const size_t first = (static_cast<size_t>(i) * 9 + static_cast<size_t>(slot - 1)) * 4;
      EXPECT_EQ(visible, ExpectedInView(slot, eye, Place(slot),
                                        [&](int c) { return hits[first + static_cast<size_t>(c)] != 0; }))
          << "eye " << i << " slot " << slot;
      (visible ? shown : hidden) += 1;
    }
  }
  // Of the 450 results both kinds must turn up often; otherwise a garage that shows or hides
  // everything could pass with walls that decide nothing.
  EXPECT_GT(hidden, 20) << "the walls hide some cars";
  EXPECT_GT(shown, 20);
}

TEST_F(GarageTest, WithoutWallsOnlyTheLowestOccupiedPlaceIsMadeVisible) {
  LoadCatalogue(4, {1, 2, 3, 4});
  BuildRoom({}, false);
  garage()->InitGarage();
  page.ExecuteGPOn3DLoad();
  // Hides every car first, so that a visible one afterwards can only come from the
  // UpdateVisibility call below.
  for (int slot = 1; slot <= 9; ++slot)
    if (RaceCar* car = garage()->GetSlot(slot)->car) car->m_node->setVisible(false);
  // Takes the car off place 1, which makes place 2 the lowest occupied one. The pointer is nulled
  // because the slot would otherwise still point at the deleted car.
  delete garage()->GetSlot(1)->car;
  garage()->GetSlot(1)->car = nullptr;
  garage()->UpdateVisibility();
  EXPECT_TRUE(garage()->GetSlot(2)->car->m_node->isVisible());
  EXPECT_FALSE(garage()->GetSlot(3)->car->m_node->isVisible()) << "nothing else changes";
  // Four cars stand on places 1, 2, 3 and 5, so place 5 is checked here; place 4 has no car to
  // ask.
  EXPECT_FALSE(garage()->GetSlot(5)->car->m_node->isVisible());
}

TEST_F(GarageTest, ATapWhereGlmProjectsAPlacesCubeOpensTheCloseUpOnlyFromTheGarageMenuAndAfterAPressThere) {
  LoadCatalogue(9, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  BuildRoom({}, false);
  garage()->InitGarage();
  page.ExecuteGPOn3DLoad();
  page.ExecuteGPInit();
  strova::video::IRenderTarget* target = GetGameDriver()->getCurrentRenderTarget();
  ASSERT_NE(target, nullptr);
  const float w = static_cast<float>(target->getViewport().getWidth());
  const float h = static_cast<float>(target->getViewport().getHeight());
  auto* node = static_cast<strova::scene::CCameraSceneNode*>(camera->m_node);
  const vector3df eye(0, 170, -1500), look(0, 170, 0);
  // The camera gets the same eye, target, field of view, aspect and clip distances as the glm
  // matrices below; a difference in any of them would move the projected point off the cube.
  node->setPosition(eye);
  node->setTarget(look);
  node->setFOV(0.9f);
  node->setAspectRatio(w / h);
  node->setNearValue(1);
  node->setFarValue(20000);
  // Position first, then the matrices, both after the last setter, so that the pick works with
  // this pose.
  node->updateAbsolutePosition(true);
  node->recalculateMatrices();
  // The mirrored x matches the engine's view, whose sideways direction is the reverse of glm's.
  // Without it a place left of the centre would be projected just as far to the right.
  const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)) *
                         glm::lookAtLH(glm::vec3(eye.X, eye.Y, eye.Z), glm::vec3(look.X, look.Y, look.Z),
                                       glm::vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspectiveLH_ZO(0.9f, w / h, 1.0f, 20000.0f);
  const vector3df place = PlacePosition(3);
  // Aims 30 above the place's floor point, into the cube rather than at its base.
  const glm::vec3 screen = glm::projectZO(glm::vec3(place.X, place.Y + 30, place.Z), view, projection,
                                          glm::vec4(0, 0, w, h));
  // glm counts window y upwards and touches count it downwards. In a viewport 320 high, a
  // projected y of 100 is a touch at 220.
  const int tx = static_cast<int>(screen.x), ty = static_cast<int>(h - screen.y);
  Game::GetStateStack()->m_currentMenu = eMenus(19);
  // The release of a touch pressed before the garage opened (the platform hands a release
  // over again on the next frame) taps nothing.
  page.ExecuteTouch(TOUCH_EVENT_RELEASE, tx, ty, 0);
  EXPECT_EQ(garage()->m_selectedSlot, 0);
  EXPECT_NE(Game::GetStateStack()->m_targetMenu, 20);
  Game::GetStateStack()->m_currentMenu = eMenus(5);
  page.ExecuteTouch(TOUCH_EVENT_PRESS, tx, ty, 0);
  page.ExecuteTouch(TOUCH_EVENT_RELEASE, tx, ty, 0);
  // The pick itself does not depend on the menu; only the request for the close-up does.
  EXPECT_EQ(garage()->m_selectedSlot, 3) << "the tap picks place 3";
  EXPECT_NE(Game::GetStateStack()->m_targetMenu, 20) << "menu 5 is not the garage";
  Game::GetStateStack()->m_currentMenu = eMenus(19);
  page.ExecuteTouch(TOUCH_EVENT_PRESS, tx, ty, 0);
  EXPECT_NE(Game::GetStateStack()->m_targetMenu, 20) << "a press picks nothing";
  // Without walls only the lowest occupied place's car is made visible, so the car on place 3 is
  // shown by hand before the tap.
  garage()->GetSlot(3)->car->m_node->setVisible(true);
  page.ExecuteTouch(TOUCH_EVENT_RELEASE, tx, ty, 0);
  // Place 3 is still the selected one from the tap in menu 5, and that must not stop this tap from
  // opening the close-up.
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, 20) << "a second tap on the place behaves like the first";
  EXPECT_EQ(garage()->m_viewedSlot, 3);
  EXPECT_EQ(garage()->GetLastSelectedCar(), garage()->GetSlot(3)->car);
}

}  // namespace

// The shipped room, read back by the game's own scene loader: its markers stand where the
// grid puts them and its walls hide what a brute-force test over their triangles hides.
TEST_F(GarageTest, TheSampleGarageRoomHidesWhatABruteForceTestOfItsWallsHides) {
  LoadCatalogue(9, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  folder.write("NewGarage.bdae", kestrtest::newGarageSceneBytes());
  CustomSceneManager* custom = GetCustomSceneManager();
  ASSERT_NE(custom, nullptr);
  strova::scene::ISceneNode* room = custom->SceneMng_Construct(nullptr, "NewGarage.bdae", true);
  ASSERT_NE(room, nullptr) << "NewGarage.bdae loads";
  // Gives back only the reference returned by the call; the scene keeps the room, whose nodes are
  // looked up from the root below.
  room->drop();
  strova::scene::ISceneNode* root = smgr()->getRootSceneNode();
  // Absolute positions are stored values, so the whole tree is brought up to date before the
  // markers are read.
  root->updateAbsolutePosition(true);
  for (int slot = 1; slot <= 9; ++slot) {
    // Place 1 has the marker "car1_node" and its close-up is "car1_node_cam"; the other places
    // follow the same pattern.
    const std::string name = "car" + std::to_string(slot) + "_node";
    strova::scene::ISceneNode* place = SceneHelper::FindNodeByName(root, name.c_str());
    strova::scene::ISceneNode* close = SceneHelper::FindNodeByName(root, (name + "_cam").c_str());
    ASSERT_NE(place, nullptr) << name;
    ASSERT_NE(close, nullptr) << name;
    const vector3df at = place->getAbsolutePosition(), up = close->getAbsolutePosition();
    const vector3df want = kestrtest::newGaragePlace(slot), wantUp = want + kestrtest::newGarageCloseUpOffset();
    // Compared without a tolerance: the positions have to come through the file and the loader bit
    // for bit.
    EXPECT_EQ(std::vector<float>({at.X, at.Y, at.Z}), std::vector<float>({want.X, want.Y, want.Z})) << name;
    EXPECT_EQ(std::vector<float>({up.X, up.Y, up.Z}), std::vector<float>({wantUp.X, wantUp.Y, wantUp.Z})) << name;
    // The close-up holds a camera of the file's own, as the game looks for one under the
    // node, and no wall stands between it and the car.
    EXPECT_NE(smgr()->getSceneNodeFromType(strova::scene::makeSceneNodeType('d', 'a', 'e', 'c'), close), nullptr)
        << name;
    // The ray ends 20 above the floor, at the car's body, not at the marker on the ground.
    EXPECT_FALSE(SegmentHits(glm::vec3(up.X, up.Y, up.Z), glm::vec3(at.X, at.Y + 20, at.Z),
                             kestrtest::newGarageWallTriangles()))
        << name;
  }
  for (const char* name : {"eyelevel_node", "collisionfloor_node", "collisionwalls_node"})
    EXPECT_NE(SceneHelper::FindNodeByName(root, name), nullptr) << name;
  // The room comes from the file instead of BuildRoom, so the camera is set up by a call of its
  // own, before the garage starts.
  PlaceCamera();
  garage()->InitGarage();
  page.ExecuteGPOn3DLoad();
  page.ExecuteGPInit();
  const std::vector<float> walls = kestrtest::newGarageWallTriangles();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> x(-1500, 1500), z(-2600, 200), y(60, 300);
  int hidden = 0;
  for (int i = 0; i < 50; ++i) {
    const glm::vec3 eye(x(random), y(random), z(random));
    MoveEye(vector3df(eye.x, eye.y, eye.z));
    garage()->UpdateVisibility();
    for (int slot = 1; slot <= 9; ++slot) {
      const bool visible = garage()->GetSlot(slot)->car->m_node->isVisible();
      const vector3df place = kestrtest::newGaragePlace(slot);
      // The walls go in as the third argument, which picks the overload that tests each ray
      // against the sample's own triangles.
      EXPECT_EQ(visible, ExpectedInView(slot, eye, walls, glm::vec3(place.X, place.Y, place.Z)))
          << "eye " << i << " slot " << slot;
      hidden += visible ? 0 : 1;
    }
  }
  // Keeps the comparison from passing on a room whose walls never block a view.
  EXPECT_GT(hidden, 0) << "the sample walls hide some cars";
}
