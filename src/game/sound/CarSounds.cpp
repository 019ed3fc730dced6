/*
 * Plays one car's engine as a mix of looping and one-shot emitters driven by RPM, throttle and
 * gear. Init copies the settings, AddTurboSounds may follow it, and Update then runs once per
 * frame. Each Update filters the RPM, derives the crossfade and throttle, and feeds these to the
 * loop sets, rumble, startup, clutch and turbo. The steps compare current values with the previous
 * ones, which Update rolls over at its end. The state in the update parameters decides whether the
 * sounds run, pause or stop.
 */
#include "game/sound/CarSounds.h"

#include <android/log.h>

#include <cfloat>
#include <cmath>

#include "game/sound/SoundManager.h"
#include "kestrbase/memory/CustomAlloc.h"

// Shared by all cars and fetched again by each constructor. While it is null, Update does nothing.
wum::WumEngine* CarSounds::s_rDiz = nullptr;

namespace {

const char kTag[] = "CarSounds";
const float kLoopFade = 0.25f;
const float kStopFade = 0.2f;
const float kPi = 3.14159265358979f;

// Gives null for a count of zero or less. The memory comes from CustomAlloc, so it has to be
// released with CustomFree.
int* AllocInts(int count) {
  if (count <= 0) return nullptr;
  return static_cast<int*>(CustomAlloc(static_cast<unsigned>(count) * sizeof(int)));
}

void ZeroVector(float* v) { v[0] = v[1] = v[2] = 0.0f; }

}  // namespace

// Allocates the RPM tables, which the caller then fills. The object owns them, and CarSounds::Init
// copies their values, so it may be destroyed once Init returns.
CSInitParameters::CSInitParameters(int onCount, int offCount)
    : emitterParameters{0, FLT_MAX, 1.0f, 1.0f, 360.0f, 360.0f, 0.0f, FLT_MAX},
      onLoopsCount(onCount),
      onLoopsRefRPM(AllocInts(onCount)),
      onLoopsLowRPM(AllocInts(onCount)),
      onLoopsHighRPM(AllocInts(onCount)),
      offLoopsCount(offCount),
      offLoopsRefRPM(AllocInts(offCount)),
      offLoopsLowRPM(AllocInts(offCount)),
      offLoopsHighRPM(AllocInts(offCount)) {
  ZeroVector(position);
  ZeroVector(direction);
  ZeroVector(velocity);
}

CSInitParameters::~CSInitParameters() {
  CustomFree(onLoopsRefRPM);
  CustomFree(onLoopsLowRPM);
  CustomFree(onLoopsHighRPM);
  CustomFree(offLoopsRefRPM);
  CustomFree(offLoopsLowRPM);
  CustomFree(offLoopsHighRPM);
}

CSUpdateParameters::CSUpdateParameters() : state(0), startupTrigger(false), volume(1.0f) {
  ZeroVector(position);
  ZeroVector(direction);
  ZeroVector(velocity);
}

TurboSoundSettings::TurboSoundSettings(int count)
    : pitchBlend(1.0f), whistleEnabled(false), blowOffCount(count), blowOffTable(count > 0 ? AllocInts(count + 1) : nullptr) {}

TurboSoundSettings::~TurboSoundSettings() { CustomFree(blowOffTable); }

CarSounds::CarSounds() : m_emitterParameters{1, FLT_MAX, 1000.0f, 1.0f, 360.0f, 360.0f, 0.0f, FLT_MAX} {
  // The engine may have been made again since the last car (tests, a new hub).
  s_rDiz = wum::WumEngine::GetWumEngine();
}

// A model that was never initialised has nothing to release. Otherwise the emitters are stopped
// before the data handles they play from are dropped.
CarSounds::~CarSounds() {
  if (!m_initialised) return;
  m_state = 0;
  StopAllSounds();
  for (int i = 0; i < CS_MAX_LOOPS; ++i) {
    m_on.data[i] = wum::DataHandle();
    m_off.data[i] = wum::DataHandle();
  }
  m_rumbleData = wum::DataHandle();
  m_startupData = wum::DataHandle();
  m_clutchData = wum::DataHandle();
  FreeLoops(m_on);
  FreeLoops(m_off);
  RemoveTurboSounds();
}

