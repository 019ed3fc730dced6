// The link between a display instance and the 3D scene node that shows it on a mesh.
#include "scene/ISceneNode.h"
#include "swfcore/display/character.h"
#include "swfcore/display/scene_node.h"

namespace swfcore {

void character::attach_scene_node(strova::scene::ISceneNode* node, const strova::core::dimension2d<int>& size,
                                  bool reset) {
  if (!node) return;
  custom* record = get_or_make_custom();
  scene_node* shown = dynamic_cast<scene_node*>(node->getSceneNodeFromName(scene_node::NODE_NAME));
  if (!shown) {
    shown = new scene_node(get_player(), node, size);
    node->addChild(shown);
    shown->drop();  // the mesh node holds it now
  } else if (reset) {
    shown->clear_characters();
  }
  // A node this instance leaves keeps no pointer to it.
  if (record->m_scene_node && record->m_scene_node != shown) detach_scene_node();
  record->m_scene_node = shown;
  shown->add_character(this);
}

void character::detach_scene_node() {
  if (!m_custom || !m_custom->m_scene_node) return;
  m_custom->m_scene_node->remove_character(this);
  m_custom->m_scene_node = nullptr;
}

scene_node* character::find_scene_node() {
  for (character* ch = this; ch; ch = ch->get_parent())
    if (ch->get_custom() && ch->get_custom()->m_scene_node) return ch->get_custom()->m_scene_node;
  return nullptr;
}

}  // namespace swfcore
