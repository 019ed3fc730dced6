/*
 * Computes the darkness of a fade from one counter, m_elapsed, and draws it as a black full-screen
 * quad. The counter rises while waiting, fading in and holding, and falls while fading back, so
 * one formula in opacity serves both directions. Calling fade sets the times and first phase,
 * update advances them, and render reads the result.
 */
#include "game/render/FadeEffect.h"

#include "game/render/CustomSceneManager.h"

FadeEffect::FadeEffect() : m_delay(-1), m_fadeTime(0), m_holdTime(0), m_elapsed(0), m_phase(PHASE_IDLE) {}

void FadeEffect::fade(int delay, int fadeTime, int holdTime, bool keepGoing) {
  const int32_t previousFade = m_fadeTime;
  const int32_t previousElapsed = m_elapsed;
  m_delay = delay;
  m_fadeTime = fadeTime;
  m_holdTime = holdTime;
  // The phase stays at hold and its time starts from zero, now measured against the new holdTime;
  // the new delay is not waited for.
  if (keepGoing && m_phase == PHASE_HOLD) {
    m_elapsed = 0;
    return;
  }
  if (keepGoing && m_phase == PHASE_OUT) {
    m_phase = PHASE_IN;
    // A previous fade of no length has no darkness to scale from: the new fade starts at
    // full black, as a fade back of no length is.
    if (previousFade <= 0) {
      m_elapsed = fadeTime;
    } else {
      // Keeps the darkness continuous: 400 of 1000 ms is 0.4, so a new 500 ms fade starts at 200,
      // and the opacity is 102 both before and after.
      const float reached = static_cast<float>(previousElapsed) / static_cast<float>(previousFade);
      m_elapsed = static_cast<int32_t>(static_cast<float>(fadeTime) * reached);
    }
    return;
  }
  m_elapsed = 0;
  // Also reached with keepGoing set while idle, waiting or fading in, which then restart from
  // clear.
  m_phase = delay == -1 ? PHASE_IDLE : delay == 0 ? PHASE_IN : PHASE_WAIT;
}

void FadeEffect::update(unsigned int dtMs) {
  const int32_t t = static_cast<int32_t>(dtMs);
  switch (m_phase) {
    case PHASE_WAIT:
      m_elapsed += t;
      if (m_elapsed >= m_delay) {
        m_elapsed = 0;
        m_phase = PHASE_IN;
      }
      break;
    case PHASE_IN:
      m_elapsed += t;
      if (m_elapsed >= m_fadeTime) {
        m_elapsed = 0;
        m_phase = PHASE_HOLD;
      }
      break;
    case PHASE_HOLD:
      m_elapsed += t;
      if (m_elapsed >= m_holdTime) {
        m_phase = PHASE_OUT;
        // The fade back counts down, so it starts at the full fade time, where the opacity is
        // still 255.
        m_elapsed = m_fadeTime;
      }
      break;
    case PHASE_OUT:
      m_elapsed -= t;
      if (m_elapsed < 0) {
        m_phase = PHASE_IDLE;
        m_elapsed = 0;
      }
      break;
    default:
      break;
  }
}

int FadeEffect::opacity() const {
  if (m_phase == PHASE_HOLD) return 255;
  if (m_phase != PHASE_IN && m_phase != PHASE_OUT) return 0;
  // With no fade time the fade in is already black and the fade back already clear.
  if (m_fadeTime <= 0) return m_phase == PHASE_IN ? 255 : 0;
  const float alpha = 255.0f * static_cast<float>(m_elapsed) / static_cast<float>(m_fadeTime);
  if (alpha > 255.0f) return 255;
  if (alpha < 0.0f) return 0;
  return static_cast<int>(alpha);
}

void FadeEffect::render() { render(GetCustomSceneManager()); }

void FadeEffect::render(CustomSceneManager* manager) {
  if (!manager || m_phase < PHASE_IN || m_phase > PHASE_OUT) return;
  manager->drawFullScreenQuad(strova::video::SColor(0, 0, 0, static_cast<unsigned int>(opacity())));
}