// Clears the pointers and the count after freeing, so a second call does no harm and UpdateLoopSet
// finds no loops to run.
void CarSounds::FreeLoops(LoopSet& set) {
  CustomFree(set.refRPM);
  CustomFree(set.lowRPM);
  CustomFree(set.highRPM);
  set.refRPM = set.lowRPM = set.highRPM = nullptr;
  set.count = 0;
}

// A count above the ten handle blocks takes the first ten; a table that is missing or
// negative counts give no loops.
void CarSounds::CopyLoops(LoopSet& set, int count, const wum::DataHandle* data, float gain, const int* ref,
                          const int* low, const int* high, const char* which) {
  FreeLoops(set);
  if (count > CS_MAX_LOOPS) {
    __android_log_print(ANDROID_LOG_WARN, kTag, "%d %s loops: only the first %d are used", count, which, CS_MAX_LOOPS);
    count = CS_MAX_LOOPS;
  }
  if (count < 0 || !ref || !low || !high) count = 0;
  set.count = count;
  set.gain = gain;
  set.active = 0;
  set.refRPM = AllocInts(count);
  set.lowRPM = AllocInts(count);
  set.highRPM = AllocInts(count);
  // If one table cannot be allocated, the whole set becomes empty rather than keeping a count
  // without its tables.
  if (count > 0 && (!set.refRPM || !set.lowRPM || !set.highRPM)) {
    FreeLoops(set);
    return;
  }
  for (int i = 0; i < count; ++i) {
    set.data[i] = data[i];
    set.refRPM[i] = ref[i];
    set.lowRPM[i] = low[i];
    set.highRPM[i] = high[i];
  }
}

void CarSounds::Init(CSInitParameters* p) {
  if (!p) return;
  m_emitterParameters = p->emitterParameters;
  for (int i = 0; i < 3; ++i) {
    m_position[i] = p->position[i];
    m_direction[i] = p->direction[i];
    m_velocity[i] = p->velocity[i];
  }
  m_startupPriority = p->startupPriority;
  m_priority = p->priority;
  m_minRPM = p->minRPM;
  m_maxRPM = p->maxRPM;
  m_RPM = m_previousRPM = p->initialRPM;
  m_crossfade = m_previousCrossfade = 0.5f;
  // No real throttle is -1, so the first Update sees a change: a throttle of 0 starts the off set,
  // and a pressed one starts the on set, because -1 counts as released.
  m_previousThrottle = -1;
  m_crossfadeFactor = p->crossfadeFactor;
  m_crossfadeScale = 100.0f * p->crossfadeScale;
  // The scale is a divisor later, so it is kept at 1 or more. The negated test also catches NaN.
  if (!(m_crossfadeScale >= 1.0f)) m_crossfadeScale = 1.0f;
  m_crossfadeAccumulator = 0.0f;
  m_crossfadeHysteresis = p->crossfadeHysteresis;
  m_RPMHysteresis = p->RPMHysteresis;
  m_excludedGears[0] = p->excludedGears[0];
  m_excludedGears[1] = p->excludedGears[1];
  m_gear = m_previousGear = p->initialGear;
  m_filterEnabled = p->RPMFilterEnabled;
  m_filterCutoff = p->RPMFilterCutoff;
  if (m_filterEnabled) SetRPMFilterCoefficients(m_filterCutoff);
  CopyLoops(m_on, p->onLoopsCount, p->onLoopsData, p->onLoopsGain, p->onLoopsRefRPM, p->onLoopsLowRPM,
            p->onLoopsHighRPM, "on");
  CopyLoops(m_off, p->offLoopsCount, p->offLoopsData, p->offLoopsGain, p->offLoopsRefRPM, p->offLoopsLowRPM,
            p->offLoopsHighRPM, "off");
  m_rumbleEnabled = p->rumbleEnabled;
  if (m_rumbleEnabled) {
    m_rumblePitchFollowsRPM = p->rumblePitchFollowsRPM;
    m_rumbleData = p->rumbleData;
    m_rumbleGain = p->rumbleGain;
    m_rumbleRefRPM = p->rumbleRefRPM;
    m_rumbleFullGainRPM = p->rumbleFullGainRPM;
    m_rumbleLowRPM = p->rumbleLowRPM;
    m_rumbleHighRPM = p->rumbleHighRPM;
    m_rumbleCrossfadeLow = p->rumbleCrossfadeLow;
    m_rumbleCrossfadeHigh = p->rumbleCrossfadeHigh;
  }
  m_startupEnabled = p->startupEnabled;
  if (m_startupEnabled) {
    m_startupData = p->startupData;
    m_startupGain = p->startupGain;
    m_startupTrigger = false;
    m_startupInProgress = 0;
  }
  m_clutchEnabled = p->clutchEnabled;
  if (m_clutchEnabled) {
    m_clutchData = p->clutchData;
    m_clutchGain = p->clutchGain;
    m_clutchInProgress = 0;
  }
  // Set last: Update, AddTurboSounds and the stop and pause calls do nothing before this.
  m_initialised = true;
}

