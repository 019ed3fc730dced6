// The billboard rebuilt in front of the camera, checked in glm's view space of that camera;
// its size, box, colours and attributes; the text node's label at the point glm projects
// its position to; and both kinds made by the default node factory.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "io/CAttributes.h"
#include "scene/nodes/CBillboardSceneNode.h"
#include "scene/nodes/CDefaultSceneNodeFactory.h"
#include "scene/select/CSceneCollisionManager.h"
#include "scene/nodes/CTextSceneNode.h"

using namespace scenetest;
using strova::core::dimension2d;
using strova::core::rect;
using strova::scene::CBillboardSceneNode;
using strova::scene::CTextSceneNode;
using strova::video::SColor;

namespace {

// Returns the stored position as it stands. Render is what writes the corners, so call it first,
// or the result is the zero or stale position.
glm::vec3 vertexAt(const CBillboardSceneNode* node, int i) {
  const float* p = node->getVertices()[i].Position;
  return glm::vec3(p[0], p[1], p[2]);
}

// Records what it is asked to draw; measures nothing.
class RecordingFont : public strova::gui::IGUIFont {
 public:
  // The text is copied into the entry, so it can be compared after the caller's string has changed
  // or gone. Of the clip rectangle only its presence is kept.
  struct SDraw {
    std::wstring Text;
    rect<int> Area;
    SColor Colour;
    bool HCenter, VCenter, Clipped;
  };
  void draw(const wchar_t* text, const rect<int>& position, SColor colour, bool hcenter, bool vcenter,
            const rect<int>* clip) override {
    Draws.push_back(SDraw{text, position, colour, hcenter, vcenter, clip != nullptr});
  }
  // Narrow draws are merely counted, which is enough to show that the label goes through the wide
  // overload.
  void draw(const char*, const rect<int>&, SColor, bool, bool, const rect<int>*) override { ++NarrowDraws; }
  void drawInTexture(const wchar_t*, boost::intrusive_ptr<strova::video::ITexture>&, rect<int>, SColor, bool,
                     bool) override {}
  void drawInTexture(const char*, boost::intrusive_ptr<strova::video::ITexture>&, rect<int>, SColor, bool,
                     bool) override {}
  // Every measurement is empty, so the area a test sees cannot have been shifted by the extent of
  // the text.
  dimension2d<int> getDimension(const wchar_t*) const override { return dimension2d<int>(); }
  dimension2d<int> getDimension(const char*) const override { return dimension2d<int>(); }
  int getCharacterFromPos(const wchar_t*, int) const override { return -1; }
  void setKerningWidth(int) override {}
  void setKerningHeight(int) override {}
  void setBorder(uint32_t, SColor) override {}
  int getKerningWidth(const wchar_t*, const wchar_t*) const override { return 0; }
  int getKerningHeight() const override { return 0; }
  void setTracking(int) override {}
  int getTracking() const override { return 0; }

