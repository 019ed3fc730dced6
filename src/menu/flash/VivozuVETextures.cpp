// Engine textures shown in a movie: a character replaced by a bitmap of the texture, or an
// exported bitmap whose every instance takes the texture.
#include "menu/flash/CharacterKinds.h"
#include "menu/flash/VivozuVE.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/render.h"

using swfcore::character;

character* VivozuVE::SetTexture(const char* path, strova::video::ITexture* texture, bool fit) {
  character* ch = Find(path);
  if (!ch || !texture || !m_player) return nullptr;
  // Only a clip on a display list can put another character in its place.
  swfcore::sprite_instance* clip = vivozu::AsSprite(ch);
  if (!clip || !clip->get_parent()) return nullptr;
  swfcore::smart_ptr<swfcore::bitmap_info> bitmap(swfcore::render::create_bitmap_info_texture(texture));
  if (!bitmap) return nullptr;
  swfcore::smart_ptr<swfcore::bitmap_character> def(
      new (swf::MEMHINT_DEFAULT) swfcore::bitmap_character(m_player.get_ptr(), bitmap.get_ptr()));
  if (fit) {
    swfcore::rect bound;
    ch->get_bound(&bound);
    if (bound.m_x_min <= bound.m_x_max && bound.m_y_min <= bound.m_y_max) {
      swfcore::matrix inverse;
      inverse.set_inverse(ch->get_matrix());
      inverse.transform(&bound);
      def->m_bound = bound;
    }
  }
  return clip->replace_me(def.get_ptr());
}

bool VivozuVE::ReplaceTexture(const char* exportName, strova::video::ITexture* texture) {
  character* rootClip = GetFlashRoot();
  if (!rootClip || !exportName) return false;
  // The root movie clip answers from its movie definition's exports.
  swfcore::character_def* resource = rootClip->find_exported_resource(swfcore::bx_string(exportName));
  swfcore::bitmap_character* bitmap = resource ? swfcore::cast_to<swfcore::bitmap_character>(resource) : nullptr;
  if (!bitmap || !bitmap->get_bitmap_info()) return false;
  bitmap->get_bitmap_info()->set_texture(texture);
  return true;
}
