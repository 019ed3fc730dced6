/*
 * Plays up to three overlapping segments as 16-bit samples: slot 0 holds the current segment, slot
 * 1 the one it replaced, slot 2 an older one about to end. DecodeStep makes a change of segment
 * that has come due, decodes one slot directly or mixes several, then clears the slots that ended.
 * Changes start from a state request, a switch point or the end of a pass, and go through
 * UpdateSegmentsStates, which fetches the next element, shifts the slots and shares out block
 * buffers. Without an output buffer the same path only moves positions and fades forward.
 */
#include "native/WumNativeSubDecoder.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace wum {

// One sum buffer serves all players, so two of them must not mix at the same time. It grows on
// demand and stays allocated until Clean.
int32_t* WumNativeSubDecoder::s_mix = nullptr;
size_t WumNativeSubDecoder::s_mixCapacity = 0;

WumNativeSubDecoder::WumNativeSubDecoder(StreamCursorInterface* stream, const NativeMusic* music,
                                         NativePlaylistsManager* playlists)
    : m_stream(stream), m_music(music), m_playlists(playlists) {
  const NativeChunks& c = music->chunks;
  m_formatTag = c.formatTag;
  m_channels = c.channels;
  m_sampleRate = c.sampleRate;
  m_blockSize = c.blockSize;
  m_bitsPerSample = 16;
  m_dataOffset = c.dataOffset;
  for (int i = 0; i < 3; ++i) m_f.slots[i].role = i + 1;
}

void WumNativeSubDecoder::Clean() {
  MemFree(s_mix);
  s_mix = nullptr;
  s_mixCapacity = 0;
}

void WumNativeSubDecoder::Reset() {
  for (int i = 0; i < m_playlists->GetNbPlaylists(); ++i) m_playlists->ResetPlaylist(i);
  // The buffers have to be released first, because replacing m_f loses their indexes.
  for (int i = 0; i < 3; ++i) ReleaseDecodingBuffer(m_f.slots[i].decodingBuffer);
  m_f = PlayerFields();
  for (int i = 0; i < 3; ++i) m_f.slots[i].role = i + 1;
}

void WumNativeSubDecoder::GetState(NativeSubDecoderState& state) {
  state.m_fields = m_f;
  // Copies play positions into playlists the snapshot already has, so these must have been made
  // from the same music.
  state.m_playlists.SetState(*m_playlists);
  state.m_valid = true;
}

void WumNativeSubDecoder::SetState(const NativeSubDecoderState& state) {
  if (!state.m_valid) return;
  m_f = state.m_fields;
  m_playlists->SetState(state.m_playlists);
}

// ---- helpers ----

const AudioSegment* WumNativeSubDecoder::Segment(int index) const {
  if (index < 0 || index >= static_cast<int>(m_music->segments.size())) return nullptr;
  return &m_music->segments[static_cast<size_t>(index)];
}

int WumNativeSubDecoder::Cue(int segment, int index) const {
  if (segment < 0 || segment >= static_cast<int>(m_music->cues.size())) return 0;
  const WVector<int32_t>& list = m_music->cues[static_cast<size_t>(segment)];
  if (index < 0 || index >= static_cast<int>(list.size())) return 0;
  // An unknown segment or cue answers 0, so callers can calculate with the result without checking
  // it.
  return list[static_cast<size_t>(index)];
}

int WumNativeSubDecoder::LastCue(int segment) const {
  if (segment < 0 || segment >= static_cast<int>(m_music->cues.size())) return 0;
  const WVector<int32_t>& list = m_music->cues[static_cast<size_t>(segment)];
  return list.empty() ? 0 : list.back();
}

int WumNativeSubDecoder::EndLimit(const SegmentState& slot, bool postExit) const {
  return postExit ? LastCue(slot.segment) : ExitCue(slot.segment);
}

