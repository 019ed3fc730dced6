/*
 * Turns a file path into a DataHandle, giving the engine either the path itself or a memory buffer
 * filled here. The Ex and auto-detect entry points only pick a decoder or a loading style and then
 * pass control to the engine or to the plain loaders. A load that fails before reaching the engine
 * returns a default-constructed DataHandle. The in-memory loader also records the size of each
 * read in a list kept per thread, which LastReadPieces exposes.
 */
#include "engine/WumUtils.h"

#include <strings.h>

#include <cstring>

#include "files/FileSystemInterface.h"
#include "files/StreamMemoryBuffer.h"
#include "system/Console.h"

namespace wum {

namespace {
// The list is built on first use in each thread, so loads running at the same time on different
// threads do not mix their sizes.
WVector<int>& pieces() {
  thread_local WVector<int> t_pieces;
  return t_pieces;
}
}  // namespace

const WVector<int>& WumUtils::LastReadPieces() { return pieces(); }

int WumUtils::DecoderTypeFromPath(const char* path) {
  if (!path) return -1;
  // The last dot decides and case is ignored: "theme.v2.OGG" leaves "OGG", which gives 2.
  const char* dot = std::strrchr(path, '.');
  if (!dot) return -1;
  const char* ext = dot + 1;
  if (strcasecmp(ext, "wav") == 0) return 1;
  if (strcasecmp(ext, "ogg") == 0) return 2;
  if (strcasecmp(ext, "mpc") == 0) return 3;
  if (strcasecmp(ext, "wmn") == 0) return 4;
  return -1;
}

DataHandle WumUtils::LoadDataSourceFromFile(const char* path, int decoderType, int group) {
  WumEngine* engine = WumEngine::GetWumEngine();
  if (!engine || !path) return DataHandle();
  // The first argument tells the engine how to take the second: 1 goes with a path, 0 with
  // StreamMemoryBufferParams.
  return engine->LoadDataSource(1, const_cast<char*>(path), decoderType, nullptr, group);
}

DataHandle WumUtils::LoadDataSourceFromFileToRAM(const char* path, int decoderType, int group) {
  WumEngine* engine = WumEngine::GetWumEngine();
  FileSystemInterface* fs = FileSystemInterface::GetInstance();
  // Cleared ahead of the checks, so a load that fails early leaves an empty list, not the sizes of
  // the load before.
  pieces().clear();
  if (!engine || !fs || !path) return DataHandle();
  FileInterface* file = fs->OpenFile(path, WUM_FILE_RB);
  if (!file) return DataHandle();
  file->Seek(0, WUM_SEEK_END);
  int size = file->Tell();
  // One test covers both an empty file and a Tell that failed with -1.
  if (size <= 0) {
    fs->CloseFile(file);
    return DataHandle();
  }
  file->Seek(0, WUM_SEEK_SET);
  unsigned char* buffer = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(size)));
  if (!buffer) {
    fs->CloseFile(file);
    return DataHandle();
  }
  // Each piece is limited to the room left: a file that grew since it was measured can
  // never write past the buffer; the growth is noticed by one more read of a single byte.
  int total = 0;
  bool more = false;
  while (total < size) {
    // A file of 150000 bytes is read as 65536, 65536 and 18928.
    int want = size - total < kReadPiece ? size - total : kReadPiece;
    int got = file->Read(buffer + total, 1, want);
    if (got <= 0) break;
    pieces().push_back(got);
    total += got;
  }
  if (total >= size) {
    unsigned char probe;
    more = file->Read(&probe, 1, 1) > 0;
  }
  fs->CloseFile(file);
  if (more) ReportAssertion("LoadDataSourceFromFileToRAM", __LINE__, "Read more data from file then size\n");
  // The length passed on is what was read, not what was measured, so a file that ends early
  // exposes no unfilled bytes.
  StreamMemoryBufferParams params{buffer, total, false, true};
  return engine->LoadDataSource(0, &params, decoderType, nullptr, group);
}

DataHandle WumUtils::LoadDataSourceFromFileAsRAW(const char* path, int decoderType, int group) {
  WumEngine* engine = WumEngine::GetWumEngine();
  if (!engine) return DataHandle();
  DataHandle file = LoadDataSourceFromFile(path, decoderType, group);
  return engine->ConvertToRawSource(file);
}

DataHandle WumUtils::LoadDataSourceFromFileEx(const char* path, int decoderType, WumSourceLoadingFlags flags, int group) {
  WumEngine* engine = WumEngine::GetWumEngine();
  if (!engine || !path) return DataHandle();
  // Async is tested first and receives the whole flag set, so it wins over loading to RAM when
  // both bits are present.
  if (flags & WUM_SOURCE_LOADING_ASYNC)
    return engine->LoadDataSourceAsync(1, const_cast<char*>(path), decoderType, nullptr, group, flags);
  if (flags & WUM_SOURCE_LOADING_TO_RAM) return LoadDataSourceFromFileToRAM(path, decoderType, group);
  if (flags == WUM_SOURCE_LOADING_AS_RAW) return LoadDataSourceFromFileAsRAW(path, decoderType, group);
  return LoadDataSourceFromFile(path, decoderType, group);
}

DataHandle WumUtils::LoadDataSourceFromFileAutoDetectDecoder(const char* path, int group) {
  int type = DecoderTypeFromPath(path);
  // An unknown extension ends here, before the engine is asked for anything.
  if (type < 0) return DataHandle();
  return LoadDataSourceFromFile(path, type, group);
}

DataHandle WumUtils::LoadDataSourceFromFileAutoDetectDecoderEx(const char* path, int group, WumSourceLoadingFlags flags,
                                                               DataHandleUserData*) {
  int type = DecoderTypeFromPath(path);
  if (type < 0) return DataHandle();
  return LoadDataSourceFromFileEx(path, type, flags, group);
}

}  // namespace wum
