// The timeline of an asset's clip animator: turns the wall times an animator receives each
// frame into clip time. Elapsed wall time is scaled (a negative scale plays backwards), the
// time is kept inside a range (a clip of the asset's clip library, or an explicit start and
// end), and at the range's ends it wraps (loop on) or stops (loop off), calling the end
// callback on every wrap and once on stopping.
//
//   CTimelineController* ctrl = new CTimelineController(&library);   // count 1
//   ctrl->setClip("Run");            // clip names compare without regard to case
//   ctrl->update(wallMs);            // the first update only anchors the wall time
//   ctrl->getTime();                 // clip time in ms
//
// The reference is the current time in float seconds; the millisecond time animators read
// is truncated from it, so near a clip end it can be one below the exact value. Crossing
// tests are strict: a time exactly at the range end has not crossed it.
//
// Not done here: clamping jumpTo to the range, or reporting anything.
#pragma once

#include <cstdint>

#include "collada/database/SAnimation.h"
#include "scene/ITimelineController.h"

namespace strova {
namespace collada {

class CTimelineController : public scene::ITimelineController {
 public:
  // Without a library the range comes from setRange; with one, from setClip.
  explicit CTimelineController(const SLibraryAnimationClips* clips = nullptr);

  void update(int timeMs) override;

  // Sets the time (not clamped to the range); the next update re-anchors the wall time.
  void jumpTo(int timeMs) override;
  // Selects the clip and moves to its start; loop and scale are kept. An index outside
  // the library selects nothing.
  void setClip(int index) override;
  int setClip(const char* name) override;
  int getClipIndex(const char* name) const override;
  int getClipCount() const override;
  // Fields of a clip; 0 (null for the name) for an index outside the library.
  int getClipStart(int index) const override;
  int getClipEnd(int index) const override;
  int getClipLength(int index) const override;
  int getCurrentClipStart() const override;
  int getCurrentClipEnd() const override;
  int getCurrentClipLength() const override;
  int getCurrentClipIndex() const override { return CurrentClip; }
  const char* getClipName(int index) const override;
  void setLoop(bool loop) override { Loop = loop; }
  bool getLoop() const override { return Loop; }
  void setScale(float scale) override { Scale = scale; }
  float getScale() const override { return Scale; }
  // With a clip library the range stays the clip's (jump goes to its start); without one
  // the range becomes [startMs, endMs].
  void setRange(int startMs, int endMs, bool jump) override;

  void setClipLibrary(const SLibraryAnimationClips* clips) { ClipLibrary = clips; }
  const SLibraryAnimationClips* getClipLibrary() const { return ClipLibrary; }
  // The reference time and the magnitude of the last scaled step, in seconds.
  float getCurrentSeconds() const { return Current; }
  float getLastStep() const { return LastStep; }
  bool hasEnded() const { return Ended; }

 private:
  const SAnimationClip* clip(int index) const;
  // The ms time of a time in seconds, truncated towards zero (saturated outside int).
  static int toMs(float seconds);
  void callEnd();

  bool Loop;
  float LastStep;  // seconds
  float Start;     // range start, seconds
  float Length;    // range length, seconds
  float PreviousWallTime;
  float Current;  // seconds: the reference the ms time is taken from
  float Scale;
  const SLibraryAnimationClips* ClipLibrary;  // not owned
  int32_t CurrentClip;
  bool Ended;
  bool Started;
};

}  // namespace collada
}  // namespace strova