int WumNativeSubDecoder::Frames(float seconds) const {
  // Half a second at 44100 Hz gives 22050 frames. NaN fails both range tests below and so needs
  // its own, and the bounds keep the conversion within int, outside of which its result is
  // undefined.
  double frames = static_cast<double>(seconds) * m_sampleRate;
  if (!(frames == frames)) return 0;  // NaN
  if (frames > 1073741824.0) return 1073741824;
  if (frames < -1073741824.0) return -1073741824;
  return static_cast<int>(frames);
}

int WumNativeSubDecoder::Available(int64_t offset, int want) const {
  if (want <= 0 || !m_stream || !m_stream->GetStream()) return 0;
  int64_t size = m_stream->GetStream()->Size();
  // Calculated in 64 bits, so an offset past the end gives a negative number and thus 0 bytes.
  int64_t left = size - offset;
  if (left <= 0) return 0;
  return left < want ? static_cast<int>(left) : want;
}

// ---- state changes ----

void WumNativeSubDecoder::SetState(int state) {
  // An unknown state is ignored. The first state starts at once; later ones follow their rule, and
  // without a rule the request waits until the present segment ends.
  if (state < 0 || state >= static_cast<int>(m_music->statePlaylists.size())) return;
  m_f.requestedState = state;
  m_f.destinationPlaylist = m_music->statePlaylists[static_cast<size_t>(state)];
  if (m_f.previousState >= 0) {
    // A missing entry is no rule, as an entry of -1 is.
    TransitionParams params;
    const auto& table = m_music->transitions;
    if (m_f.previousState < static_cast<int>(table.size()) &&
        state < static_cast<int>(table[static_cast<size_t>(m_f.previousState)].size()))
      params = table[static_cast<size_t>(m_f.previousState)][static_cast<size_t>(state)];
    m_f.currentRule = params.rule >= 0 && params.rule < static_cast<int>(m_music->rules.size()) ? params.rule : -1;
    m_f.resetDestination = params.resetDestination != 0;
  }
  if (m_f.previousState >= 0 && m_f.currentRule >= 0) {
    InterpretTransitionRule(m_music->rules[static_cast<size_t>(m_f.currentRule)]);
  } else if (m_f.previousState < 0) {
    UpdateSegmentsStates();
  }
}

void WumNativeSubDecoder::InterpretTransitionRule(const TransitionRule& rule) {
  const PlaylistElement* next = m_playlists->PeekAtNextPlaylistElement(m_f.destinationPlaylist);
  const SegmentState& current = m_f.slots[0];
  if (rule.sync != 0 && next && current.segment >= 0) {
    // Starts the next segment early enough for its entry cue to fall on the current exit cue. With
    // the exit at 96000 and the entry at 4000, the switch comes at 92000, and the 4000 frames of
    // pre-entry lead up to the exit.
    m_f.switchPoint = ExitCue(current.segment) - (next->preEntry ? EntryCue(next->segment) : 0);
    return;
  }
  UpdateSegmentsStates();
}

// Tells whether the current segment has taken over from the one before. It has not while a fade-in
// still leaves it quieter than the old slot with another state requested, or while it is before
// its entry cue.
bool WumNativeSubDecoder::CurrentSlotReallyStarted() const {
  if (m_f.slotCount < 2) return true;
  const SegmentState& current = m_f.slots[0];
  if (m_f.playingElement.startMode == 1)
    return !(m_f.requestedState != m_f.previousState && current.gain < m_f.slots[1].gain);
  return !(m_f.playingElement.preEntry && current.framePosition < EntryCue(current.segment));
}

void WumNativeSubDecoder::CutSlot(SegmentState& slot) {
  if (slot.segment < 0 || slot.playState < PLAY_PLAYING) return;
  slot.playState = PLAY_CUT;
  // The count drops here because DecodeStep lowers it only for slots marked PLAY_FINISHED.
  if (m_f.slotCount > 0) --m_f.slotCount;
}

