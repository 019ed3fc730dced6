#include "swfcore/display/precompute_cached_data.h"

#include <cmath>

#include "base/bx_log.h"
#include "base/ref_counted.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/render_handler.h"
#include "swfcore/display/root.h"
#include "swfcore/sound_handler.h"

namespace swfcore {

namespace {

constexpr float kStepSeconds = 0.01f;
constexpr int kMaxRestarts = 10;

// Steps that a play-through may take: every frame reached by enough steps to let its time
// pass, restarted as often as stopped frames allow. A movie whose frames never reach the
// last one (no frames, a rate that never lets a frame pass, a timeline that stays put)
// ends here instead of running for ever.
long long step_budget(movie_definition* movie, root* stage) {
  const float frame_time = stage->get_frame_time();
  if (!std::isfinite(frame_time) || frame_time <= 0.0f) return 1;
  const long long steps_per_frame = static_cast<long long>(std::ceil(frame_time / kStepSeconds)) + 1;
  const long long frames = movie->get_frame_count() > 0 ? movie->get_frame_count() : 0;
  return (frames + 2) * steps_per_frame * (kMaxRestarts + 2);
}

}  // namespace

void precompute_cached_data(movie_definition* movie) {
  if (!movie) return;
  render_handler* saved_render = s_render_handler;
  sound_handler* saved_sound = get_registered_sound_handler();
  s_render_handler = nullptr;
  set_sound_handler(nullptr);

  smart_ptr<root> stage(movie->create_instance());
  if (!stage || !stage->get_root_movie()) {
    log_error("error: precompute_cached_data can't create instance of movie\n");
    s_render_handler = saved_render;
    set_sound_handler(saved_sound);
    return;
  }

  const long long budget = step_budget(movie, stage.get_ptr());
  int restarts = 0;
  for (long long step = 0; step < budget; ++step) {
    const int last_frame = stage->get_current_frame();
    stage->advance(kStepSeconds, false);
    stage->display();
    const int frame = stage->get_current_frame();
    if (frame == movie->get_frame_count() - 1) break;
    if (stage->get_play_state() == character::STOP) {
      stage->goto_frame(last_frame + 1);
      stage->set_play_state(character::PLAY);
      if (++restarts > kMaxRestarts) break;
    } else if (frame < last_frame) {
      log_msg("loop back; jumping to frame %d\n", last_frame);
      stage->goto_frame(last_frame + 1);
    } else {
      restarts = 0;
    }
  }

  stage = nullptr;
  s_render_handler = saved_render;
  set_sound_handler(saved_sound);
}

}  // namespace swfcore