// State 0 stops the sounds, 1 pauses them, and other values run the full update. While stopped or
// paused, the gear, throttle and RPM in p are not read, so the previous values stay those of the
// last running update.
void CarSounds::Update(CSUpdateParameters* p) {
  if (!m_initialised || !p || !s_rDiz) return;
  m_state = p->state;
  if (m_state == 0 || m_state == 1) {
    // Acts on the change of state alone, so a car held at 0 or 1 does not stop or pause its
    // emitters again each frame.
    if (m_state == 0 && m_previousState != 0) StopAllSounds();
    if (m_state == 1 && m_previousState == 2) PauseAllSounds();
    m_previousState = m_state;
    return;
  }
  for (int i = 0; i < 3; ++i) {
    m_position[i] = p->position[i];
    m_direction[i] = p->direction[i];
    m_velocity[i] = p->velocity[i];
  }
  m_volume = p->volume;
  m_gear = p->gear;
  // A change into or out of an excluded gear makes no clutch sound. With 0 excluded, going from 0
  // to 1 is silent while 1 to 2 triggers.
  const bool excluded = m_gear == m_excludedGears[0] || m_gear == m_excludedGears[1] ||
                        m_previousGear == m_excludedGears[0] || m_previousGear == m_excludedGears[1];
  m_clutchTrigger = m_gear != m_previousGear && !excluded;

  // The RPM comes first because the later steps read m_RPM, and the crossfade step second because
  // it also stores m_throttle, which the loop sets and the blow-off need.
  FilterRPMValues(p->RPM);
  UpdateOnOffCrossFadeParameter(p);
  UpdateOffSoundsExclusive();
  UpdateOnSoundsExclusive();
  if (m_rumbleEnabled) UpdateRumbleSound();
  if (m_startupEnabled) {
    m_startupTrigger = p->startupTrigger;
    UpdateStartupSound();
  }
  if (m_clutchEnabled) UpdateClutchSound();
  if (m_turboEnabled) {
    m_turboRPM = m_RPM;
    UpdateTurboSounds();
  }

  // Rolled over after the sounds have run, since they detect throttle changes, RPM changes and the
  // return from a pause by comparing with these.
  m_previousCrossfade = m_crossfade;
  m_previousThrottle = m_throttle;
  m_previousRPM = m_RPM;
  m_previousGear = p->gear;
  m_previousState = m_state;
}

// Coefficients of a one-pole low-pass filter. A cutoff of 0.5 gives c = 2, s = 1.732, m_filterB =
// -0.268 and m_filterA = 0.732. As m_filterA is m_filterB + 1, a steady RPM passes through
// unchanged in the end.
void CarSounds::SetRPMFilterCoefficients(float cutoff) {
  const float c = 2.0f - std::cos(kPi * cutoff);
  const float s = std::sqrt(c * c - 1.0f);
  m_filterB = s - c;
  m_filterA = m_filterB + 1.0f;
  m_filterState = 0.0f;
}