void WumNativeSubDecoder::ApplyTransitionRule(const TransitionRule& rule) {
  const PlaylistElement* element = nullptr;
  int destination = m_f.destinationPlaylist;
  // Start mode 1 carries on at the same place: the destination playlist takes over the play
  // position and its current element is used without advancing. Any other mode advances the
  // destination to its next element.
  if (rule.startMode == 1) {
    if (CurrentSlotReallyStarted()) {
      m_playlists->TransposePlaylistParameters(m_f.playingPlaylist, destination);
    } else {
      // This transition supersedes the one in progress.
      if (m_f.playlistBefore == m_f.playingPlaylist) m_playlists->SetPlaylistToPreviousState(m_f.playlistBefore);
      m_playlists->TransposePlaylistParameters(m_f.playlistBefore, destination);
      // The older segment is still the one mainly heard, so it becomes current again and the new
      // transition starts from it. The one that had barely begun becomes the old slot.
      SegmentState current = m_f.slots[0];
      m_f.slots[0] = m_f.slots[1];
      m_f.slots[1] = current;
      m_f.slots[0].role = ROLE_CURRENT;
      m_f.slots[1].role = ROLE_OLD;
    }
    element = m_playlists->GetPlaylistElement(destination, 1, 0);
    // With no audible fade-out, the segments already on their way out are dropped at once.
    if (Frames(rule.fadeOutLength) < 1) {
      CutSlot(m_f.slots[1]);
      CutSlot(m_f.slots[2]);
    }
  } else {
    if (m_f.resetDestination) {
      m_playlists->ResetPlaylist(destination);
      m_f.resetDestination = false;
    }
    element = m_playlists->GetPlaylistElement(destination, 0, 0);
  }
  if (!element) {
    m_f.nextElement.Reset();
    return;
  }
  // This is a copy, so the rule's settings below do not alter the playlist's own element.
  m_f.nextElement = *element;
  m_f.nextElement.startMode = rule.startMode;
  m_f.nextElement.preEntry = rule.destinationPreEntry;
}

// A further slot is needed only where two segments sound together. Without a rule that means a
// tail after the exit cue or a lead-in before the entry cue; otherwise the next segment simply
// replaces the current one in slot 0.
bool WumNativeSubDecoder::IsExtraSegmentNeeded(const TransitionRule* rule) const {
  if (m_f.slotCount == 0) return true;
  if (rule) return rule->sync != 0 || rule->fadeOutLength > 0.0f;
  return m_f.playingElement.postExit || m_f.nextElement.preEntry;
}

// The order matters: choose the element, move the outgoing slots, fill slot 0, then assign
// buffers. The record of what plays is updated last, because the steps before it still compare
// with the former state and element.
void WumNativeSubDecoder::UpdateSegmentsStates() {
  const TransitionRule* rule = nullptr;
  int requestedPlaylist = m_f.requestedState >= 0 ? m_music->statePlaylists[static_cast<size_t>(m_f.requestedState)] : -1;
  // An entry without a rule between two states plays on as within a state: the
  // destination's next element when the present segment ends.
  if (m_f.requestedState == m_f.previousState || m_f.previousState < 0 || m_f.currentRule < 0) {
    const PlaylistElement* element = m_playlists->GetPlaylistElement(requestedPlaylist, 0, 0);
    if (element) m_f.nextElement = *element;
    else m_f.nextElement.Reset();
  } else {
    rule = &m_music->rules[static_cast<size_t>(m_f.currentRule)];
    ApplyTransitionRule(*rule);
  }

  bool extra = false;
  if (m_f.nextElement.segment >= 0) {
    extra = IsExtraSegmentNeeded(rule);
    if (extra && m_f.slotCount < 3) ++m_f.slotCount;
    if (m_f.slotCount == 3) {
      if (m_f.slots[2].segment >= 0) ReleaseDecodingBuffer(m_f.slots[2].decodingBuffer);
      // The oldest slot is filled first, since each copy reads a slot that the next line
      // overwrites.
      m_f.slots[2] = SetUpDyingSlot(m_f.slots[1], rule);
      m_f.slots[1] = SetUpOldSlot(m_f.slots[0], rule);
    } else if (m_f.slotCount == 2) {
      if (m_f.slots[1].segment >= 0 && m_f.slots[1].decodingBuffer != m_f.slots[0].decodingBuffer)
        ReleaseDecodingBuffer(m_f.slots[1].decodingBuffer);
      m_f.slots[1] = SetUpOldSlot(m_f.slots[0], rule);
    }
  }
  SetUpCurrentSlot(rule, extra);
  AssignBuffers();

  // Where the element after this one will start.
  m_f.switchPoint = -1;
  const SegmentState& current = m_f.slots[0];
  if (m_f.nextElement.segment >= 0 && current.loopsRemaining == 1) {
    const PlaylistElement* peek = m_playlists->PeekAtNextPlaylistElement(requestedPlaylist);
    if (peek) {
      if (peek->preEntry) m_f.switchPoint = ExitCue(current.segment) - EntryCue(peek->segment);
      else if (m_f.nextElement.postExit) m_f.switchPoint = ExitCue(current.segment);
    }
  }

  m_f.stateBefore = m_f.previousState;
  m_f.previousState = m_f.requestedState;
  m_f.previousRule = m_f.currentRule;
  m_f.elementBefore = m_f.playingElement;
  m_f.playingElement = m_f.nextElement;
  m_f.playlistBefore = m_f.playingPlaylist;
  m_f.playingPlaylist = m_f.destinationPlaylist;
}

