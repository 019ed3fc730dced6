// The player's one hook for sound output. The player never plays sound itself: a handler
// registered here receives every sound a movie defines, starts and stops. This game plays
// its audio through its own engine and registers none, so movies load and play silently.
#pragma once

#include <cstdint>

namespace swfcore {

class movie_definition_sub;
class stream;

class sound_handler {
 public:
  // Format code of 16-bit signed samples in the device's byte order (decoded ADPCM, and
  // 16-bit little-endian data on this little-endian device).
  enum { FORMAT_NATIVE16 = 7 };

  virtual ~sound_handler() {}
  // A whole sound, or with null data the announcement of a stream; returns its id.
  virtual int make_sound(const void* data, int data_bytes, int sample_count, int format, int sample_rate,
                         bool stereo) = 0;
  virtual int load_sound(const char* url) = 0;
  virtual void append_sound(int sound_id, const void* data, int data_bytes) = 0;
  virtual void play_sound(int sound_id, int loop_count) = 0;
  virtual void set_volume(int sound_id, int volume) = 0;
  virtual void stop_sound(int sound_id) = 0;
  virtual void stop_all_sounds() = 0;
  virtual void delete_sound(int sound_id) = 0;
  virtual bool is_usable() const = 0;
  // A streaming sound follows its clip's play state: paused while the clip is stopped.
  virtual void pause(int sound_id, bool paused) = 0;
  // Where a sound is playing, as the handler counts it.
  virtual int get_position(int sound_id) = 0;
};

// Not owned; null removes the handler.
void set_sound_handler(sound_handler* handler);
// The registered handler when it answers is_usable, else null.
sound_handler* get_sound_handler();
// The registered pointer as it is (the sound tags and samples ask only this).
sound_handler* get_registered_sound_handler();
// 5512, 11025, 22050 or 44100 Hz for the rate index 0 to 3.
int get_sample_rate(int index);

// Decodes SWF ADPCM from the stream's bits: sample_count 16-bit samples per channel,
// interleaved left, right for stereo, into out (sample_count × channels values).
void adpcm_expand(int16_t* out, stream* in, int sample_count, bool stereo);

void define_sound_loader(stream* in, int tag_type, movie_definition_sub* m);
void start_sound_loader(stream* in, int tag_type, movie_definition_sub* m);

}  // namespace swfcore
