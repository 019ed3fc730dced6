/*
 * Plays the animations of an asset by writing each track's value at the current time into the
 * target bound to it. Tracks are added first and bound with setTarget; until then a pass skips
 * them. Both kinds of pass go through evaluate, which advances the timeline, reads the clip time,
 * fetches the key data for that time and then visits the tracks. The data block is kept in
 * CurrentBlock between calls, and a fetch for another time may replace it, so a data pointer
 * should not be kept past the next fetch.
 */
#include "collada/animation/CColladaSceneNodeAnimator.h"

#include "collada/animation/CAnimationLibrary.h"
#include "collada/animation/CColladaTimelineController.h"
#include "collada/animation/IColladaAnimationTrack.h"
#include "collada/animation/SColladaAnimationAccessor.h"
#include "core/strovaMath.h"
#include "io/IAttributes.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace collada {

namespace {

// Stands in when a database has no animation library. It has static lifetime because defaultClipOf
// returns a reference to it.
const SAnimationClip NoClip;

const SAnimationClip& defaultClipOf(const CColladaDatabase& database) {
  const CAnimationLibrary* library = database.getAnimationLibrary();
  return library ? *library->getDefaultClip() : NoClip;
}

}  // namespace

// With a clip library playback starts on clip 0; otherwise the timeline runs over the default
// clip's range. Start, End and Length come from the default clip in both cases. The controller is
// dropped at the end because setTimelineCtrl has taken it over.
CSceneNodeAnimator::CSceneNodeAnimator(const CColladaDatabase& database, const SLibraryAnimationClips* clips)
    : collada::IObject(database),
      BlendOutWeight(1.0f),
      SharedKeys(false),
      Start(0),
      End(0),
      ClipLibrary(clips) {
  const CAnimationLibrary* library = Database.getAnimationLibrary();
  SharedKeys = library && library->getSharedKeyTimes();
  const SAnimationClip& defaultClip = defaultClipOf(Database);
  CTimelineController* controller;
  if (clips && clips->Count > 0) {
    controller = new CTimelineController(clips);
    controller->setClip(0);
  } else {
    controller = new CTimelineController();
    controller->setRange(defaultClip.Start, defaultClip.End, true);
  }
  Start = defaultClip.Start;
  End = defaultClip.End;
  // Times from a damaged file may be far apart: the length saturates instead of overflowing.
  Length = core::saturatingInt32(static_cast<int64_t>(End) - Start);
  setTimelineCtrl(controller);
  controller->drop();
}

// The applicator infos are clones made by setTarget, so they are freed here; targets and
// animations belong to others and are left alone.
CSceneNodeAnimator::~CSceneNodeAnimator() {
  for (STrack& track : Tracks) delete track.Info;
  CurrentBlock = nullptr;
}

void CSceneNodeAnimator::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  if (!out) return;
  out->addFloat("BlendOutWeight", BlendOutWeight, false);
  // Times are kept in milliseconds and written in seconds: 1500 becomes 1.5.
  out->addFloat("Start", static_cast<float>(Start) / 1000.0f, true);
  out->addFloat("End", static_cast<float>(End) / 1000.0f, true);
  out->addFloat("Length", static_cast<float>(Length) / 1000.0f, true);
  out->addEnum("Interpolation Type", static_cast<int>(InterpolationMode), getStringsInternal(), false);
  out->addString("Binded to", BindedNode ? BindedNode->getUID() : "", true);
  const CAnimationLibrary* library = Database.getAnimationLibrary();
  const char* source = library ? library->getFileName() : nullptr;
  out->addString("Source", source ? source : "", true);
}

void CSceneNodeAnimator::animateNode(scene::ISceneNode*, unsigned int timeMs) { applyAnimationValues(timeMs); }

// Without tracks the timeline stands still.
void CSceneNodeAnimator::updateTime(unsigned int timeMs) {
  if (!Tracks.empty()) ISceneNodeAnimator::updateTime(timeMs);
}

// Writes the plain values to the targets without applying them, so each bound target must be a
// buffer of at least getTargetSize bytes for its track.
void CSceneNodeAnimator::computeAnimationValues(unsigned int timeMs) { evaluate(timeMs, false); }

void CSceneNodeAnimator::applyAnimationValues(unsigned int timeMs) { evaluate(timeMs, true); }

// The controller's time wins if there is one. Otherwise time loops over the range: with Start 1000
// and Length 500, timeMs 1700 gives 1700 % 500 + 1000 = 1200. The zero test keeps the modulo from
// dividing by zero.
int CSceneNodeAnimator::clipTime(unsigned int timeMs) const {
  if (TimelineCtrl) return TimelineCtrl->getTime();
  if (Length == 0) return Start;
  return static_cast<int>(timeMs % static_cast<unsigned int>(Length) + static_cast<unsigned int>(Start));
}

void CSceneNodeAnimator::evaluate(unsigned int timeMs, bool apply) {
  if (Tracks.empty()) return;
  // Must come before clipTime, which reads the time that the controller has just reached.
  updateTime(timeMs);
  const int time = clipTime(timeMs);
  const bool interpolate = InterpolationMode != EIM_STEP;
  const SAnimationDataBlock* data = getAnimationData(time);
  // A segment that could not be read has no keys to give: the pass applies nothing.
  if (!data) return;
  // Lives for one pass, so a key search can be reused between tracks at the same time but not
  // carried over to the next time.
  SAnimationKeySearchCache cache;
  cache.Enabled = SharedKeys;
  for (STrack& track : Tracks) {
    if (!track.Target) continue;
    const SAnimationAccessor accessor(track.Animation, data, &cache);
    // When all tracks have the same key times, one search position fits them all and the first
    // track's hint serves everyone.
    int& hint = SharedKeys ? Tracks.front().KeyHint : track.KeyHint;
    if (apply)
      accessor.applyValue(time, track.Target, track.Info, hint, interpolate);
    else
      accessor.getValue(time, track.Target, hint, interpolate);
  }
}

