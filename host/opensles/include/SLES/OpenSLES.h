/* The OpenSL ES names the audio output uses, as this machine's own small layer: an engine, an
 * output mix and an audio player fed by a buffer queue of 16-bit PCM. Interfaces are tables of
 * function pointers reached through a pointer to the table, as the platform's C API has them. */
#ifndef KESTRHOST_OPENSLES_H
#define KESTRHOST_OPENSLES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t SLuint32;
typedef int32_t SLint32;
typedef uint16_t SLuint16;
typedef uint32_t SLboolean;
typedef SLuint32 SLresult;

#define SL_BOOLEAN_FALSE ((SLboolean)0)
#define SL_BOOLEAN_TRUE ((SLboolean)1)

#define SL_RESULT_SUCCESS ((SLresult)0)
#define SL_RESULT_PARAMETER_INVALID ((SLresult)2)
#define SL_RESULT_MEMORY_FAILURE ((SLresult)3)
#define SL_RESULT_PRECONDITIONS_VIOLATED ((SLresult)1)
#define SL_RESULT_FEATURE_UNSUPPORTED ((SLresult)12)

#define SL_OBJECT_STATE_UNREALIZED ((SLuint32)1)
#define SL_OBJECT_STATE_REALIZED ((SLuint32)2)

/* The layer checks a play state by range, from STOPPED to PLAYING, so these three have to stay
   consecutive. */
#define SL_PLAYSTATE_STOPPED ((SLuint32)1)
#define SL_PLAYSTATE_PAUSED ((SLuint32)2)
#define SL_PLAYSTATE_PLAYING ((SLuint32)3)

#define SL_DATAFORMAT_PCM ((SLuint32)2)
#define SL_DATALOCATOR_OUTPUTMIX ((SLuint32)4)
#define SL_DATALOCATOR_BUFFERQUEUE ((SLuint32)6)

/* In millihertz: 44100 Hz times 1000. It goes into samplesPerSec, which therefore does not hold
   plain samples per second. */
#define SL_SAMPLINGRATE_44_1 ((SLuint32)44100000)
#define SL_PCMSAMPLEFORMAT_FIXED_16 ((SLuint16)16)
#define SL_SPEAKER_FRONT_LEFT ((SLuint32)0x1)
#define SL_SPEAKER_FRONT_RIGHT ((SLuint32)0x2)
#define SL_BYTEORDER_LITTLEENDIAN ((SLuint32)2)

struct SLInterfaceID_;
/* An interface ID is a pointer and is compared by address, so callers pass the SL_IID_ constants
   below and not a copy of what they point at. */
typedef const struct SLInterfaceID_* SLInterfaceID;
extern const SLInterfaceID SL_IID_ENGINE;
extern const SLInterfaceID SL_IID_PLAY;
extern const SLInterfaceID SL_IID_BUFFERQUEUE;

typedef struct SLEngineOption_ {
  SLuint32 feature;
  SLuint32 data;
} SLEngineOption;

typedef struct SLDataSource_ {
  void* pLocator;
  void* pFormat;
} SLDataSource;

typedef struct SLDataSink_ {
  void* pLocator;
  void* pFormat;
} SLDataSink;

/* numBuffers becomes the capacity of the player's queue and must not be 0; an Enqueue beyond it is
   refused. */
typedef struct SLDataLocator_BufferQueue_ {
  SLuint32 locatorType;
  SLuint32 numBuffers;
} SLDataLocator_BufferQueue;

/* The player accepts one shape only: PCM, 2 channels, 16 bits, SL_SAMPLINGRATE_44_1.
   containerSize, channelMask and endianness are not looked at. */
typedef struct SLDataFormat_PCM_ {
  SLuint32 formatType;
  SLuint32 numChannels;
  SLuint32 samplesPerSec;
  SLuint32 bitsPerSample;
  SLuint32 containerSize;
  SLuint32 channelMask;
  SLuint32 endianness;
} SLDataFormat_PCM;

struct SLObjectItf_;
/* Pointer to a pointer to the table, so a call goes through it twice, as in
   (*object)->Realize(object, SL_BOOLEAN_FALSE). The object is passed again because the table holds
   no data of its own. */
typedef const struct SLObjectItf_* const* SLObjectItf;

typedef struct SLDataLocator_OutputMix_ {
  SLuint32 locatorType;
  SLObjectItf outputMix;
} SLDataLocator_OutputMix;

struct SLObjectItf_ {
  SLresult (*Realize)(SLObjectItf self, SLboolean async);
  SLresult (*GetState)(SLObjectItf self, SLuint32* state);
  /* interfaceOut is the address of an interface variable, such as an SLPlayItf, and is written
     only on success. The object has to be realized first. */
  SLresult (*GetInterface)(SLObjectItf self, const SLInterfaceID iid, void* interfaceOut);
  void (*Destroy)(SLObjectItf self);
};

struct SLEngineItf_;
typedef const struct SLEngineItf_* const* SLEngineItf;
struct SLEngineItf_ {
  SLresult (*CreateAudioPlayer)(SLEngineItf self, SLObjectItf* player, SLDataSource* source, SLDataSink* sink,
                                SLuint32 numInterfaces, const SLInterfaceID* ids, const SLboolean* required);
  SLresult (*CreateOutputMix)(SLEngineItf self, SLObjectItf* mix, SLuint32 numInterfaces, const SLInterfaceID* ids,
                              const SLboolean* required);
};

struct SLPlayItf_;
typedef const struct SLPlayItf_* const* SLPlayItf;
struct SLPlayItf_ {
  SLresult (*SetPlayState)(SLPlayItf self, SLuint32 state);
  SLresult (*GetPlayState)(SLPlayItf self, SLuint32* state);
};

typedef struct SLBufferQueueState_ {
  /* Blocks still waiting; the one being played has already left the queue. */
  SLuint32 count;
  SLuint32 playIndex;
} SLBufferQueueState;

struct SLBufferQueueItf_;
typedef const struct SLBufferQueueItf_* const* SLBufferQueueItf;
/* Runs once for each block consumed, without the player's lock, so it may call Enqueue on caller. */
typedef void (*slBufferQueueCallback)(SLBufferQueueItf caller, void* context);
struct SLBufferQueueItf_ {
  SLresult (*Enqueue)(SLBufferQueueItf self, const void* buffer, SLuint32 size);
  SLresult (*Clear)(SLBufferQueueItf self);
  SLresult (*GetState)(SLBufferQueueItf self, SLBufferQueueState* state);
  SLresult (*RegisterCallback)(SLBufferQueueItf self, slBufferQueueCallback callback, void* context);
};

SLresult slCreateEngine(SLObjectItf* engine, SLuint32 numOptions, const SLEngineOption* options,
                        SLuint32 numInterfaces, const SLInterfaceID* ids, const SLboolean* required);

#ifdef __cplusplus
}
#endif

#endif
