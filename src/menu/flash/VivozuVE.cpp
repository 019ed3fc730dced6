// The wrapper's life cycle: the player library's set-up and tear-down, and one movie's load,
// advance, drawing and unload.
#include "menu/flash/VivozuVE.h"

#include <android/log.h>

#include <string>

#include "base/bx_file.h"
#include "base/bx_log.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/event_id.h"
#include "swfcore/as/player.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/avm2/swfcore_disasm.h"
#include "swfcore/movie/texture_substitution.h"
#include "swfcore/player_context.h"
#include "swfcore/player_hooks.h"
#include "swfcore/render/render_handler_strova.h"
#include "swfcore/standard_member.h"
#include "swfcore/tag_loaders.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/filter_engine.h"
#include "swfcore/text/glyph_provider.h"

// Sets up the player library once for the program and then runs one movie per wrapper on top of
// it. Initialize registers the callbacks, makes the shared render handler and ends with
// s_default_context, which Load falls back on when it is given no context. Load makes a new player
// and stage; Update advances them, and the drawing and viewport calls do nothing until a stage
// exists. Script commands travel the other way, from the player's callback through m_userdata to
// the wrapper's FSCommand. UnloadMovie lets go of the movie, and Finalize undoes the program-wide
// part.
swfcore::player_context* VivozuVE::s_default_context = nullptr;

namespace {

const char kTag[] = "VivozuVE";

// The movie was read to its end: a file that is missing, is no movie or stops short of
// the length its header gives (damaged, cut off) was not.
bool LoadedWhole(swfcore::root* stage) {
  // A null stage, or a root movie that is not a sprite, counts as not loaded. The test for more
  // than 0 bytes is needed because a movie of which nothing was read could report 0 of 0 and pass
  // the equality alone.
  swfcore::sprite_instance* movie = stage ? swfcore::cast_to<swfcore::sprite_instance>(stage->get_root_movie()) : nullptr;
  return movie && movie->get_loaded_bytes() > 0 && movie->get_loaded_bytes() == movie->get_file_bytes();
}

swfcore::bx_file* file_opener(const char* url) {
  return new (swf::MEMHINT_DEFAULT) swfcore::bx_file(url, "rb");
}

void log_callback(bool, const char*) {}

// One handler is registered for the whole program, so the wrapper is found through the player of
// the movie that sent the command. Load stores the wrapper in m_userdata and UnloadMovie clears
// it; a player that outlives its wrapper's interest in it therefore has its commands dropped here.
void fscommand_callback_handler(swfcore::character* movie, const char* command, const char* arg) {
  swfcore::player* owner = movie ? movie->get_player() : nullptr;
  VivozuVE* wrapper = owner ? static_cast<VivozuVE*>(owner->m_userdata) : nullptr;
  if (wrapper) wrapper->FSCommand(command, arg);
}

}  // namespace

bool VivozuVE::EventListener::CanHandleEvent(Event&) { return true; }

void VivozuVE::Initialize(InitializationParameters& parameters) {
  // The default context doubles as the "already set up" mark: a second call changes nothing, even
  // with other parameters, until Finalize sets it back to null.
  if (s_default_context) return;
  swfcore::register_file_opener_callback(file_opener);
  if (swfcore::get_verbose_parse()) swfcore::register_log_callback(log_callback);
  swfcore::register_fscommand_callback(fscommand_callback_handler);
  swfcore::register_sprite_can_handle_mouse_event_callback(CanHandleMouseEvent);
  swfcore::s_render_handler = swfcore::create_render_handler_strova(parameters.videoDriver);
  if (swfcore::s_render_handler) {
    swfcore::s_render_handler->open();
    swfcore::s_render_handler->set_antialiased(true);
  }
  if (parameters.textureLoader) swfcore::register_texture_loader_callback(parameters.textureLoader);
  swfcore::standard_method_map_init();
  // The default context is made last, once the render handler and the method map are in place.
  s_default_context = CreateContext(parameters);
}

