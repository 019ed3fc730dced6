// This machine's OpenSL ES: an engine, output mixes and audio players whose two-slot buffer
// queue is played at 44100 frames a second by a thread of the player (or pulled by tests).
// Every consumed block's PCM is kept so that tests hear what reached the "device".
#include <SLES/OpenSLES.h>
#include <kestrhost/opensles_control.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SLInterfaceID_ {
  int id;
};

namespace {

const SLInterfaceID_ kEngineId{1}, kPlayId{2}, kBufferQueueId{3};

// State shared by all players and the test controls, guarded by lock. Where both are needed, this
// lock and a player's lock are taken one after the other, not nested, so no order between them has
// to be kept.
struct Global {
  std::mutex lock;
  bool manual = false;
  std::string failNext;
  std::vector<int16_t> pcm;
  int liveObjects = 0;
  struct Player* lastPlayer = nullptr;
};
Global& global() {
  static Global g;
  return g;
}

// Uses up the planted failure if it was meant for this name; another name leaves it waiting. With
// "Enqueue" planted, a SetPlayState is not affected and the next bqEnqueue fails, but not the one
// after it. Callers check their arguments for null first, so a call refused for that does not use
// it up.
bool planted(const char* name) {
  Global& g = global();
  std::lock_guard<std::mutex> hold(g.lock);
  if (g.failNext == name) {
    g.failNext.clear();
    return true;
  }
  return false;
}

// An interface pointer points at one of these: the table first, then its object.
template <typename Table, typename Owner>
struct Holder {
  // Has to stay the first member: the interface pointer is the address of table, and the cast back
  // to Holder works only while both addresses are the same. owner then leads to the object.
  const Table* table;
  Owner* owner;
};

// Common part of engines, mixes and players. Its constructor and destructor take the global lock
// to count live objects, so no caller may create or delete one while holding it.
struct Object {
  Holder<SLObjectItf_, Object> objectItf;
  enum Kind { kEngine, kMix, kPlayer } kind;
  SLuint32 state = SL_OBJECT_STATE_UNREALIZED;
  explicit Object(const SLObjectItf_* itf, Kind k) : objectItf{itf, this}, kind(k) {
    std::lock_guard<std::mutex> hold(global().lock);
    ++global().liveObjects;
  }
  // Virtual because objDestroy deletes through Object, and a Player has to stop its thread on the
  // way.
  virtual ~Object() {
    std::lock_guard<std::mutex> hold(global().lock);
    --global().liveObjects;
  }
};

Object* fromObject(SLObjectItf self) {
  return reinterpret_cast<const Holder<SLObjectItf_, Object>*>(self)->owner;
}

struct Engine : Object {
  Holder<SLEngineItf_, Engine> engineItf;
  Engine();
};

// The queue, play state, callback and quit flag are guarded by the player's own lock; wake signals
// new blocks, a new play state and quit.
struct Player : Object {
  Holder<SLPlayItf_, Player> playItf;
  Holder<SLBufferQueueItf_, Player> queueItf;
  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::vector<int16_t>> queue;
  SLuint32 capacity;
  SLuint32 playState = SL_PLAYSTATE_STOPPED;
  slBufferQueueCallback callback = nullptr;
  void* context = nullptr;
  bool manual;
  bool quit = false;
  std::thread thread;
  Player(SLuint32 buffers);
  ~Player() override;
  bool playOne(bool wait);
  void run();
};

Player* playerOfPlay(SLPlayItf self) { return reinterpret_cast<const Holder<SLPlayItf_, Player>*>(self)->owner; }
Player* playerOfQueue(SLBufferQueueItf self) {
  return reinterpret_cast<const Holder<SLBufferQueueItf_, Player>*>(self)->owner;
}

// Realizing is done at once, whatever the second argument says; its lasting effect is the state
// that objGetInterface asks for.
SLresult objRealize(SLObjectItf self, SLboolean) {
  if (!self) return SL_RESULT_PARAMETER_INVALID;
  if (planted("Realize")) return SL_RESULT_MEMORY_FAILURE;
  fromObject(self)->state = SL_OBJECT_STATE_REALIZED;
  return SL_RESULT_SUCCESS;
}

SLresult objGetState(SLObjectItf self, SLuint32* state) {
  if (!self || !state) return SL_RESULT_PARAMETER_INVALID;
  if (planted("GetState")) return SL_RESULT_PRECONDITIONS_VIOLATED;
  *state = fromObject(self)->state;
  return SL_RESULT_SUCCESS;
}

SLresult objGetInterface(SLObjectItf self, const SLInterfaceID iid, void* out) {
  if (!self || !out) return SL_RESULT_PARAMETER_INVALID;
  if (planted("GetInterface")) return SL_RESULT_FEATURE_UNSUPPORTED;
  Object* object = fromObject(self);
  if (object->state != SL_OBJECT_STATE_REALIZED) return SL_RESULT_PRECONDITIONS_VIOLATED;
  void** result = static_cast<void**>(out);
  // The kind is checked before the cast down, so a mix gives no interface and an engine cannot be
  // read as a player. What goes out is the address of the holder's table field, which playerOfPlay
  // and playerOfQueue turn back into the player.
  if (object->kind == Object::kEngine && iid == &kEngineId) {
    *result = &static_cast<Engine*>(object)->engineItf.table;
  } else if (object->kind == Object::kPlayer && iid == &kPlayId) {
    *result = &static_cast<Player*>(object)->playItf.table;
  } else if (object->kind == Object::kPlayer && iid == &kBufferQueueId) {
    *result = &static_cast<Player*>(object)->queueItf.table;
  } else {
    return SL_RESULT_FEATURE_UNSUPPORTED;
  }
  return SL_RESULT_SUCCESS;
}

void objDestroy(SLObjectItf self) {
  if (!self) return;
  Object* object = fromObject(self);
  {
    // In a scope of its own, because the delete below takes the global lock again in ~Object and
    // waits for a thread that may need it in playOne.
    std::lock_guard<std::mutex> hold(global().lock);
    if (global().lastPlayer == object) global().lastPlayer = nullptr;
  }
  delete object;
}

const SLObjectItf_ kObjectItf = {objRealize, objGetState, objGetInterface, objDestroy};

SLresult engCreateOutputMix(SLEngineItf self, SLObjectItf* mix, SLuint32, const SLInterfaceID*, const SLboolean*) {
  if (!self || !mix) return SL_RESULT_PARAMETER_INVALID;
  if (planted("CreateOutputMix")) return SL_RESULT_MEMORY_FAILURE;
  Object* object = new Object(&kObjectItf, Object::kMix);
  *mix = &object->objectItf.table;
  return SL_RESULT_SUCCESS;
}

SLresult engCreateAudioPlayer(SLEngineItf self, SLObjectItf* player, SLDataSource* source, SLDataSink* sink,
                              SLuint32, const SLInterfaceID*, const SLboolean*) {
  if (!self || !player || !source || !sink || !source->pLocator || !source->pFormat) return SL_RESULT_PARAMETER_INVALID;
  if (planted("CreateAudioPlayer")) return SL_RESULT_MEMORY_FAILURE;
  const SLDataLocator_BufferQueue* locator = static_cast<const SLDataLocator_BufferQueue*>(source->pLocator);
  const SLDataFormat_PCM* format = static_cast<const SLDataFormat_PCM*>(source->pFormat);
  // Only what the device plays: 16-bit stereo at 44.1 kHz from a buffer queue.
  if (locator->locatorType != SL_DATALOCATOR_BUFFERQUEUE || locator->numBuffers == 0 ||
      format->formatType != SL_DATAFORMAT_PCM || format->numChannels != 2 ||
      format->samplesPerSec != SL_SAMPLINGRATE_44_1 || format->bitsPerSample != 16)
    return SL_RESULT_PARAMETER_INVALID;
  // The player's thread, if it has one, starts here, before Realize; it just waits, as the play
  // state is STOPPED.
  Player* object = new Player(locator->numBuffers);
  {
    std::lock_guard<std::mutex> hold(global().lock);
    global().lastPlayer = object;
  }
  *player = &object->objectItf.table;
  return SL_RESULT_SUCCESS;
}

const SLEngineItf_ kEngineItf = {engCreateAudioPlayer, engCreateOutputMix};

Engine::Engine() : Object(&kObjectItf, kEngine), engineItf{&kEngineItf, this} {}

SLresult playSetPlayState(SLPlayItf self, SLuint32 state) {
  if (!self || state < SL_PLAYSTATE_STOPPED || state > SL_PLAYSTATE_PLAYING) return SL_RESULT_PARAMETER_INVALID;
  if (planted("SetPlayState")) return SL_RESULT_PRECONDITIONS_VIOLATED;
  Player* player = playerOfPlay(self);
  std::lock_guard<std::mutex> hold(player->lock);
  player->playState = state;
  // Stopping drops the waiting blocks, while pausing keeps them for the next PLAYING.
  if (state == SL_PLAYSTATE_STOPPED) player->queue.clear();
  player->wake.notify_all();
  return SL_RESULT_SUCCESS;
}

SLresult playGetPlayState(SLPlayItf self, SLuint32* state) {
  if (!self || !state) return SL_RESULT_PARAMETER_INVALID;
  Player* player = playerOfPlay(self);
  std::lock_guard<std::mutex> hold(player->lock);
  *state = player->playState;
  return SL_RESULT_SUCCESS;
}

const SLPlayItf_ kPlayItf = {playSetPlayState, playGetPlayState};

SLresult bqEnqueue(SLBufferQueueItf self, const void* buffer, SLuint32 size) {
  // A stereo frame is two 16-bit samples, 4 bytes, so 6 bytes are refused and 4096 bytes become
  // 2048 samples or 1024 frames.
  if (!self || !buffer || size == 0 || size % 4 != 0) return SL_RESULT_PARAMETER_INVALID;
  if (planted("Enqueue")) return SL_RESULT_PRECONDITIONS_VIOLATED;
  Player* player = playerOfQueue(self);
  std::lock_guard<std::mutex> hold(player->lock);
  if (player->queue.size() >= player->capacity) return SL_RESULT_PRECONDITIONS_VIOLATED;
  const int16_t* samples = static_cast<const int16_t*>(buffer);
  player->queue.emplace_back(samples, samples + size / 2);  // the device reads the block now
  player->wake.notify_all();
  return SL_RESULT_SUCCESS;
}

SLresult bqClear(SLBufferQueueItf self) {
  if (!self) return SL_RESULT_PARAMETER_INVALID;
  Player* player = playerOfQueue(self);
  std::lock_guard<std::mutex> hold(player->lock);
  player->queue.clear();
  return SL_RESULT_SUCCESS;
}

SLresult bqGetState(SLBufferQueueItf self, SLBufferQueueState* state) {
  if (!self || !state) return SL_RESULT_PARAMETER_INVALID;
  if (planted("GetState")) return SL_RESULT_PRECONDITIONS_VIOLATED;
  Player* player = playerOfQueue(self);
  std::lock_guard<std::mutex> hold(player->lock);
  state->count = static_cast<SLuint32>(player->queue.size());
  state->playIndex = 0;
  return SL_RESULT_SUCCESS;
}

SLresult bqRegisterCallback(SLBufferQueueItf self, slBufferQueueCallback callback, void* context) {
  if (!self) return SL_RESULT_PARAMETER_INVALID;
  if (planted("RegisterCallback")) return SL_RESULT_PRECONDITIONS_VIOLATED;
  Player* player = playerOfQueue(self);
  std::lock_guard<std::mutex> hold(player->lock);
  player->callback = callback;
  player->context = context;
  return SL_RESULT_SUCCESS;
}

const SLBufferQueueItf_ kQueueItf = {bqEnqueue, bqClear, bqGetState, bqRegisterCallback};

Player::Player(SLuint32 buffers)
    : Object(&kObjectItf, kPlayer), playItf{&kPlayItf, this}, queueItf{&kQueueItf, this}, capacity(buffers) {
  {
    std::lock_guard<std::mutex> hold(global().lock);
    manual = global().manual;
  }
  if (!manual) thread = std::thread([this] { run(); });
}

Player::~Player() {
  {
    std::lock_guard<std::mutex> hold(lock);
    quit = true;
    wake.notify_all();
  }
  // The join has to end before the members go, since the thread uses them until run() returns. A
  // callback in progress is waited for.
  if (thread.joinable()) thread.join();
}

// Consumes the front block when playing; the callback runs without the player's lock.
bool Player::playOne(bool wait) {
  std::unique_lock<std::mutex> hold(lock);
  // Only the player's own thread waits; PullSLBlocks passes false and gets false back at once when
  // there is nothing to play.
  if (wait) wake.wait(hold, [this] { return quit || (playState == SL_PLAYSTATE_PLAYING && !queue.empty()); });
  if (quit || playState != SL_PLAYSTATE_PLAYING || queue.empty()) return false;
  std::vector<int16_t> block = std::move(queue.front());
  // The block leaves the queue before the callback, so even a full queue has room for the block
  // the callback enqueues.
  queue.pop_front();
  slBufferQueueCallback cb = callback;
  void* ctx = context;
  // Released because the callback may call Enqueue or SetPlayState, which take this lock, and it
  // is not recursive.
  hold.unlock();
  {
    std::lock_guard<std::mutex> g(global().lock);
    global().pcm.insert(global().pcm.end(), block.begin(), block.end());
  }
  if (cb) cb(&queueItf.table, ctx);
  if (wait) {
    // The device takes as long to play a block as its frames last at 44.1 kHz.
    std::unique_lock<std::mutex> again(lock);
    // size() counts samples, two to a frame: 2048 samples are 1024 frames, and 1024 * 1000000 /
    // 44100 gives 23219 microseconds. Only quit ends the wait early; a wake from Enqueue or
    // SetPlayState goes on waiting.
    auto duration = std::chrono::microseconds(static_cast<long long>(block.size() / 2) * 1000000 / 44100);
    wake.wait_for(again, duration, [this] { return quit; });
  }
  return true;
}

void Player::run() {
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(lock);
      if (quit) return;
    }
    playOne(true);
  }
}

}  // namespace