void WumNativeSubDecoder::SetUpCurrentSlot(const TransitionRule* rule, bool extraSlot) {
  SegmentState& s = m_f.slots[0];
  const PlaylistElement& next = m_f.nextElement;
  s.role = ROLE_CURRENT;
  // Nothing follows, so the present segment is left to finish its last pass.
  if (next.segment < 0) {
    m_f.switchPoint = -1;
    if (s.segment < 0) m_f.hasData = false;  // nothing plays and nothing follows
    s.loopsRemaining = 1;
    s.loopCount = 1;
    if (s.segment >= 0) s.playState = PLAY_LAST_PASS;
    return;
  }
  bool wasEmpty = s.segment < 0;
  // The new segment takes over at the frame reached, keeping the slot's end and loop counts. The
  // byte position must be worked out again because the audio data lies elsewhere.
  if (next.startMode == 1 && !wasEmpty) {
    s.segment = next.segment;
    s.bytePosition = GetBytePositionFromSampleOffset(s.framePosition);
  } else {
    s.segment = next.segment;
    s.startPosition = next.preEntry ? Cue(next.segment, 0) : EntryCue(next.segment);
    s.framePosition = m_f.switchOffset < 0 ? -m_f.switchOffset : s.startPosition;
    s.endPosition = ExitCue(next.segment);
    s.loopCount = s.loopsRemaining = next.loopCount;
    s.postExit = next.postExit;
    s.bytePosition = GetBytePositionFromSampleOffset(s.framePosition);
    s.playState = PLAY_PLAYING;
  }
  // The block buffer holds another position (or another segment): decode it again.
  s.refill = true;
  // The old slot was copied from this one and keeps its block buffer, so the current slot has to
  // get another from AssignBuffers.
  if (extraSlot) s.decodingBuffer = -1;

  s.delay = s.fadeLength = s.fadeRemaining = s.fadeStep = s.gain = 0;
  if (!rule || Frames(rule->fadeInLength) < 1) return;
  int length = Frames(rule->fadeInLength);
  int delay = 0, reference = 0;
  if (rule->sync == 0) {
    // Without sync the fade counts from now. A fade of 2 s that ends at 3 s waits 1 s, which is
    // 48000 frames at 48000 Hz.
    delay = Frames(rule->fadeInEnd - rule->fadeInLength);
    reference = next.startMode != 0 ? s.framePosition : (!next.preEntry ? EntryCue(s.segment) : 0);
  } else if (rule->sync == 6 && next.startMode == 0) {
    int x = Frames(rule->fadeInEnd);
    if (!next.preEntry) {
      delay = x - length;
      reference = EntryCue(s.segment);
    } else {
      // The fade's end is measured from the entry cue, which with a lead-in lies EntryCue frames
      // into the slot.
      delay = x + EntryCue(s.segment) - length;
      reference = 0;
    }
    delay += m_f.switchOffset;
  }
  // A fade that should have begun already loses the part that has passed. At 48000 Hz, an end at 1
  // s and a length of 1.5 s give a delay of -24000, so 72000 frames become 48000 and start at
  // once.
  if (delay < 0) {
    length += delay;
    if (length < 0) length = 0;
    delay = 0;
  }
  if (s.loopsRemaining == 1) {
    int limit = (rule->sourcePostExit ? LastCue(s.segment) : ExitCue(s.segment)) + 1 - reference;
    if (length > limit) length = limit < 0 ? 0 : limit;
  }
  // With no fade left the segment plays at full volume from its first frame.
  if (length <= 0) return;
  s.delay = delay;
  s.fadeLength = s.fadeRemaining = length;
  s.gain = 0;
  // A positive step marks a fade-in. The remainder lost in the division does no harm, as the
  // samples after the fade are added unscaled.
  s.fadeStep = kUnity / length;
}

