// The parsed tables of an interactive-music container (".wmn", magic "WumN"), held once
// by its decoder and read by every cursor and player.
#pragma once

#include <cstdint>

#include "system/WumMemory.h"
#include "files/CZipReader.h"
#include "native/NativePlaylist.h"

namespace wum {

struct NativeChunks {
  char magic[4] = {0, 0, 0, 0};
  uint32_t headerSize = 0;
  unsigned char header[16] = {0};
  char afmtTag[4] = {0, 0, 0, 0};
  uint32_t afmtSize = 0;
  uint16_t formatTag = 0;  // 1 PCM, 17 IMA ADPCM
  uint16_t channels = 0;
  int32_t sampleRate = 0;
  uint16_t blockSize = 0;  // for PCM the bytes of one frame
  uint16_t bitsPerSample = 0;
  int32_t dataOffset = 0;  // D: the file offset of the audio data
};

struct AudioSegment {
  int32_t dataOffset = 0;  // from D, bytes
  int32_t dataSize = 0;
  int32_t frames = 0;
  int32_t reserved[3] = {0, 0, 0};
};

struct TransitionRule {
  int32_t startMode = 0;
  int32_t sync = 0;
  int32_t destinationPreEntry = 0;
  int32_t sourcePostExit = 0;
  float fadeInLength = 0;
  float fadeInEnd = 0;
  float fadeOutLength = 0;
  float fadeOutStart = 0;
  int32_t reserved = 0;
};

struct TransitionParams {
  int32_t rule = -1;
  uint8_t resetDestination = 0;
};

struct NativeMusic : WumObject {
  NativeChunks chunks;
  WVector<AudioSegment> segments;
  WVector<WVector<int32_t>> cues;  // per segment: 0 start, 1 entry, 2 exit, ..., last: end
  WVector<int32_t> statePlaylists;
  WMap<WString, int, StringComp> stateNames;
  WVector<TransitionRule> rules;
  WVector<WVector<TransitionParams>> transitions;  // [source][destination]
  NativePlaylistsManager playlists;
};

}  // namespace wum
