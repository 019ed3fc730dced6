// The engine noise of one car, from looped samples each recorded at one engine speed: an
// "on" set heard while the throttle is pressed and an "off" set on lift-off, each loop
// sounding in an RPM band (pitched by RPM / its reference RPM) that overlaps its
// neighbours'; a rumble loop for falling revs; start-up and gear-change one-shots; and
// turbo sounds (spool, whistle, and a blow-off chosen by RPM when the throttle is let go).
// Every sound is a 3D emitter placed at the car, relative to the listener.
//
//   CSInitParameters init(2, 1);          // on and off loop counts
//   init.onLoopsData[0] = SoundManager::...GetWumDataHandle(...);   // and the tables
//   CarSounds car;
//   car.Init(&init);
//   car.AddTurboSounds(&turbo);           // optional
//   CSUpdateParameters update;            // every frame: state, RPM, gear, throttle, place
//   update.state = 2; update.RPM = 3200; update.gear = 3; update.throttle = 1;
//   car.Update(&update);
//
// Render thread only.
#pragma once

#include "engine/WumEngine.h"

enum { CS_MAX_LOOPS = 10, CS_MAX_BLOWOFFS = 3 };

struct CSInitParameters {
  CSInitParameters(int onCount, int offCount);
  ~CSInitParameters();
  CSInitParameters(const CSInitParameters&) = delete;
  CSInitParameters& operator=(const CSInitParameters&) = delete;

  wum::Wum3DEmitterParameters emitterParameters;
  float position[3];
  float direction[3];
  float velocity[3];
  int startupPriority = 100;
  int priority = 50;
  int minRPM = 0, maxRPM = 0, initialRPM = 0;
  int RPMHysteresis = 20;
  float crossfadeFactor = 0.5f;
  float crossfadeScale = 5.0f;  // x 100 RPM
  float crossfadeHysteresis = 0.04f;
  int initialGear = 0;
  int excludedGears[2] = {0, 0};

  int onLoopsCount;
  wum::DataHandle onLoopsData[CS_MAX_LOOPS];
  float onLoopsGain = 0.0f;
  int* onLoopsRefRPM;
  int* onLoopsLowRPM;
  int* onLoopsHighRPM;

  int offLoopsCount;
  wum::DataHandle offLoopsData[CS_MAX_LOOPS];
  float offLoopsGain = 0.0f;
  int* offLoopsRefRPM;
  int* offLoopsLowRPM;
  int* offLoopsHighRPM;

  bool rumbleEnabled = false;
  bool rumblePitchFollowsRPM = false;
  wum::DataHandle rumbleData;
  float rumbleGain = 0.0f;
  int rumbleRefRPM = 0;
  int rumbleFullGainRPM = 0, rumbleLowRPM = 0, rumbleHighRPM = 0;
  float rumbleCrossfadeLow = 0.2f, rumbleCrossfadeHigh = 0.3f;

  bool startupEnabled = false;
  wum::DataHandle startupData;
  float startupGain = 0.0f;

  bool clutchEnabled = false;
  wum::DataHandle clutchData;
  float clutchGain = 0.0f;

  bool RPMFilterEnabled = false;
  float RPMFilterCutoff = 0.1f;  // a fraction of the update rate's Nyquist frequency
};

struct CSUpdateParameters {
  CSUpdateParameters();
  int state;  // 0 stopped, 1 paused, 2 playing
  bool startupTrigger;
  int RPM = 0;
  int gear = 0;
  float volume;
  char reserved[8] = {};
  int throttle = 0;  // 0 released, anything else pressed
  float position[3];
  float direction[3];
  float velocity[3];
};

struct TurboSoundSettings {
  explicit TurboSoundSettings(int blowOffCount);
  ~TurboSoundSettings();
  TurboSoundSettings(const TurboSoundSettings&) = delete;
  TurboSoundSettings& operator=(const TurboSoundSettings&) = delete;

