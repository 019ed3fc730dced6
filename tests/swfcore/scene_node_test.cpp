// The scene node on Mesa: a movie clip of a four-colour bitmap attached to a quad mesh node
// in a scene with a perspective camera, drawn by the scene manager into the node's texture
// and shown by the quad (read back with glReadPixels); the cursor picked on the quad against
// glm's unprojection; detaching, and the stage's placement kept across the pass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "engine/scene/SceneGLHelpers.h"
#include "handler_gl_fixture.h"
#include "scene/CCameraSceneNode.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfWriter.h"
#include "support/scene/BatchSamples.h"
#include "support/scene/CTestMesh.h"
#include "swfcore/as/as_value.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/event_id.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/player_context.h"
#include "swfcore/render/render_handler_strova.h"
#include "swfcore/display/root.h"
#include "swfcore/display/scene_node.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/standard_member.h"
#include "swfcore/tag_loaders.h"
#include "swfcore/movie/tag_table.h"
#include "video/IMultipleRenderTarget.h"

namespace swfcore {
namespace {

using boost::intrusive_ptr;
using namespace strova::video;
using strova::core::dimension2d;
using strova::core::vector3df;
using strova::video::test::rgba;

// The bitmap's four texels, top left, top right, bottom left, bottom right.
const uint32_t TopLeft = rgba(255, 0, 0, 255), TopRight = rgba(0, 255, 0, 255), BottomLeft = rgba(0, 0, 255, 255),
               BottomRight = rgba(255, 255, 255, 255);
// The quad: x from -4 to 4, y from -3 to 3 at z = 0, texture (0, 0) at the top left.
const float QuadHalfWidth = 4, QuadHalfHeight = 3;
const glm::vec3 Eye(0, 0, -5);
// The movie is 64 x 64 pixels, the stage's viewport twice that.
const int MoviePixels = 64, StagePixels = 128;

// An 8 x 8 bitmap of four 4 x 4 blocks, so that filtering keeps each block's middle.
const int BitmapPixels = 8;
kestrtest::SwfTag picture() {
  kestrtest::SwfLosslessBitmap bitmap;
  bitmap.width = bitmap.height = BitmapPixels;
  for (int y = 0; y < BitmapPixels; ++y)
    for (int x = 0; x < BitmapPixels; ++x) {
      const bool right = x >= BitmapPixels / 2, bottom = y >= BitmapPixels / 2;
      const uint32_t c = bottom ? (right ? BottomRight : BottomLeft) : (right ? TopRight : TopLeft);
      const std::vector<unsigned char> texel = {255, static_cast<unsigned char>(c & 255),
                                                static_cast<unsigned char>((c >> 8) & 255),
                                                static_cast<unsigned char>((c >> 16) & 255)};
      bitmap.data.insert(bitmap.data.end(), texel.begin(), texel.end());
    }
  return {20, kestrtest::writeLosslessBitmap(bitmap), true};
}

kestrtest::SwfTag place(int id, const char* name, float scale) {
  kestrtest::SwfPlacement placement;
  placement.characterId = id;
  placement.name = name;
  if (scale != 1) {
    placement.hasMatrix = true;
    placement.matrix.hasScale = true;
    placement.matrix.scaleX = placement.matrix.scaleY = static_cast<int32_t>(scale * 65536);
  }
  return {26, kestrtest::writePlacement(placement), true};
}

// Sprite 2 holds the bitmap scaled to the whole frame; the root places it as "clip" and,
// half a frame to the right, as "other".
std::vector<unsigned char> movieBytes() {
  const float scale = static_cast<float>(MoviePixels / BitmapPixels);
  const kestrtest::SwfTag sprite = kestrtest::spriteTag(2, 1, {place(1, nullptr, scale), kestrtest::SwfTag{1, {}}});
  kestrtest::SwfHeader header;
  header.frame = {0, MoviePixels * 20, 0, MoviePixels * 20};
  kestrtest::SwfPlacement other;
  other.depth = 2;
  other.characterId = 2;
  other.name = "other";
  other.hasMatrix = true;
  other.matrix.translateX = MoviePixels * 10;
  return kestrtest::writeSwfFile(header,
                                 {picture(), sprite, place(2, "clip", 1),
                                  {26, kestrtest::writePlacement(other), true}, {1, {}}, {0, {}}},
                                 false);
}

class SceneNodeTest : public test::HandlerGLFixture {
 protected:
  void SetUp() override {
    HandlerGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_installed.reset(new kestrtest::InstalledRenderHandler(m_handler.get()));

    standard_method_map_init();
    ensure_loaders_registered();
    m_context = new (swf::MEMHINT_DEFAULT) player_context();
    m_context->m_video_driver = driver();
    m_player = new (swf::MEMHINT_DEFAULT) player(m_context.get_ptr());
    m_bytes = movieBytes();
    m_movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(m_player.get_ptr(), 0, 1);
    m_movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(m_bytes.size()),
                                                     m_bytes.data()));
    // The bitmap enters the dictionary as a placeable character that draws itself.
    for (auto it = m_movie->m_bitmap_characters.begin(); !it.at_end(); ++it)
      m_movie->add_character(it->first, static_cast<character_def*>(it->second.get_ptr()));
    m_stage = m_movie->create_instance();
    ASSERT_TRUE(m_stage);
    m_stage->set_display_viewport(0, 0, StagePixels, StagePixels);
    sprite_instance* movie = cast_to<sprite_instance>(m_stage->get_root_movie());
    ASSERT_NE(nullptr, movie);
    m_clip = cast_to<sprite_instance>(movie->get_display_list().get_character(0));
    m_other = cast_to<sprite_instance>(movie->get_display_list().get_character(1));
    ASSERT_NE(nullptr, m_clip);
    ASSERT_NE(nullptr, m_other);

