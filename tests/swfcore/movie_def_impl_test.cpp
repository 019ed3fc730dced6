/*
 * Loads small SWF movies built in memory and checks the header values, the tags kept for each
 * frame, the dictionaries and the log lines for damaged input. The fixture registers stub loaders
 * that put numbered markers into the playlist, so a test can read back which tag of the file
 * landed in which frame. The loader table and the captured log lines are shared by the whole
 * process: SetUp prepares both, and TearDown empties the table. Two tests work with the real
 * loader table instead.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "base/bx_log.h"
#include "script_fixture.h"
#include "support/SwfWriter.h"
#include "swfcore/execute_tag.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/stream.h"
#include "swfcore/tag_loaders.h"
#include "swfcore/movie/tag_table.h"
#include "swfcore/movie/do_action.h"

using namespace swfcore;
using kestrtest::SwfHeader;
using kestrtest::SwfTag;
using kestrtest::writeSwfFile;

namespace {

// The log callback is a plain function without a context argument, so the lines it collects need a
// global home. The local static is constructed on first use.
std::vector<std::string>& lines() {
  static std::vector<std::string> s_lines;
  return s_lines;
}
void capture_all(bool, const char* text) { lines().push_back(text); }
// Counts lines, not occurrences. A part that ends in a newline also pins the end of the line:
// "type 3\n" does not match a line about type 39.
int count_lines(const std::string& part) {
  int n = 0;
  for (const std::string& line : lines())
    if (line.find(part) != std::string::npos) ++n;
  return n;
}

// A frame tag that remembers which tag of the file made it.
class marker_tag : public execute_tag {
 public:
  explicit marker_tag(int value) : m_value(value) {}
  int m_value;
};

// Counts calls of the loader registered for the End tag. It adds up over several loads, so a test
// that loads in a loop resets it.
int s_end_calls = 0;
void counting_end_loader(stream*, int, movie_definition_sub*) { ++s_end_calls; }
// Tag 12 (DoAction): one marker per tag, carrying the tag's first byte.
void marker_loader(stream* in, int, movie_definition_sub* m) {
  m->add_execute_tag(new (swf::MEMHINT_DEFAULT) marker_tag(in->read_u8()));
}
// The first two bytes, low byte first, are the sprite id, which also becomes the marker's value: a
// body of {4, 0} gives marker 4 for sprite 4.
void init_marker_loader(stream* in, int, movie_definition_sub* m) {
  int sprite = in->read_u16();
  m->add_init_action(sprite, new (swf::MEMHINT_DEFAULT) marker_tag(sprite));
}
// The body has to end in a zero byte, as in {'G', 'o', 0}. The name goes to the frame being loaded
// at that moment.
void label_loader(stream* in, int, movie_definition_sub* m) {
  bx_string name;
  in->read_string(&name);
  m->add_frame_name(name.c_str());
}

class MovieDef : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    lines().clear();
    register_log_callback(&capture_all);
    s_end_calls = 0;
    is_tag_loaders_initialized();
    // Types without a loader make the movie loop log a "no tag loader" line, which the tests
    // count. ShowFrame gets none here because the loop handles it itself.
    register_tag_loader(0, &counting_end_loader);
    register_tag_loader(12, &marker_loader);
    register_tag_loader(59, &init_marker_loader);
    register_tag_loader(43, &label_loader);
  }
  void TearDown() override {
    // The table outlives the fixture. Entries left in it would make the next registration of the
    // same type log an assertion.
    clears_tag_loaders();
    ScriptFixture::TearDown();
  }

  smart_ptr<movie_def_impl> load(const std::vector<unsigned char>& bytes, int skip = 0) {
    smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1));
    bx_file* file = new (swf::MEMHINT_DEFAULT)
        bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
    // Lets a movie begin inside a larger buffer; the reader takes the current position as the
    // start of the movie.
    file->set_position(skip);
    m->read(file);
    return m;
  }

  // The cast is unchecked, so this is valid just for frames filled by the stub loaders; a tag made
  // by a real loader would be misread.
  static std::vector<int> markers(movie_def_impl* m, int frame) {
    std::vector<int> values;
    const movie_definition_sub::tag_list& tags = m->get_playlist(frame);
    for (int i = 0; i < tags.size(); ++i) values.push_back(static_cast<marker_tag*>(tags[i])->m_value);
    return values;
  }
};

// Reads the length field at bytes 4 to 7 of the header, low byte first. The top byte is widened to
// unsigned before the shift, so a value of 0x80 or more does not shift into the sign bit of an
// int.
uint32_t file_length(const std::vector<unsigned char>& f) {
  return f[4] | (f[5] << 8) | (f[6] << 16) | (static_cast<uint32_t>(f[7]) << 24);
}

}  // namespace

TEST_F(MovieDef, HeaderValuesOfPlainAndCompressedMovies) {
  // The rate is 8.8 fixed point: 0x0C80 / 256 is 12.5. A declared count of 0 becomes one frame.
  // Sizes are twips, 20 to the pixel, rounded up: 9610 / 20 = 480.5 gives 481, and a height of 31
  // - 10 = 21 gives 2.
  struct Case {
    uint16_t rate, count;
    float fps;
    int frames;
    kestrtest::SwfRect frame;
    float width, height;
  } cases[] = {
      {0x1E00, 3, 30.0f, 3, {0, 9610, 0, 8000}, 481.0f, 400.0f},
      {0x0C80, 0, 12.5f, 1, {-20, 20, 10, 31}, 2.0f, 2.0f},
      {0x0001, 1, 0.00390625f, 1, {0, 0, 0, 0}, 0.0f, 0.0f},
  };
  for (bool compressed : {false, true}) {
    for (const Case& c : cases) {
      SwfHeader header;
      header.version = 10;
      header.frameRate = c.rate;
      header.frameCount = c.count;
      header.frame = c.frame;
      std::vector<SwfTag> tags = {{12, {7}}, {1, {}}, {0, {}}};
      std::vector<unsigned char> file = writeSwfFile(header, tags, compressed);
      smart_ptr<movie_def_impl> m = load(file);
      SCOPED_TRACE(testing::Message() << "compressed " << compressed << " rate " << c.rate);
      EXPECT_EQ(m->get_version(), 10);
      EXPECT_FLOAT_EQ(m->get_frame_rate(), c.fps);
      EXPECT_EQ(m->get_frame_count(), c.frames);
      EXPECT_EQ(m->get_width_pixels(), c.width);
      EXPECT_EQ(m->get_height_pixels(), c.height);
      // A plain movie counts its 8 header bytes, while for a compressed one positions count within
      // the inflated body, so its end is 8 less.
      int expected_end = static_cast<int>(file_length(file)) - (compressed ? 8 : 0);
      EXPECT_EQ(m->get_file_bytes(), expected_end);
      EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
      // Counts the ShowFrame tags met, not the declared frames: the first case declares 3 and
      // still ends at 1.
      EXPECT_EQ(m->get_loading_frame(), 1);
      EXPECT_EQ(markers(m.get_ptr(), 0), std::vector<int>({7}));
      EXPECT_EQ(s_end_calls, 1);
      EXPECT_FALSE(m->is_multithread());
      EXPECT_TRUE(m->is(AS_MOVIE_DEF_IMPL) && m->is(AS_MOVIE_DEFINITION_SUB) && m->is(AS_CHARACTER_DEF));
      EXPECT_FALSE(m->is(AS_SPRITE_DEFINITION));
      s_end_calls = 0;
    }
  }
  EXPECT_TRUE(lines().empty());
}

TEST_F(MovieDef, RejectedHeaderLeavesAnEmptyDefinition) {
  for (const char* signature : {"ZWS", "GIF", "FW"}) {
    std::vector<unsigned char> file = writeSwfFile(SwfHeader{}, {{1, {}}, {0, {}}}, false);
    // Overwrites just the letters given. "FW" keeps a correct beginning, and the next line spoils
    // the third letter.
    for (int i = 0; signature[i]; ++i) file[i] = static_cast<unsigned char>(signature[i]);
    if (std::string(signature) == "FW") file[2] = 'X';
    lines().clear();
    smart_ptr<movie_def_impl> m = load(file);
    EXPECT_EQ(m->get_frame_count(), 0);
    EXPECT_EQ(m->get_version(), 8);
    EXPECT_EQ(count_lines("swfcore::movie_def_impl::read() -- file does not start with a SWF header!\n"), 1);
  }
  // Input without a single byte must end the same way, with no frames.
  smart_ptr<movie_def_impl> empty = load({});
  EXPECT_EQ(empty->get_frame_count(), 0);
}

// The tag list has three ShowFrame tags, but the End tag stands before the third. The reader
// therefore stops in frame 2, and the marker 4 behind the End tag is not loaded.
TEST_F(MovieDef, TagLoopCountsFramesSkipsUnknownTagsAndStopsAtAnEarlyEnd) {
  std::vector<SwfTag> tags = {{12, {1}},      {3, {1, 2, 3}}, {1, {}},       {43, {'G', 'o', 0}}, {12, {2}},
                              {16, {9}},      {12, {3}, true}, {1, {}},      {23, {}},            {0, {}},
                              {12, {4}},      {1, {}},        {0, {}}};
  SwfHeader header;
  header.frameCount = 3;
  smart_ptr<movie_def_impl> m = load(writeSwfFile(header, tags, false));
  EXPECT_EQ(markers(m.get_ptr(), 0), std::vector<int>({1}));
  // The unknown type 16 lies between these two markers, so finding both shows that its body was
  // skipped by its length.
  EXPECT_EQ(markers(m.get_ptr(), 1), std::vector<int>({2, 3}));
  EXPECT_TRUE(markers(m.get_ptr(), 2).empty());
  EXPECT_EQ(m->get_loading_frame(), 2);
  EXPECT_EQ(count_lines("*** no tag loader for type 3\n"), 1);
  EXPECT_EQ(count_lines("*** no tag loader for type 16\n"), 1);
  EXPECT_EQ(count_lines("*** no tag loader for type 23\n"), 1);
  EXPECT_EQ(count_lines("warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n"), 1);
  EXPECT_LT(m->get_loaded_bytes(), m->get_file_bytes());
  int frame = -1;
  // Labels match without regard to case, and the frame is the one being loaded when the label tag
  // came, counted from 0.
  EXPECT_TRUE(m->get_labeled_frame(bx_stringi("gO"), &frame));
  EXPECT_EQ(frame, 1);
  EXPECT_FALSE(m->get_labeled_frame(bx_stringi("Stop"), &frame));
}

TEST_F(MovieDef, MovieInsideALargerFileEndsAtItsOwnLength) {
  // There is no End tag, so the length in the header is what has to stop the loop.
  std::vector<unsigned char> movie = writeSwfFile(SwfHeader{}, {{12, {5}}, {1, {}}}, false);
  std::vector<unsigned char> file = {9, 9, 9};
  file.insert(file.end(), movie.begin(), movie.end());
  // Bytes after the movie look like one more marker tag.
  file.push_back(1);
  // With the 1 before it this reads as 0x0301, which is 769: type 769 >> 6 = 12 with length 1. A
  // reader that went too far would add a marker 6.
  file.push_back(3);
  file.push_back(6);
  smart_ptr<movie_def_impl> m = load(file, 3);
  // The value is the end position within the outer file, not the movie's length, so the 3 leading
  // bytes count.
  EXPECT_EQ(m->get_file_bytes(), 3 + static_cast<int>(movie.size()));
  EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
  EXPECT_EQ(markers(m.get_ptr(), 0), std::vector<int>({5}));
  EXPECT_TRUE(lines().empty());
}

// Damaged movies: the loop ends at the first tag that does not move the reader forward or
// that runs past the movie, with a line, and keeps what came before.
TEST_F(MovieDef, DamagedTagLengthsAndShortBodiesEndTheLoop) {
  struct Case {
    const char* name;
    int32_t length;  // forged length of the tag after the first frame
    bool compressed;
    int truncate;  // bytes cut off the file's end
  } cases[] = {
      {"negative", -6, false, 0},
      {"negative compressed", -6, true, 0},
      {"far back", -100, false, 0},
      {"oversized", 0x7FFFFFF0, false, 0},
      {"oversized compressed", 0x7FFFFFF0, true, 0},
      {"short plain file", 2, false, 12},
      {"short compressed body", 2, true, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    std::vector<SwfTag> tags = {{12, {1}}, {1, {}}, {12, {2}}};
    SwfTag forged;
    forged.type = 12;
    forged.forgedLength = true;
    // A length of -6 cancels the 6 bytes of a long tag header, so the next tag would begin where
    // this one does and the loop would repeat it forever. -100 leads back even further.
    forged.length = c.length;
    forged.body = {2, 2};
    tags.push_back(forged);
    // These give a reader that carries on past the forged tag something to load, which would show
    // as extra markers in the second frame.
    for (int i = 0; i < 20; ++i) tags.push_back({12, {3}});
    tags.push_back({1, {}});
    tags.push_back({0, {}});
    SwfHeader header;
    header.frameCount = 2;
    std::vector<unsigned char> file = writeSwfFile(header, tags, c.compressed);
    // Cut after writing, so the header still claims the full length and the input ends before the
    // movie does.
    if (c.truncate) file.resize(file.size() - static_cast<size_t>(c.truncate));
    smart_ptr<movie_def_impl> m = load(file);
    EXPECT_EQ(markers(m.get_ptr(), 0), std::vector<int>({1}));
    std::vector<int> second = markers(m.get_ptr(), 1);
    ASSERT_GE(second.size(), 1u);
    // The marker before the damaged tag survives in all cases; stopping does not discard what was
    // loaded.
    EXPECT_EQ(second[0], 2);
    EXPECT_LE(m->get_loaded_bytes(), m->get_file_bytes());
    if (c.truncate == 0) {
      EXPECT_EQ(second.size(), 1u);  // the forged tag is not loaded
      EXPECT_EQ(count_lines("error: tag at"), 1);
      EXPECT_EQ(count_lines(c.length < 0 ? "does not move forward" : "runs past the end of the movie"), 1);
    } else {
      // The input runs out among the markers behind the first frame; one line says so.
      EXPECT_EQ(count_lines("stopping"), 1);
    }
  }
}

TEST_F(MovieDef, DictionariesExportsAndFrameLists) {
  smart_ptr<movie_def_impl> m = load(writeSwfFile(SwfHeader{}, {{1, {}}}, false));
  smart_ptr<character_def> a(new (swf::MEMHINT_DEFAULT) character_def(p.get_ptr()));
  smart_ptr<character_def> b(new (swf::MEMHINT_DEFAULT) character_def(p.get_ptr()));
  EXPECT_EQ(m->get_character_def(5), nullptr);
  m->add_character(5, a.get_ptr());
  {
    kestrhost::LogCapture capture;
    // Adding under a used id logs an assertion but still replaces the entry, as the lookup below
    // shows.
    m->add_character(5, b.get_ptr());
    EXPECT_TRUE(capture.contains("ASSERT", "add"));
  }
  EXPECT_EQ(m->get_character_def(5), b.get_ptr());
  EXPECT_EQ(m->m_characters.size(), 1);  // replaced, not chained behind the first
  // Unlike characters, symbol names may be repeated for one id; the last of the three is kept.
  for (int i = 0; i < 3; ++i) m->add_symbol_class(7, bx_string(i == 2 ? "Last" : "Earlier"));
  EXPECT_EQ(m->m_symbol_class.size(), 1);
  bx_string class_name;
  EXPECT_TRUE(m->m_symbol_class.get(7, &class_name));
  EXPECT_STREQ(class_name.c_str(), "Last");

  m->export_resource(bx_string("Hero"), a.get_ptr());
  // The same name in another case replaces the first export and adds no second entry.
  m->export_resource(bx_string("HERO"), b.get_ptr());
  EXPECT_EQ(m->m_exports.size(), 1);
  EXPECT_EQ(m->get_exported_resource(bx_string("hErO")), b.get_ptr());
  EXPECT_EQ(m->get_exported_resource(bx_string("Villain")), nullptr);

  m->add_import(bx_string("lib.swf"), 7, bx_string("x"));
  // Differs from the first url in case alone, so both imports belong to one movie. The visitor
  // gets that url once, in the spelling added first.
  m->add_import(bx_string("LIB.swf"), 8, bx_string("y"));
  m->add_import(bx_string("other.swf"), 9, bx_string("z"));
  {
    kestrhost::LogCapture capture;
    // Repeats url, id and name exactly, which is reported; a new id under a known url, as above,
    // is not tested for a report.
    m->add_import(bx_string("other.swf"), 9, bx_string("z"));
    EXPECT_TRUE(capture.contains("ASSERT", "add_import"));
  }
  struct Visitor : movie_definition::import_visitor {
    void visit(const char* url) override { urls.push_back(url); }
    std::vector<std::string> urls;
  } visitor;
  m->visit_imported_movies(&visitor);
  EXPECT_EQ(visitor.urls, std::vector<std::string>({"lib.swf", "other.swf"}));
  EXPECT_EQ(m->instanciate_class(nullptr), nullptr);
}

TEST_F(MovieDef, InitActionsAndTagsPastTheDeclaredFrames) {
  // Two declared frames, four in the file: frames 2 and 3 lose their tags, one line each.
  std::vector<SwfTag> tags = {{12, {1}}, {1, {}}, {59, {4, 0}}, {12, {2}}, {1, {}}, {12, {3}}, {12, {3}},
                              {1, {}},   {12, {4}}, {59, {5, 0}}, {1, {}}, {0, {}}};
  SwfHeader header;
  header.frameCount = 2;
  smart_ptr<movie_def_impl> m = load(writeSwfFile(header, tags, false));
  EXPECT_EQ(markers(m.get_ptr(), 0), std::vector<int>({1}));
  EXPECT_EQ(markers(m.get_ptr(), 1), std::vector<int>({2}));
  EXPECT_TRUE(m->has_init_actions());
  // Init actions belong to the frame in which their tag stands, here the second, and not to the
  // start of the movie.
  EXPECT_EQ(m->get_init_actions(0).size(), 0);
  ASSERT_EQ(m->get_init_actions(1).size(), 1);
  EXPECT_EQ(static_cast<marker_tag*>(m->get_init_actions(1)[0])->m_value, 4);
  // Frame 2 loses two markers, and frame 3 a marker and an init action, yet each frame gets a
  // single line.
  EXPECT_EQ(count_lines("error: frame 2 is beyond the movie's 2 frames; its tags are dropped\n"), 1);
  EXPECT_EQ(count_lines("error: frame 3 is beyond the movie's 2 frames; its tags are dropped\n"), 1);
  // Dropping tags does not stop the loop; the file is still read to its end.
  EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
}

TEST_F(MovieDef, RegistryLookupsAndClearing) {
  loader_function found = nullptr;
  EXPECT_TRUE(is_tag_loaders_initialized());
  EXPECT_TRUE(get_tag_loader(12, &found));
  EXPECT_EQ(found, &marker_loader);
  // A null result pointer is allowed and turns the call into a plain question whether a loader
  // exists.
  EXPECT_TRUE(get_tag_loader(12, nullptr));
  EXPECT_FALSE(get_tag_loader(3, &found));
  {
    kestrhost::LogCapture capture;
    // A second registration logs an assertion and still takes effect: the lookup below finds the
    // new loader.
    register_tag_loader(12, &counting_end_loader);
    EXPECT_TRUE(capture.contains("ASSERT", "register_tag_loader"));
  }
  EXPECT_TRUE(get_tag_loader(12, &found));
  EXPECT_EQ(found, &counting_end_loader);
  // A ShowFrame loader is never called by the movie loop.
  register_tag_loader(1, &counting_end_loader);
  smart_ptr<movie_def_impl> m = load(writeSwfFile(SwfHeader{}, {{1, {}}}, false));
  // The file has no End tag, so the counter could move through the ShowFrame loader alone.
  EXPECT_EQ(s_end_calls, 0);
  EXPECT_EQ(m->get_loading_frame(), 1);
  clears_tag_loaders();
  EXPECT_FALSE(is_tag_loaders_initialized());
  EXPECT_FALSE(get_tag_loader(0, nullptr));
}

// Runs without the fixture, so it relies on an empty loader table at its start and has to empty
// the table itself at its end.
TEST(TagTable, FiftySevenNumbersRegisteredOnceAndUnbuiltLoadersSkipped) {
  int count = 0;
  const tag_table_entry* table = get_tag_table(&count);
  ASSERT_EQ(count, 57);
  const int expected[] = {0,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21,
                          22, 24, 26, 28, 32, 33, 34, 35, 36, 37, 39, 43, 45, 46, 48, 56, 57, 58, 59,
                          60, 61, 62, 63, 64, 66, 69, 70, 73, 74, 75, 76, 77, 82, 83, 84, 86, 88, 200};
  // Pins the order as well as the numbers; the entries rise by tag number.
  for (int i = 0; i < count; ++i) EXPECT_EQ(table[i].tag_type, expected[i]);

  kestrhost::LogCapture asserts;
  ensure_loaders_registered();
  loader_function first = nullptr;
  ASSERT_TRUE(get_tag_loader(12, &first));
  EXPECT_EQ(first, &do_action_loader);
  ensure_loaders_registered();  // a second call changes nothing and asserts nothing
  EXPECT_FALSE(asserts.contains("ASSERT", "register_tag_loader"));
  // A table entry may have a null loader. Such a type stays unregistered, and a movie containing
  // it gets the same log line as for an unknown type.
  for (int i = 0; i < count; ++i) EXPECT_EQ(get_tag_loader(table[i].tag_type, nullptr), table[i].loader != nullptr);
  for (int type : {1, 78, 87, 90, 91}) EXPECT_FALSE(get_tag_loader(type, nullptr));
  clears_tag_loaders();
  EXPECT_FALSE(get_tag_loader(12, nullptr));
  // After clearing, the same call must fill the table again, so it may not rely on having run once
  // before.
  ensure_loaders_registered();
  EXPECT_TRUE(get_tag_loader(12, nullptr));
  clears_tag_loaders();
}

TEST_F(MovieDef, ActionBlocksKeptInTheirFrames) {
  // Removes the stubs from SetUp first, so that the action tags reach the real loaders.
  clears_tag_loaders();
  ensure_loaders_registered();
  // DoAction: Play (0x06), a Push record (0x96, length 2), end; DoInitAction for sprite 3.
  std::vector<SwfTag> tags = {{12, {0x06, 0x96, 2, 0, 0, 'a', 0}}, {24, {1, 2}}, {1, {}},
                              {59, {3, 0, 0x07, 0}},              {78, {0}},    {87, {0, 0}},
                              {1, {}},                            {0, {}}};
  SwfHeader header;
  header.frameCount = 2;
  for (bool compressed : {false, true}) {
    lines().clear();
    std::vector<unsigned char> file = writeSwfFile(header, tags, compressed);
    smart_ptr<movie_def_impl> m = load(file);
    ASSERT_EQ(m->get_playlist(0).size(), 1);
    execute_tag* tag = m->get_playlist(0)[0];
    // Checked before the downcast below, which does no check of its own.
    EXPECT_TRUE(tag->is_action_tag());
    do_action* da = static_cast<do_action*>(tag);
    // The block keeps all 7 bytes of the body: 1 for Play, 3 for the Push header, 2 for its data
    // and 1 for the end.
    EXPECT_EQ(da->m_buf.get_length(), 7);
    // File offset of the body: 8 header bytes, a 9-byte frame rectangle (15-bit fields),
    // rate and count, a short tag header; the same in the compressed copy.
    EXPECT_EQ(da->get_action_offset(), 8 + 9 + 4 + 2);
    // The second frame has just an init action, which is kept in a list of its own and does not
    // appear in the playlist.
    EXPECT_EQ(m->get_playlist(1).size(), 0);
    ASSERT_EQ(m->get_init_actions(1).size(), 1);
    // The body has 4 bytes; the first two are the sprite id, which leaves 2 bytes of actions.
    EXPECT_EQ(static_cast<do_action*>(m->get_init_actions(1)[0])->m_buf.get_length(), 2);
    EXPECT_TRUE(m->has_init_actions());
    EXPECT_EQ(count_lines("*** no tag loader for type 78\n"), 1);
    EXPECT_EQ(count_lines("*** no tag loader for type 87\n"), 1);
    // Type 24 has a loader, so it logs nothing, and the playlist size of 1 above shows that it
    // adds no tag to the frame.
    EXPECT_EQ(count_lines("type 24"), 0);
    EXPECT_EQ(count_lines("type 0"), 0);
    EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
  }
}

// A load that stops early names the tag, its length and how many bytes of the movie were
// left; the three reasons each have their line.
TEST_F(MovieDef, AnEarlyStopNamesTheTagItsLengthAndTheBytesLeft) {
  struct Case {
    const char* name;
    int32_t length;
    bool compressed;
    int truncate;
    const char* reason;
  } cases[] = {
      {"negative", -6, false, 0, "does not move forward"},
      {"oversized compressed", 0x7FFFFFF0, true, 0, "runs past the end of the movie"},
      {"short plain file", 2, false, 12, "the input ended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    std::vector<SwfTag> tags = {{12, {1}}, {1, {}}};
    SwfTag forged;
    forged.type = 12;
    forged.forgedLength = true;
    forged.length = c.length;
    forged.body = {2, 2};
    tags.push_back(forged);
    for (int i = 0; i < 20; ++i) tags.push_back({12, {3}});
    tags.push_back({1, {}});
    tags.push_back({0, {}});
    std::vector<unsigned char> file = writeSwfFile(SwfHeader{}, tags, c.compressed);
    if (c.truncate) file.resize(file.size() - static_cast<size_t>(c.truncate));
    smart_ptr<movie_def_impl> m = load(file);
    int at = -1, type = -1, length = 0, left = -1;
    bool found = false;
    for (const std::string& line : lines()) {
      // Other lines may be logged as well, so only those giving the expected reason are parsed.
      // All four numbers have to convert for the line to count.
      if (line.find(c.reason) == std::string::npos) continue;
      found = std::sscanf(line.c_str(), "error: tag at %d (type %d, length %d, %d bytes left)", &at, &type, &length,
                          &left) == 4;
    }
    ASSERT_TRUE(found) << (lines().empty() ? "" : lines().back());
    // Where the input ran out the reader meets zeros, which read as an End tag.
    EXPECT_EQ(type, c.truncate ? 0 : 12);
    if (!c.truncate) {
      EXPECT_EQ(length, c.length);
    }
    // The bytes left are counted from the start of the reported tag, so position and remainder add
    // up to the end of the movie.
    EXPECT_EQ(at + left, m->get_file_bytes());
    EXPECT_GT(left, 0);
  }
}

// A header claiming more than 2 GB: the reader stops where the input ends, and the line
// counts the bytes left as the reader compares lengths, unsigned.
TEST_F(MovieDef, AHeaderLengthPastTwoGigabytesIsCountedUnsigned) {
  // An unknown tag of 200 bytes first: the stop comes past byte 130, where a signed count
  // of the bytes left overflowed.
  std::vector<unsigned char> file =
      writeSwfFile(SwfHeader{}, {{255, std::vector<unsigned char>(200, 0)}, {12, {4}}, {1, {}}}, false);
  // This is 2^31 + 130, or -2147483518 when taken as a signed 32-bit number. Subtracting a
  // position above 130 would go below the smallest int, which is why the 200-byte tag comes first.
  const uint32_t claimed = 0x80000082u;
  // Writes the claimed length over the header's length field, low byte first.
  for (int b = 0; b < 4; ++b) file[4 + b] = static_cast<unsigned char>(claimed >> (8 * b));
  lines().clear();
  smart_ptr<movie_def_impl> m = load(file);
  int at = -1, type = -1, length = 0;
  unsigned left = 0;
  bool found = false;
  for (const std::string& line : lines())
    found = found || std::sscanf(line.c_str(), "error: tag at %d (type %d, length %d, %u bytes left)", &at, &type,
                                 &length, &left) == 4;
  ASSERT_TRUE(found) << (lines().empty() ? "" : lines().back());
  // The remainder is read with %u and added as unsigned, so the sum must give back the claimed
  // length exactly.
  EXPECT_EQ(static_cast<uint32_t>(at) + left, claimed);
}

// A compressed movie whose body is not zlib data is refused as a file that is no movie is:
// nothing loads, the frame count stays 0, and the line says why.
TEST_F(MovieDef, CompressedMovieWithoutZlibDataIsRefused) {
  std::vector<unsigned char> file = writeSwfFile(SwfHeader{}, {{12, {4}}, {1, {}}, {0, {}}}, true);
  std::vector<unsigned char> stored = writeSwfFile(SwfHeader{}, {{12, {4}}, {1, {}}, {0, {}}}, false);
  // The body stored as it is behind a "CWS" signature.
  stored[0] = 'C';
  for (const std::vector<unsigned char>* bad : {&stored}) {
    lines().clear();
    smart_ptr<movie_def_impl> m = load(*bad);
    EXPECT_EQ(m->get_frame_count(), 0);
    // The refusal comes before the tag loop: no ShowFrame is counted and the End loader is not
    // called.
    EXPECT_EQ(m->get_loading_frame(), 0);
    EXPECT_EQ(s_end_calls, 0);
    EXPECT_EQ(count_lines("swfcore::movie_def_impl::read() -- compressed movie body is not zlib data; refused\n"), 1);
  }
  lines().clear();
  // The counterpart with the same tags and a body that really is compressed. It loads normally, so
  // the refusal above is due to the body and not to the signature.
  smart_ptr<movie_def_impl> good = load(file);
  EXPECT_EQ(good->get_frame_count(), 1);
  EXPECT_EQ(markers(good.get_ptr(), 0), std::vector<int>({4}));
}
