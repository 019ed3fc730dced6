// The timeline of a clip-driven animator: a time range (a clip of the asset's clip
// library, or an explicit start and end) inside which the controller keeps its time,
// looping or stopping at the ends, and an end callback called when it wraps or stops.
//
//   ctrl->setClip("run");        // index of the clip, -1 when there is none of that name
//   ctrl->setLoop(false);
//   ctrl->update(wallTimeMs);    // then read getTime()
//
// The asset implementation lives with the animation code; several animators may share
// one controller (it is reference counted).
#pragma once

#include "scene/ITimeController.h"

namespace strova {
namespace scene {

class ITimelineController : public ITimeController {
 public:
  typedef void (*EndCallback)(ITimelineController* controller, void* userData);

  ITimelineController() : Callback(nullptr), CallbackUserData(nullptr), RangeStart(0), RangeEnd(0) {}

  // Sets the time; not clamped to the range.
  virtual void jumpTo(int timeMs) { Time = timeMs; }
  virtual void setClip(int index) = 0;
  // The index of the clip selected, negative when no clip has that name.
  virtual int setClip(const char* name) = 0;
  // The index of the clip with that name, compared without regard to case, or -1.
  virtual int getClipIndex(const char* name) const = 0;
  virtual int getClipCount() const = 0;
  virtual int getClipStart(int index) const = 0;
  virtual int getClipEnd(int index) const = 0;
  virtual int getClipLength(int index) const = 0;
  virtual int getCurrentClipStart() const = 0;
  virtual int getCurrentClipEnd() const = 0;
  virtual int getCurrentClipLength() const = 0;
  virtual int getCurrentClipIndex() const = 0;
  virtual const char* getClipName(int index) const = 0;
  virtual void setLoop(bool loop) = 0;
  virtual bool getLoop() const { return false; }
  virtual void setScale(float scale) { (void)scale; }
  virtual float getScale() const { return 1.0f; }
  virtual void setRange(int startMs, int endMs, bool jump) = 0;

  EndCallback Callback;  // called as Callback(this, CallbackUserData)
  void* CallbackUserData;
  int RangeStart;  // milliseconds
  int RangeEnd;
};

}  // namespace scene
}  // namespace strova