  std::vector<SDraw> Draws;
  int NarrowDraws = 0;
};

class BillboardTextNodes : public CameraFixture {
 protected:
  // Returns a borrowed pointer: the root keeps the node alive after the creation reference is
  // dropped.
  CBillboardSceneNode* billboard(const vector3df& position, const dimension2d<float>& size) {
    CBillboardSceneNode* node =
        new CBillboardSceneNode(driver, -1, position, size, SColor(0xFF0000FF), SColor(0xFFFF0000));
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    // No scene pass runs here, so the absolute transformation is brought up to date by hand. A
    // test that later changes the node's transformation has to do this again before rendering.
    node->updateAbsolutePosition(false);
    return node;
  }
};

TEST_F(BillboardTextNodes, TheQuadFacesTheCameraInItsViewSpace) {
  // The fixed seed gives the same cameras and positions on every run, so a failing round can be
  // repeated.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> coordinate(-30, 30);
  for (int round = 0; round < 20; ++round) {
    const vector3df eye(coordinate(rng), coordinate(rng), coordinate(rng));
    const vector3df target(coordinate(rng), coordinate(rng), coordinate(rng));
    makeActiveCamera(eye, target, 1.0f, 4.0f / 3.0f, 1.0f, 500.0f);
    const vector3df position(coordinate(rng), coordinate(rng), coordinate(rng));
    // The sides grow at different rates, from 1 by 2 in round 0 to 20 by 11.5 in round 19, so
    // swapping width and height would show up.
    const float width = 1 + round, height = 2 + 0.5f * round;
    CBillboardSceneNode* node = billboard(position, dimension2d<float>(width, height));
    // The corners are computed during render from the active camera, so this must precede any
    // reading of the vertices.
    node->render(nullptr);

    // In the camera's view space the quad is an upright rectangle at the node's depth. The
    // view's +x is the camera's view x up (world -X for a camera looking along +Z with up
    // +Y), so vertex 0 is lower right, 1 upper right, 2 lower left, 3 upper left.
    const glm::mat4 view = glmView(eye, target, vector3df(0, 1, 0));
    const glm::vec3 centre = glm::vec3(view * glm::vec4(toGlm(position), 1));
    // Each row holds the x and y side of one vertex. In round 3 the quad is 4 by 3.5, which puts
    // vertex 0 at 2 to the right of the centre and 1.75 below it.
    const float signs[4][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      const glm::vec3 v = glm::vec3(view * glm::vec4(vertexAt(node, i), 1));
      EXPECT_NEAR(v.x, centre.x + signs[i][0] * width / 2, 1e-3) << round << " vertex " << i;
      EXPECT_NEAR(v.y, centre.y + signs[i][1] * height / 2, 1e-3) << round << " vertex " << i;
      // All four corners share the centre's depth, so the quad is parallel to the view plane even
      // when the node lies far from the middle of the picture.
      EXPECT_NEAR(v.z, centre.z, 1e-3) << round << " vertex " << i;
      const glm::vec3 normal(node->getVertices()[i].Normal[0], node->getVertices()[i].Normal[1],
                             node->getVertices()[i].Normal[2]);
      // The expected normal is the reversed viewing direction, not the line from the node to the
      // eye. It is therefore the same for every billboard seen by one camera.
      const glm::vec3 back = -glm::normalize(toGlm(target) - toGlm(eye));
      EXPECT_NEAR(glm::length(normal - back), 0, 1e-5);
    }
    // Takes the node out of the scene so that the rounds do not pile up billboards. The pointer is
    // not used after this.
    node->remove();
  }
}

TEST_F(BillboardTextNodes, TheNodeRotationTurnsTheCornersAboutItsPosition) {
  makeActiveCamera(vector3df(2, 3, -10), vector3df(0, 0, 5), 1.0f, 4.0f / 3.0f, 1.0f, 500.0f);
  const vector3df position(1, -2, 4);
  // Two billboards share position, size and camera, so the unrotated one supplies the corners that
  // the rotated one is measured against.
  CBillboardSceneNode* plain = billboard(position, dimension2d<float>(3, 2));
  CBillboardSceneNode* turned = billboard(position, dimension2d<float>(3, 2));
  const glm::quat q = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, -1)));
  turned->setRotation(strova::core::quaternion(q.x, q.y, q.z, q.w));
  // The helper updated the transformation before the rotation was set, so without this second
  // update the turn would not be in it yet.
  turned->updateAbsolutePosition(false);
  plain->render(nullptr);
  turned->render(nullptr);
  // The engine turns by the conjugate of glm's quaternion, as its node matrices do.
  const glm::mat3 turn = glm::mat3_cast(glm::conjugate(q));
  for (int i = 0; i < 4; ++i) {
    // The position is subtracted before the turn and added back after it, which makes the node's
    // position the pivot. Turning the raw vertices would swing them about the world origin
    // instead.
    const glm::vec3 expected = toGlm(position) + turn * (vertexAt(plain, i) - toGlm(position));
    EXPECT_NEAR(glm::length(vertexAt(turned, i) - expected), 0, 1e-4) << i;
  }
}