extern "C" {
const SLInterfaceID SL_IID_ENGINE = &kEngineId;
const SLInterfaceID SL_IID_PLAY = &kPlayId;
const SLInterfaceID SL_IID_BUFFERQUEUE = &kBufferQueueId;

SLresult slCreateEngine(SLObjectItf* engine, SLuint32, const SLEngineOption*, SLuint32, const SLInterfaceID*,
                        const SLboolean*) {
  if (!engine) return SL_RESULT_PARAMETER_INVALID;
  // The pointer is cleared on a planted failure; the other create calls leave theirs as it was.
  if (planted("slCreateEngine")) {
    *engine = nullptr;
    return SL_RESULT_MEMORY_FAILURE;
  }
  Engine* object = new Engine();
  *engine = &object->objectItf.table;
  return SL_RESULT_SUCCESS;
}
}

namespace kestrhost {

void SetSLManualMode(bool manual) {
  std::lock_guard<std::mutex> hold(global().lock);
  global().manual = manual;
}

int PullSLBlocks(int blocks) {
  int played = 0;
  for (int i = 0; i < blocks; ++i) {
    Player* player;
    {
      std::lock_guard<std::mutex> hold(global().lock);
      player = global().lastPlayer;
    }
    // Stops at the first block that cannot be played: with two queued and a callback that adds
    // none, PullSLBlocks(5) returns 2. Only the newest player is pulled, and only if it was
    // created in manual mode.
    if (!player || !player->manual || !player->playOne(false)) break;
    ++played;
  }
  return played;
}

std::vector<int16_t> TakeSLPcm() {
  std::lock_guard<std::mutex> hold(global().lock);
  std::vector<int16_t> out;
  // Swapping hands over the samples and leaves pcm empty in one step under the lock, so a block
  // played meanwhile is neither lost nor returned twice.
  out.swap(global().pcm);
  return out;
}

void FailNextSLCall(const std::string& name) {
  std::lock_guard<std::mutex> hold(global().lock);
  global().failNext = name;
}

int LiveSLObjects() {
  std::lock_guard<std::mutex> hold(global().lock);
  return global().liveObjects;
}

uint32_t LastSLPlayState() {
  Player* player;
  {
    std::lock_guard<std::mutex> hold(global().lock);
    player = global().lastPlayer;
  }
  // Also the answer once the newest player is destroyed, even if older ones live on, as objDestroy
  // clears lastPlayer.
  if (!player) return 0;
  std::lock_guard<std::mutex> hold(player->lock);
  return player->playState;
}

// Does not touch objects: live players go on in the mode they were created with and stay in the
// LiveSLObjects count.
void ResetSL() {
  std::lock_guard<std::mutex> hold(global().lock);
  global().manual = false;
  global().failNext.clear();
  global().pcm.clear();
}

}  // namespace kestrhost
