/*
 * Plays one voice: the engine side queues PCM blocks in a ring and sets gain, pitch and 3D values,
 * and the mixing side adds the result into shared stereo accumulators. UploadData fills the slot
 * at the write index; FillBuffer consumes from the read index and frees drained slots, which makes
 * room for the next upload. Each fill first derives a read step from rate, pitch and Doppler, then
 * either mixes straight from the slots at a step of exactly 1.0 or gathers into a shared scratch
 * buffer and interpolates. The ring, play state and gains are guarded by the voice's own mutex,
 * while listener, output rate and callback period are class-wide. The output rate has to be set
 * before Init, which bakes it into the voice's rate ratio.
 */
#include "driver/DriverCallbackSource.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "system/Console.h"

namespace wum {

ListenerParameters DriverCallbackSourceInterface::s_listenerParameters = {{0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}};
int DriverCallbackSourceInterface::s_distanceModel = 0;
float DriverCallbackSourceInterface::s_dopplerFactor = 1.0f;
// Holds the speed of sound already divided by the Doppler factor, so GetDopplerPitch needs no
// separate scaling.
float DriverCallbackSourceInterface::s_alteredSpeedOfSound = 34.029f;
int DriverCallbackSourceInterface::s_driverSampleRate = 44100;
// Q14 seconds. The unset value is larger than a real period, so SetPitch then applies a pitch
// change in one step and FreeDisposableData assumes no callback length.
int DriverCallbackSourceInterface::s_driverCallbackPeriod = DriverCallbackSourceInterface::kNotSet;

namespace {

// The resampling gather's scratch, shared by every voice and touched only inside the mix
// (under the driver mutex).
struct WorkBuffer {
  int capacity = 0;
  unsigned char* data = nullptr;
};
WorkBuffer s_workBuffer;

// Narrows 64-bit Q14 results by saturating. A plain cast could wrap a huge read step or position
// to a negative number.
int clampInt(long long v) {
  if (v > 0x7fffffffLL) return 0x7fffffff;
  if (v < -0x7fffffffLL - 1) return -0x7fffffff - 1;
  return static_cast<int>(v);
}

// A float factor in Q14, NaN as 0 and limited to [0, limit].
int toQ14(float value, float limit) {
  if (!(value > 0.0f)) return 0;
  // The limit has to come before the cast, since an infinite or very large float has no int value.
  // For example 0.5 gives 8192, and infinity with a limit of 4.0 gives 65536.
  if (value > limit) value = limit;
  return static_cast<int>(value * 16384.0f);
}

float length3(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
float dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Joins two little-endian bytes, so it works at odd addresses and on any host byte order; the cast
// restores the sign, so FF FF reads as -1.
int16_t sampleAt(const unsigned char* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Gains of one fill: the 3 ms ramp toward the targets and the end fade when the queue runs dry.
struct DriverCallbackSourceInterface::Ramp {
  int fadeStart;
  int fadeLength;
  int rampLength;
  int stepLeft;
  int stepRight;
  int frameIndex;
  int targetLeft;
  int targetRight;

  // The fade length is tested as well as the steps because a fade has no step until advance
  // reaches its first frame.
  bool ramping() const { return fadeLength != 0 || stepLeft != 0 || stepRight != 0; }
  // Called before each frame of a ramping stretch.
  void advance(int& left, int& right) {
    if (frameIndex == fadeStart && fadeLength != 0) {
      // The fade starts from the gain reached at this frame, not from the target. With a gain of
      // 16384 and 132 frames the step is -124, which leaves 16 after the last frame. The length
      // test above also keeps a zero length from being a divisor.
      stepLeft = -std::abs(left / fadeLength);
      stepRight = -std::abs(right / fadeLength);
    }
    // Between the end of the ramp and the start of the fade the gains hold still.
    if (frameIndex < rampLength || frameIndex >= fadeStart) {
      left += stepLeft;
      right += stepRight;
    }
  }
};

// Ramp length and frame size are computed from members declared before them in the class, so that
// declaration order must be kept. Null params leave the format at 0, and FillBuffer then mixes
// nothing. At 44100 Hz the 3 ms ramp is 132 frames.
DriverCallbackSourceInterface::DriverCallbackSourceInterface(const TrackParams* params, int bufferCount, unsigned id)
    : m_channels(params ? params->channels : 0),
      m_sampleRate(params ? params->sampleRate : 0),
      m_bitsPerSample(params ? params->bitsPerSample : 0),
      m_frames(params ? params->frames : 0),
      m_rampLength(static_cast<int>(static_cast<double>(m_sampleRate) * 0.003)),
      m_targetGain(kUnity),
      m_bufferCount(bufferCount),
      m_sourceId(id),
      m_frameSize(m_channels * (m_bitsPerSample / 8)),
      m_maxDistance(FLT_MAX) {}

// Only the slot records go away here. The PCM they point to belongs to whoever uploaded it.
DriverCallbackSourceInterface::~DriverCallbackSourceInterface() { Cleanup(); }

void DriverCallbackSourceInterface::Init() {
  MutexLock lock(m_mutex);
  m_targetGain = kUnity;
  m_targetPitch = kUnity;
  int outputRate = s_driverSampleRate > 0 ? s_driverSampleRate : 44100;
  // Input frames per output frame in Q14: 22050 Hz on a 44100 Hz output gives 8192, and 48000 Hz
  // gives 17832. A later change of the output rate does not reach this voice until Init runs
  // again.
  m_rateRatio = clampInt(static_cast<long long>(m_sampleRate) * kUnity / outputRate);
  for (int i = 0; i < 3; ++i) m_position[i] = m_velocity[i] = m_direction[i] = 0.0f;
  m_relative = 0;
  m_maxDistance = FLT_MAX;
  m_referenceDistance = 1.0f;
  m_rolloff = 1.0f;
  m_innerCone = 360.0f;
  m_outerCone = 360.0f;
  m_outerConeGain = 0.0f;
  m_dopplerPitch = kUnity;
  m_readIndex = 0;
  m_writeIndex = 0;
  // A voice with id 0 gets no slots, so uploads to it are ignored and fills return at once.
  if (m_sourceId != 0) {
    int asked = m_bufferCount;
    // A quarter second of bytes, rounded down to whole frames. It is only a starting size, as
    // UploadData overwrites it with the real one.
    int quarter = m_sampleRate / 4 * (m_frameSize > 0 ? m_frameSize : 0);
    if (m_frameSize > 0) quarter -= quarter % m_frameSize;
    m_buffers.clear();
    if (asked > 0) m_buffers.reserve(static_cast<size_t>(asked));
    for (int i = 0; i < asked; ++i) m_buffers.push_back(CallbackBuffer{nullptr, 0, quarter, 0, 0, true});
    int made = static_cast<int>(m_buffers.size());
    if (made < asked)
      Console::GetInstance()->Print(3, "Could not allocate all buffer for source % d : %d allocated on %d\n",
                                    static_cast<int>(m_sourceId), made, asked);
    // The ring arithmetic takes its modulus from this count, so it has to match the slots that
    // really exist. With none at all the voice enters the error state -1, which Play, Stop and
    // UploadData leave alone.
    m_bufferCount = made;
    if (made == 0) m_state = -1;
  }
  m_byteOffset = 0;
}

void DriverCallbackSourceInterface::Cleanup() {
  MutexLock lock(m_mutex);
  m_buffers.clear();
}

// Takes no lock itself: Stop and Reset call it with the voice mutex held. Both indices return to 0
// together so that the next upload lands where the next fill reads.
void DriverCallbackSourceInterface::FreeAllBuffer() {
  for (CallbackBuffer& slot : m_buffers) slot.free = true;
  m_readIndex = 0;
  m_writeIndex = 0;
}

// States are 0 after Reset, 1 playing, 2 paused, 3 stopped and -1 failed. Playing with an empty
// ring is allowed; sound begins with the first upload.
void DriverCallbackSourceInterface::Play() {
  MutexLock lock(m_mutex);
  if (m_state != -1) m_state = 1;
}

void DriverCallbackSourceInterface::Pause() {
  MutexLock lock(m_mutex);
  if (m_state != 1) return;
  // Zeroed gains make the first fill after resuming ramp up from silence, which avoids a click.
  m_gainLeft = m_gainRight = 0;
  m_state = 2;
}

void DriverCallbackSourceInterface::Stop() {
  MutexLock lock(m_mutex);
  if (m_state == -1) return;
  m_state = 3;
  FreeAllBuffer();
  m_gainLeft = m_gainRight = 0;
  // The position count restarts because the queued data it referred to has been dropped.
  m_byteOffset = 0;
}

void DriverCallbackSourceInterface::Reset() {
  MutexLock lock(m_mutex);
  if (m_buffers.empty()) return;
  m_state = 0;
  FreeAllBuffer();
  m_byteOffset = 0;
}

int DriverCallbackSourceInterface::GetState() {
  MutexLock lock(m_mutex);
  // A playing voice that has run dry reports 3 while its stored state stays 1. A new upload
  // therefore resumes the sound without another Play.
  if (m_state == 1 && (m_buffers.empty() || m_buffers[static_cast<size_t>(m_readIndex)].free)) return 3;
  return m_state;
}

int DriverCallbackSourceInterface::GetByteOffset() {
  MutexLock lock(m_mutex);
  return m_byteOffset;
}

// Changes only the reported count; the read position in the ring does not move.
void DriverCallbackSourceInterface::SetByteOffset(int offset) {
  MutexLock lock(m_mutex);
  m_byteOffset = offset;
}

bool DriverCallbackSourceInterface::NeedData() {
  MutexLock lock(m_mutex);
  // Slots are filled strictly in ring order, so a free slot elsewhere does not help if the one at
  // the write index is still in use.
  return m_state != -1 && !m_buffers.empty() && m_buffers[static_cast<size_t>(m_writeIndex)].free;
}

void DriverCallbackSourceInterface::UploadData(void* data, int bytes) {
  MutexLock lock(m_mutex);
  if (m_state == -1 || bytes <= 0 || m_buffers.empty()) return;
  CallbackBuffer& slot = m_buffers[static_cast<size_t>(m_writeIndex)];
  if (!slot.free) {
    Console::GetInstance()->Print(3, "Trying to upload to source %d, but no buffer free\n", static_cast<int>(m_sourceId));
    return;
  }
  // The pointer is kept and the samples are not copied, so the memory must stay valid and
  // unchanged until the slot is free again.
  slot.data = static_cast<const unsigned char*>(data);
  slot.size = bytes;
  slot.uploadedSize = bytes;
  slot.fraction = 0;
  // The position must be cleared here, because a drained slot keeps its old one, which may even
  // lie beyond its end.
  slot.framePos = 0;
  slot.free = false;
  m_writeIndex = (m_writeIndex + 1) % m_bufferCount;
}

// Sets the target only. The next fill computes a ramp toward it, so a playing voice changes
// without a jump.
void DriverCallbackSourceInterface::SetGain(float gain) {
  MutexLock lock(m_mutex);
  if (gain > 1.0f)
    m_targetGain = kUnity;
  else if (!(gain >= 0.0f))  // below 0, or NaN
    m_targetGain = 0;
  else
    m_targetGain = static_cast<int>(gain * 16384.0f);
}

void DriverCallbackSourceInterface::SetPitch(float pitch) {
  MutexLock lock(m_mutex);
  if (pitch > 2.0f)
    m_targetPitch = 32768;
  else if (!(pitch > 0.0f))  // 0 or below, or NaN
    m_targetPitch = 1;
  else
    m_targetPitch = static_cast<int>(pitch * 16384.0f);
  if (m_state == 1) {
    int period = m_smoothedPeriod.load();
    int k = kUnity;
    // When fills come more often than engine updates, each takes a share of the change. With a
    // period of 163 (10 ms) and a smoothed update time of 540 (about 33 ms), k is 4945; going from
    // pitch 1.0 to 2.0 then moves 4945 per fill and lands on the fourth.
    if (s_driverCallbackPeriod < period && period > 0)
      k = clampInt((static_cast<long long>(s_driverCallbackPeriod) << 14) / period);
    m_pitchStep = clampInt((static_cast<long long>(k) * (m_targetPitch - m_pitch)) >> 14);
  } else {
    // Nothing is audible while the voice is not playing, so no glide is needed.
    m_pitch = m_targetPitch;
  }
}

float DriverCallbackSourceInterface::GetGain() {
  MutexLock lock(m_mutex);
  return static_cast<float>(m_targetGain) / 16384.0f;
}

float DriverCallbackSourceInterface::GetPitch() {
  MutexLock lock(m_mutex);
  return static_cast<float>(m_targetPitch) / 16384.0f;
}

void DriverCallbackSourceInterface::Update(float seconds) {
  // A single word written without a lock: the engine's update thread is its only writer.
  int sample = static_cast<int>(seconds * 16384.0f);
  int period = m_smoothedPeriod.load();
  // Moves one eighth of the way to the new sample, so a single slow frame barely disturbs the
  // pitch glide. From 540, an update of 16 ms (262) gives 505.
  m_smoothedPeriod.store(period + ((sample - period) >> 3));
}

// The id decides how the pointer is read: one int for 0, one float for 1 to 6, and three floats
// for 8 to 10. The caller must supply storage of that size.
void DriverCallbackSourceInterface::Set3DParameter(int id, void* value) {
  if (m_sourceId == 0 || !value) return;
  MutexLock lock(m_mutex);
  Console* console = Console::GetInstance();
  int sid = static_cast<int>(m_sourceId);
  const float* f = static_cast<const float*>(value);
  switch (id) {
    case 0:
      m_relative = *static_cast<const int*>(value);
      console->Print(5, "Setting 'Relative to listener' for %d to %d\n", sid, m_relative);
      break;
    case 1:
      m_maxDistance = *f;
      console->Print(5, "Setting 'Max distance' for %d to %f\n", sid, static_cast<double>(*f));
      break;
    case 2:
      m_referenceDistance = *f;
      console->Print(5, "Setting 'Reference distance' for %d to %f\n", sid, static_cast<double>(*f));
      break;
    case 3:
      m_rolloff = *f;
      console->Print(5, "Setting 'Rolloff factor' for %d to %f\n", sid, static_cast<double>(*f));
      break;
    case 4:
      m_innerCone = *f;
      console->Print(5, "Setting 'Inner cone angle' for %d to %f\n", sid, static_cast<double>(*f));
      break;
    case 5:
      m_outerCone = *f;
      console->Print(5, "Setting 'Outer cone angle' for %d to %f\n", sid, static_cast<double>(*f));
      break;
    case 6:
      m_outerConeGain = *f;
      console->Print(5, "Setting 'Outer cone gain' for %d to %f\n", sid, static_cast<double>(*f));
      break;
    case 8:
      std::memcpy(m_position, f, sizeof m_position);
      break;
    case 9:
      std::memcpy(m_velocity, f, sizeof m_velocity);
      break;
    case 10:
      std::memcpy(m_direction, f, sizeof m_direction);
      break;
    default:
      console->Print(4, "Remote IO source doesn't support property %d\n", id);
      break;
  }
}

void DriverCallbackSourceInterface::SetDriverSampleRate(int rate) { s_driverSampleRate = rate; }

// Stored in Q14 seconds to match the smoothed update time it is compared with; 0.01 s becomes 163.
void DriverCallbackSourceInterface::SetDriverCallbackPeriod(float seconds) {
  s_driverCallbackPeriod = static_cast<int>(seconds * 16384.0f);
}

void DriverCallbackSourceInterface::Set3DParameters(const ListenerParameters& listener,
                                                    const Wum3DGeneralParameters& general) {
  s_listenerParameters = listener;
  s_dopplerFactor = general.dopplerFactor;
  s_distanceModel = general.distanceModel;
  // Dividing the speed by the factor strengthens the Doppler shift: a speed of 340 with factor 2
  // acts like 170. A factor of 0 keeps the plain speed, and GetDopplerPitch then returns unity
  // anyway.
  s_alteredSpeedOfSound =
      general.dopplerFactor > 0.0f ? general.speedOfSound / general.dopplerFactor : general.speedOfSound;
}

// These values repeat the static initializers above, so the two sets have to be changed together.
void DriverCallbackSourceInterface::ResetClassState() {
  s_listenerParameters = ListenerParameters{{0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  s_distanceModel = 0;
  s_dopplerFactor = 1.0f;
  s_alteredSpeedOfSound = 34.029f;
  s_driverSampleRate = 44100;
  s_driverCallbackPeriod = kNotSet;
}

// The buffer only grows, and growing discards its contents and invalidates earlier pointers. After
// a failed allocation the capacity is 0, so the next call tries again, and the caller has to
// handle null.
unsigned char* DriverCallbackSourceInterface::GetWorkBuffer(int bytes) {
  if (bytes <= s_workBuffer.capacity && s_workBuffer.data) return s_workBuffer.data;
  MemFree(s_workBuffer.data);
  s_workBuffer.data = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(bytes)));
  s_workBuffer.capacity = s_workBuffer.data ? bytes : 0;
  return s_workBuffer.data;
}

// Must not run during a mix, since ResampleFill holds the raw pointer. A later fill simply
// allocates again.
void DriverCallbackSourceInterface::ReleaseWorkBuffer() {
  MemFree(s_workBuffer.data);
  s_workBuffer.data = nullptr;
  s_workBuffer.capacity = 0;
}

// ---------------------------------------------------------------------------------------------
// 3D gains (floating point, once per fill)

int DriverCallbackSourceInterface::GetDistanceGain() {
  float d;
  if (m_relative) {
    // A relative position is already an offset from the listener.
    d = length3(m_position);
  } else {
    float v[3] = {m_position[0] - s_listenerParameters.position[0], m_position[1] - s_listenerParameters.position[1],
                  m_position[2] - s_listenerParameters.position[2]};
    d = length3(v);
  }
  float ref = m_referenceDistance, max = m_maxDistance, roll = m_rolloff;
  int model = s_distanceModel;
  // The even models confine the distance to the reference..maximum range; the odd ones use it as
  // it is, so a source nearer than the reference can exceed a gain of 1.
  if (model == 2 || model == 4 || model == 6) {
    if (d < ref) d = ref;
    if (d > max) d = max;
  }
  float gain = 1.0f;
  switch (model) {
    case 1:
    case 2: {
      // Inverse falloff: with reference 1 and rolloff 1, a distance of 4 gives 1/4, or 4096 in
      // Q14. A denominator of 0 or below counts as full gain instead of flipping the sign.
      float denominator = ref + roll * (d - ref);
      gain = denominator <= 0.0f ? 1.0f : ref / denominator;
      break;
    }
    case 3:
    case 4: {
      float span = max - ref;
      if (span <= 0.0f) {
        gain = 1.0f;
      } else {
        // Linear falloff: with reference 1, maximum 11 and rolloff 1, a distance of 6 gives 0.5. A
        // rolloff above 1 can push the line under zero before the maximum, hence the floor.
        gain = 1.0f - roll * (d - ref) / span;
        if (gain < 0.0f) gain = 0.0f;
      }
      break;
    }
    case 5:
    case 6:
      // Power falloff: a distance of 4 with reference 1 and rolloff 2 gives 1/16. At distance 0
      // the power is infinite, and the limit in toQ14 brings it down to 4.0.
      gain = (roll <= 0.0f || ref <= 0.0f) ? 1.0f : std::pow(d / ref, -roll);
      break;
    default:
      gain = 1.0f;
      break;
  }
  // At most 4.0 so that every Q14 product of the mix stays inside 32 bits; NaN is silence.
  return toQ14(gain, 4.0f);
}

int DriverCallbackSourceInterface::GetDirectionalGain() {
  // An inner cone of 360 degrees covers every direction, and a zero direction vector has none, so
  // both skip the angle work.
  if (m_innerCone >= 360.0f) return kUnity;
  float dirLength = length3(m_direction);
  if (dirLength == 0.0f) return kUnity;
  float toListener[3];
  if (m_relative) {
    for (int i = 0; i < 3; ++i) toListener[i] = -m_position[i];
  } else {
    for (int i = 0; i < 3; ++i) toListener[i] = s_listenerParameters.position[i] - m_position[i];
  }
  float toLength = length3(toListener);
  // A source at the listener is heard at full gain: the angle has no meaning there.
  if (!(toLength > 0.0f)) return kUnity;
  float cosine = dot3(m_direction, toListener) / (dirLength * toLength);
  float absCosine = std::fabs(cosine);
  // Rounding can push the cosine slightly above 1, where acos would return NaN. The sign is put
  // back afterwards by mirroring the angle around 90 degrees.
  if (absCosine > 1.0f) absCosine = 1.0f;
  float theta = std::acos(absCosine) * 57.29577951308232f;
  if (cosine < 0.0f) theta = 180.0f - theta;
  // Cone settings are full opening angles, while theta is measured from the axis, hence the
  // halves.
  float hi = m_innerCone / 2.0f, ho = m_outerCone / 2.0f;
  float gain;
  if (theta <= hi)
    gain = 1.0f;
  else if (theta >= ho)
    gain = m_outerConeGain;
  else if (ho - hi <= 0.0f)
    gain = 1.0f;
  else
    gain = (ho - theta + m_outerConeGain * (theta - hi)) / (ho - hi);
  return toQ14(gain, 4.0f);
}

void DriverCallbackSourceInterface::GetStereoPanning(int& left, int& right) {
  float a = 0.0f;
  if (m_relative) {
    float len = length3(m_position);
    if (len > 0.0f) a = m_position[0] / len;
  } else {
    const ListenerParameters& l = s_listenerParameters;
    float v[3] = {m_position[0] - l.position[0], m_position[1] - l.position[1], m_position[2] - l.position[2]};
    // Forward cross up points to the listener's right; the default orientation yields (1, 0, 0).
    // Its length is divided out below, so the two vectors need not be normalized.
    float r[3] = {l.forward[1] * l.up[2] - l.forward[2] * l.up[1], l.forward[2] * l.up[0] - l.forward[0] * l.up[2],
                  l.forward[0] * l.up[1] - l.forward[1] * l.up[0]};
    float vl = length3(v), rl = length3(r);
    if (vl > 0.0f && rl > 0.0f) a = dot3(v, r) / (vl * rl);
  }
  // The pan value is a cosine: limited to -1..1, NaN as centre.
  if (!(a >= -1.0f)) a = a < -1.0f ? -1.0f : 0.0f;
  if (a > 1.0f) a = 1.0f;
  // Constant-power panning: the squares of both gains add up to 1. A centred source gets 11585 on
  // each side rather than 8192, and one fully to the right gets 0 and 16384.
  float r = std::sqrt((a + 1.0f) / 2.0f);
  float lsq = 1.0f - r * r;
  float l = std::sqrt(lsq > 0.0f ? lsq : 0.0f);
  left = static_cast<int>(l * 16384.0f);
  right = static_cast<int>(r * 16384.0f);
}

int DriverCallbackSourceInterface::GetDopplerPitch() {
  if (!(s_dopplerFactor > 0.0f)) return kUnity;
  const ListenerParameters& l = s_listenerParameters;
  float D[3];
  bool relative = m_relative != 0;
  // This vector points from the source to the listener, which fixes the signs below: a listener
  // moving along it recedes, a source moving along it approaches.
  for (int i = 0; i < 3; ++i) D[i] = relative ? -m_position[i] : l.position[i] - m_position[i];
  // Scaling the speed by the distance matches the unnormalized dot products, so the vector never
  // has to be divided by its length. At distance 10 and speed 340, a source approaching at 34
  // gives 3400 / 3060 = 1.11, or 18204 in Q14.
  float c = length3(D) * s_alteredSpeedOfSound;
  float vl = relative ? 0.0f : dot3(D, l.velocity);
  if (vl > c) vl = c;
  float vs = dot3(D, m_velocity);
  // Covers a source at or above the speed of sound and one exactly at the listener, where the
  // ratio would be negative or undefined.
  if (!(c - vs > 0.0f)) return kUnity;
  float p = (c - vl) / (c - vs);
  if (p != p) p = 0.0f;  // NaN pitch as 0
  // Both ends are pinned: 2.9 is 47513 in Q14 and 0.001 is 16, so the shift neither runs away nor
  // stops the voice.
  if (p > 2.9f) return 47513;
  if (p < 0.001f) return 16;
  return static_cast<int>(p * 16384.0f);
}

// ---------------------------------------------------------------------------------------------
// The mix of one voice

int DriverCallbackSourceInterface::GetNbAvailableSamples(int wanted) {
  if (m_bufferCount <= 0) return -1;
  const CallbackBuffer& first = m_buffers[static_cast<size_t>(m_readIndex)];
  if (first.free) return 0;
  long long total = first.size / m_frameSize - first.framePos;
  for (int i = 1; i < m_bufferCount && total < wanted; ++i) {
    const CallbackBuffer& slot = m_buffers[static_cast<size_t>((m_readIndex + i) % m_bufferCount)];
    if (slot.free) break;
    total += slot.size / m_frameSize - slot.framePos;
  }
  if (total > wanted) total = wanted;
  return total < 0 ? 0 : static_cast<int>(total);
}

void DriverCallbackSourceInterface::SetupRamp(Ramp& ramp, int available, int frames, int targetLeft, int targetRight) {
  int R = m_rampLength;
  if (available >= frames) {
    // With enough data the fade start lies past the last frame index, so the fade is not reached.
    ramp.fadeStart = frames + 1;
    ramp.fadeLength = 0;
  } else {
    // The fade occupies the last ramp length of the data: 1000 frames available for a 1024-frame
    // block with R = 132 fade over frames 868 to 999. With fewer frames than R the whole stretch
    // is a fade.
    ramp.fadeStart = available - R;
    ramp.fadeLength = R;
    if (available < R) {
      ramp.fadeStart = 0;
      ramp.fadeLength = available;
    }
  }
  // The ramp must end before the fade begins, otherwise both would change the gains at once.
  ramp.rampLength = ramp.fadeStart < R ? ramp.fadeStart : (R < frames ? R : frames);
  ramp.targetLeft = targetLeft;
  ramp.targetRight = targetRight;
  ramp.frameIndex = 0;
  // The first fill starts directly at the target gains, so the attack of a sound is not softened.
  if (!m_rampStarted) {
    m_rampStarted = true;
    m_gainLeft = targetLeft;
    m_gainRight = targetRight;
    ramp.stepLeft = ramp.stepRight = 0;
  } else if (ramp.rampLength > 0) {
    ramp.stepLeft = (targetLeft - m_gainLeft) / ramp.rampLength;
    ramp.stepRight = (targetRight - m_gainRight) / ramp.rampLength;
  } else {
    ramp.stepLeft = ramp.stepRight = 0;
  }
}

// Copies up to bytesWanted from the ring but moves the read position by advance, a Q14 frame
// count. The two differ on purpose: the copy includes look-ahead frames for interpolation, which
// the next fill must read again. At half speed, 256 output frames gather 131 frames and advance
// 128.
int DriverCallbackSourceInterface::GetWorkData(unsigned char* destination, int bytesWanted, long long advance) {
  if (m_buffers.empty() || m_buffers[static_cast<size_t>(m_readIndex)].free) return 0;
  int gathered = 0;
  // The bound ends the walk even if no slot in the ring turns out to be free.
  for (int guard = 0; guard <= m_bufferCount; ++guard) {
    CallbackBuffer& slot = m_buffers[static_cast<size_t>(m_readIndex)];
    int framesInSlot = slot.size / m_frameSize;
    int available = slot.size - slot.framePos * m_frameSize;
    int remaining = bytesWanted - gathered;
    long long fraction = slot.fraction + advance;
    if (available > remaining) {
      std::memcpy(destination + gathered, slot.data + slot.framePos * m_frameSize, static_cast<size_t>(remaining));
      gathered += remaining;
      // The arithmetic shift yields whole frames and the mask keeps the remainder, so fractional
      // positions carry over between fills without drift.
      slot.framePos = clampInt(slot.framePos + (fraction >> 14));
      slot.fraction = static_cast<int>(fraction & 16383);
      break;
    }
    if (available > 0) {
      std::memcpy(destination + gathered, slot.data + slot.framePos * m_frameSize, static_cast<size_t>(available));
      gathered += available;
    }
    slot.framePos = clampInt(slot.framePos + (fraction >> 14));
    slot.fraction = static_cast<int>(fraction & 16383);
    if (slot.framePos < framesInSlot) {
      // The copy was look-ahead only: the position stays inside this slot.
      int next = (m_readIndex + 1) % m_bufferCount;
      // Nothing follows, so the remaining look-ahead frames end the voice's data. Otherwise one
      // frame of the next slot is enough for the interpolation, and it is only peeked at: that
      // slot's position stays unchanged.
      if (m_buffers[static_cast<size_t>(next)].free) {
        slot.free = true;
        m_readIndex = next;
      } else {
        int still = bytesWanted - gathered;
        CallbackBuffer& nextSlot = m_buffers[static_cast<size_t>(next)];
        int take = still < m_frameSize ? still : m_frameSize;
        if (take > nextSlot.size) take = nextSlot.size;
        if (take > 0) {
          std::memcpy(destination + gathered, nextSlot.data, static_cast<size_t>(take));
          gathered += take;
        }
      }
      break;
    }
    slot.free = true;
    m_readIndex = (m_readIndex + 1) % m_bufferCount;
    // Passes the overshoot to the next slot. A slot of 100 frames read from 90 with an advance of
    // 30.5 ends at 120.5, so the next one starts with 20.5 frames, or 335872.
    advance = slot.fraction + static_cast<long long>(slot.framePos - framesInSlot) * 16384;
    if (m_buffers[static_cast<size_t>(m_readIndex)].free) break;
    if (bytesWanted - gathered <= 0) break;
  }
  m_byteOffset += gathered;
  return gathered;
}

void DriverCallbackSourceInterface::DirectFill(int* acc, int frames, int targetLeft, int targetRight, bool stereo) {
  Ramp ramp;
  int available = GetNbAvailableSamples(frames);
  SetupRamp(ramp, available, frames, targetLeft, targetRight);
  CallbackBuffer* slot = &m_buffers[static_cast<size_t>(m_readIndex)];
  // A resampled fill may have left a fractional position. This path reads whole frames only, so it
  // moves on to the next one.
  if (slot->fraction != 0) {
    slot->framePos += 1;
    slot->fraction = 0;
  }
  int out = 0;
  int wanted = frames;
  while (wanted > 0) {
    int left = slot->size / m_frameSize - slot->framePos;
    int count = left < wanted ? left : wanted;
    if (count < 0) count = 0;
    // Samples are read in place from the uploaded memory, with no intermediate copy.
    const unsigned char* p = slot->data + static_cast<size_t>(slot->framePos) * static_cast<size_t>(m_frameSize);
    bool ramping = ramp.ramping();
    int* a = acc + 2 * out;
    for (int i = 0; i < count; ++i) {
      if (ramping) ramp.advance(m_gainLeft, m_gainRight);
      ++ramp.frameIndex;
      if (stereo) {
        // Stereo data is not panned, so both channels use the left gain; its two targets are equal
        // anyway.
        a[2 * i] += (sampleAt(p + 4 * i) * m_gainLeft) >> 14;
        a[2 * i + 1] += (sampleAt(p + 4 * i + 2) * m_gainLeft) >> 14;
      } else {
        int s = sampleAt(p + 2 * i);
        a[2 * i] += (s * m_gainLeft) >> 14;
        a[2 * i + 1] += (s * m_gainRight) >> 14;
      }
    }
    if (ramping && count > 0) {
      m_gainLeft = ramp.targetLeft;
      m_gainRight = ramp.targetRight;
    }
    m_byteOffset += count * m_frameSize;
    out += count;
    wanted -= count;
    if (count >= left) {
      // Freeing the slot is what lets NeedData report room. If the next slot is free the data has
      // run out, and the rest of the block keeps what other voices put there.
      slot->free = true;
      m_readIndex = (m_readIndex + 1) % m_bufferCount;
      slot = &m_buffers[static_cast<size_t>(m_readIndex)];
      if (slot->free) break;
    } else {
      slot->framePos += count;
    }
  }
}

void DriverCallbackSourceInterface::ResampleFill(int* acc, int frames, int targetLeft, int targetRight, bool stereo) {
  long long m = (static_cast<long long>(frames) * m_step) >> 14;
  // The start fraction adds less than one frame and interpolation reads one frame further, so the
  // highest index touched is m + 2, hence m + 3 frames.
  long long gatherFrames = m + 3;
  // Four bytes is the larger supported frame, 16-bit stereo; mono uses half of the space.
  long long workBytes = gatherFrames * 4;
  if (workBytes > 0x7fffffffLL) {
    m_state = -1;
    return;
  }
  unsigned char* work = GetWorkBuffer(static_cast<int>(workBytes));
  if (!work) {
    m_state = -1;
    return;
  }
  // Has to be read before GetWorkData, which moves the fraction and may move the read index to
  // another slot.
  int b = m_buffers[static_cast<size_t>(m_readIndex)].fraction;
  int bytesWanted = static_cast<int>(gatherFrames) * m_frameSize;
  int gathered = GetWorkData(work, bytesWanted, static_cast<long long>(frames) * m_step);
  // The interpolation may look one frame past what was gathered: that frame reads as silence.
  std::memset(work + gathered, 0, static_cast<size_t>(workBytes - gathered));
  // The number of output frames the gathered input covers. With 50 frames at a step of 8192 it is
  // 100; if the block wants more, 99 are produced and SetupRamp places the end fade within them.
  long long P = (static_cast<long long>(gathered / m_frameSize) * 16384) / m_step;
  int produced = frames;
  int available = frames;
  if (P < frames) {
    produced = P > 1 ? static_cast<int>(P - 1) : 0;
    available = produced;
  }
  Ramp ramp;
  SetupRamp(ramp, available, frames, targetLeft, targetRight);
  bool ramping = ramp.ramping();
  long long pos = b;
  for (int i = 0; i < produced; ++i) {
    if (ramping) ramp.advance(m_gainLeft, m_gainRight);
    ++ramp.frameIndex;
    long long k = pos >> 14;
    int f = static_cast<int>(pos & 16383);
    if (stereo) {
      const unsigned char* x0 = work + 4 * k;
      int l0 = sampleAt(x0), r0 = sampleAt(x0 + 2), l1 = sampleAt(x0 + 4), r1 = sampleAt(x0 + 6);
      // Linear interpolation: halfway (8192) between 100 and 200 gives 150. The fraction is below
      // 16384 and the difference at most 65535, so the product fits in an int.
      int sl = l0 + ((f * (l1 - l0)) >> 14);
      int sr = r0 + ((f * (r1 - r0)) >> 14);
      acc[2 * i] += (sl * m_gainLeft) >> 14;
      acc[2 * i + 1] += (sr * m_gainLeft) >> 14;
    } else {
      const unsigned char* x0 = work + 2 * k;
      int s0 = sampleAt(x0), s1 = sampleAt(x0 + 2);
      int s = s0 + ((f * (s1 - s0)) >> 14);
      acc[2 * i] += (s * m_gainLeft) >> 14;
      acc[2 * i + 1] += (s * m_gainRight) >> 14;
    }
    pos += m_step;
  }
  // Integer steps stop a little short, as 132 steps of 124 reach only 16368 of 16384. Setting the
  // exact target keeps that error from carrying into the next fill.
  if (ramping && produced > 0) {
    m_gainLeft = ramp.targetLeft;
    m_gainRight = ramp.targetRight;
  }
}

void DriverCallbackSourceInterface::FillBufferMono16NoInter(int* acc, int frames, int targetLeft, int targetRight) {
  DirectFill(acc, frames, targetLeft, targetRight, false);
}
void DriverCallbackSourceInterface::FillBufferStereo16NoInter(int* acc, int frames, int target) {
  DirectFill(acc, frames, target, target, true);
}
void DriverCallbackSourceInterface::FillBufferMono16(int* acc, int frames, int targetLeft, int targetRight) {
  ResampleFill(acc, frames, targetLeft, targetRight, false);
}
void DriverCallbackSourceInterface::FillBufferStereo16(int* acc, int frames, int target) {
  ResampleFill(acc, frames, target, target, true);
}

// Holds the voice mutex for the whole fill, so controls and uploads wait until it ends; the
// helpers it calls rely on that and take no lock. It adds to the accumulators and never clears
// them.
void DriverCallbackSourceInterface::FillBuffer(int* accumulators, int frames) {
  MutexLock lock(m_mutex);
  if (frames <= 0 || m_state != 1 || m_buffers.empty() || m_buffers[static_cast<size_t>(m_readIndex)].free) return;
  if (m_pitch != m_targetPitch) {
    int diff = m_targetPitch - m_pitch;
    // The last stretch snaps to the target, so the glide cannot overshoot and swing back.
    if (std::abs(diff) < std::abs(m_pitchStep))
      m_pitch = m_targetPitch;
    else
      m_pitch += m_pitchStep;
  }
  m_dopplerPitch = m_channels == 1 ? GetDopplerPitch() : kUnity;
  long long rated = (static_cast<long long>(m_rateRatio) * m_pitch) >> 14;
  m_step = clampInt((static_cast<long long>(m_dopplerPitch) * rated) >> 14);
  // ResampleFill divides by the step, so it must be at least 1.
  if (m_step <= 0) m_step = 1;
  if (m_bitsPerSample != 16 || (m_channels != 1 && m_channels != 2)) return;
  // Stereo voices take the plain gain without distance, cone, panning or Doppler, which are
  // computed for mono only.
  if (m_channels == 2) {
    if (m_step == kUnity)
      FillBufferStereo16NoInter(accumulators, frames, m_targetGain);
    else
      FillBufferStereo16(accumulators, frames, m_targetGain);
    return;
  }
  int distance = GetDistanceGain();
  int directional = GetDirectionalGain();
  int g = static_cast<int>((static_cast<long long>(directional) * ((static_cast<long long>(m_targetGain) * distance) >> 14)) >> 14);
  int L, R;
  GetStereoPanning(L, R);
  int targetLeft = static_cast<int>((static_cast<long long>(L) * g) >> 14);
  int targetRight = static_cast<int>((static_cast<long long>(R) * g) >> 14);
  // Only an exact 1.0 can skip interpolation. A Doppler shift or pitch glide moves the voice to
  // the resampling path and back between fills.
  if (m_step == kUnity)
    FillBufferMono16NoInter(accumulators, frames, targetLeft, targetRight);
  else
    FillBufferMono16(accumulators, frames, targetLeft, targetRight);
}

// ---------------------------------------------------------------------------------------------

void DriverCallbackSourceInterface::FreeDisposableData(int wanted, int& freedSlots, int& freedBytes) {
  MutexLock lock(m_mutex);
  freedSlots = 0;
  freedBytes = 0;
  if (wanted <= 0 || m_bufferCount <= 0 || m_frameSize <= 0) return;
  long long F = 0;
  if (s_driverCallbackPeriod != kNotSet)
    F = (static_cast<long long>(s_driverSampleRate) * s_driverCallbackPeriod + s_driverSampleRate) >> 14;
  // About three callbacks of input, in bytes. At 44100 Hz with a period of 163, F is 441; 16-bit
  // stereo at a step of 1.0 then keeps 3 * 4 * 443 = 5316 bytes.
  long long M = 3LL * m_frameSize * (((F * m_step + m_step) >> 14) + 1);

  int keepSlot = -1;
  long long keepPoint = 0;
  long long sum = 0;
  for (int i = 0; i < m_bufferCount; ++i) {
    int index = (m_readIndex + i) % m_bufferCount;
    const CallbackBuffer& slot = m_buffers[static_cast<size_t>(index)];
    if (slot.free) break;
    long long unread = slot.size - static_cast<long long>(slot.framePos) * m_frameSize;
    if (sum + unread > M) {
      keepSlot = index;
      // A byte offset from the slot's start, so the part already played is included.
      keepPoint = static_cast<long long>(slot.framePos) * m_frameSize + (M - sum);
      break;
    }
    sum += unread;
  }

  long long S = 0;
  for (int i = 1; i <= m_bufferCount; ++i) {
    // The first step back from the read index reaches the slot just behind it, the newest in a
    // full ring. Adding the count again keeps the remainder from being negative.
    int index = ((m_readIndex - i) % m_bufferCount + m_bufferCount) % m_bufferCount;
    CallbackBuffer& slot = m_buffers[static_cast<size_t>(index)];
    if (slot.free) continue;
    long long played = static_cast<long long>(slot.framePos) * m_frameSize;
    long long unread = slot.size - played;
    S += unread;
    if (index == keepSlot) {
      long long size = played + S - wanted;
      // In the slot that holds the keep point the cut stops there, even if less than the wanted
      // amount is freed. The caller learns the real amount from freedBytes.
      if (size < keepPoint) size = keepPoint;
      freedBytes += static_cast<int>(slot.size - size);
      slot.size = static_cast<int>(size);
      if (slot.size == 0) {
        slot.free = true;
        ++freedSlots;
        m_writeIndex = index;
      } else {
        m_writeIndex = (index + 1) % m_bufferCount;
      }
      return;
    }
    if (wanted > S) {
      slot.free = true;
      ++freedSlots;
      freedBytes += static_cast<int>(unread);
      // The freed slot is the oldest free one so far: the next upload goes there.
      m_writeIndex = index;
      continue;
    }
    // S counts the unread bytes from the newest slot through this one. With 3000 wanted, a newest
    // slot of 2000 is freed whole, and an unplayed one of 4000 before it shrinks to 0 + 6000 -
    // 3000 = 3000.
    long long size = played + S - wanted;
    freedBytes += static_cast<int>(slot.size - size);
    slot.size = static_cast<int>(size);
    // The shortened slot still holds data, so the next upload has to follow it directly to keep
    // the ring contiguous.
    m_writeIndex = (index + 1) % m_bufferCount;
    return;
  }
}

}  // namespace wum