TEST_F(BillboardTextNodes, LookingAlongTheUpVectorUsesTheSwappedUpVector) {
  // The camera looks along +Y, the same direction as up, so the cross product of the two is zero
  // and yields no horizontal axis. The expected axis (1, 0, 0) is the up vector with X and Y
  // exchanged.
  makeActiveCamera(vector3df(0, 0, 0), vector3df(0, 10, 0), 1.0f, 4.0f / 3.0f, 1.0f, 500.0f);
  CBillboardSceneNode* node = billboard(vector3df(0, 5, 0), dimension2d<float>(4, 2));
  node->render(nullptr);
  // horizontal = (1, 0, 0) * 2, vertical = up x horizontal = (0, 0, -1) * 1.
  EXPECT_NEAR(glm::length(vertexAt(node, 0) - glm::vec3(2, 5, -1)), 0, 1e-5);
  EXPECT_NEAR(glm::length(vertexAt(node, 3) - glm::vec3(-2, 5, 1)), 0, 1e-5);
}

TEST_F(BillboardTextNodes, NoCameraLeavesTheVerticesAlone) {
  // The node sits at (3, 3, 3), so corners still at the origin show that render wrote nothing, not
  // even the position.
  CBillboardSceneNode* node = billboard(vector3df(3, 3, 3), dimension2d<float>(2, 2));
  node->render(reinterpret_cast<void*>(1));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(vertexAt(node, i), glm::vec3(0, 0, 0));
  // Render gives up before it sets any transformation on the driver.
  EXPECT_TRUE(driver->TransformCalls.empty());
}

TEST_F(BillboardTextNodes, SizesBoxesAndTexCoords) {
  struct SCase {
    float W, H, StoredW, StoredH, Extent;
  };
  // The cases cover both sides zero, no side zero and only the width zero. A zero side is stored
  // as 1 while the other is kept.
  for (const SCase& c : {SCase{0, 0, 1, 1, 0}, SCase{3, 3, 3, 3, 1}, SCase{0, 2, 1, 2, 2.0f / 3 / 1}}) {
    CBillboardSceneNode* node = billboard(vector3df(), dimension2d<float>(c.W, c.H));
    EXPECT_EQ(node->getSize().Width, c.StoredW);
    EXPECT_EQ(node->getSize().Height, c.StoredH);
    // The half extent of the box is a sixth of the sum of the sides as requested, before a zero is
    // replaced. For 0 by 0 it is 0 although 1 by 1 is stored; for 3 by 3 it is 6 / 6 = 1.
    EXPECT_FLOAT_EQ(node->getBoundingBox().MaxEdge.X, c.Extent == 1 ? 1.0f : (c.W + c.H) / 6);
    EXPECT_FLOAT_EQ(node->getBoundingBox().MinEdge.Z, -node->getBoundingBox().MaxEdge.Z);
  }
  CBillboardSceneNode* node = billboard(vector3df(), dimension2d<float>(0, 2));
  // Y follows the same formula: (0 + 2) / 6 is a third. Had the stored width of 1 been used, it
  // would be a half.
  EXPECT_FLOAT_EQ(node->getBoundingBox().MaxEdge.Y, 1.0f / 3);
  // V is 1 on the lower corners and 0 on the upper ones, so the top row of the texture appears at
  // the top: vertex 0, lower right, has (1, 1) and vertex 3, upper left, has (0, 0).
  const float uv[4][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(node->getVertices()[i].TexCoord[0], uv[i][0]);
    EXPECT_EQ(node->getVertices()[i].TexCoord[1], uv[i][1]);
  }
  EXPECT_EQ(node->getMaterialCount(), 1u);
  EXPECT_EQ(node->getVertexStreams()->getVertexCount(), 4u);
  // The colour starts at byte 32 of a 36 byte vertex, which leaves it the last four bytes. The
  // streams are interleaved, so changing the vertex structure changes these numbers.
  EXPECT_EQ(node->getVertexStreams()->getStream(strova::video::EVA_COLOR0)->Offset, 32u);
  EXPECT_EQ(node->getVertexStreams()->getStream(strova::video::EVA_NORMAL)->Stride, 36u);
}

