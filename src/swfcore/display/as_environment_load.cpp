// loadMovie and unloadMovie on a target character: unloading, a movie or an image put in
// the target's place. Names come from movies, so only the data folder is reachable.
#include <cstring>

#include "base/bx_log.h"
#include "kestrbase/file/DataFolder.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/display/character.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/movie/movie_info_loaders.h"
#include "swfcore/as/player.h"
#include "swfcore/player_context.h"
#include "swfcore/render.h"
#include "swfcore/movie/texture_substitution.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

namespace swfcore {

namespace {

// An image file as a plain instance in the target's place inside its parent.
character* load_image(player* owner, character* target, const bx_string& full_url) {
  // The parent link is weak, so this reference keeps the parent alive while its display list
  // changes.
  smart_ptr<character> parent(target->get_parent());
  if (!parent) {
    log_error("character can't replace _root\n");
    return nullptr;
  }
  strova::video::ITexture* texture = nullptr;
  boost::intrusive_ptr<strova::video::ITexture> managed;
  // The registered callback is asked first, and its texture is passed on as a raw pointer. The
  // driver's texture manager is used only when there is no callback or it returns null.
  if (texture_loader_callback callback = get_texture_loader_callback()) texture = callback(full_url.c_str(), 0, 0);
  if (!texture) {
    player_context* context = owner->get_context();
    strova::video::IVideoDriver* driver = context ? context->m_video_driver : nullptr;
    strova::video::CTextureManager* textures = driver ? driver->getTextureManager() : nullptr;
    // The counted reference lasts to the end of the function, so the texture stays alive while the
    // bitmap wrapper is being made from it.
    if (textures) managed = textures->getTexture(full_url.c_str(), nullptr);
    texture = managed.get();
  }
  if (!texture) return nullptr;
  smart_ptr<bitmap_info> bitmap(render::create_bitmap_info_texture(texture));
  if (!bitmap) return nullptr;
  smart_ptr<bitmap_character> def(new (swf::MEMHINT_DEFAULT) bitmap_character(owner, bitmap.get_ptr()));
  smart_ptr<character> image(owner->create_generic_character(def.get_ptr(), parent.get_ptr(), 0));
  if (!image) return nullptr;
  image->set_parent(parent.get_ptr());
  // The image takes over the target's name, depth, ratio and clip depth. The three nulls are the
  // colour transform, matrix and effect, for which this call supplies no values.
  parent->replace_display_object(image.get_ptr(), &target->get_name(), target->get_depth(), nullptr, nullptr, nullptr,
                                 target->get_ratio(), static_cast<uint16_t>(target->get_clip_depth()));
  return image.get_ptr();
}

}  // namespace

bool is_loadable_url(const char* full_url) {
  if (!full_url || has_parent_segment(full_url)) return false;
  // A leading slash or backslash, or a colon in second place as in "C:/a.swf", makes a name
  // absolute. The test for an empty string comes first, so the second character is not read past
  // the terminator.
  const bool absolute = full_url[0] == '/' || full_url[0] == '\\' || (full_url[0] != 0 && full_url[1] == ':');
  if (!absolute) return true;
  const char* folder = GetDataFolder();
  return std::strncmp(full_url, folder, std::strlen(folder)) == 0;
}

character* as_environment::load_file(const char* url, const as_value& target_value) {
  // Held for the whole call, since both unloading and replacing can take the target off its
  // display list and drop the reference kept there.
  smart_ptr<character> target(cast_to<character>(find_target(target_value)));
  if (!target) return nullptr;
  if (!url) url = "";
  // An empty name, or a null one turned into an empty one above, means unload. A target with a
  // parent is removed from it; one without a parent stays in place and only loses its children.
  if (url[0] == 0) {
    smart_ptr<character> parent(target->get_parent());
    if (parent) {
      parent->remove_display_object(target.get_ptr());
    } else {
      target->set_parent(nullptr);  // a parent that is gone leaves no stale link
      target->clear_display_objects();
    }
    return nullptr;
  }
  player* owner = get_player();
  if (!owner) return nullptr;
  // The check below runs on the resolved name, after the working directory has been applied,
  // because that is the name the loaders receive.
  const bx_string full_url = get_full_url(bx_string(owner->get_workdir()), url);
  if (!is_loadable_url(full_url.c_str())) {
    log_error("error: load_file('%s') refused: the name leaves the data folder\n", full_url.c_str());
    return nullptr;
  }
  // Type 1 is loaded as a movie that replaces the target, types 2 and 3 are logged and give null,
  // and every other type is tried as an image.
  switch (get_file_type(full_url.c_str())) {
    case 2:
      log_error("swfcore is not linked to jpeglib -- can't load jpeg image data!\n");
      return nullptr;
    case 3:
      log_error("swfcore is not linked to lib3ds -- can't load 3DS file\n");
      return nullptr;
    case 1: {
      smart_ptr<movie_definition> movie(owner->create_movie(full_url.c_str()));
      if (!movie) return nullptr;
      return target->replace_me(movie.get_ptr());
    }
    default:
      return load_image(owner, target.get_ptr(), full_url);
  }
}

}  // namespace swfcore