    m_smgr = new strova::scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
    m_camera = new strova::scene::CCameraSceneNode(-1, vector3df(Eye.x, Eye.y, Eye.z), vector3df(0, 0, 0), false);
    m_smgr->getRootSceneNode()->addChild(m_camera);
    m_camera->drop();
    m_smgr->setActiveCamera(m_camera);
    m_quad = addQuad();
  }
  void TearDown() override {
    if (m_smgr) m_smgr->drop();
    m_quadMaterial = nullptr;
    m_clip = m_other = nullptr;
    m_mesh = nullptr;
    if (m_stage && m_stage->get_root_movie()) m_stage->get_root_movie()->clear_display_objects();
    m_stage = nullptr;
    m_movie = nullptr;
    m_player = nullptr;
    m_context = nullptr;
    clears_tag_loaders();
    clear_standard_method_map();
    clear_standard_fnames();
    clear_standard_property_map();
    clear_shared_libs();
    m_installed.reset();
    HandlerGLFixture::TearDown();
  }

  // The quad as two indexed triangles (top left, bottom left, bottom right; top left,
  // bottom right, top right), white, drawn with its texture.
  strova::scene::CMeshSceneNode* addQuad() {
    kestrtest::CVertexBytes v(
        {{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_COLOR0, EVAVT_UBYTE, 4}, {EVA_TEXCOORD0, EVAVT_FLOAT, 2}});
    v.add({-QuadHalfWidth, QuadHalfHeight, 0, 255, 255, 255, 255, 0, 0});
    v.add({QuadHalfWidth, QuadHalfHeight, 0, 255, 255, 255, 255, 1, 0});
    v.add({QuadHalfWidth, -QuadHalfHeight, 0, 255, 255, 255, 255, 1, 1});
    v.add({-QuadHalfWidth, -QuadHalfHeight, 0, 255, 255, 255, 255, 0, 1});
    m_quadMaterial =
        material(program("quad", strova::video::test::TexturedVertex, strova::video::test::TexturedFragment));
    intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
    mesh->addBuffer(kestrtest::makeMeshBuffer(driver(), v, {0, 3, 2, 0, 2, 1}, EPT_TRIANGLES), m_quadMaterial);
    mesh->Box = strova::core::aabbox3d<float>(-QuadHalfWidth, -QuadHalfHeight, 0, QuadHalfWidth, QuadHalfHeight, 0);
    m_mesh = mesh;
    strova::scene::CMeshSceneNode* node =
        new strova::scene::CMeshSceneNode(mesh, -1, vector3df(0, 0, 0), strova::core::quaternion(), vector3df(1, 1, 1));
    m_smgr->getRootSceneNode()->addChild(node);
    node->drop();
    return node;
  }
  scene_node* attach(character* ch = nullptr, bool reset = false) {
    (ch ? ch : m_clip)->attach_scene_node(m_quad, dimension2d<int>(MoviePixels, MoviePixels), reset);
    return dynamic_cast<scene_node*>(m_quad->getSceneNodeFromName("swfcore_render_node"));
  }
  std::vector<uint8_t> frame() {
    calls().clear();
    kestrtest::drawSceneFrame(m_smgr, driver());
    return readScreen();
  }
  std::vector<uint8_t> movieOnScreen() {
    driver()->beginScene();
    driver()->clearBuffers(3);
    m_stage->display();
    driver()->endScene();
    return readScreen();
  }