  wum::DataHandle spoolData;
  float pitchBlend;
  float spoolGain = 0.0f;
  bool whistleEnabled;
  wum::DataHandle whistleData;
  float whistleGain = 0.0f;
  int blowOffCount;
  wum::DataHandle blowOffData[CS_MAX_BLOWOFFS];
  float blowOffGain = 0.0f;
  // Filled by the caller, not read by the car sounds.
  int spoolRPM = 0, whistleRPM = 0;
  int* blowOffTable = nullptr;  // count + 1 ints
};

class CarSounds {
 public:
  CarSounds();
  ~CarSounds();
  CarSounds(const CarSounds&) = delete;
  CarSounds& operator=(const CarSounds&) = delete;

  void Init(CSInitParameters* params);
  void Update(CSUpdateParameters* params);
  void AddTurboSounds(TurboSoundSettings* settings);
  void RemoveTurboSounds();
  void StopAllSounds();
  void PauseAllSounds();

  void SetRPMFilterCoefficients(float cutoff);
  void FilterRPMValues(int rpm);
  void UpdateOnOffCrossFadeParameter(CSUpdateParameters* params);
  void UpdateOnSoundsExclusive();
  void UpdateOffSoundsExclusive();
  void UpdateRumbleSound();
  void UpdateStartupSound();
  void UpdateClutchSound();
  void UpdateTurboSounds();

  // From value a at position p to value b at position q, at position x (t = (x - p) / (q - p)):
  // linear, flat-ended (a + (b - a)(1 - cos(pi t)) / 2) and sine (a + (b - a) sin(t pi / 2)).
  // p equal to q gives a.
  static float InterpolateLinear(int p, int q, int x, float a, float b);
  static float InterpolateLinearf(float p, float q, float x, float a, float b);
  static float InterpolateFlatEnded(int p, int q, int x, float a, float b);
  static float InterpolateFlatEndedf(float p, float q, float x, float a, float b);
  static float InterpolateSine(int p, int q, int x, float a, float b);

  // The engine facade shared by every car (taken at the first construction).
  static wum::WumEngine* s_rDiz;

  // State read by tests.
  int GetRPM() const { return m_RPM; }
  float GetCrossfade() const { return m_crossfade; }
  float GetFilterA() const { return m_filterA; }
  float GetFilterB() const { return m_filterB; }
  int GetOnLoopsCount() const { return m_on.count; }
  int GetOffLoopsCount() const { return m_off.count; }
  int GetBlowOffCount() const { return m_blowOffCount; }
  int GetBlowOffIndex() const { return m_blowOffIndex; }
  const int* GetBlowOffTable() const { return m_blowOffTable; }
  wum::EmitterHandle& OnLoopEmitter(int i) { return m_on.emitters[i]; }
  wum::EmitterHandle& OffLoopEmitter(int i) { return m_off.emitters[i]; }
  wum::EmitterHandle& RumbleEmitter() { return m_rumbleEmitter; }
  wum::EmitterHandle& ClutchEmitter() { return m_clutchEmitter; }
  wum::EmitterHandle& StartupEmitter() { return m_startupEmitter; }
  wum::EmitterHandle& SpoolEmitter() { return m_spoolEmitter; }
  wum::EmitterHandle& WhistleEmitter() { return m_whistleEmitter; }
  wum::EmitterHandle& BlowOffEmitter() { return m_blowOffEmitter; }
  bool IsOnSetActive() const { return m_on.active != 0; }
  bool IsOffSetActive() const { return m_off.active != 0; }

