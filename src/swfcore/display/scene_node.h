// A node of the 3D scene that shows Flash characters on the first quad of another node's
// mesh. Each time the scene manager registers it for a frame, it draws the characters
// attached to it into a render target of its own, whose texture is the texture parameter of
// the mesh's material; and it turns the cursor into movie coordinates by casting a ray from
// the active camera through the cursor onto the quad and reading the hit's texture
// coordinates.
//
//   ch->attach_scene_node(mesh_node, dimension2d<int>(256, 256), false);  // makes the node
//   smgr->drawAll(nullptr);   // the node draws ch into its texture, the mesh shows it
//   ch->get_member("_xmouse") // the cursor picked on the quad, in ch's coordinates
//   ch->detach_scene_node();
//
// Attached characters keep their placement from the movie but are drawn only here: movie
// clips that belong to a node draw nothing on the screen, and the mouse positions they and
// their descendants read come from the pick. The quad is taken to be a parallelogram whose
// texture spans [0, 1] x [0, 1].
//
// The node lives as a child of the mesh node, which owns it: it holds no reference on that
// node (one would keep both alive for ever). Characters are held by plain pointers: a
// character that dies leaves the node's list, and a node that dies, or drops its list on
// a reset, clears the link of the characters it held. Render thread only, inside the scene manager's registration
// pass, while the player is not drawing elsewhere (the stage's viewport is borrowed).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "base/array.h"
#include "core/CMatrix4.h"
#include "core/aabbox3d.h"
#include "core/dimension2d.h"
#include "core/line3d.h"
#include "core/triangle3d.h"
#include "core/vector3d.h"
#include "scene/ISceneNode.h"
#include "swfcore/point.h"
#include "video/IRenderTarget.h"
#include "video/ITexture.h"

namespace strova {
namespace scene {
class IMesh;
}
}  // namespace strova

namespace swfcore {

class character;
class player;

class scene_node : public strova::scene::ISceneNode {
 public:
  static const char* const NODE_NAME;  // "swfcore_render_node"

  // The node over target's mesh for p's characters, with a size x size texture.
  scene_node(player* p, strova::scene::ISceneNode* target, const strova::core::dimension2d<int>& size);
  ~scene_node() override;

  // Draws the attached characters into the texture; true when it drew.
  bool onRegisterSceneNode() override;
  // The node has no geometry of its own.
  void render(void*) override {}
  const strova::core::aabbox3df& getBoundingBox() const override { return m_bounding_box; }

  // The picked mouse position in movie pixels, truncated (-100000 when the ray misses).
  void get_world_mouse(int& x, int& y);
  // The picked mouse position in twips, in the parent space of ch when it has a parent.
  void get_local_mouse(character* ch, float& x, float& y);
  // The texture coordinates where the ray first meets the quad; false when it misses.
  bool get_collision_uv(const strova::core::line3df& ray, point& uv);
  // Picks the cursor again when it or the target node moved since the last pick.
  void update_inverse_transform();
  // Appends to the draw list, in drawing order, the visible characters under ch attached here.
  void build_dlist(character* ch);
  // Reads the first two triangles of the target's mesh and classifies their corners.
  void init_corners();
  // The texture coordinates of the first count indexed corners of mesh buffer 0, each
  // triangle's in the selector's corner order.
  void collect_uvs(strova::scene::IMesh* mesh, point* uvs, unsigned count);

  // Attachment, kept by character's attach_scene_node and detach_scene_node: a character is
  // listed here exactly while its side record links it to this node, and at most once.
  void add_character(character* ch);
  void remove_character(character* ch);
  // Empties the list; the characters dropped lose their link and draw on the screen again.
  void clear_characters();
  const array<character*>& get_characters() const { return m_characters; }

  strova::scene::ISceneNode* m_target_node;
  boost::intrusive_ptr<strova::video::ITexture> m_texture;
  boost::intrusive_ptr<strova::video::IRenderTarget> m_render_target;
  uint16_t m_texture_param_id;
  strova::core::triangle3df m_triangles[2];
  strova::core::vector3df m_corners[6];
  uint16_t m_corner_u0v1, m_corner_u0v0, m_corner_u1v1, m_corner_u1v0;
  strova::core::CMatrix4<float> m_last_transform;
  strova::core::aabbox3df m_bounding_box;
  player* m_player;
  array<character*> m_characters;
  array<character*> m_draw_list;
  float m_last_cursor_x, m_last_cursor_y;
  float m_world_mouse_x, m_world_mouse_y;

 private:
  // The target node while this node is still its child, else null (the target may be gone).
  strova::scene::ISceneNode* target() const { return getParent() == m_target_node ? m_target_node : nullptr; }
  // The render target over the texture, with a depth buffer for the masks.
  void make_render_target();
};

}  // namespace swfcore