void CarSounds::FilterRPMValues(int rpm) {
  m_RPM = rpm;
  if (m_filterEnabled) {
    // With the coefficients for 0.5 and an empty state, a steady 1000 RPM yields 732, then 928,
    // nearing 1000. The state keeps the unclamped float value, so the limits below do not feed
    // back into the filter.
    const float y = m_filterA * static_cast<float>(m_RPM) - m_filterB * m_filterState;
    m_filterState = y;
    m_RPM = static_cast<int>(y);
  }
  if (m_RPM < m_minRPM) m_RPM = m_minRPM;
  if (m_RPM > m_maxRPM) m_RPM = m_maxRPM;
}

void CarSounds::UpdateOnOffCrossFadeParameter(CSUpdateParameters* p) {
  m_throttle = p->throttle;
  // The rumble is the one sound that reads the crossfade, so without it the value stays at the 0.5
  // from Init.
  if (!m_rumbleEnabled) return;
  // A fading sum of RPM changes, centred on 0.5. With a scale of 100 and a factor of 0.9, a rise
  // of 20 RPM gives 0.2 * 0.9 = 0.18 and a crossfade of 0.68; with the RPM then steady it falls to
  // 0.662.
  m_crossfadeAccumulator =
      (static_cast<float>(m_RPM - m_previousRPM) / m_crossfadeScale + m_crossfadeAccumulator) * m_crossfadeFactor;
  m_crossfade = m_crossfadeAccumulator + 0.5f;
  if (m_crossfade < 0.0f) m_crossfade = 0.0f;
  if (m_crossfade > 1.0f) m_crossfade = 1.0f;
}

// Reuses a valid emitter, so the 3D parameters are set just once, at creation. On false the caller
// skips the sound for this frame.
bool CarSounds::MakeEmitter(wum::EmitterHandle& emitter, wum::DataHandle& data, int priority) {
  if (s_rDiz->IsValid(emitter)) return true;
  emitter = s_rDiz->CreateEmitter(data, priority, nullptr);
  if (!s_rDiz->IsValid(emitter)) return false;
  s_rDiz->Set3DEmitterParameters(emitter, m_emitterParameters);
  return true;
}

void CarSounds::Place(wum::EmitterHandle& emitter, float gain) {
  s_rDiz->Set3DEmitterPosition(emitter, m_position[0], m_position[1], m_position[2]);
  s_rDiz->Set3DEmitterDirection(emitter, m_direction[0], m_direction[1], m_direction[2]);
  s_rDiz->Set3DEmitterVelocity(emitter, m_velocity[0], m_velocity[1], m_velocity[2]);
  s_rDiz->SetGain(emitter, gain, 0.0f);
}

void CarSounds::UpdateOnSoundsExclusive() { UpdateLoopSet(m_on, true); }
void CarSounds::UpdateOffSoundsExclusive() { UpdateLoopSet(m_off, false); }

