// The scene node's life and its drawing pass: the texture and its render target, the
// material's texture parameter, the characters drawn into the texture while the stage is
// borrowed, and the attachment list.
#include "swfcore/display/scene_node.h"

#include "core/quaternion.h"
#include "scene/mesh/IMesh.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "swfcore/render/bitmap_info_ogl.h"
#include "swfcore/display/character.h"
#include "swfcore/as/player.h"
#include "swfcore/player_context.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "video/EPixelFormat.h"
#include "video/EShaderParameterTypes.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/texture/CTextureManager.h"

namespace swfcore {

using boost::intrusive_ptr;
using namespace strova::video;
using strova::core::dimension2d;
using strova::core::vector3df;
using strova::scene::ISceneNode;

const char* const scene_node::NODE_NAME = "swfcore_render_node";

namespace {

IVideoDriver* driver_of(player* p) {
  player_context* context = p ? p->get_context() : nullptr;
  return context ? context->m_video_driver : nullptr;
}

}  // namespace

scene_node::scene_node(player* p, ISceneNode* target, const dimension2d<int>& size)
    : ISceneNode(-1, vector3df(0, 0, 0), strova::core::quaternion(), vector3df(1, 1, 1)),
      m_target_node(target),
      m_texture_param_id(0xffff),
      m_corner_u0v1(0),
      m_corner_u0v0(0),
      m_corner_u1v1(0),
      m_corner_u1v0(0),
      m_bounding_box(-1, -1, -1, 1, 1, 1),
      m_player(p),
      m_last_cursor_x(-1),
      m_last_cursor_y(-1),
      m_world_mouse_x(-100000),
      m_world_mouse_y(-100000) {
  setName(NODE_NAME);
  // The corners are read once, in the mesh's own space. Picks apply the target's current
  // transformation to them, so a target that moves needs no second read.
  init_corners();

  IVideoDriver* driver = driver_of(p);
  CTextureManager* manager = driver ? driver->getTextureManager() : nullptr;
  if (manager && target) {
    // The target gets no mipmap chain: it is redrawn whole every frame.
    const bool mipmaps = (driver->getOptions() & IVideoDriver::EVDO_MIPMAPS) != 0;
    if (mipmaps) driver->setOption(IVideoDriver::EVDO_MIPMAPS, false);
    m_texture = manager->addTexture(size, target->getUID(), EPF_R8G8B8A8, true);
    if (mipmaps) driver->setOption(IVideoDriver::EVDO_MIPMAPS, true);
  }
  if (m_texture) make_render_target();

  strova::scene::IMeshSceneNode* mesh_node = dynamic_cast<strova::scene::IMeshSceneNode*>(target);
  intrusive_ptr<strova::scene::IMesh> mesh = mesh_node ? mesh_node->getMesh() : nullptr;
  intrusive_ptr<CMaterial> material = mesh && mesh->getMeshBufferCount() > 0 ? mesh->getMaterial(0) : nullptr;
  if (material && material->Renderer) {
    m_texture_param_id = material->Renderer->getParameterID(EPST_TEXTURE, 0);
    // Set once for the node's life: each drawing pass redraws the contents of this same texture,
    // so the material needs no further update. An id of 0xffff is taken as no such parameter, and
    // the material is left as it is.
    if (m_texture_param_id != 0xffff) material->setParameter(m_texture_param_id, 0u, m_texture);
  }
}

scene_node::~scene_node() {
  // Characters still attached lose their link, so that none reads a node that is gone.
  clear_characters();
  m_draw_list.reserve(0);
  m_characters.reserve(0);
  m_render_target = nullptr;
  m_texture = nullptr;
}

void scene_node::make_render_target() {
  m_render_target = bitmap_info_ogl::create_render_target(driver_of(m_player), m_texture);
}

void scene_node::clear_characters() {
  for (int i = 0; i < m_characters.size(); ++i) {
    character::custom* record = m_characters[i]->get_custom();
    // Only a link to this node is cleared; a character whose record names another node keeps it.
    if (record && record->m_scene_node == this) record->m_scene_node = nullptr;
  }
  m_characters.resize(0);
}

void scene_node::add_character(character* ch) {
  // remove_character takes out one entry, so a second one for the same character would stay behind
  // as a dangling pointer once the character dies.
  for (int i = 0; i < m_characters.size(); ++i)
    if (m_characters[i] == ch) return;
  m_characters.push_back(ch);
}

void scene_node::remove_character(character* ch) {
  for (int i = 0; i < m_characters.size(); ++i) {
    if (m_characters[i] != ch) continue;
    m_characters.remove(i);
    return;
  }
}

void scene_node::build_dlist(character* ch) {
  // A hidden clip, or one whose world colour transform has a negative value here, cuts off its
  // whole subtree, attached descendants included.
  if (!ch || !ch->get_visible() || ch->get_world_cxform().m_[3][0] < 0) return;
  const character::custom* record = ch->get_custom();
  // The parent goes in ahead of its children, which keeps drawing order. The walk goes on below an
  // attached clip, because an attached descendant keeps its own link while the ancestor displays
  // and so needs its own entry.
  if (record && record->m_scene_node == this) m_draw_list.push_back(ch);
  sprite_instance* clip = cast_to<sprite_instance>(ch);
  if (!clip) return;
  display_list& children = clip->get_display_list();
  for (int i = 0; i < children.size(); ++i) build_dlist(children.get_character(i));
}

bool scene_node::onRegisterSceneNode() {
  bool any_visible = false;
  // With nothing visible the pass ends before the clear, so the texture keeps its last picture.
  for (int i = 0; i < m_characters.size() && !any_visible; ++i) any_visible = m_characters[i]->get_visible();
  if (!any_visible) return false;
  IVideoDriver* driver = driver_of(m_player);
  root* stage = m_player ? m_player->get_root() : nullptr;
  if (!driver || !m_render_target || !stage) return false;
  // The player's link to the stage is weak; this reference keeps the stage alive until its
  // viewport is back in place.
  smart_ptr<root> hold(stage);

  m_draw_list.resize(0);
  // A lone character has just passed the visibility test and needs no ordering. With several,
  // m_characters is in order of attachment, so the movie tree is walked to get drawing order.
  if (m_characters.size() == 1)
    m_draw_list.push_back(m_characters[0]);
  else
    build_dlist(stage->get_root_movie());

  // Every early return lies above this push, so the pop at the end matches it. The clear must
  // follow the push to act on the node's target and not on the previous one.
  driver->pushRenderTarget(m_render_target);
  driver->clearBuffers(1);

  const int viewport_x0 = stage->get_viewport_x0(), viewport_y0 = stage->get_viewport_y0();
  const int viewport_width = stage->get_viewport_width(), viewport_height = stage->get_viewport_height();
  const int display_x0 = stage->get_display_x0(), display_y0 = stage->get_display_y0();
  const int display_width = stage->get_display_width(), display_height = stage->get_display_height();
  const float pixel_scale = stage->get_pixel_scale();
  stage->set_display_viewport(0, 0, static_cast<int>(m_texture->getWidth()), static_cast<int>(m_texture->getHeight()));
  stage->begin_display();
  for (int i = 0; i < m_draw_list.size(); ++i) {
    // Clips that belong to a node draw nothing on the screen: the link is cleared for the
    // call so that they draw here.
    smart_ptr<character> ch(m_draw_list[i]);
    character::custom* record = ch->get_or_make_custom();
    scene_node* link = record->m_scene_node;
    record->m_scene_node = nullptr;
    ch->display();
    // Put back right after the call, so that an entry drawn later, or the screen pass, finds this
    // character still linked to its node.
    record->m_scene_node = link;
  }
  stage->end_display();
  stage->set_display_viewport(viewport_x0, viewport_y0, viewport_width, viewport_height);
  // Comes after the viewport call, so that the saved bounds and pixel scale win over whatever that
  // call made of them.
  stage->restore_display_bounds(display_x0, display_y0, display_width, display_height, pixel_scale);

  driver->popRenderTarget();
  return true;
}

}  // namespace swfcore