// Finds the block for a time in the current clip; a null clip in the search key means the default
// clip. The time is first clamped to the clip, so 1200 in a clip from 0 to 1000 looks up 1000. On
// failure CurrentBlock is cleared, so that keys of an earlier time are not used by mistake.
const SAnimationDataBlock* CSceneNodeAnimator::getAnimationData(int timeMs) {
  const int index = TimelineCtrl ? TimelineCtrl->getCurrentClipIndex() : 0;
  const SAnimationClip* clip = nullptr;  // the default clip
  if (ClipLibrary && ClipLibrary->Count > 0 && ClipLibrary->Clips && index >= 0 && index < ClipLibrary->Count)
    clip = &ClipLibrary->Clips[index];
  const SAnimationClip& range = clip ? *clip : defaultClipOf(Database);
  int time = timeMs;
  if (time < range.Start) time = range.Start;
  if (time > range.End) time = range.End;
  CAnimationStreamingManager* manager = CAnimationStreamingManager::Instance;
  if (!manager || !manager->getAnimationBlock(SAnimationBlockSearchKey(Database, clip, time), CurrentBlock))
    CurrentBlock = nullptr;
  return CurrentBlock ? CurrentBlock->getData() : nullptr;
}

const SChannel* CSceneNodeAnimator::getAnimationTrack(int index) const {
  if (!validIndex(index)) return nullptr;
  const SAnimation* a = Tracks[static_cast<size_t>(index)].Animation;
  return a && a->ChannelCount > 0 ? a->Channels : nullptr;
}

const IAnimationTrackEx* CSceneNodeAnimator::getAnimationTrackEx(int index) const {
  return validIndex(index) && Tracks[static_cast<size_t>(index)].Animation
             ? Tracks[static_cast<size_t>(index)].Animation->Track
             : nullptr;
}

// The info is cloned, so the caller keeps its own; null removes it. The target is stored as a bare
// pointer and must stay valid until it is replaced or set to null.
void CSceneNodeAnimator::setTarget(int index, void* target, CApplicatorInfo* info) {
  if (!validIndex(index)) return;
  STrack& track = Tracks[static_cast<size_t>(index)];
  track.Target = target;
  delete track.Info;
  track.Info = info ? info->clone() : nullptr;
}

const char* CSceneNodeAnimator::getBindURI(int index) const {
  const SChannel* channel = getAnimationTrack(index);
  return channel ? channel->Target : nullptr;
}

int CSceneNodeAnimator::getTargetSize(int index) const {
  const IAnimationTrackEx* track = getAnimationTrackEx(index);
  return track ? track->getValueSize() : 0;
}

int CSceneNodeAnimator::getTargetsSize() const {
  int size = 0;
  for (int i = 0; i < getTargetCount(); ++i) size += getTargetSize(i);
  return size;
}

// Samples one track without touching its target. out needs getTargetSize(index) bytes and stays
// unchanged if no data is available.
void CSceneNodeAnimator::getAnimationValue(int index, int timeMs, void* out) {
  if (!validIndex(index) || !out) return;
  const SAnimationDataBlock* data = getAnimationData(timeMs);
  if (!data) return;
  STrack& track = Tracks[static_cast<size_t>(index)];
  SAnimationAccessor(track.Animation, data, nullptr).getValue(timeMs, out, track.KeyHint,
                                                              InterpolationMode != EIM_STEP);
}

// Capacity doubles when full: 1, 2, 4, 8. The animation is not copied and must outlive its track.
void CSceneNodeAnimator::addAnimationTrack(const SAnimation* animation) {
  if (Tracks.size() == Tracks.capacity()) Tracks.reserve(Tracks.empty() ? 1 : 2 * Tracks.size());
  Tracks.push_back(STrack{animation, nullptr, nullptr, 0});
}

// Removes the first match only; later tracks move down by one, so indices held by callers change.
void CSceneNodeAnimator::removeAnimationTrack(const SAnimation* animation) {
  for (auto it = Tracks.begin(); it != Tracks.end(); ++it)
    if (it->Animation == animation) {
      delete it->Info;
      Tracks.erase(it);
      return;
    }
}

// Frees the applicator infos only: the tracks, their targets and their indices remain. Setting the
// pointer to null keeps the destructor from deleting the same info again.
void CSceneNodeAnimator::removeAnimationTracks() {
  for (STrack& track : Tracks) {
    delete track.Info;
    track.Info = nullptr;
  }
}

void* CSceneNodeAnimator::getTarget(int index) const {
  return validIndex(index) ? Tracks[static_cast<size_t>(index)].Target : nullptr;
}

animation_track::CApplicatorInfo* CSceneNodeAnimator::getApplicatorInfo(int index) const {
  return validIndex(index) ? Tracks[static_cast<size_t>(index)].Info : nullptr;
}

}  // namespace collada
}  // namespace strova