// The on set sounds while the throttle is pressed, the off set while it is released; only
// one of them sounds at a time, the other fading out over 0.25 s.
void CarSounds::UpdateLoopSet(LoopSet& set, bool onSet) {
  m_loopFadeIn = 0.0f;
  if (m_throttle != m_previousThrottle) {
    const bool released = m_throttle == 0;
    // Compares with 0 on both sides, so moving from 60 to 80 neither starts nor stops a set. From
    // 0 to 60 the on set starts and the off set stops.
    const bool pressedAfterRelease = !released && m_previousThrottle <= 0;
    const bool stops = onSet ? released : pressedAfterRelease;
    const bool starts = onSet ? pressedAfterRelease : released;
    if (stops) {
      for (int i = 0; i < set.count; ++i) {
        if (s_rDiz->IsPlaying(set.emitters[i])) s_rDiz->Stop(set.emitters[i], kLoopFade);
        // The handle is dropped while the old emitter fades out, so a set that starts again soon
        // gets new emitters instead of taking over the fading ones.
        set.emitters[i] = wum::EmitterHandle();
      }
      set.active = 0;
      return;
    }
    if (starts) {
      set.active = 1;
      // Applies to this update alone. A loop that comes in later because the RPM reached its band
      // starts without a fade.
      m_loopFadeIn = kLoopFade;
    }
  }
  // StopAllSounds leaves this flag as it is, so the same set returns when updates run again, even
  // if the throttle has not changed.
  if (!set.active) return;

  const float G = set.gain * m_volume;
  for (int i = 0; i < set.count; ++i) {
    const int L = set.lowRPM[i], R = set.refRPM[i], H = set.highRPM[i];
    // The overlap with the neighbours sets the crossfade. With bands 1000-3000 and 2500-5000 at
    // 2750 RPM, the first loop is halfway from N = 2500 to its end and the second halfway from its
    // start to P = 3000, so both get half of G.
    const int N = i + 1 < set.count ? set.lowRPM[i + 1] : m_maxRPM;
    const int P = i > 0 ? set.highRPM[i - 1] : 0;
    wum::EmitterHandle& emitter = set.emitters[i];
    const bool playing = s_rDiz->IsPlaying(emitter);
    // A silent loop starts just within its band, while a playing one is still updated up to
    // m_RPMHysteresis beyond it, so an RPM wavering at the edge does not switch it back and forth.
    if (!playing) {
      if (m_RPM < L || m_RPM > H) continue;
    } else if (m_RPM < L - m_RPMHysteresis || m_RPM > H + m_RPMHysteresis) {
      continue;
    }
    if (!MakeEmitter(emitter, set.data[i], m_priority)) continue;
    float gain;
    if (m_RPM <= L)
      gain = 0.0f;
    else if (m_RPM < P)
      gain = InterpolateLinear(L, P, m_RPM, 0.0f, G);
    else if (m_RPM <= N)
      gain = G;
    else if (m_RPM < H)
      gain = InterpolateLinear(N, H, m_RPM, G, 0.0f);
    else
      gain = 0.0f;
    // The sample is taken as recorded at R: 3000 RPM with a reference of 2000 plays at 1.5.
    // Without a reference the pitch stays at 1.
    const float pitch = R > 0 ? static_cast<float>(m_RPM) / static_cast<float>(R) : 1.0f;
    Place(emitter, gain);
    s_rDiz->SetPitch(emitter, pitch, 0.0f);
    // Started after gain, position and pitch are set, so the first sound heard already has the
    // right values.
    if (!playing) Started(emitter, set.data[i], true, m_loopFadeIn);
  }
}

void CarSounds::Started(wum::EmitterHandle& emitter, const wum::DataHandle& data, bool loop, float fadeIn) {
  s_rDiz->Play(emitter, loop, fadeIn);
  SoundManager::NoteStarted(data);
}

void CarSounds::UpdateRumbleSound() {
  const int lo = m_rumbleLowRPM, hi = m_rumbleHighRPM, F = m_rumbleFullGainRPM;
  const float XL = m_rumbleCrossfadeLow, XH = m_rumbleCrossfadeHigh;
  const bool playing = s_rDiz->IsPlaying(m_rumbleEmitter);
  if (!playing) {
    // Starting needs the crossfade below XH, while stopping waits until it reaches XH plus the
    // hysteresis. In between, a playing rumble stays on at gain 0.
    if (m_RPM < lo || m_RPM > hi || !(m_crossfade < XH)) return;
  } else if (m_RPM < lo - m_RPMHysteresis || m_RPM > hi + m_RPMHysteresis ||
             m_crossfade >= XH + m_crossfadeHysteresis) {
    s_rDiz->Stop(m_rumbleEmitter, 0.0f);
    m_rumbleEmitter = wum::EmitterHandle();
    return;
  }
  if (!MakeEmitter(m_rumbleEmitter, m_rumbleData, m_priority)) return;
  float gain = m_volume * m_rumbleGain;
  if (m_crossfade > XL) gain = m_crossfade >= XH ? 0.0f : InterpolateLinearf(XL, XH, m_crossfade, gain, 0.0f);
  // The two fades multiply. With a full gain of 1, a crossfade of 0.6 between 0.4 and 0.8 leaves
  // 0.5, and 1500 RPM between lo 1000 and F 2000 halves that to 0.25.
  if (m_RPM < F) gain = m_RPM <= lo ? 0.0f : InterpolateLinear(lo, F, m_RPM, 0.0f, gain);
  const float pitch = m_rumblePitchFollowsRPM && m_rumbleRefRPM > 0
                          ? static_cast<float>(m_RPM) / static_cast<float>(m_rumbleRefRPM)
                          : 1.0f;
  Place(m_rumbleEmitter, gain);
  s_rDiz->SetPitch(m_rumbleEmitter, pitch, 0.0f);
  if (!playing) Started(m_rumbleEmitter, m_rumbleData, true, 0.0f);
}