// Works on a copy of the current slot. Without a rule or a fade length, the copy plays its last
// pass to the end at full volume.
SegmentState WumNativeSubDecoder::SetUpOldSlot(const SegmentState& current, const TransitionRule* rule) const {
  SegmentState o = current;
  o.role = ROLE_OLD;
  auto noFade = [&o] {
    o.delay = o.fadeLength = o.fadeRemaining = o.fadeStep = o.gain = 0;
    o.loopsRemaining = 1;
    o.playState = PLAY_LAST_PASS;
  };
  if (!rule) {
    noFade();
    return o;
  }
  o.postExit = rule->sourcePostExit;
  int length = Frames(rule->fadeOutLength);
  if (length <= 0) {
    noFade();
    return o;
  }
  int p = o.framePosition;
  int start = Frames(rule->fadeOutStart);
  int delay, f;
  bool limited = true;
  if (rule->sync == 0) {
    // Without sync the delay runs from the present frame. A segment with more passes to come may
    // loop while it fades, so only a last pass limits the length.
    delay = start;
    f = p;
    limited = o.loopsRemaining == 1;
  } else {
    f = 0;
    if (o.segment >= 0 && o.segment < static_cast<int>(m_music->cues.size())) {
      const WVector<int32_t>& cues = m_music->cues[static_cast<size_t>(o.segment)];
      if (rule->sync == 6) {
        f = ExitCue(o.segment);
      } else if (rule->sync == 5 || rule->sync == 4) {
        // Sync 4 looks through all cues and sync 5 only from index 3, past start, entry and exit.
        // The first cue after the present position becomes the reference.
        size_t first = rule->sync == 5 ? 3 : 0;
        for (size_t i = first; i < cues.size(); ++i) {
          if (cues[i] > p) {
            f = cues[i];
            break;
          }
        }
      }
    }
    // Turns a point in the segment into a wait from now: an exit cue at 96000, position 90000 and
    // start 0 give 6000 frames.
    delay = start + f - p;
  }
  if (delay < 0) {
    length += delay;
    if (length < 0) length = 0;
    delay = 0;
  }
  if (limited) {
    // The fade may last no longer than the segment does. The end frame is itself played, hence the
    // + 1.
    int limit = EndLimit(o, o.postExit != 0) - f + 1;
    if (length > limit) length = limit < 0 ? 0 : limit;
  }
  bool fadingIn = current.fadeRemaining > 0 && current.fadeStep > 0;
  if (length > 0) {
    // A segment still fading in starts down from the level it has reached, which avoids a jump to
    // full volume.
    o.gain = fadingIn ? current.gain : kUnity;
    o.fadeStep = -o.gain / length;
    o.fadeLength = o.fadeRemaining = length;
    o.delay = delay;
  } else {
    o.delay = o.fadeLength = o.fadeRemaining = o.fadeStep = o.gain = 0;
  }
  if (limited) {
    o.loopsRemaining = 1;
    o.playState = PLAY_LAST_PASS;
  }
  return o;
}

