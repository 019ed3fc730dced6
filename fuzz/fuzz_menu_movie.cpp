// A menu movie from outside driven through the movie wrapper: the input is a control part
// (two length bytes, then that many bytes of operations) and the movie's bytes. The movie is
// loaded by name through the player's file callbacks, which serve those bytes; the
// operations advance it, move cursors and pad keys through the controllers, change the input
// behaviour and the focus, walk and search the display tree with patterns and paths taken
// from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzInputReader.h"
#include "FuzzMemoryBound.h"
#include "IDevice.h"
#include "base/file_callbacks.h"
#include "createDevice.h"
#include "menu/flash/VivozuVE.h"

namespace {

const uint8_t* s_movie = nullptr;
size_t s_movieSize = 0;

struct MemoryFile {
  size_t at = 0;
};

void* openMovie(const char* name, const char*) {
  if (!name || !std::strstr(name, "fuzz.swf")) return nullptr;
  return new MemoryFile;
}
int readMovie(void* destination, int bytes, void* handle) {
  MemoryFile* f = static_cast<MemoryFile*>(handle);
  if (bytes <= 0 || f->at >= s_movieSize) return 0;
  const size_t n = std::min(static_cast<size_t>(bytes), s_movieSize - f->at);
  std::memcpy(destination, s_movie + f->at, n);
  f->at += n;
  return static_cast<int>(n);
}
int writeMovie(const void*, int, void*) { return 0; }
int seekMovie(int position, void* handle) {
  static_cast<MemoryFile*>(handle)->at = position < 0 ? 0 : std::min(static_cast<size_t>(position), s_movieSize);
  return 0;
}
int seekMovieToEnd(void* handle) {
  static_cast<MemoryFile*>(handle)->at = s_movieSize;
  return 0;
}
int tellMovie(const void* handle) { return static_cast<int>(static_cast<const MemoryFile*>(handle)->at); }
bool movieAtEnd(void* handle) { return static_cast<MemoryFile*>(handle)->at >= s_movieSize; }
int closeMovie(void* handle) {
  delete static_cast<MemoryFile*>(handle);
  return 0;
}

// Consumes what it is told to and nothing else.
struct Listener : VivozuVE::EventListener {
  void OnEvent(VivozuVE::Event& event) override { event.consumed = (event.type + seen++) % 3 == 0; }
  void OnFSCommand(const char*, const char*) override {}
  bool CanHandleEvent(VivozuVE::Event& event) override { return event.type != refused; }
  int seen = 0;
  int refused = -1;
};

void setUp() {
  static bool s_done = [] {
    strova::IDevice* device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(480, 320),
                                                   16, false, true, false, nullptr);
    VivozuVE::InitializationParameters params;
    params.videoDriver = device ? device->getVideoDriver() : nullptr;
    VivozuVE::Initialize(params);
    const swfcore::file_callbacks callbacks = {openMovie, readMovie,  writeMovie, seekMovie,
                                               seekMovieToEnd, tellMovie, movieAtEnd, closeMovie};
    swfcore::register_file_callbacks(&callbacks);
    return true;
  }();
  (void)s_done;
}

void run(VivozuVE& movie, FuzzInputReader& ops, Listener& listener) {
  while (ops.more()) {
    switch (ops.byte() % 10) {
      case 0:
        movie.Update(ops.byte() * 4, (ops.byte() & 1) != 0);
        break;
      case 1: {
        VivozuVE::Cursor cursor;
        cursor.x = static_cast<float>(ops.byte() * 2);
        cursor.y = static_cast<float>(ops.byte() * 2);
        cursor.state = ops.byte() & 1;
        movie.UpdateCursor(cursor, ops.byte() % 5);
        break;
      }
      case 2:
        movie.UpdateInput(ops.byte() & 31, ops.byte() % 4);
        break;
      case 3: {
        const std::string pattern = ops.text();
        movie.FindCharacters(movie.GetContext(), pattern.empty() ? nullptr : pattern.c_str(), ops.byte() & 7);
        break;
      }
      case 4:
        movie.GetSearchIndex().Find(ops.text().c_str());
        break;
      case 5:
        movie.Find(ops.text().c_str());
        break;
      case 6:
        movie.SetInputBehavior(ops.byte());
        break;
      case 7:
        movie.SetFocus(ops.text().c_str(), ops.byte() % 4);
        break;
      case 8:
        listener.refused = ops.byte() % 13 - 1;
        break;
      default:
        movie.SetContext(movie.Find(ops.text().c_str()));
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 0x7FFFFFFF) return 0;
  fuzzmemory::input_bound bound(128);
  setUp();
  const size_t control = std::min(static_cast<size_t>(data[0] | data[1] << 8), size - 2);
  s_movie = data + 2 + control;
  s_movieSize = size - 2 - control;
  Listener listener;
  VivozuVE movie;
  movie.SetEventListener(&listener);
  movie.Load("fuzz.swf", nullptr);
  movie.SetViewport(0, 0, 480, 320);
  FuzzInputReader ops(data + 2, control);
  run(movie, ops, listener);
  movie.Unload();
  return 0;
}