// Runs a sound that plays once. A trigger during playback is ignored, and a failed creation leaves
// inProgress at 0, so a later trigger can try again.
void CarSounds::UpdateOneShot(bool trigger, wum::DataHandle& data, wum::EmitterHandle& emitter, int& inProgress,
                              float gain, int priority) {
  if (trigger && !inProgress) {
    emitter = s_rDiz->CreateEmitter(data, priority, nullptr);
    if (!s_rDiz->IsValid(emitter)) return;
    inProgress = 1;
    s_rDiz->Set3DEmitterParameters(emitter, m_emitterParameters);
    Place(emitter, m_volume * gain);
    Started(emitter, data, false, 0.0f);
  } else if (inProgress) {
    if (s_rDiz->IsDone(emitter)) {
      emitter = wum::EmitterHandle();
      inProgress = 0;
    } else if (m_previousState == 1) {
      s_rDiz->Resume(emitter, 0.0f);
    }
  }
}

void CarSounds::UpdateStartupSound() {
  UpdateOneShot(m_startupTrigger, m_startupData, m_startupEmitter, m_startupInProgress, m_startupGain,
                m_startupPriority);
}

void CarSounds::UpdateClutchSound() {
  UpdateOneShot(m_clutchTrigger, m_clutchData, m_clutchEmitter, m_clutchInProgress, m_clutchGain, m_priority);
}

// The spool and whistle loops keep playing at gain 0 below their start RPM and are raised by gain
// alone. The blow-off is a one-shot chosen by RPM when the throttle is released.
void CarSounds::UpdateTurboSounds() {
  const int rpm = m_turboRPM;
  if (MakeEmitter(m_spoolEmitter, m_spoolData, m_priority)) {
    float gain = m_volume * m_spoolGain;
    if (rpm <= m_spoolStartRPM)
      gain = 0.0f;
    else if (rpm < m_spoolFullGainRPM)
      gain = InterpolateFlatEnded(m_spoolStartRPM, m_spoolFullGainRPM, rpm, 0.0f, gain);
    const float r = m_pitchRefRPM > 0 ? static_cast<float>(rpm) / static_cast<float>(m_pitchRefRPM) : 1.0f;
    const bool playing = s_rDiz->IsPlaying(m_spoolEmitter);
    Place(m_spoolEmitter, gain);
    // A blend of 0 follows the RPM fully and 1 keeps the pitch at 1. With r = 2 and a blend of 0.5
    // the pitch is 1.5.
    s_rDiz->SetPitch(m_spoolEmitter, r + (1.0f - r) * m_pitchBlend, 0.0f);
    if (!playing) Started(m_spoolEmitter, m_spoolData, true, 0.0f);
  }
  if (m_whistleEnabled && MakeEmitter(m_whistleEmitter, m_whistleData, m_priority)) {
    float gain = m_volume * m_whistleGain;
    if (rpm <= m_whistleStartRPM)
      gain = 0.0f;
    else if (rpm < m_whistleFullGainRPM)
      gain = InterpolateFlatEnded(m_whistleStartRPM, m_whistleFullGainRPM, rpm, 0.0f, gain);
    const bool playing = s_rDiz->IsPlaying(m_whistleEmitter);
    Place(m_whistleEmitter, gain);
    if (!playing) Started(m_whistleEmitter, m_whistleData, true, 0.0f);
  }
  if (m_blowOffCount <= 0 || !m_blowOffTable) return;

  if (m_blowOffIndex == -1) {
    const int* table = m_blowOffTable;
    const int count = m_blowOffCount;
    // Needs the throttle to go from pressed to 0 in this update, with the RPM strictly between the
    // table's ends.
    if (m_throttle != 0 || m_previousThrottle <= 0 || !(table[0] < rpm && rpm < table[count])) return;
    int k = 0;
    // Picks the range that holds the RPM. With bounds 0, 3000, 6000 and 9000, 2000 RPM keeps k =
    // 0, and 4500 matches 3000 < 4500 <= 6000, giving k = 1.
    if (count > 1 && rpm > table[1]) {
      k = count - 1;
      for (int j = 1; j < count; ++j) {
        if (table[j] < rpm && rpm <= table[j + 1]) {
          k = j;
          break;
        }
      }
    }
    m_turboBlowOffRPM = rpm;
    m_blowOffEmitter = s_rDiz->CreateEmitter(m_blowOffData[k], m_priority, nullptr);
    if (!s_rDiz->IsValid(m_blowOffEmitter)) return;
    s_rDiz->Set3DEmitterParameters(m_blowOffEmitter, m_emitterParameters);
    Place(m_blowOffEmitter, m_volume * m_blowOffGain);
    Started(m_blowOffEmitter, m_blowOffData[k], false, 0.0f);
    m_blowOffIndex = k;
  } else if (s_rDiz->IsDone(m_blowOffEmitter)) {
    m_blowOffEmitter = wum::EmitterHandle();
    m_blowOffIndex = -1;
  } else if (m_previousState == 1) {
    s_rDiz->Resume(m_blowOffEmitter, 0.0f);
  }
}