  glm::mat4 viewProjection() const {
    return glm::perspectiveLH_ZO(m_camera->getFOV(), m_camera->getAspectRatio(), m_camera->getNearValue(),
                                 m_camera->getFarValue()) *
           kestrtest::engineView(Eye, glm::vec3(0, 0, 0));
  }
  // Where the texture point (u, v) of the quad, moved by offset, lands on the screen.
  glm::ivec2 onScreen(float u, float v, const glm::vec3& offset = glm::vec3(0)) const {
    const glm::vec3 p(-QuadHalfWidth + 2 * QuadHalfWidth * u, QuadHalfHeight - 2 * QuadHalfHeight * v, 0);
    const glm::vec2 s = kestrtest::projectToScreen(viewProjection(), p + offset, Width, Height);
    return glm::ivec2(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  // The quad's texture coordinates under a cursor pixel: glm unprojects the pixel's ray and
  // meets the quad's plane; (-1, -1) off the quad.
  glm::vec2 pickedUV(int x, int y, const glm::vec3& offset) const {
    const glm::mat4 view = kestrtest::engineView(Eye, glm::vec3(0, 0, 0));
    const glm::mat4 projection = glm::perspectiveLH_ZO(m_camera->getFOV(), m_camera->getAspectRatio(),
                                                       m_camera->getNearValue(), m_camera->getFarValue());
    const glm::vec4 viewport(0, 0, Width, Height);
    const glm::vec3 nearPoint = glm::unProjectZO(glm::vec3(x, Height - y, 0), view, projection, viewport);
    const glm::vec3 farPoint = glm::unProjectZO(glm::vec3(x, Height - y, 1), view, projection, viewport);
    const float t = (offset.z - nearPoint.z) / (farPoint.z - nearPoint.z);
    const glm::vec3 hit = nearPoint + t * (farPoint - nearPoint) - offset;
    const glm::vec2 uv((hit.x + QuadHalfWidth) / (2 * QuadHalfWidth), (QuadHalfHeight - hit.y) / (2 * QuadHalfHeight));
    if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) return glm::vec2(-1, -1);
    return uv;
  }

  std::unique_ptr<kestrtest::InstalledRenderHandler> m_installed;
  smart_ptr<player_context> m_context;
  smart_ptr<player> m_player;
  std::vector<unsigned char> m_bytes;
  smart_ptr<movie_def_impl> m_movie;
  smart_ptr<root> m_stage;
  sprite_instance* m_clip = nullptr;
  sprite_instance* m_other = nullptr;
  intrusive_ptr<kestrtest::CTestMesh> m_mesh;
  strova::scene::CSceneManager* m_smgr = nullptr;
  strova::scene::CCameraSceneNode* m_camera = nullptr;
  strova::scene::CMeshSceneNode* m_quad = nullptr;
  intrusive_ptr<CMaterial> m_quadMaterial;
};

TEST_F(SceneNodeTest, TheQuadShowsTheAttachedClipAndTheScreenNoLonger) {
  const std::vector<uint8_t> before = movieOnScreen();
  EXPECT_EQ(TopLeft, pixel(before, Width, 2, 2));  // the stage maps the movie's top left there

  scene_node* node = attach();
  ASSERT_NE(nullptr, node);
  EXPECT_EQ(node, m_clip->get_custom()->m_scene_node);
  EXPECT_NE(0xffff, node->m_texture_param_id);
  ASSERT_TRUE(node->m_texture);
  EXPECT_EQ(static_cast<uint32_t>(MoviePixels), node->m_texture->getWidth());
  EXPECT_NE(nullptr, dynamic_cast<IMultipleRenderTarget*>(node->m_render_target.get()));  // colour and depth
  // The corners by their texture coordinates, in the selector's order (BR BL TL, TR BR TL).
  EXPECT_EQ(5, node->m_corner_u0v0);
  EXPECT_EQ(1, node->m_corner_u0v1);
  EXPECT_EQ(3, node->m_corner_u1v0);
  EXPECT_EQ(4, node->m_corner_u1v1);

  const std::vector<uint8_t> screen = frame();
  struct Row {
    float u, v;
    uint32_t colour;
  };
  const Row rows[] = {{0.25f, 0.25f, TopLeft}, {0.75f, 0.25f, TopRight}, {0.25f, 0.75f, BottomLeft},
                      {0.75f, 0.75f, BottomRight}};
  for (const Row& r : rows) {
    const glm::ivec2 at = onScreen(r.u, r.v);
    SCOPED_TRACE(testing::Message() << r.u << " " << r.v << " at " << at.x << "," << at.y);
    EXPECT_TRUE(near(r.colour, pixel(screen, Width, at.x, at.y), 2)) << std::hex << pixel(screen, Width, at.x, at.y);
  }
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(screen, Width, 1, 1));  // off the quad

