// MovieClipLoader: loads a movie file into a target clip and reports the load to its
// listeners. The file is read whole by loadClip (onLoadStart, or onLoadError); the root's
// next advance places it in the target's stead (onLoadInit) and reports its bytes
// (onLoadProgress, then onLoadComplete once all are there).
//
//   var l = new MovieClipLoader(); l.addListener(o);
//   l.loadClip('menu.swf', holder);   // o.onLoadStart(undefined), next frame o.onLoadInit(clip) ...
#pragma once

#include "base/array.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/listener.h"
#include "swfcore/movie/movie_def_impl.h"

namespace swfcore {

class character;
struct event_id;

class as_mcloader : public as_object {
 public:
  static constexpr int class_id = AS_MCLOADER;

  struct loadable_movie {
    smart_ptr<movie_def_impl> m_def;
    weak_ptr<character> m_target;
    // The clip that replaced the target; weak, since the loader does not own it and a load
    // that never completes may outlive it.
    weak_ptr<character> m_placed;
    bool m_init_done = false;
  };

  explicit as_mcloader(player* owner);
  ~as_mcloader() override;

  bool is(int id) const override { return id == AS_MCLOADER || id == AS_OBJECT; }
  void advance(float delta_seconds) override;

  void add_listener(as_object* object) { m_listeners.add(object); }
  void remove_listener(as_object* object) { m_listeners.remove(object); }
  // Joins the root's per-frame list (once).
  void register_advance();
  // Appends a pending load of def into target (a null target places nothing).
  void add_load(movie_def_impl* def, character* target);
  void notify(int event, const array<as_value>& args);
  int pending() const { return m_loads.size(); }

 private:
  listener m_listeners;
  array<loadable_movie> m_loads;
};

void as_mcloader_addlistener(const fn_call& fn);
void as_mcloader_removelistener(const fn_call& fn);
void as_mcloader_loadclip(const fn_call& fn);
void as_mcloader_unloadclip(const fn_call& fn);
void as_mcloader_getprogress(const fn_call& fn);

}  // namespace swfcore