// Has to come after Init, because the RPM limits are fractions of m_maxRPM. Earlier turbo settings
// are removed first, which frees their table.
void CarSounds::AddTurboSounds(TurboSoundSettings* s) {
  if (!m_initialised || !s) return;
  RemoveTurboSounds();
  int count = s->blowOffCount;
  if (count > CS_MAX_BLOWOFFS) {
    __android_log_print(ANDROID_LOG_WARN, kTag, "%d blow-off sounds: only the first %d are used", count,
                        CS_MAX_BLOWOFFS);
    count = CS_MAX_BLOWOFFS;
  }
  if (count < 0) count = 0;
  m_turboEnabled = true;
  m_whistleEnabled = s->whistleEnabled;
  m_pitchRefRPM = static_cast<int>(0.3 * m_maxRPM);
  m_spoolFullGainRPM = static_cast<int>(0.6 * m_maxRPM);
  m_spoolStartRPM = static_cast<int>(0.08 * m_maxRPM);
  if (m_whistleEnabled) {
    m_whistleFullGainRPM = m_maxRPM;
    m_whistleStartRPM = 0;
  }
  // Turned round here: a setting of 1 becomes 0, which makes the spool pitch follow the RPM fully.
  m_pitchBlend = 1.0f - s->pitchBlend;
  m_spoolData = s->spoolData;
  m_spoolGain = s->spoolGain;
  m_whistleData = s->whistleData;
  m_whistleGain = s->whistleGain;
  m_blowOffGain = s->blowOffGain;
  m_blowOffIndex = -1;
  m_blowOffCount = count;
  for (int i = 0; i < count; ++i) m_blowOffData[i] = s->blowOffData[i];
  if (count > 0) {
    m_blowOffTable = AllocInts(count + 1);
    // Without the table the blow-off is switched off, while spool and whistle still work.
    if (!m_blowOffTable) {
      m_blowOffCount = 0;
      return;
    }
    m_blowOffTable[0] = 0;
    m_blowOffTable[count] = m_maxRPM;
    // Filled from the top down, so the lowest range takes the remainder of the division. A maximum
    // of 8000 in three ranges steps by 2666 and gives 0, 2668, 5334 and 8000.
    for (int j = count - 1; j >= 1; --j) m_blowOffTable[j] = m_blowOffTable[j + 1] - m_maxRPM / count;
  }
}