void VivozuVE::Initialize(strova::video::IVideoDriver* videoDriver) {
  swfcore::log_msg(
      "VivozuVE::Initialize(swfcore::video_driver* videoDriver) deprecated. Use "
      "VivozuVE::Initialize(InitializationParameters& parameters) instead.\n");
  // Everything but the driver keeps its default, so the glyph cache sizes are 0 and no texture
  // loader is registered.
  InitializationParameters parameters;
  parameters.videoDriver = videoDriver;
  Initialize(parameters);
}

swfcore::player_context* VivozuVE::CreateContext(InitializationParameters& parameters) {
  swfcore::glyph_provider* deviceFonts =
      new (swf::MEMHINT_DEFAULT) swfcore::glyph_provider(parameters.glyphCacheWidth, parameters.glyphCacheHeight,
                                  parameters.fontDataInMemory, parameters.glyphFactor);
  // The provider makes its cache only when both sizes are above 0.
  swfcore::default_bitmap_glyph_provider* bitmapFonts = new (swf::MEMHINT_DEFAULT) swfcore::default_bitmap_glyph_provider(
      parameters.bitmapGlyphCacheWidth, parameters.bitmapGlyphCacheHeight, parameters.fontDataInMemory);
  swfcore::player_context* context =
      new (swf::MEMHINT_DEFAULT) swfcore::player_context(deviceFonts, bitmapFonts);
  context->m_video_driver = parameters.videoDriver;
  // The reference taken here belongs to the caller and is the one DestroyContext drops, so each
  // context made needs one DestroyContext. For the default context Finalize does it.
  context->add_ref();
  return context;
}

void VivozuVE::DestroyContext(swfcore::player_context* context) {
  if (context) context->drop_ref();
}

void VivozuVE::Finalize() {
  DestroyContext(s_default_context);
  // Nulling the pointer lets a later Initialize run in full again.
  s_default_context = nullptr;
  if (swfcore::s_render_handler) {
    // Made by the player's allocator: destroyed, then its block freed.
    swfcore::s_render_handler->~render_handler();
    swfcore::free_internal(swfcore::s_render_handler, 0);
    swfcore::s_render_handler = nullptr;
  }
  swfcore::clears_tag_loaders();
  swfcore::clear_shared_libs();
  swfcore::clear_standard_fnames();
  swfcore::clear_standard_method_map();
  swfcore::clear_standard_property_map();
  swfcore::clear_disasm();
}

void VivozuVE::InitializeGlyphTextureCache(int, int) {
  swfcore::log_msg(
      "VivozuVE::InitializeGlyphTextureCache(int width, int height) deprecated. Use "
      "VivozuVE::Initialize(InitializationParameters& parameters) instead.\n");
}

void VivozuVE::SetWireFrame(bool on) {
  // The render handler is shared, so this affects every movie and not one wrapper; the same goes
  // for SetOrientation.
  if (swfcore::s_render_handler) swfcore::s_render_handler->set_wire_frame(on);
}

VivozuVE::VivozuVE() {}

VivozuVE::~VivozuVE() {
  UnloadMovie();
  m_searchIndex.Clear();
}

void VivozuVE::Load(const char* path, swfcore::player_context* context) {
  if (!context) context = s_default_context;
  // A null path becomes an empty one, so the code below can work on a real string. The wrapper's
  // own copy also keeps the text valid for GetPath after the call.
  m_path = path ? path : "";
  // A stage held from before goes ahead of its player, which its clips know only weakly.
  m_root = nullptr;
  // The old player may still be referenced elsewhere; without its m_userdata it can no longer send
  // commands to this wrapper.
  if (m_player) m_player->m_userdata = nullptr;
  m_player = new (swf::MEMHINT_DEFAULT) swfcore::player(context);
  // Set before load_file, so that a command sent while the movie loads already finds its wrapper.
  m_player->m_userdata = this;
  const char* text = m_path.c_str();
  // Searches backwards for the last slash of either kind and keeps it in the folder:
  // "menus/main.swf" gives "menus/". A bare "main.swf" has no slash, and no folder is set.
  for (int i = m_path.size() - 1; i >= 0; --i) {
    if (text[i] != '/' && text[i] != '\\') continue;
    std::string workdir(text, static_cast<size_t>(i) + 1);
    m_player->set_workdir(workdir.c_str());
    break;
  }
  m_root = m_player->load_file(text);
  // Searches start from the root movie clip until SetContext says otherwise. After a failed load
  // the context is null.
  m_context = m_root ? m_root->get_root_movie() : nullptr;
  // The player's own lines are not kept (the game drops them): the game's log says which
  // movie did not load, or a menu that waits on it stops with no word why.
  if (!LoadedWhole(m_root.get_ptr())) __android_log_print(ANDROID_LOG_ERROR, kTag, "cannot load the movie %s", text);
}