SegmentState WumNativeSubDecoder::SetUpDyingSlot(const SegmentState& old, const TransitionRule* rule) const {
  SegmentState d = old;
  d.role = ROLE_DYING;
  if (d.segment >= 0 && d.playState >= PLAY_PLAYING) d.playState = PLAY_LAST_PASS;
  bool fading = old.fadeRemaining > 0;
  int gain = fading ? old.gain : kUnity;
  // Without a rule a fade in progress keeps its remaining length, and a slot at full volume gets a
  // ramp of 256 frames. MixSegmentInBuffer shortens it further if it does not fit in one buffer.
  int length = rule ? Frames(rule->fadeOutLength) : (fading ? old.fadeRemaining : 256);
  int left = EndLimit(d, d.postExit != 0) + 1 - d.framePosition;
  if (length > left) length = left;
  if (length > 0 && gain > 0) {
    d.gain = gain;
    d.fadeStep = -gain / length;
    d.fadeLength = d.fadeRemaining = length;
  } else {
    d.fadeLength = d.fadeRemaining = d.fadeStep = d.gain = 0;
  }
  return d;
}

// Every playing slot holds a block buffer of its own (none needed for PCM).
void WumNativeSubDecoder::AssignBuffers() {
  bool claimed[3] = {false, false, false};
  // Goes from the oldest slot to the newest, so when two slots name the same buffer after a copy,
  // the older one keeps it and the newer one has to decode its block again.
  for (int i = 2; i >= 0; --i) {
    SegmentState& s = m_f.slots[i];
    if (s.segment < 0 || s.playState < PLAY_PLAYING) continue;
    int b = s.decodingBuffer;
    if (b >= 0 && b < 3 && !claimed[b]) {
      claimed[b] = true;
      continue;
    }
    s.decodingBuffer = -1;
  }
  // Unclaimed buffers are given back before new ones are requested, so three are enough for three
  // slots.
  for (int b = 0; b < 3; ++b) {
    if (!claimed[b]) ReleaseDecodingBuffer(b);
  }
  for (int i = 2; i >= 0; --i) {
    SegmentState& s = m_f.slots[i];
    if (s.segment < 0 || s.playState < PLAY_PLAYING || s.decodingBuffer >= 0) continue;
    s.decodingBuffer = GetDecodingBuffer();
    s.refill = true;
  }
}

// ---- decoding ----

bool WumNativeSubDecoder::EndOfPass(int index, bool emulate) {
  SegmentState& s = m_f.slots[index];
  bool firstPass = s.loopsRemaining == s.loopCount;
  // The lead-in before the entry cue belongs to the first pass only; repeats start at the entry
  // cue.
  if (firstPass && (s.loopCount >= 2 || s.loopCount < 0)) s.startPosition = EntryCue(s.segment);
  // A negative count loops for ever: at the lowest int it stays there instead of wrapping.
  if (s.loopsRemaining != INT_MIN) --s.loopsRemaining;
  if (s.loopsRemaining == 0) {
    // The last pass runs on past the exit cue to the last cue, so the end test further down lets
    // the tail play.
    if (s.postExit) s.endPosition = LastCue(s.segment);
    if (index == 0) {
      UpdateSegmentsStates();
      // Decoding goes on into the next segment in the same buffer.
      if (m_f.slots[0].segment >= 0 && m_f.slots[0].playState >= PLAY_PLAYING &&
          m_f.slots[0].framePosition <= m_f.slots[0].endPosition) {
        if (SeekSlot(m_f.slots[0].framePosition, 0, emulate) != 0) {
          Finish(m_f.slots[0]);
          return false;
        }
        return true;
      }
    }
  }
  SegmentState& t = m_f.slots[index];
  if (t.playState == PLAY_PLAYING && t.loopsRemaining != 0) {
    if (SeekSlot(-1, index, emulate) != 0) {
      Finish(t);
      return false;
    }
    return true;
  }
  // endPosition is the last frame played, so the slot ends only once the position has passed it.
  if (t.framePosition > t.endPosition) {
    Finish(t);
    return false;
  }
  return true;
}

