// A scene of every kind the default factories make, with every default animator, saved as
// XML, checked by xmllint (after iconv from UTF-32), loaded into a new manager and saved
// again to the same text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneManagerFixture.h"
#include "io/CFileSystem.h"
#include "scene/animators/CDefaultSceneNodeAnimatorFactory.h"
#include "scene/animators/CSceneNodeAnimatorFollowSpline.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"

using namespace strova::scene;
using strova::core::vector3df;

namespace {

class DefaultSceneXml : public scenetest::SceneManagerFixture {
 protected:
  void SetUp() override {
    strova::io::CFileSystem::resetProcessState();
    SceneManagerFixture::SetUp();
    smgr->drop();
    smgr = newManager();
  }
  void TearDown() override {
    SceneManagerFixture::TearDown();
    strova::io::CFileSystem::resetProcessState();
  }
  CSceneManager* newManager() {
    return new CSceneManager(driver, strova::io::createFileSystem(), nullptr, nullptr);
  }
  std::string utf8(const std::string& name) {
    bool ok = false;
    const std::vector<unsigned char> text =
        kestrtest::captureCommand("iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(folder.file(name)), &ok);
    EXPECT_TRUE(ok);
    return std::string(text.begin(), text.end());
  }
  std::string xpath(const std::string& name, const std::string& expression) {
    const std::vector<unsigned char> out = kestrtest::captureCommand(
        "iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(folder.file(name)) + " | xmllint --xpath " +
        kestrtest::shellQuote(expression) + " - 2>/dev/null");
    std::string text(out.begin(), out.end());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  kestrtest::TempDataFolder folder;
};

}  // namespace

TEST_F(DefaultSceneXml, EveryDefaultKindRoundTrips) {
  ASSERT_FALSE(kestrtest::findProgram("xmllint").empty());
  // The cube and sphere save as mesh nodes whose procedural mesh has no file name: they
  // load without a mesh, so they stay out of the round trip.
  const char* const kinds[] = {"mesh", "empty", "dummyTransformation", "camera"};
  CDefaultSceneNodeAnimatorFactory animators(smgr, nullptr);
  for (const char* kind : kinds) {
    ISceneNode* node = smgr->addSceneNode(kind);
    ASSERT_TRUE(node) << kind;
    node->setName((std::string("a ") + kind).c_str());
    node->setPosition(vector3df(1, 2, 3));
  }
  // Every animator on the empty node; the spline with three points, past "Point9".
  ISceneNode* holder = smgr->getRootSceneNode()->getSceneNodeFromName("a empty");
  ASSERT_TRUE(holder);
  for (unsigned int type = 0; type <= 8; ++type) {
    ISceneNodeAnimator* animator =
        animators.createSceneNodeAnimator(static_cast<E_SCENE_NODE_ANIMATOR_TYPE>(type), holder);
    ASSERT_TRUE(animator) << type;
    animator->drop();
  }
  std::vector<vector3df> points;
  for (int i = 0; i < 11; ++i) points.push_back(vector3df(static_cast<float>(i), 1, 2));
  CSceneNodeAnimatorFollowSpline* spline = new CSceneNodeAnimatorFollowSpline(0, points, 2, 0.25f);
  holder->addAnimator(spline);
  spline->drop();

  ASSERT_TRUE(smgr->saveScene("every.xml"));
  EXPECT_EQ(kestrtest::runCommand("iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(folder.file("every.xml")) +
                                  " | xmllint --noout -"),
            0);
  EXPECT_EQ(xpath("every.xml", "count(/strova_scene/node)"), "4");
  EXPECT_EQ(xpath("every.xml", "count(//node[@type='empty']/animators/attributes)"), "10");
  EXPECT_EQ(xpath("every.xml", "count(//vector3d[starts-with(@name, 'Point')])"), "13");
  EXPECT_EQ(xpath("every.xml", "string(//vector3d[@name='Point11']/@value)"), "10, 1, 2");

  CSceneManager* loaded = newManager();
  ASSERT_TRUE(loaded->loadScene("every.xml"));
  EXPECT_EQ(loaded->getRootSceneNode()->getChildren().size(), 4u);
  ISceneNode* loadedHolder = loaded->getRootSceneNode()->getSceneNodeFromName("a empty");
  ASSERT_TRUE(loadedHolder);
  EXPECT_EQ(loadedHolder->getAnimators().size(), 10u);
  ASSERT_TRUE(loaded->saveScene("again.xml"));
  loaded->drop();
  EXPECT_EQ(utf8("again.xml"), utf8("every.xml"));
}
