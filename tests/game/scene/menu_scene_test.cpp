// The menu scene over a small backdrop file: the static children baked into one grid and
// the "_node" ones kept, the light that follows the camera, and the taps on the
// selectable objects of the current menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene/MenuScene.h"
#include "game/scene/TrackSceneFixture.h"
#include "menu/SelectableObjects.h"
#include "platform/state/StateStack.h"
#include "scene/nodes/CLightSceneNode.h"
#include "support/game/SampleTrackScene.h"
#include "video/CLight.h"

using namespace tracktest;
using strova::core::vector3df;

namespace {

// Stands in for the picking service: a node counts as hit when its name equals `hit`, whatever the
// coordinates. Registrations and removals share one list in call order, a removal carrying a "-"
// prefix.
struct RecordingRayCasts : MenuPicking {
  std::vector<std::string> registered;
  std::string hit;  // the node a tap hits
  bool lastTestChildren = false;
  void RegisterNodeForRaycasting(strova::scene::ISceneNode* node) override { registered.push_back(node->getName()); }
  void UnregisterNodeForRaycasting(strova::scene::ISceneNode* node) override {
    registered.push_back(std::string("-") + node->getName());
  }
  bool IsObjectClicked(int, int, strova::scene::ISceneNode* node, bool testChildren) override {
    // Stored before the comparison, so it holds the flag of the latest query even when that query
    // misses.
    lastTestChildren = testChildren;
    return hit == node->getName();
  }
};

int s_taps = 0;
bool countTap(const TouchEvent& event, sSelectableObject*) {
  // The comparison adds 1 for a release and 0 for any other kind of event.
  s_taps += event.kind == TOUCH_EVENT_RELEASE;
  return true;
}

class MenuSceneTest : public TrackSceneTest {
 protected:
  void SetUp() override {
    TrackSceneTest::SetUp();
    MenuScene::SetPicking(&picking);
    saved = aSelectableObjData[1].callback;
    // The table is global, so row 1's own callback is kept in `saved` and put back in TearDown;
    // otherwise later tests in the process would still call countTap.
    aSelectableObjData[1].callback = countTap;
    s_taps = 0;
  }
  void TearDown() override {
    aSelectableObjData[1].callback = saved;
    // `picking` is a member of the fixture, so the static pointer to it must be cleared before the
    // fixture is destroyed.
    MenuScene::SetPicking(nullptr);
    TrackSceneTest::TearDown();
  }
  void writeBackdrop(const std::vector<std::string>& names) { folder.write("Garage.bdae", levelOfNames(names)); }
  void addCar() {
    strova::scene::ISceneNode* car = Game::s_pInstance->m_pSceneManager->addSceneNode("empty", root());
    car->setName("SelectableMenuCar");
  }
  RecordingRayCasts picking;
  SelectableObjectCallback saved = nullptr;
};

}  // namespace

TEST_F(MenuSceneTest, StaticChildrenAreBakedAndNodeChildrenKept) {
  writeBackdrop({"room", "floor", "Console_node"});
  // Held on the heap so that its destruction can be checked before the second scene of this test
  // is built.
  BaseScene* scene = new MenuScene("Garage.bdae");
  ASSERT_NE(scene, nullptr);
  EXPECT_STREQ(BaseScene::m_currentScene, "Garage.bdae");
  ASSERT_NE(scene->m_sceneNode, nullptr);
  EXPECT_EQ(scene->m_sceneNode->getParent(), root());
  EXPECT_NE(scene->m_batchGridNode, nullptr);
  EXPECT_EQ(scene->m_batchGridNode->getParent(), root());
  EXPECT_EQ(root()->getSceneNodeFromName("room"), nullptr);
  EXPECT_NE(scene->m_sceneNode->getSceneNodeFromName("Console_node"), nullptr);
  ASSERT_NE(scene->m_sunLight, nullptr);
  EXPECT_EQ(static_cast<strova::scene::CLightSceneNode*>(scene->m_sunLight)->getLight()->Type,
            strova::video::ELT_DIRECTIONAL);
  delete scene;
  EXPECT_STREQ(BaseScene::m_currentScene, "NO_LOADED_SCENE");

  // Both names end in "_node", which leaves no static child to bake.
  writeBackdrop({"a_node", "b_node"});
  MenuScene only("Garage.bdae");
  EXPECT_EQ(only.m_batchGridNode, nullptr) << "only \"_node\" children: no grid";
}

TEST_F(MenuSceneTest, ATapOnTheCarCallsItsRowInTheCarMenus) {
  writeBackdrop({"room"});
  MenuScene scene("Garage.bdae");
  addCar();
  picking.hit = "SelectableMenuCar";
  // 10 and 14 are the ends of the range that reacts, 9 and 15 the values just outside it. `hit`
  // stays on the car throughout, so only the menu decides the count.
  for (int menu : {10, 14, 9, 15}) {
    Game::GetStateStack()->m_currentMenu = static_cast<eMenus>(menu);
    // Cleared on each pass, so back() below can only be an entry made for this menu.
    picking.registered.clear();
    s_taps = 0;
    scene.SetUpSelectableObjects();
    scene.SceneOnTouch(TOUCH_EVENT_RELEASE, 10, 10, 0);
    const bool carMenu = menu >= 10 && menu <= 14;
    EXPECT_EQ(s_taps, carMenu ? 1 : 0) << menu;
    if (carMenu) {
      EXPECT_EQ(picking.registered.back(), "SelectableMenuCar");
      EXPECT_TRUE(picking.lastTestChildren) << "the row's second name tests the children";
    }
  }
  // The loop ended on menu 15, where even a release counts nothing; the zeros below need a menu
  // that reacts.
  Game::GetStateStack()->m_currentMenu = static_cast<eMenus>(10);
  scene.SetUpSelectableObjects();
  s_taps = 0;
  scene.SceneOnTouch(TOUCH_EVENT_PRESS, 10, 10, 0);
  EXPECT_EQ(s_taps, 0) << "only a release picks";
  scene.OnTransitionCamAnimBegin();
  scene.SceneOnTouch(TOUCH_EVENT_RELEASE, 10, 10, 0);
  EXPECT_EQ(s_taps, 0) << "no pick during the transition";
  scene.OnTransitionCamAnimEnd();
  scene.SceneOnTouch(TOUCH_EVENT_RELEASE, 10, 10, 0);
  // The same release as during the transition now counts, so it was the transition that held it
  // back.
  EXPECT_EQ(s_taps, 1);
}