 private:
  struct LoopSet {
    int count = 0;
    wum::DataHandle data[CS_MAX_LOOPS];
    wum::EmitterHandle emitters[CS_MAX_LOOPS];
    float gain = 0.0f;
    int* refRPM = nullptr;
    int* lowRPM = nullptr;
    int* highRPM = nullptr;
    int active = 0;
  };
  void CopyLoops(LoopSet& set, int count, const wum::DataHandle* data, float gain, const int* ref, const int* low,
                 const int* high, const char* which);
  void FreeLoops(LoopSet& set);
  void UpdateLoopSet(LoopSet& set, bool playWhenPressed);
  void Place(wum::EmitterHandle& emitter, float gain);
  // Plays the emitter and tells the sound manager's start listener which sound it plays.
  void Started(wum::EmitterHandle& emitter, const wum::DataHandle& data, bool loop, float fadeIn);
  bool MakeEmitter(wum::EmitterHandle& emitter, wum::DataHandle& data, int priority);
  void StopEmitter(wum::EmitterHandle& emitter);
  void PauseEmitter(wum::EmitterHandle& emitter);
  void UpdateOneShot(bool trigger, wum::DataHandle& data, wum::EmitterHandle& emitter, int& inProgress, float gain,
                     int priority);

  int m_state = 0, m_previousState = 0;
  bool m_initialised = false;
  float m_volume = 1.0f;
  wum::Wum3DEmitterParameters m_emitterParameters;
  float m_position[3] = {}, m_direction[3] = {}, m_velocity[3] = {};
  int m_startupPriority = 100, m_priority = 50;
  int m_minRPM = 0, m_maxRPM = 0, m_RPM = 0, m_previousRPM = 0, m_RPMHysteresis = 0;
  int m_throttle = 0, m_previousThrottle = 0;
  float m_crossfade = 0.5f, m_previousCrossfade = 0.5f, m_crossfadeFactor = 0.0f, m_crossfadeScale = 1.0f,
        m_crossfadeAccumulator = 0.0f, m_crossfadeHysteresis = 0.0f;
  bool m_filterEnabled = false;
  float m_filterCutoff = 0.1f, m_filterState = 0.0f, m_filterA = 0.0f, m_filterB = 0.0f;
  int m_gear = 0, m_previousGear = 0, m_excludedGears[2] = {0, 0};
  bool m_clutchTrigger = false;
  float m_loopFadeIn = 0.0f;  // the fade-in of loops started by this update

  LoopSet m_on, m_off;

  bool m_rumbleEnabled = false, m_rumblePitchFollowsRPM = false;
  wum::DataHandle m_rumbleData;
  wum::EmitterHandle m_rumbleEmitter;
  float m_rumbleGain = 0.0f;
  int m_rumbleRefRPM = 0, m_rumbleFullGainRPM = 0, m_rumbleLowRPM = 0, m_rumbleHighRPM = 0;
  float m_rumbleCrossfadeLow = 0.2f, m_rumbleCrossfadeHigh = 0.3f;

  bool m_startupEnabled = false, m_startupTrigger = false;
  wum::DataHandle m_startupData;
  wum::EmitterHandle m_startupEmitter;
  int m_startupInProgress = 0;
  float m_startupGain = 0.0f;

  bool m_clutchEnabled = false;
  wum::DataHandle m_clutchData;
  wum::EmitterHandle m_clutchEmitter;
  int m_clutchInProgress = 0;
  float m_clutchGain = 0.0f;

  bool m_turboEnabled = false;
  int m_turboRPM = 0, m_turboBlowOffRPM = 0;
  wum::DataHandle m_spoolData;
  wum::EmitterHandle m_spoolEmitter;
  float m_pitchBlend = 0.0f;
  int m_pitchRefRPM = 0;
  float m_spoolGain = 0.0f;
  int m_spoolFullGainRPM = 0, m_spoolStartRPM = 0;
  bool m_whistleEnabled = false;
  wum::DataHandle m_whistleData;
  wum::EmitterHandle m_whistleEmitter;
  float m_whistleGain = 0.0f;
  int m_whistleFullGainRPM = 0, m_whistleStartRPM = 0;
  int m_blowOffCount = 0;
  wum::DataHandle m_blowOffData[CS_MAX_BLOWOFFS];
  wum::EmitterHandle m_blowOffEmitter;
  int m_blowOffIndex = -1;
  int* m_blowOffTable = nullptr;
  float m_blowOffGain = 0.0f;
};
