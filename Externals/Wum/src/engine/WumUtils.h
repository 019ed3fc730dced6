// The ways a caller loads an audio file as a data source: streamed, read whole into memory or
// decoded whole to raw PCM, at once or on the source update thread, with the decoder chosen by
// the caller or by the file's extension.
#pragma once

#include "engine/WumEngine.h"

namespace wum {

class WumUtils {
 public:
  static const int kReadPiece = 65536;

  static DataHandle LoadDataSourceFromFile(const char* path, int decoderType, int group);
  static DataHandle LoadDataSourceFromFileToRAM(const char* path, int decoderType, int group);
  static DataHandle LoadDataSourceFromFileAsRAW(const char* path, int decoderType, int group);
  static DataHandle LoadDataSourceFromFileEx(const char* path, int decoderType, WumSourceLoadingFlags flags, int group);
  static DataHandle LoadDataSourceFromFileAutoDetectDecoder(const char* path, int group);
  static DataHandle LoadDataSourceFromFileAutoDetectDecoderEx(const char* path, int group, WumSourceLoadingFlags flags,
                                                             DataHandleUserData* userData);
  // The decoder type of a path's extension, or -1.
  static int DecoderTypeFromPath(const char* path);
  // The sizes of the pieces read by the last load to memory on this thread (tests).
  static const WVector<int>& LastReadPieces();
};

}  // namespace wum
