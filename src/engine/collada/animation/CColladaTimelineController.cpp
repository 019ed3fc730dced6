/*
 * Maps wall time to clip time by summing scaled steps in Current, a float in seconds, and deriving
 * the integer Time from it in each update. The range is stored twice: RangeStart and RangeEnd in
 * milliseconds serve the crossing tests, Start and Length in seconds serve the wrap, so setClip
 * and setRange write both. Started and Ended carry state between updates; jumpTo and setClip clear
 * them, so the next update anchors anew instead of counting the time since the last one.
 */
#include "collada/animation/CColladaTimelineController.h"

#include <strings.h>

#include <climits>
#include <cmath>

namespace strova {
namespace collada {

namespace {

// A range length in seconds from its integer ends; the difference is taken wide so that
// ends a file gives far apart cannot overflow.
float secondsBetween(int32_t startMs, int32_t endMs) {
  return static_cast<float>(static_cast<int64_t>(endMs) - static_cast<int64_t>(startMs)) / 1000.0f;
}

float seconds(int32_t ms) { return static_cast<float>(ms) / 1000.0f; }

}  // namespace

CTimelineController::CTimelineController(const SLibraryAnimationClips* clips)
    : Loop(true),
      LastStep(0.0f),
      Start(0.0f),
      Length(0.0f),
      PreviousWallTime(0.0f),
      Current(0.0f),
      Scale(1.0f),
      ClipLibrary(clips),
      CurrentClip(0),
      Ended(false),
      Started(false) {}

// Casting NaN or an out-of-range float to int is undefined, hence the tests before the cast.
// 2147483647.0f rounds to 2147483648, so >= catches the first value that does not fit.
int CTimelineController::toMs(float s) {
  const float ms = s * 1000.0f;
  if (ms != ms) return 0;
  if (ms >= 2147483647.0f) return INT_MAX;
  if (ms <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(ms);
}

void CTimelineController::callEnd() {
  if (Callback) Callback(this, CallbackUserData);
}

void CTimelineController::update(int timeMs) {
  const float wall = static_cast<float>(timeMs) / 1000.0f;
  float step = 0.0f;
  if (!Started) {
    // The first update only anchors the wall time.
    Started = true;
    PreviousWallTime = wall;
    LastStep = 0.0f;
  } else {
    step = (wall - PreviousWallTime) * Scale;
    PreviousWallTime = wall;
    Current += step;
  }

  // A zero step counts as forward, so the first update after a jump past the end still wraps or
  // stops.
  const bool forward = step >= 0.0f;
  float boundary;
  bool crossed;
  if (forward) {
    LastStep = step;
    boundary = seconds(RangeEnd);
    crossed = Current > boundary;
  } else {
    LastStep = -step;
    boundary = seconds(RangeStart);
    crossed = Current < boundary;
  }

  if (!crossed) {
    Time = toMs(Current);
    return;
  }
  if (Loop) {
    // fmodf keeps the sign of the overshoot, so a backward one lands just before the end.
    const float base = forward ? Start : Start + Length;
    // For a range of 1000 to 3000 ms, 3.5 s forward gives 1.0 + 0.5 = 1.5 and 0.5 s backward gives
    // 3.0 - 0.5 = 2.5. An empty range skips fmodf, which returns NaN for a zero divisor.
    Current = base + (Length != 0.0f ? fmodf(Current - boundary, Length) : 0.0f);
    callEnd();  // on every wrap; it may jump or change clip
    Time = toMs(Current);
    return;
  }
  // Further steps the same way cross again from here; Ended keeps them from repeating the
  // callback. Time is read after the callback, so a jump made there counts.
  Current = boundary;
  if (!Ended) {
    Ended = true;
    callEnd();
  }
  Time = toMs(Current);
}

void CTimelineController::jumpTo(int timeMs) {
  Time = timeMs;
  Current = seconds(timeMs);
  Ended = false;
  Started = false;
}

void CTimelineController::setRange(int startMs, int endMs, bool jump) {
  if (ClipLibrary) {
    if (jump) jumpTo(RangeStart);
    return;
  }
  // Without jump, Current stays and the next update tests it against the new ends.
  RangeStart = startMs;
  RangeEnd = endMs;
  Start = seconds(startMs);
  Length = secondsBetween(startMs, endMs);
  if (jump) jumpTo(startMs);
}

const SAnimationClip* CTimelineController::clip(int index) const {
  // The bounds check behind the clip getters and setClip, which changes nothing on null.
  if (!ClipLibrary || !ClipLibrary->Clips || index < 0 || index >= ClipLibrary->Count) return nullptr;
  return &ClipLibrary->Clips[index];
}

void CTimelineController::setClip(int index) {
  const SAnimationClip* c = clip(index);
  if (!c) return;
  // Must precede the range, which getCurrentClipStart and getCurrentClipEnd look up through
  // CurrentClip.
  CurrentClip = index;
  Ended = false;
  Started = false;
  RangeStart = getCurrentClipStart();
  RangeEnd = getCurrentClipEnd();
  Time = c->Start;
  Start = seconds(c->Start);
  Current = Start;
  Length = secondsBetween(c->Start, c->End);
}

int CTimelineController::setClip(const char* name) {
  const int index = getClipIndex(name);
  if (index >= 0) setClip(index);
  return index;
}

int CTimelineController::getClipIndex(const char* name) const {
  if (!ClipLibrary || !ClipLibrary->Clips || !name) return -1;
  for (int32_t i = 0; i < ClipLibrary->Count; ++i) {
    const char* clipName = ClipLibrary->Clips[i].Name;
    // Among duplicate names the lowest index wins.
    if (clipName && strcasecmp(clipName, name) == 0) return i;
  }
  return -1;
}

int CTimelineController::getClipCount() const { return ClipLibrary ? ClipLibrary->Count : 0; }

int CTimelineController::getClipStart(int index) const {
  const SAnimationClip* c = clip(index);
  return c ? c->Start : 0;
}

int CTimelineController::getClipEnd(int index) const {
  const SAnimationClip* c = clip(index);
  return c ? c->End : 0;
}

int CTimelineController::getClipLength(int index) const {
  // Wraps like the stored 32-bit words instead of overflowing.
  return static_cast<int>(static_cast<uint32_t>(getClipEnd(index)) - static_cast<uint32_t>(getClipStart(index)));
}

int CTimelineController::getCurrentClipStart() const { return getClipStart(CurrentClip); }

int CTimelineController::getCurrentClipEnd() const { return getClipEnd(CurrentClip); }

int CTimelineController::getCurrentClipLength() const { return getClipLength(CurrentClip); }

const char* CTimelineController::getClipName(int index) const {
  const SAnimationClip* c = clip(index);
  return c ? c->Name : nullptr;
}

}  // namespace collada
}  // namespace strova
