// The fade to black of a game state: an optional wait, a fade to black, a hold at full
// black and a fade back, on a timer of real milliseconds.
//
//   FadeEffect fade;                    // idle (phase 0)
//   fade.fade(0, 1000, 250, false);     // starts at once: 1000 ms to black, 250 held,
//   fade.update(trueDt);                //   1000 ms back; once a frame, real frame time
//   fade.render();                      // after the scene, before the Flash movies
//   if (fade.m_phase == 3) ...          // the screen is fully black
//
// At most one phase change happens per update; the surplus of a long frame is dropped.
// A fade time of 0 or less makes each fading phase last one update, drawn fully black on
// the way in and clear on the way out. Not here: who starts fades (the hub, the camera,
// the race pages). Render thread only.
#pragma once

#include <cstdint>

class CustomSceneManager;

class FadeEffect {
 public:
  enum { PHASE_IDLE = 0, PHASE_WAIT = 1, PHASE_IN = 2, PHASE_HOLD = 3, PHASE_OUT = 4 };

  FadeEffect();

  // With keepGoing set, a hold starts again and a fade back turns toward black from the
  // darkness it reached; otherwise the fade restarts from clear (delay -1 stops it).
  void fade(int delay, int fadeTime, int holdTime, bool keepGoing);
  void update(unsigned int dtMs);
  // The black overlay through the game's scene manager (nothing without one).
  void render();
  void render(CustomSceneManager* manager);
  // The overlay's alpha for the current phase, 0 when nothing is shown.
  int opacity() const;

  int32_t m_delay;
  int32_t m_fadeTime;
  int32_t m_holdTime;
  int32_t m_elapsed;
  int32_t m_phase;
};
