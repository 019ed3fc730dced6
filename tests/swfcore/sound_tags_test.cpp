/*
 * Packs DefineSound, StartSound and ShowFrame tags into a SWF file in memory, loads it with
 * movie_def_impl and compares what reached a recording sound handler with the bytes written. The
 * ADPCM formula is tested more directly, by running adpcm_expand over hand-packed bits. Log text
 * arrives through a plain function callback, so it collects in a static list that SetUp empties
 * for each test. A test that wants sounds must install its handler before loading, and the handler
 * must outlive the movie, which calls delete_sound on it when released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bx_file.h"
#include "base/bx_log.h"
#include "script_fixture.h"
#include "support/SwfWriter.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/sound_handler.h"
#include "swfcore/movie/sound_sample.h"
#include "swfcore/movie/start_sound_tag.h"
#include "swfcore/stream.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;
using kestrtest::SwfBitWriter;
using kestrtest::SwfHeader;
using kestrtest::SwfTag;
using kestrtest::writeSwfFile;

namespace {

// A function-local static, because the log callback is a plain function pointer and carries no
// state of its own.
std::vector<std::string>& lines() {
  static std::vector<std::string> s_lines;
  return s_lines;
}
void capture_all(bool, const char* text) { lines().push_back(text); }

// A handler that records what the player hands it.
struct recording_handler : sound_handler {
  struct Made {
    std::vector<unsigned char> data;
    int samples, format, rate;
    bool stereo;
  };
  // Copies the bytes so they can be compared after the load. The id is taken after the push, so
  // the first sound gets 101 and the second 102.
  int make_sound(const void* data, int bytes, int samples, int format, int rate, bool stereo) override {
    const unsigned char* b = static_cast<const unsigned char*>(data);
    made.push_back({std::vector<unsigned char>(b, b + bytes), samples, format, rate, stereo});
    return 100 + static_cast<int>(made.size());
  }
  int load_sound(const char*) override { return -1; }
  void append_sound(int, const void*, int) override {}
  void play_sound(int id, int loops) override { played.push_back({id, loops}); }
  void set_volume(int, int) override {}
  void stop_sound(int id) override { stopped.push_back(id); }
  void stop_all_sounds() override {}
  void delete_sound(int id) override { deleted.push_back(id); }
  bool is_usable() const override { return true; }
  void pause(int, bool) override {}
  int get_position(int) override { return 0; }
  std::vector<Made> made;
  std::vector<std::vector<int>> played;
  std::vector<int> stopped, deleted;
};

// Writes a DefineSound body: 16-bit id, one byte of packed fields, 32-bit sample count, then the
// sound data. The four fields fill exactly 4 + 2 + 1 + 1 bits, so the count starts on a byte
// boundary. Format 3, rate 3, 16 bits and stereo give 0011 11 1 1, or 0x3F.
std::vector<unsigned char> define_sound(int id, int format, int rate, bool bits16, bool stereo, uint32_t samples,
                                        const std::vector<unsigned char>& data) {
  SwfBitWriter out;
  out.u16(static_cast<uint16_t>(id));
  out.ub(4, static_cast<uint32_t>(format));
  out.ub(2, static_cast<uint32_t>(rate));
  out.ub(1, bits16 ? 1 : 0);
  out.ub(1, stereo ? 1 : 0);
  out.u32(samples);
  out.bytes(data);
  return out.data();
}

class SoundTags : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    lines().clear();
    register_log_callback(&capture_all);
    ensure_loaders_registered();
  }
  void TearDown() override {
    // The handlers are locals of the test bodies and are already gone here, so the global pointer
    // is cleared before anything else can use it.
    set_sound_handler(nullptr);
    clears_tag_loaders();
    ScriptFixture::TearDown();
  }
  smart_ptr<movie_def_impl> load(const std::vector<SwfTag>& tags) {
    // Held in the fixture, so the memory behind the bx_file outlives this call; a second load in
    // the same test replaces it.
    bytes = writeSwfFile(SwfHeader{}, tags, false);
    smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1));
    m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    return m;
  }
  std::vector<unsigned char> bytes;
};

std::vector<int16_t> expand(const std::vector<unsigned char>& bits, int samples, bool stereo) {
  bx_file file(bx_file::memory_buffer, static_cast<int>(bits.size()), bits.data());
  stream in(&file, false);
  // One slot per sample and channel: 2 stereo samples need 4 values, stored left, right, left,
  // right.
  std::vector<int16_t> out(static_cast<size_t>(samples) * (stereo ? 2 : 1));
  adpcm_expand(out.data(), &in, samples, stereo);
  return out;
}

}  // namespace

TEST_F(SoundTags, WithoutAHandlerNothingIsDefinedOrLogged) {
  smart_ptr<movie_def_impl> m = load({{14, define_sound(5, 3, 3, true, true, 2, {1, 2, 3, 4, 5, 6, 7, 8})},
                                      {15, {5, 0, 0}},
                                      {1, {}}});
  EXPECT_EQ(m->get_sound_sample(5), nullptr);
  EXPECT_EQ(m->get_playlist(0).size(), 0);
  EXPECT_TRUE(lines().empty());
}

TEST_F(SoundTags, HandlerReceivesSoundsWithTheirFormatCodes) {
  // Declared outside the inner block: the movie is released at the closing brace, and its
  // delete_sound calls are counted after that.
  recording_handler handler;
  set_sound_handler(&handler);
  {
    smart_ptr<movie_def_impl> m = load({{14, define_sound(1, 3, 3, true, true, 2, {1, 2, 3, 4, 5, 6, 7, 8})},
                                        {14, define_sound(2, 3, 1, false, false, 3, {9, 8, 7})},
                                        {14, define_sound(3, 2, 0, true, false, 1152, {0xFF, 0xFB})},
                                        {15, {1, 0, 0x14, 3, 0}},  // no-multiple (ignored), has loops, 3
                                        {15, {2, 0, 0x20}},        // sync stop
                                        {15, {9, 0, 0}},           // never defined
                                        {1, {}}});
    ASSERT_EQ(handler.made.size(), 3u);
    // Format code 3 reaches the handler as 7 for this 16-bit sound but stays 3 for the 8-bit one
    // below. Rate codes 3 and 1 arrive as 44100 and 11025 Hz.
    EXPECT_EQ(handler.made[0].format, 7);
    EXPECT_EQ(handler.made[0].rate, 44100);
    EXPECT_TRUE(handler.made[0].stereo);
    EXPECT_EQ(handler.made[0].data, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(handler.made[1].format, 3);
    EXPECT_EQ(handler.made[1].rate, 11025);
    EXPECT_EQ(handler.made[2].format, 2);
    EXPECT_EQ(handler.made[2].samples, 1152);
    ASSERT_NE(m->get_sound_sample(2), nullptr);
    EXPECT_EQ(m->get_sound_sample(2)->m_sound_handler_id, 102);
    // Three StartSound tags leave two entries, since the one naming the undefined sound 9 is
    // logged and dropped.
    ASSERT_EQ(m->get_playlist(0).size(), 2);
    m->get_playlist(0)[0]->execute(nullptr);
    m->get_playlist(0)[1]->execute(nullptr);
    // In the flags 0x14, bit 0x04 announces a loop count, read from the bytes 3, 0 as 3. Nothing
    // plays during the load, only when the playlist entry is executed.
    EXPECT_EQ(handler.played, (std::vector<std::vector<int>>{{101, 3}}));
    EXPECT_EQ(handler.stopped, std::vector<int>{102});
    bool undefined = false;
    for (const std::string& line : lines()) undefined |= line == "start_sound_loader: sound_id 9 is not defined\n";
    EXPECT_TRUE(undefined);
  }
  // The samples went with their movie; the unused streaming id -1 too.
  EXPECT_EQ(handler.deleted.size(), 4u);
}

TEST_F(SoundTags, AdpcmDecodesByTheFormula) {
  // 2-bit codes; first sample 0, index 0; codes 01 then 11.
  SwfBitWriter bits;
  // The two-bit field holds the code width less 2, so 0 means 2-bit codes and 3 means 5-bit codes.
  // It is written once, ahead of the first packet.
  bits.ub(2, 0);
  bits.sb(16, 0);
  bits.ub(6, 0);
  bits.ub(2, 1);
  bits.ub(2, 3);
  // The step at index 0 is 7, so code 01 adds 7 + (7 >> 1) = 10 and moves the index to 2, where
  // the step is 9. Code 11 has the sign bit set and subtracts 9 + (9 >> 1) = 13, giving -3.
  EXPECT_EQ(expand(bits.data(), 3, false), (std::vector<int16_t>{0, 10, -3}));

  // Clamped at 32767; stereo codes alternate left, right.
  SwfBitWriter loud;
  loud.ub(2, 3);  // 5-bit codes
  loud.sb(16, 32700);
  loud.ub(6, 88);
  loud.sb(16, -5);
  loud.ub(6, 0);
  loud.ub(5, 15);  // left: +
  loud.ub(5, 16);  // right: sign, magnitude 0
  // Index 88 has the largest step, so the left value passes 32767 and is clamped. On the right
  // only step >> 4 is subtracted, and 7 >> 4 is 0, so -5 stays.
  EXPECT_EQ(expand(loud.data(), 2, true), (std::vector<int16_t>{32700, -5, 32767, -5 - (7 >> 4)}));

  // 5000 samples: packets of 4096 and 904, each opening with its own first sample.
  SwfBitWriter packets;
  packets.ub(2, 0);
  packets.sb(16, 100);
  packets.ub(6, 0);
  // The packet's opening sample counts as one of its 4096, so 4095 codes follow; the second packet
  // likewise has 903 codes for 904 samples.
  for (int i = 1; i < 4096; ++i) packets.ub(2, 0);
  packets.sb(16, -200);
  packets.ub(6, 0);
  for (int i = 1; i < 904; ++i) packets.ub(2, 0);
  std::vector<int16_t> out = expand(packets.data(), 5000, false);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[4096], -200);
  // Code 0 still adds half a step: 7 >> 1 is 3, giving -197. Had the decoder missed the new packet
  // header, these positions would hold values continued from the first packet.
  EXPECT_EQ(out[4097], -200 + ((7 + 0) >> 1));
}

TEST_F(SoundTags, AdpcmCountBeyondTheTagIsRefusedBeforeAllocating) {
  recording_handler handler;
  set_sound_handler(&handler);
  SwfBitWriter bits;
  bits.ub(2, 0);
  bits.sb(16, 0);
  bits.ub(6, 0);
  bits.ub(2, 1);
  // Both sounds carry the same 26 bits, padded to 4 bytes, which hold two samples. Only the count
  // differs: 2 fits, while 0xFFFFFFF0 cannot, and would be -16 if taken as a signed 32-bit int.
  smart_ptr<movie_def_impl> m = load({{14, define_sound(1, 1, 0, true, false, 0xFFFFFFF0u, bits.data())},
                                      {14, define_sound(2, 1, 0, true, false, 2, bits.data())},
                                      {1, {}}});
  ASSERT_EQ(handler.made.size(), 1u);
  // ADPCM arrives already expanded to 16-bit samples under code 7, so two mono samples make 4
  // bytes.
  EXPECT_EQ(handler.made[0].format, 7);
  EXPECT_EQ(handler.made[0].data.size(), 4u);
  EXPECT_EQ(m->get_sound_sample(1), nullptr);
  bool refused = false;
  for (const std::string& line : lines()) refused |= line.find("ADPCM samples do not fit sound 1") != std::string::npos;
  EXPECT_TRUE(refused);
}
