#include "swfcore/as/classes/as_mcloader.h"

#include "base/bx_log.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/event_id.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"

namespace swfcore {

namespace {

// The call's this as a loader; null after the native's assertion otherwise.
as_mcloader* loader_of(const fn_call& fn, const char* native) {
  as_mcloader* loader = cast_to<as_mcloader>(fn.this_ptr);
  if (!loader && native) assert_failed("as_mcloader", native, __LINE__);
  return loader;
}

as_value clip_value(character* clip) { return as_value(static_cast<as_object*>(clip)); }

}  // namespace

as_mcloader::as_mcloader(player* owner) : as_object(owner) {
  builtin_native(this, "addListener", &as_mcloader_addlistener);
  builtin_native(this, "removeListener", &as_mcloader_removelistener);
  builtin_native(this, "loadClip", &as_mcloader_loadclip);
  builtin_native(this, "unloadClip", &as_mcloader_unloadclip);
  builtin_native(this, "getProgress", &as_mcloader_getprogress);
}

as_mcloader::~as_mcloader() {}

void as_mcloader::register_advance() {
  if (root* r = get_root()) r->m_listener.add(this);
}

void as_mcloader::add_load(movie_def_impl* def, character* target) {
  loadable_movie load;
  load.m_def = def;
  load.m_target = target;
  m_loads.push_back(load);
}

void as_mcloader::notify(int event, const array<as_value>& args) { m_listeners.notify(event_id(event, 0, &args)); }

void as_mcloader::advance(float) {
  smart_ptr<as_mcloader> hold(this);
  if (m_loads.size() == 0) {
    if (root* r = get_root()) r->m_listener.remove(this);
    return;
  }
  // The count is read again at every step: loads started by the events join this pass.
  for (int i = 0; i < m_loads.size();) {
    if (!m_loads[i].m_init_done && m_loads[i].m_def->get_loading_frame() > 0) {
      m_loads[i].m_init_done = true;
      smart_ptr<character> target(m_loads[i].m_target.get_ptr());
      if (target) m_loads[i].m_placed = target->replace_me(m_loads[i].m_def.get_ptr());
      array<as_value> args;
      args.push_back(clip_value(m_loads[i].m_placed.get_ptr()));
      notify(event_id::ON_LOAD_INIT, args);
      if (i >= m_loads.size()) break;
    }
    const int loaded = m_loads[i].m_def->get_loaded_bytes();
    const int total = m_loads[i].m_def->get_file_bytes();
    array<as_value> args;
    args.push_back(clip_value(m_loads[i].m_placed.get_ptr()));
    args.push_back(as_value(loaded));
    args.push_back(as_value(total));
    if (loaded < total) {
      notify(event_id::ON_LOAD_PROGRESS, args);
      ++i;
      continue;
    }
    // Out of the list first: the handlers may start loads or drop this one's clip.
    m_loads.remove(i);
    notify(event_id::ON_LOAD_PROGRESS, args);
    notify(event_id::ON_LOAD_COMPLETE, args);
  }
}

void as_global_mcloader_ctor(const fn_call& fn) {
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_mcloader(fn.get_player()));
}

void as_mcloader_addlistener(const fn_call& fn) {
  fn.result->set_bool(false);
  as_mcloader* loader = loader_of(fn, "as_mcloader_addlistener");
  if (!loader || fn.nargs != 1) return;
  if (as_object* object = fn.arg(0).to_object()) loader->add_listener(object);
  loader->register_advance();
  fn.result->set_bool(true);
}

void as_mcloader_removelistener(const fn_call& fn) {
  fn.result->set_bool(false);
  as_mcloader* loader = loader_of(fn, "as_mcloader_removelistener");
  if (!loader || fn.nargs != 1) return;
  if (as_object* object = fn.arg(0).to_object()) loader->remove_listener(object);
  fn.result->set_bool(true);
}

void as_mcloader_loadclip(const fn_call& fn) {
  fn.result->set_bool(false);
  as_mcloader* loader = loader_of(fn, "as_mcloader_loadclip");
  player* owner = fn.get_player();
  if (!loader || fn.nargs != 2 || !owner || !fn.env) return;
  array<as_value> args;
  args.push_back(as_value());
  bx_string buffer;
  const bx_string full_url = get_full_url(bx_string(owner->get_workdir()), fn.arg(0).to_string(&buffer).c_str());
  smart_ptr<movie_definition> movie;
  if (is_loadable_url(full_url.c_str())) movie = owner->create_movie(full_url.c_str());
  else log_error("error: loadClip('%s') refused: the name leaves the data folder\n", full_url.c_str());
  movie_def_impl* def = cast_to<movie_def_impl>(static_cast<as_object_interface*>(movie.get_ptr()));
  if (!def) {
    args.push_back(as_value("URLNotFound"));
    loader->notify(event_id::ON_LOAD_ERROR, args);
    return;
  }
  loader->add_load(def, cast_to<character>(fn.env->find_target(fn.arg(1))));
  loader->notify(event_id::ON_LOAD_START, args);
  loader->register_advance();
  fn.result->set_bool(true);
}

void as_mcloader_unloadclip(const fn_call& fn) {
  fn.result->set_bool(false);
  if (!loader_of(fn, nullptr) || fn.nargs != 1 || !fn.env) return;
  fn.env->load_file("", fn.arg(0));
  fn.result->set_bool(true);
}

void as_mcloader_getprogress(const fn_call& fn) {
  fn.result->set_as_object(nullptr);
  sprite_instance* clip = fn.nargs == 1 ? cast_to<sprite_instance>(fn.arg(0).to_object()) : nullptr;
  if (!clip) return;
  as_object* progress = new (swf::MEMHINT_DEFAULT) as_object(fn.get_player());
  progress->set_member(bx_stringi("bytesLoaded"), as_value(clip->get_loaded_bytes()));
  progress->set_member(bx_stringi("bytesTotal"), as_value(clip->get_file_bytes()));
  fn.result->set_as_object(progress);
}

}  // namespace swfcore