  // Attached, the clip draws nothing on the screen.
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(movieOnScreen(), Width, 2, 2));
}

TEST_F(SceneNodeTest, APassLeavesTheStagePlacementAsItWas) {
  m_stage->set_display_bounds(0, 16, StagePixels, 96, root::SCALE_FIT);
  const int x0 = m_stage->get_display_x0(), y0 = m_stage->get_display_y0();
  const int w = m_stage->get_display_width(), h = m_stage->get_display_height();
  const float scale = m_stage->get_pixel_scale();
  as_value viewport;
  ASSERT_TRUE(m_player->get_global()->get_member(bx_stringi("Viewport"), &viewport));
  as_value xMin;
  viewport.to_object()->get_member(bx_stringi("xMin"), &xMin);

  ASSERT_NE(nullptr, attach());
  frame();
  EXPECT_EQ(0, m_stage->get_viewport_x0());
  EXPECT_EQ(StagePixels, m_stage->get_viewport_width());
  EXPECT_EQ(StagePixels, m_stage->get_viewport_height());
  EXPECT_EQ(x0, m_stage->get_display_x0());
  EXPECT_EQ(y0, m_stage->get_display_y0());
  EXPECT_EQ(w, m_stage->get_display_width());
  EXPECT_EQ(h, m_stage->get_display_height());
  EXPECT_EQ(scale, m_stage->get_pixel_scale());
  as_value after, afterMin;
  ASSERT_TRUE(m_player->get_global()->get_member(bx_stringi("Viewport"), &after));
  after.to_object()->get_member(bx_stringi("xMin"), &afterMin);
  EXPECT_EQ(xMin.to_number(), afterMin.to_number());
}

TEST_F(SceneNodeTest, TheCursorIsPickedOnTheQuadIntoMoviePixels) {
  scene_node* node = attach();
  ASSERT_NE(nullptr, node);
  frame();
  struct Row {
    int x, y;          // cursor, screen pixels
    glm::vec3 offset;  // of the quad node
  };
  const Row rows[] = {{32, 16, {0, 0, 0}}, {24, 10, {0, 0, 0}}, {40, 22, {0, 0, 0}}, {20, 20, {0, 0, 0}},
                      {1, 1, {0, 0, 0}},   {24, 10, {1, 0.5f, 0}}, {24, 10, {1, 0.5f, 2}}, {60, 2, {0, 0, 0}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " quad at " << r.offset.x << "," << r.offset.y << ","
                                    << r.offset.z);
    m_quad->setPosition(vector3df(r.offset.x, r.offset.y, r.offset.z));
    m_quad->updateAbsolutePosition(false);
    m_stage->m_cursor_x = static_cast<float>(r.x);
    m_stage->m_cursor_y = static_cast<float>(r.y);
    const glm::vec2 uv = pickedUV(r.x, r.y, r.offset);
    int x = 0, y = 0;
    node->get_world_mouse(x, y);
    character* hit = m_clip->get_topmost_mouse_entity(0, 0);
    as_value xmouse;
    ASSERT_TRUE(m_clip->get_member(bx_stringi("_xmouse"), &xmouse));
    if (uv.x < 0) {
      EXPECT_EQ(-100000, x);
      EXPECT_EQ(-100000, y);
      EXPECT_EQ(nullptr, hit);
      continue;
    }
    // The stage's viewport is twice the movie: u x 128 screen pixels are u x 64 movie pixels.
    EXPECT_NEAR(uv.x * MoviePixels, node->m_world_mouse_x, 0.01);
    EXPECT_NEAR(uv.y * MoviePixels, node->m_world_mouse_y, 0.01);
    EXPECT_EQ(static_cast<int>(node->m_world_mouse_x), x);
    EXPECT_EQ(static_cast<int>(node->m_world_mouse_y), y);
    EXPECT_EQ(x, xmouse.to_number());
    EXPECT_NE(nullptr, hit);  // the bitmap covers the whole quad
  }

  // A drag with the centre locked puts the clip's origin under the picked mouse.
  m_quad->setPosition(vector3df(0, 0, 0));
  m_quad->updateAbsolutePosition(false);
  m_stage->m_cursor_x = 24;
  m_stage->m_cursor_y = 10;
  int x = 0, y = 0;
  node->get_world_mouse(x, y);
  m_stage->start_drag(m_clip, true, false, rect());
  m_clip->do_mouse_drag();
  m_stage->stop_drag();
  EXPECT_EQ(x * 20.0f, m_clip->get_matrix().m_[0][2]);
  EXPECT_EQ(y * 20.0f, m_clip->get_matrix().m_[1][2]);
}

