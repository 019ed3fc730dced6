/*
 * Serialises a WmnFile description into one byte vector. wmnChunkFor turns one list of the
 * description into fixed-length records, wmnTable and wmnChunk wrap them with count, tag and size,
 * and wmnContainer joins the chunks and appends the audio. Indices and offsets in the records are
 * written as given, without checks. simpleWmn fills in a description that is consistent, which a
 * caller can alter before passing it to writeWmn.
 */
#include "WmnWriter.h"

#include <algorithm>
#include <cstring>

#include "LittleEndianBytes.h"
#include "WavWriter.h"

namespace kestrtest {

namespace {

// Copies the bit pattern rather than converting the value: 1.0f is stored as 0x3F800000, not as
// the integer 1.
void putFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  put32(out, bits);
}
std::vector<uint8_t> ints(std::initializer_list<int32_t> values) {
  std::vector<uint8_t> out;
  for (int32_t v : values) put32(out, static_cast<uint32_t>(v));
  return out;
}

}  // namespace

// The tag is cut or padded with spaces to four bytes. The size counts the payload alone, and an
// odd payload gets no padding byte.
std::vector<uint8_t> wmnChunk(const std::string& tag, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out(tag.begin(), tag.end());
  out.resize(4, ' ');
  put32(out, static_cast<uint32_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

std::vector<uint8_t> wmnTable(const std::string& tag, const std::vector<std::vector<uint8_t>>& records, int recordLength) {
  std::vector<uint8_t> bytes;
  put32(bytes, static_cast<uint32_t>(records.size()));
  // Records are taken by copy because resize changes them. Two records of 8 bytes make a chunk
  // size of 4 + 16 = 20, as the count is part of the payload.
  for (std::vector<uint8_t> r : records) {
    r.resize(static_cast<size_t>(recordLength), 0);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return wmnChunk(tag, bytes);
}

std::vector<uint8_t> wmnContainer(const std::vector<std::vector<uint8_t>>& chunks, const std::vector<uint8_t>& audio) {
  std::vector<uint8_t> area;
  for (const auto& c : chunks) area.insert(area.end(), c.begin(), c.end());
  // The offset is counted from the file start: 8 bytes of magic and header size, 16 of header, the
  // chunks, and the 8 zero bytes below. Without chunks it is 32.
  uint32_t d = static_cast<uint32_t>(8 + 16 + area.size() + 8);
  std::vector<uint8_t> out = {'W', 'u', 'm', 'N'};
  put32(out, 16);
  put32(out, 1);  // authoring version
  put32(out, 0);
  put32(out, 0);
  put32(out, d);  // file offset 20: the audio data
  out.insert(out.end(), area.begin(), area.end());
  // These zeros are the last 8 counted in d; without them the audio would start before its
  // recorded offset.
  for (int i = 0; i < 8; ++i) out.push_back(0);
  out.insert(out.end(), audio.begin(), audio.end());
  return out;
}

// The record length passed to wmnTable must match the fields listed, since a shorter one would
// silently cut them. An unknown tag returns no bytes, so it adds nothing to the container.
std::vector<uint8_t> wmnChunkFor(const WmnFile& f, const std::string& tag) {
  std::vector<std::vector<uint8_t>> r;
  if (tag == "Afmt") {
    std::vector<uint8_t> b;
    put16(b, f.formatTag);
    put16(b, f.channels);
    put32(b, static_cast<uint32_t>(f.sampleRate));
    put16(b, f.blockSize);
    put16(b, 16);
    return wmnChunk("Afmt", b);
  }
  if (tag == "Plst") {
    for (const auto& p : f.playlists) r.push_back(ints({p.mode, p.loopCount}));
    return wmnTable(tag, r, 8);
  }
  if (tag == "Grps") {
    for (const auto& g : f.groups) r.push_back(ints({g.playlist, 0, g.selectMode, g.noRepeat, g.loopCount, g.playCount}));
    return wmnTable(tag, r, 24);
  }
  if (tag == "Grpe") {
    for (const auto& e : f.elements)
      r.push_back(ints({e.playlist, e.position, e.group, e.segment, e.preEntry, e.postExit, e.loopCount, e.weight}));
    return wmnTable(tag, r, 32);
  }
  if (tag == "Segm") {
    for (const auto& s : f.segments) r.push_back(ints({s.dataOffset, s.dataSize, s.frames, 0, 0, 0}));
    return wmnTable(tag, r, 24);
  }
  if (tag == "Cues") {
    for (const auto& c : f.cues) r.push_back(ints({0, c.segment, c.position, 0}));
    return wmnTable(tag, r, 16);
  }
  if (tag == "Stat") {
    for (const auto& s : f.states) {
      // Four bytes of playlist, the name and its zero share 32 bytes, so a name of up to 27
      // characters keeps its terminator.
      std::vector<uint8_t> b = ints({s.playlist});
      b.insert(b.end(), s.name.begin(), s.name.end());
      b.push_back(0);
      r.push_back(b);
    }
    return wmnTable(tag, r, 32);
  }
  if (tag == "Trsn") {
    // Sorts a copy, as the description is const. Transitions (0, 2), (0, 1), (-1, 5) come out as
    // (-1, 5), (0, 1), (0, 2); equal pairs keep their given order.
    std::vector<WmnTransition> sorted = f.transitions;
    std::stable_sort(sorted.begin(), sorted.end(), [](const WmnTransition& a, const WmnTransition& b) {
      return a.source != b.source ? a.source < b.source : a.destination < b.destination;
    });
    for (const auto& t : sorted) {
      std::vector<uint8_t> b = ints({t.source, t.destination, t.rule});
      // This single byte makes the record 13 bytes long; wmnTable fills it with zeros to 16.
      b.push_back(t.resetDestination);
      r.push_back(b);
    }
    return wmnTable(tag, r, 16);
  }
  if (tag == "Rule") {
    for (const auto& x : f.rules) {
      std::vector<uint8_t> b = ints({x.startMode, x.sync, x.destinationPreEntry, x.sourcePostExit});
      putFloat(b, x.fadeInLength);
      putFloat(b, x.fadeInEnd);
      putFloat(b, x.fadeOutLength);
      putFloat(b, x.fadeOutStart);
      put32(b, 0);
      r.push_back(b);
    }
    return wmnTable(tag, r, 36);
  }
  return {};
}

// The order list decides what is written: a tag left out drops its chunk, and a tag named twice
// writes it twice.
std::vector<uint8_t> writeWmn(const WmnFile& f) {
  std::vector<std::vector<uint8_t>> chunks = f.extraChunks;
  for (const std::string& tag : f.order) chunks.push_back(wmnChunkFor(f, tag));
  return wmnContainer(chunks, f.audio);
}

WmnFile simpleWmn(const std::vector<std::vector<int16_t>>& segments, int channels, int rate) {
  WmnFile f;
  f.channels = static_cast<uint16_t>(channels);
  f.sampleRate = rate;
  f.blockSize = static_cast<uint16_t>(channels * 2);
  f.playlists.push_back({0, 1});
  f.groups.push_back(WmnGroup{0, 0, -1, 1, -1});
  f.states.push_back({0, "main"});
  for (size_t i = 0; i < segments.size(); ++i) {
    std::vector<uint8_t> bytes = pcm16Bytes(segments[i]);
    int frames = static_cast<int>(segments[i].size()) / channels;
    // The offset is the audio size before this block is appended, so this line must precede the
    // insert. Mono blocks of 100 and 50 samples give offsets 0 and 200, sizes 200 and 100.
    f.segments.push_back({static_cast<int32_t>(f.audio.size()), static_cast<int32_t>(bytes.size()), frames});
    f.audio.insert(f.audio.end(), bytes.begin(), bytes.end());
    WmnElement e;
    e.position = static_cast<int32_t>(i);
    e.segment = static_cast<int32_t>(i);
    f.elements.push_back(e);
  }
  return f;
}

}  // namespace kestrtest