int WumNativeSubDecoder::DecodeCurrentSegmentWithOffset(int16_t* out, int bytes) {
  int frames = bytes / FrameBytes();
  int offset = m_f.switchOffset > 0 ? m_f.switchOffset : 0;
  if (offset > frames) offset = frames;
  // Cleared once used, so that a segment set up later does not take over this offset.
  m_f.switchOffset = 0;
  if (out && offset > 0) std::memset(out, 0, static_cast<size_t>(offset) * FrameBytes());
  int got = 0;
  if (m_f.slots[0].segment >= 0 && m_f.slots[0].playState >= PLAY_PLAYING)
    got = DecodeSegment(out ? out + offset * m_channels : nullptr, (frames - offset) * FrameBytes(), 0);
  return offset * FrameBytes() + got;
}

void WumNativeSubDecoder::MixSegmentInBuffer(const int16_t* samples, int frames, SegmentState& s, int32_t* acc) {
  int ch = m_channels;
  int i = 0;
  bool fadingOut = s.fadeStep < 0;
  auto addFull = [&](int from, int to) {
    if (!samples) return;
    for (int k = from * ch; k < to * ch; ++k) acc[k] += samples[k];
  };
  // During the delay a fade-out still sounds at full volume, while a fade-in is silent.
  if (s.delay > 0) {
    int d = s.delay < frames ? s.delay : frames;
    s.delay -= frames;
    if (s.delay < 0) s.delay = 0;
    if (fadingOut) addFull(0, d);
    i = d;
  }
  if (s.fadeRemaining > 0 && i < frames) {
    // A dying slot lives for one buffer only, so a longer fade is squeezed into the frames that
    // remain, from its present gain down to silence.
    if (s.role == ROLE_DYING && s.fadeRemaining > frames - i) {
      s.fadeRemaining = frames - i;
      s.fadeStep = -s.gain / s.fadeRemaining;
    }
    while (i < frames && s.fadeRemaining > 0) {
      if (samples) {
        // The gain has 15 more fraction bits than the multiplier, which keeps the small steps of
        // long fades. A gain of 1 << 30 gives 32768 and an unchanged sample, and half of it gives
        // 16384 and half the level.
        int g = s.gain >> 15;
        for (int c = 0; c < ch; ++c) acc[i * ch + c] += (samples[i * ch + c] * g) >> 15;
      }
      s.gain += s.fadeStep;
      --s.fadeRemaining;
      ++i;
    }
  }
  // After a fade-out the slot is finished; after a fade-in the rest of the buffer is added
  // unscaled. The sign of the step has to be read before it is cleared.
  if (s.fadeRemaining == 0 && s.delay == 0) {
    bool wasFadeOut = s.fadeStep < 0;
    bool hadFade = s.fadeLength > 0;
    s.fadeLength = s.fadeStep = s.gain = 0;
    if (hadFade && wasFadeOut) {
      Finish(s);
    } else {
      addFull(i, frames);
    }
  }
  if (s.role == ROLE_DYING) Finish(s);
}

int WumNativeSubDecoder::MixMultipleSegments(int16_t* out, int bytes) {
  int frames = bytes / FrameBytes();
  size_t samples = static_cast<size_t>(frames) * m_channels;
  int32_t* acc = nullptr;
  if (out) {
    if (s_mixCapacity < samples) {
      // The old sum is not needed, so nothing is copied, and the old buffer is freed only after
      // the new one exists. If memory runs out, all slots are finished and no audio is returned.
      int32_t* grown = static_cast<int32_t*>(MemAlloc(samples * sizeof(int32_t)));
      if (!grown) {
        for (int i = 0; i < 3; ++i) {
          if (m_f.slots[i].segment >= 0) Finish(m_f.slots[i]);
        }
        return 0;
      }
      MemFree(s_mix);
      s_mix = grown;
      s_mixCapacity = samples;
    }
    acc = s_mix;
    std::memset(acc, 0, samples * sizeof(int32_t));
  }
  int produced = 0;
  // Each slot decodes into the output buffer as a work area and is then added to the sum, which
  // replaces the output at the end. The current slot goes last, because reaching its end can shift
  // the slots.
  for (int i = 2; i >= 1; --i) {
    SegmentState& s = m_f.slots[i];
    if (s.segment < 0 || s.playState < PLAY_PLAYING) continue;
    int got = DecodeSegment(out, bytes, i);
    MixSegmentInBuffer(out, got / FrameBytes(), m_f.slots[i], acc);
    if (got > produced) produced = got;
  }
  // Has to be read before the next call, which clears m_f.switchOffset. The returned size includes
  // this silence, so it is subtracted again before mixing.
  int offset = m_f.switchOffset > 0 ? (m_f.switchOffset < frames ? m_f.switchOffset : frames) : 0;
  int got = DecodeCurrentSegmentWithOffset(out, bytes);
  if (got > 0) {
    int decodedFrames = got / FrameBytes() - offset;
    if (decodedFrames > 0)
      MixSegmentInBuffer(out ? out + offset * m_channels : nullptr, decodedFrames, m_f.slots[0],
                         acc ? acc + static_cast<size_t>(offset) * m_channels : nullptr);
  }
  if (got > produced) produced = got;
  if (out) {
    for (size_t k = 0; k < samples; ++k) {
      // Overlapping segments can exceed 16 bits: 30000 + 10000 is held at 32767 instead of
      // wrapping to a negative value.
      int32_t v = acc[k];
      out[k] = static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
    }
  }
  return produced;
}

