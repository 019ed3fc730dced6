// The parsed header of a RIFF WAVE file: the fmt fields, the fact count and every data
// chunk in file order.
#pragma once

#include <cstdint>

#include "system/WumMemory.h"

namespace wum {

struct DataNode : WumObject {
  int offset = 0;  // of the chunk's 8-byte header in the file
  int size = 0;    // payload bytes present in the file
  DataNode* next = nullptr;
  // Frees the rest of the list after this node.
  void DropNodes();
};

struct WaveChunk {
  char riffId[4] = {0, 0, 0, 0};
  uint32_t riffSize = 0;
  char formType[4] = {0, 0, 0, 0};
  char fmtId[4] = {0, 0, 0, 0};
  uint32_t fmtSize = 0;
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t byteRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  char dataId[4] = {0, 0, 0, 0};
  uint32_t dataSize = 0;
  char factId[4] = {0, 0, 0, 0};
  uint32_t factSize = 0;
  int32_t factSampleCount = 0;
  DataNode* firstData = nullptr;
};

}  // namespace wum