TEST_F(SceneNodeTest, DetachingStopsTheDrawingIntoTheNode) {
  scene_node* node = attach();
  ASSERT_NE(nullptr, node);
  frame();
  const unsigned int attachedDraws = calls().count("glDrawElements");
  const glm::ivec2 topLeft = onScreen(0.25f, 0.25f);

  m_clip->detach_scene_node();
  EXPECT_EQ(nullptr, m_clip->get_custom()->m_scene_node);
  EXPECT_EQ(0, node->get_characters().size());
  // The clip moves off the texture's top left, yet the quad keeps the last drawn texture.
  matrix moved = m_clip->get_matrix();
  moved.m_[0][2] = MoviePixels * 20;
  m_clip->set_matrix(moved);
  const std::vector<uint8_t> screen = frame();
  EXPECT_LT(calls().count("glDrawElements"), attachedDraws);
  EXPECT_TRUE(near(TopLeft, pixel(screen, Width, topLeft.x, topLeft.y), 2));
  EXPECT_FALSE(node->onRegisterSceneNode());

  // On the stage again, drawn moved.
  const std::vector<uint8_t> stage = movieOnScreen();
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(stage, Width, 2, 2));
}

TEST_F(SceneNodeTest, WithTwoAttachedTheMovieIsWalkedForTheVisibleOnes) {
  scene_node* node = attach();
  ASSERT_EQ(node, attach(m_other));
  ASSERT_EQ(2, node->get_characters().size());
  const glm::ivec2 clipTopLeft = onScreen(0.25f, 0.25f), otherTopLeft = onScreen(0.625f, 0.25f);

  // "other" lies over the right half of "clip".
  std::vector<uint8_t> screen = frame();
  EXPECT_TRUE(near(TopLeft, pixel(screen, Width, clipTopLeft.x, clipTopLeft.y), 2));
  EXPECT_TRUE(near(TopLeft, pixel(screen, Width, otherTopLeft.x, otherTopLeft.y), 2));
  ASSERT_EQ(2, node->m_draw_list.size());
  EXPECT_EQ(m_clip, node->m_draw_list[0]);  // display-list order
  EXPECT_EQ(m_other, node->m_draw_list[1]);

  m_clip->set_visible(false);
  screen = frame();
  ASSERT_EQ(1, node->m_draw_list.size());
  EXPECT_EQ(m_other, node->m_draw_list[0]);
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(screen, Width, clipTopLeft.x, clipTopLeft.y));
  EXPECT_TRUE(near(TopLeft, pixel(screen, Width, otherTopLeft.x, otherTopLeft.y), 2));

  // Attaching with reset leaves the new character alone on the node; the others draw on
  // the screen again.
  m_clip->set_visible(true);
  attach(m_clip, true);
  EXPECT_EQ(1, node->get_characters().size());
  EXPECT_EQ(nullptr, m_other->get_custom()->m_scene_node);
}

// The node lives as the mesh node's child and holds no reference back: removing the mesh
// node from the scene frees both, and the characters lose their link. A character that
// dies leaves the node's list.
TEST_F(SceneNodeTest, NodeAndCharactersLetGoOfEachOther) {
  scene_node* node = attach();
  ASSERT_NE(nullptr, node);
  {
    smart_ptr<character> passing(new (swf::MEMHINT_DEFAULT) character(m_player.get_ptr(), nullptr, 5, 3));
    attach(passing.get_ptr());
    attach(passing.get_ptr());  // listed once
    EXPECT_EQ(2, node->get_characters().size());
    // The heap lets go of it, as a collection would.
    for (int i = 0; i < m_player->m_heap.size(); ++i)
      if (m_player->m_heap[i].get_ptr() == passing.get_ptr()) m_player->m_heap.remove(i--);
  }
  ASSERT_EQ(1, node->get_characters().size());
  EXPECT_EQ(m_clip, node->get_characters()[0]);

  EXPECT_EQ(2, m_mesh->getReferenceCount());  // this test's and the mesh node's
  m_quad->remove();
  m_quad = nullptr;
  EXPECT_EQ(1, m_mesh->getReferenceCount());
  EXPECT_EQ(nullptr, m_clip->get_custom()->m_scene_node);
  EXPECT_EQ(TopLeft, pixel(movieOnScreen(), Width, 2, 2));
}

}  // namespace
}  // namespace swfcore