// A null output runs the same steps without samples. Requests are rounded down to whole frames, so
// 10 bytes with 4-byte frames become 8.
int WumNativeSubDecoder::DecodeStep(int16_t* out, int bytes) {
  if (m_channels <= 0) return 0;
  int frames = bytes / FrameBytes();
  bytes = frames * FrameBytes();
  if (frames <= 0) return 0;
  SegmentState& current = m_f.slots[0];
  if (m_f.switchPoint >= 0 && current.segment >= 0 &&
      static_cast<int64_t>(current.framePosition) + frames >= m_f.switchPoint) {
    // The new segment starts inside this buffer: at position 1000, a request for 512 frames and a
    // switch point of 1200 give an offset of 200 frames. The sum above is 64 bits wide, so it
    // cannot overflow near the end of int.
    m_f.switchOffset = m_f.switchPoint - current.framePosition;
    m_f.switchPoint = -1;
    UpdateSegmentsStates();
  }
  int produced = 0;
  if (m_f.slotCount == 0) {
    produced = 0;
    m_f.switchOffset = 0;
  } else if (m_f.slotCount == 1 && m_f.slots[0].fadeLength == 0 && m_f.slots[0].delay == 0 &&
             m_f.slots[1].segment < 0 && m_f.slots[2].segment < 0) {
    produced = DecodeCurrentSegmentWithOffset(out, bytes);
  } else {
    produced = MixMultipleSegments(out, bytes);
  }
  for (int i = 0; i < 3; ++i) {
    SegmentState& s = m_f.slots[i];
    if (s.segment < 0 || s.playState >= PLAY_IDLE) continue;
    ReleaseDecodingBuffer(s.decodingBuffer);
    // Slots that were cut have already been taken off the count by CutSlot.
    if (s.playState == PLAY_FINISHED && m_f.slotCount > 0) --m_f.slotCount;
    if (i == 0) m_f.hasData = false;
    int role = s.role;
    s = SegmentState();
    s.role = role;
  }
  if (!out) {
    // Emulated: the block buffers hold stale samples; decode them again when needed.
    for (int i = 0; i < 3; ++i) {
      if (m_f.slots[i].segment >= 0 && m_f.slots[i].playState >= PLAY_PLAYING) m_f.slots[i].refill = true;
    }
  }
  return produced;
}

int WumNativeSubDecoder::Decode(void* buffer, int bytes) {
  // DecodeStep would take a null buffer as a request to emulate and move the play position
  // forward.
  if (!buffer) return 0;
  return DecodeStep(static_cast<int16_t*>(buffer), bytes);
}

// Switch points and dying fades are handled once per step, so a replay has to use the same step
// sizes as the decoding it repeats to reach the same state.
int WumNativeSubDecoder::EmulateDecode(int bytes) { return DecodeStep(nullptr, bytes); }

}  // namespace wum