TEST_F(BillboardTextNodes, ColoursThroughAttributesAndClones) {
  CBillboardSceneNode* node = billboard(vector3df(1, 2, 3), dimension2d<float>(5, 6));
  const SColor red(255, 0, 0, 255), blue(0, 0, 255, 255), green(0, 255, 0, 255);
  node->setColor(red, blue);
  SColor top, bottom;
  node->getColor(top, bottom);
  EXPECT_EQ(top, red);
  EXPECT_EQ(bottom, blue);
  // Vertex 3 is an upper corner and takes the top colour; vertex 2 is a lower one and takes the
  // bottom colour.
  EXPECT_EQ(node->getVertices()[3].Colour, red);
  EXPECT_EQ(node->getVertices()[2].Colour, blue);

  strova::io::CAttributes* attributes = new strova::io::CAttributes();
  node->serializeAttributes(attributes, nullptr);
  EXPECT_EQ(attributes->getColor("Shade_Top"), red);
  EXPECT_EQ(attributes->getColor("Shade_Down"), blue);
  EXPECT_EQ(attributes->getFloat("Width"), 5.0f);
  EXPECT_EQ(attributes->getFloat("Height"), 6.0f);
  // Both shades are overwritten with a colour neither node has had, so green on the second node
  // can only have come from the attributes.
  attributes->setAttribute("Shade_Top", green);
  attributes->setAttribute("Shade_Down", green);
  CBillboardSceneNode* other = billboard(vector3df(), dimension2d<float>(1, 1));
  other->deserializeAttributes(attributes, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(other->getVertices()[i].Colour, green) << i;
  EXPECT_EQ(other->getSize().Width, 5.0f);
  // The second node was created 1 by 1. An extent of (5 + 6) / 6 shows that reading the attributes
  // also recomputes the box.
  EXPECT_FLOAT_EQ(other->getBoundingBox().MaxEdge.X, 11.0f / 6);
  attributes->drop();

  // The clone takes over size, position and the same material object, but its vertices are white:
  // the colours are not carried across.
  strova::scene::ISceneNode* copy = node->clone();
  ASSERT_TRUE(copy);
  CBillboardSceneNode* billboardCopy = static_cast<CBillboardSceneNode*>(copy);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(billboardCopy->getVertices()[i].Colour, SColor(0xFFFFFFFF)) << i;
  EXPECT_EQ(billboardCopy->getSize().Width, 5.0f);
  EXPECT_EQ(billboardCopy->getPosition(), vector3df(1, 2, 3));
  EXPECT_EQ(billboardCopy->getMaterial(0), node->getMaterial(0));
  // The caller owns the reference returned by clone and has to release it.
  copy->drop();
}

TEST_F(BillboardTextNodes, TheTextIsCentredOnTheProjectedPoint) {
  // The same eye, target, angle, aspect and depth range are given to glm below; the two sets must
  // stay in step or the projected points will differ.
  makeActiveCamera(vector3df(3, 4, -20), vector3df(0, 1, 5), 1.1f, 800.0f / 600.0f, 1.0f, 500.0f);
  const glm::mat4 view = glmView(vector3df(3, 4, -20), vector3df(0, 1, 5), vector3df(0, 1, 0));
  const glm::mat4 projection = glm::perspectiveLH_ZO(1.1f, 800.0f / 600.0f, 1.0f, 500.0f);
  boost::intrusive_ptr<RecordingFont> font(new RecordingFont(), false);
  const vector3df position(-4, 6, 12);
  CTextSceneNode* text = new CTextSceneNode(-1, font.get(), smgr->getSceneCollisionManager(), position, L"Lap 2",
                                            SColor(0x80FFFF00));
  smgr->getRootSceneNode()->addChild(text);
  text->drop();
  text->updateAbsolutePosition(false);
  // The second reference is the node's, so the label keeps its font alive.
  EXPECT_EQ(font->getReferenceCount(), 2);
  EXPECT_EQ(text->getAutomaticCulling(), strova::scene::ECT_OFF);
  text->render(nullptr);
  ASSERT_EQ(font->Draws.size(), 1u);
  const RecordingFont::SDraw& draw = font->Draws[0];
  // The viewport matches the 800 by 600 aspect used for the camera.
  const glm::vec3 window = glm::projectZO(toGlm(position), view, projection, glm::vec4(0, 0, 800, 600));
  EXPECT_NEAR(draw.Area.UpperLeftCorner.X, window.x, 1.01);
  // Window Y from glm grows upwards while screen Y grows downwards, hence 600 minus the value. The
  // tolerance is just over a pixel because the area holds whole numbers.
  EXPECT_NEAR(draw.Area.UpperLeftCorner.Y, 600 - window.y, 1.01);
  // The area is a single pixel, so it acts as an anchor point, and the two centring flags checked
  // below ask the font to spread the text around it.
  EXPECT_EQ(draw.Area.LowerRightCorner.X, draw.Area.UpperLeftCorner.X + 1);
  EXPECT_EQ(draw.Area.LowerRightCorner.Y, draw.Area.UpperLeftCorner.Y + 1);
  EXPECT_EQ(draw.Text, L"Lap 2");
  EXPECT_EQ(draw.Colour, SColor(0x80FFFF00));
  EXPECT_TRUE(draw.HCenter && draw.VCenter);
  EXPECT_FALSE(draw.Clipped);

  // The changes are made between two renders of one node, so the second entry shows that text and
  // colour are read anew on each draw.
  text->setText(L"Final lap");
  text->setTextColor(SColor(0xFF00FF00));
  text->render(nullptr);
  ASSERT_EQ(font->Draws.size(), 2u);
  EXPECT_EQ(font->Draws[1].Text, L"Final lap");
  EXPECT_EQ(font->Draws[1].Colour, SColor(0xFF00FF00));

  // Without a font or without a collision manager nothing is drawn.
  CTextSceneNode* bare = new CTextSceneNode(-1, font.get(), nullptr, position, L"x", SColor());
  bare->render(nullptr);
  bare->drop();
  CTextSceneNode* noFont = new CTextSceneNode(-1, nullptr, smgr->getSceneCollisionManager(), position, L"x", SColor());
  noFont->render(nullptr);
  noFont->drop();
  EXPECT_EQ(font->Draws.size(), 2u);
  EXPECT_EQ(font->NarrowDraws, 0);
}

TEST_F(BillboardTextNodes, TheDefaultFactoryMakesBothKinds) {
  strova::scene::CDefaultSceneNodeFactory factory(smgr, nullptr, nullptr);
  strova::scene::ISceneNode* made = factory.addSceneNode("billBoard", smgr->getRootSceneNode());
  ASSERT_TRUE(made);
  // The type is asserted before the cast, because static_cast performs no check of its own.
  ASSERT_EQ(made->getType(), strova::scene::ESNT_BILLBOARD);
  CBillboardSceneNode* bill = static_cast<CBillboardSceneNode*>(made);
  EXPECT_EQ(bill->getSize().Width, 1.0f);
  // A box of 0 beside a stored width of 1 is what the 0 by 0 case above gives, so the factory asks
  // for a billboard without a size.
  EXPECT_EQ(bill->getBoundingBox().MaxEdge.X, 0.0f);
  SColor top, bottom;
  bill->getColor(top, bottom);
  EXPECT_EQ(top, SColor(0xFFFFFFFF));
  EXPECT_EQ(bottom, SColor(0xFFFFFFFF));
  // The count of 1 is the parent's reference. The factory keeps none and hands none over, so the
  // pointer must not be dropped here.
  EXPECT_EQ(made->getReferenceCount(), 1);

  made = factory.addSceneNode("text", smgr->getRootSceneNode());
  ASSERT_TRUE(made);
  ASSERT_EQ(made->getType(), strova::scene::ESNT_TEXT);
  CTextSceneNode* text = static_cast<CTextSceneNode*>(made);
  EXPECT_STREQ(text->getText(), L"example");
  EXPECT_EQ(text->getTextColor(), SColor(0x64FFFFFF));
  EXPECT_EQ(made->getPosition(), vector3df(0, 0, 0));
}

}  // namespace