void CarSounds::RemoveTurboSounds() {
  if (!m_turboEnabled) return;
  m_turboEnabled = false;
  m_spoolData = wum::DataHandle();
  m_whistleData = wum::DataHandle();
  for (int i = 0; i < CS_MAX_BLOWOFFS; ++i) m_blowOffData[i] = wum::DataHandle();
  CustomFree(m_blowOffTable);
  m_blowOffTable = nullptr;
  m_blowOffCount = 0;
}

// Clears the handle even if nothing is playing, so the next use has to create a new emitter.
// PauseEmitter keeps it, because a paused sound is to be resumed.
void CarSounds::StopEmitter(wum::EmitterHandle& emitter) {
  if (s_rDiz && s_rDiz->IsPlaying(emitter)) s_rDiz->Stop(emitter, kStopFade);
  emitter = wum::EmitterHandle();
}

void CarSounds::PauseEmitter(wum::EmitterHandle& emitter) {
  if (s_rDiz && s_rDiz->IsPlaying(emitter)) s_rDiz->Pause(emitter, kStopFade);
}

void CarSounds::StopAllSounds() {
  if (!m_initialised) return;
  for (int i = 0; i < CS_MAX_LOOPS; ++i) {
    StopEmitter(m_on.emitters[i]);
    StopEmitter(m_off.emitters[i]);
  }
  StopEmitter(m_rumbleEmitter);
  StopEmitter(m_startupEmitter);
  StopEmitter(m_clutchEmitter);
  StopEmitter(m_spoolEmitter);
  StopEmitter(m_whistleEmitter);
  StopEmitter(m_blowOffEmitter);
  // The one-shot handles are gone, so their progress marks are reset too; otherwise the next
  // trigger would be taken as one during playback.
  m_startupInProgress = 0;
  m_clutchInProgress = 0;
  m_blowOffIndex = -1;
}

void CarSounds::PauseAllSounds() {
  if (!m_initialised) return;
  for (int i = 0; i < CS_MAX_LOOPS; ++i) {
    PauseEmitter(m_on.emitters[i]);
    PauseEmitter(m_off.emitters[i]);
  }
  PauseEmitter(m_rumbleEmitter);
  PauseEmitter(m_startupEmitter);
  PauseEmitter(m_clutchEmitter);
  PauseEmitter(m_spoolEmitter);
  PauseEmitter(m_whistleEmitter);
  PauseEmitter(m_blowOffEmitter);
}

float CarSounds::InterpolateLinear(int p, int q, int x, float a, float b) {
  return InterpolateLinearf(static_cast<float>(p), static_cast<float>(q), static_cast<float>(x), a, b);
}

// Does not clamp x, so callers test the range first. Equal ends return a, which avoids a division
// by zero.
float CarSounds::InterpolateLinearf(float p, float q, float x, float a, float b) {
  if (q == p) return a;
  return a + (x - p) * (b - a) / (q - p);
}

float CarSounds::InterpolateFlatEnded(int p, int q, int x, float a, float b) {
  return InterpolateFlatEndedf(static_cast<float>(p), static_cast<float>(q), static_cast<float>(x), a, b);
}

float CarSounds::InterpolateFlatEndedf(float p, float q, float x, float a, float b) {
  if (a == b || q == p) return a;
  const float t = (x - p) / (q - p);
  // Half a cosine wave, level at both ends: a quarter of the way along gives 0.146 of the change,
  // and halfway gives half.
  return a + (b - a) * (1.0f - std::cos(kPi * t)) / 2.0f;
}

float CarSounds::InterpolateSine(int p, int q, int x, float a, float b) {
  if (a == b || q == p) return a;
  const float t = static_cast<float>(x - p) / static_cast<float>(q - p);
  // A quarter sine wave, steep at p and level at q: halfway along, 0.707 of the change is already
  // reached.
  return a + (b - a) * std::sin(t * kPi / 2.0f);
}