void VivozuVE::Unload() { UnloadMovie(); }

void VivozuVE::UnloadMovie() {
  // The handler is shared and may already be gone when a wrapper is destroyed after Finalize,
  // hence the test.
  if (swfcore::s_render_handler) swfcore::s_render_handler->reset();
  // The controllers hold strong references, which would keep characters of this movie alive after
  // its stage is released. The cursor positions and the enabled flags stay as they were.
  for (Controller& c : m_controllers) {
    c.focus = nullptr;
    c.hover = nullptr;
    c.cursorSprite = nullptr;
    c.pendingClick = nullptr;
    c.pressed = nullptr;
  }
  m_root = nullptr;
  if (m_player) m_player->m_userdata = nullptr;
  m_player = nullptr;
  m_path = "";
  m_context = nullptr;
}

void VivozuVE::Update(int milliseconds, bool catchUp) {
  if (!m_player) return;
  // A reference of its own keeps the stage alive through advance: a script command can reach the
  // listener, which may unload this movie before advance returns.
  swfcore::smart_ptr<swfcore::root> stage(m_player->get_root());
  if (!stage) return;
  // The stage counts in seconds: 33 milliseconds become 0.033.
  stage->advance(milliseconds / 1000.0f, catchUp);
  if (!(m_inputBehavior & INPUT_NO_ANIMATIONS)) CheckPendingClicks();
}

void VivozuVE::Render() {
  if (m_player && m_root) m_root->display();
}

void VivozuVE::PreRender() {
  if (m_player && m_root && swfcore::filter_engine::s_instance) swfcore::filter_engine::s_instance->run(m_root.get_ptr());
}

void VivozuVE::BeginDisplay() {
  if (m_player && m_root) m_root->begin_display();
}

void VivozuVE::EndDisplay() {
  if (m_player && m_root) m_root->end_display();
}

void VivozuVE::SetViewport(int x, int y, int width, int height) {
  if (m_player && m_root) m_root->set_display_viewport(x, y, width, height);
}

void VivozuVE::SetBounds(int x, int y, int width, int height, swfcore::root::scale_mode mode) {
  if (m_player && m_root) m_root->set_display_bounds(x, y, width, height, mode);
}

void VivozuVE::SetOrientation(swfcore::render_handler::orientation_mode orientation) {
  if (swfcore::s_render_handler) swfcore::s_render_handler->set_orientation(orientation);
}

void VivozuVE::SetRenderCachingEnabled(bool on) {
  // This flag sits on the player and the next two on the stage. Load makes both anew, so these
  // settings must be given again after each Load, and are ignored before the first.
  if (m_player && m_root) m_player->m_render_caching = on;
}

void VivozuVE::SetTextBufferingEnabled(bool on) {
  if (m_player && m_root) m_root->m_text_buffering_enabled = on;
}

void VivozuVE::SetAutoLoadGlyphsEnabled(bool on) {
  if (m_player && m_root) m_root->m_auto_load_glyphs_enabled = on;
}

swfcore::character* VivozuVE::GetFlashRoot() const { return m_root ? m_root->get_root_movie() : nullptr; }

swfcore::character* VivozuVE::GetContext() {
  swfcore::character* context = m_context.get_ptr();
  // A stale context is replaced by the root movie clip and stored, so later calls start there too,
  // until SetContext or Load sets another.
  if ((!context || !context->is_alive()) && m_root) {
    context = m_root->get_root_movie();
    m_context = context;
  }
  return context;
}
