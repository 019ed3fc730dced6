/*
 * Checks the byte string and the UTF-8 helpers from outside, through sizes, capacities, cached
 * values and exact output bytes. The string tests follow one thread: text moves between an inline
 * form and a heap block, while a cached hash, a lookup tag and a permanent flag travel with it
 * under different rules. The UTF-8 tests then decode, encode, count and slice text by character
 * rather than by byte. Where a call is expected to complain, a LogCapture is created before it and
 * its lines are counted afterwards, so an extra or missing log line fails the test.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <strings.h>

#include <cstring>
#include <string>

#include "base/bx_string.h"
#include "base/utf8.h"

using namespace swfcore;

// The capacity counts the terminator: length plus one, rounded up to a multiple of 16. So 15 bytes
// need exactly 16, and shrinking to 14 brings the text back inline with its bytes kept.
TEST(BxString, InlineUpTo14BytesThenHeapRoundedTo16) {
  bx_string s("abcdefghijklmn");  // 14 bytes
  EXPECT_FALSE(s.is_heap());
  s += 'o';
  EXPECT_TRUE(s.is_heap());
  EXPECT_EQ(s.heap_capacity(), 16);
  EXPECT_STREQ(s.c_str(), "abcdefghijklmno");
  s.resize(14);
  EXPECT_FALSE(s.is_heap());
  EXPECT_STREQ(s.c_str(), "abcdefghijklmn");

  struct Case { int from, to, capacity; };
  // Both directions must land on the rounded size. 20 -> 40 needs 41 bytes and gets 48, while 40
  // -> 20 gives memory back and ends at 32. 31 -> 32 crosses a step, because the terminator
  // becomes byte 33.
  for (Case c : {Case{20, 40, 48}, Case{40, 20, 32}, Case{15, 31, 32}, Case{31, 32, 48}}) {
    bx_string h;
    h.resize(c.from);
    for (int i = 0; i < c.from; ++i) h[i] = static_cast<char>('a' + i % 26);
    h.resize(c.to);
    EXPECT_EQ(h.size(), c.to);
    EXPECT_EQ(h.heap_capacity(), c.capacity) << c.from << " -> " << c.to;
    EXPECT_EQ(h.c_str()[c.to], 0);
    // Bytes up to the shorter of the two lengths must survive the move. Those added by growing are
    // not checked, so nothing here fixes their value.
    for (int i = 0; i < std::min(c.from, c.to); ++i) EXPECT_EQ(h[i], 'a' + i % 26);
  }
}

TEST(BxString, CaseInsensitiveHashIsCachedAndFollowsChanges) {
  EXPECT_EQ(bx_string("").get_hashi(), 5381);
  EXPECT_EQ(bx_string("Abc").get_hashi(), bx_string("aBC").get_hashi());
  // h = 5381; bytes from last to first, capitals folded: ((5381*33)^'c')*33^'b' ...
  unsigned h = 5381;
  for (char c : std::string("cba")) h = (h * 33) ^ static_cast<unsigned char>(c);
  // The hash is kept as a signed 24-bit number: the shift up and back down copies bit 23 into the
  // top byte. A result such as 0x800000 therefore reads back as -8388608.
  int expected = static_cast<int>((h & 0xFFFFFF) << 8) >> 8;
  EXPECT_EQ(bx_string("ABC").get_hashi(), expected);

  bx_string s("hello");
  int before = s.get_hashi();
  EXPECT_TRUE(s.is_hash_computed());
  // Indexing a non-const string for writing has to drop the cached hash, or the next get_hashi
  // would still answer for "hello".
  s[0] = 'j';
  EXPECT_FALSE(s.is_hash_computed());
  EXPECT_NE(s.get_hashi(), before);
  EXPECT_EQ(s.get_hashi(), bx_string("jello").get_hashi());
}

// Inline texts compare by their length, bytes and terminator only: what an earlier,
// longer text left past the terminator must not count. libc's strcasecmp is the oracle.
TEST(BxString, CaseInsensitiveEqualityLooksOnlyAtTheText) {
  // The list puts near misses side by side: pairs that differ only in case, in the last byte
  // (_visible, _visiblf) or in length. The 14 and 15 byte texts sit on both sides of the inline
  // limit, so mixed inline and heap pairs are compared too.
  const char* const texts[] = {"",        "a",        "A",         "ab",       "_x",       "_X",
                               "_alpha",  "_ALPHA",   "_alphA_",   "_visible", "_VISIBLE", "_visiblf",
                               "_rotation", "_rotatioN", "_droptarget", "_DROPTARGET", "abcdefghijklmn",
                               "abcdefghijklmN", "abcdefghijklmo", "abcdefghijklmno", "ABCDEFGHIJKLMNO"};
  const std::string longer = "zyxwvutsrqponm";  // 14 bytes: stays inline
  for (const char* a : texts) {
    for (const char* b : texts) {
      const bool expected = strcasecmp(a, b) == 0;
      EXPECT_EQ(bx_string::equal_ignoring_case(bx_string(a), bx_string(b)), expected) << a << " / " << b;
      // The same text of a, written over a longer one: stale bytes lie past its terminator.
      const int n = static_cast<int>(std::strlen(a));
      if (n <= 14) {
        bx_string shrunk(longer.c_str());
        shrunk.resize(n);
        for (int i = 0; i < n; ++i) shrunk[i] = a[i];
        // If the shrunk string were on the heap, the comparisons below would no longer exercise
        // leftover inline bytes, so the test stops here instead of passing for the wrong reason.
        ASSERT_FALSE(shrunk.is_heap());
        EXPECT_EQ(bx_string::equal_ignoring_case(shrunk, bx_string(b)), expected) << a << " (over) / " << b;
        // Both argument orders are tried, since the leftover bytes may be on either side of the
        // comparison.
        EXPECT_EQ(bx_string::equal_ignoring_case(bx_string(b), shrunk), expected) << b << " / " << a << " (over)";
      }
    }
  }
}

TEST(BxString, CopiesTakeTheHashButNotThePermanentFlag) {
  bx_string s("Member");
  s.set_permanent(true);
  bx_string copy(s);
  EXPECT_TRUE(copy.is_hash_computed());
  EXPECT_FALSE(copy.is_permanent());
  EXPECT_TRUE(s.is_hash_computed());  // computed on the source first
  bx_string assigned("x");
  assigned.set_permanent(true);
  assigned = s;
  EXPECT_TRUE(assigned.is_permanent());  // assignment keeps its own flags
  EXPECT_EQ(assigned, "Member");
  // Assigning a null pointer leaves the old text in place, whereas constructing from one gives an
  // empty string.
  assigned = static_cast<const char*>(nullptr);
  EXPECT_EQ(assigned, "Member");
  EXPECT_EQ(bx_string(static_cast<const char*>(nullptr)).size(), 0);
}

// The lookup tag a table caches on a string lives as long as the text: every way of
// changing the text drops it, and a string given another's text does not keep its own.
TEST(BxString, TheLookupTagGoesWithEveryChangeOfTheText) {
  struct change {
    const char* what;
    void (*apply)(bx_string&);
  };
  const change changes[] = {
      {"assign text", [](bx_string& s) { s = "other"; }},
      {"assign string", [](bx_string& s) { s = bx_string("other"); }},
      {"append", [](bx_string& s) { s += "x"; }},
      {"append string", [](bx_string& s) { s += bx_string("x"); }},
      {"append byte", [](bx_string& s) { s += 'x'; }},
      {"resize", [](bx_string& s) { s.resize(1); }},
      {"write a byte", [](bx_string& s) { s[0] = 'Y'; }},
      {"insert", [](bx_string& s) { s.insert(0, 'y'); }},
      {"erase", [](bx_string& s) { s.erase(0, 1); }},
      {"wide char", [](bx_string& s) { s.append_wide_char(static_cast<uint32_t>(0x263A)); }},
  };
  for (const change& c : changes) {
    bx_string s("_xscale");
    s.get_hashi();
    s.set_lookup_tag(42);
    // Confirms the tag was really stored, so that the zero after the change can only come from the
    // change itself.
    ASSERT_EQ(s.lookup_tag(), 42);
    c.apply(s);
    EXPECT_EQ(s.lookup_tag(), 0) << c.what;
  }
  bx_string tagged("_x");
  tagged.set_lookup_tag(127);
  EXPECT_EQ(tagged.lookup_tag(), 127);
  EXPECT_EQ(tagged, "_x");  // the tag leaves the text and its hash alone
  EXPECT_EQ(tagged.get_hashi(), bx_string("_X").get_hashi());
  tagged.set_permanent(true);
  EXPECT_EQ(tagged.lookup_tag(), 127);
  // Unlike the hash, the tag does not go along with a copy.
  EXPECT_EQ(bx_string(tagged).lookup_tag(), 0);
  tagged.set_lookup_tag(3);
  EXPECT_TRUE(tagged.is_permanent());
  bx_string target("_y");
  target.set_lookup_tag(9);
  target = tagged;
  // The target neither keeps its own 9 nor picks up the 3 of its source.
  EXPECT_EQ(target.lookup_tag(), 0);
}

TEST(BxString, EditsAppendInsertEraseAndSelfAppend) {
  bx_string s("abc");
  // The source is the buffer being grown. The length goes 3, 6, 12, 24, so the last doubling also
  // leaves the inline form, and the bytes to append must still be readable after that move.
  s += s;
  EXPECT_EQ(s, "abcabc");
  s += s;
  s += s;
  EXPECT_EQ(s, "abcabcabcabcabcabcabcabc");
  // Appending a zero byte does nothing. Counting it would make the size 25 and put a terminator
  // inside the text.
  s += '\0';
  EXPECT_EQ(s.size(), 24);
  bx_string t("ace");
  t.insert(1, 'b');
  t.insert(3, 'd');
  // Position 5 equals the size at this point, so inserting at the end is allowed and acts as an
  // append.
  t.insert(5, 'f');
  EXPECT_EQ(t, "abcdef");
  // The second argument is a count, not an end position: three bytes from index 1 remove "bcd". An
  // end position of 3 would have left "adef".
  t.erase(1, 3);
  EXPECT_EQ(t, "aef");
  bx_stringi k("HeLLo");
  EXPECT_TRUE(k == bx_stringi("hello"));
  EXPECT_FALSE(bx_string("HeLLo") == bx_string("hello"));
  bx_string p = string_printf("%d-%s", 7, "x");
  EXPECT_EQ(p, "7-x");
  // Formatted output is cut at 499 bytes, so longer results lose their tail.
  EXPECT_EQ(string_printf("%s", std::string(700, 'y').c_str()).size(), 499);
}

TEST(BxString, OutOfRangeAccessStaysInsideTheText) {
  kestrhost::LogCapture capture;
  bx_string s("abc");
  // The cast picks the const operator, which reads without going through the writing path.
  EXPECT_EQ(static_cast<const bx_string&>(s)[3], 0);  // the terminator may be read
  EXPECT_EQ(static_cast<const bx_string&>(s)[4], 0);
  EXPECT_EQ(static_cast<const bx_string&>(s)[-1], 0);
  s[100] = 'x';
  s[-5] = 'x';
  s.insert(10, 'x');
  // A range that runs past the end is refused as a whole, not clipped: erase(2, 5) leaves the "c"
  // in place.
  s.erase(2, 5);
  s.resize(-1);
  EXPECT_EQ(s, "abc");
  int asserts = 0;
  for (const auto& line : capture.lines()) asserts += line.tag == "ASSERT";
  // Two const reads, two writes, insert, erase and resize make seven. Reading the terminator at
  // index 3 is not among them.
  EXPECT_EQ(asserts, 7);
}

TEST(Utf8, DecodingFollowsEveryRule) {
  struct Case {
    const char* bytes;
    std::vector<uint32_t> code_points;
  };
  // Some literals are split because a hex escape takes in as many hex digits as follow: "\xC3A"
  // would be one escape, not a byte and an A. The overlong zero C0 80 must give 0xFFFD, since a 0
  // would end the decoding loop early.
  const Case cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}},
      {"\xC3" "A", {0xFFFD, 'A'}},                // a broken sequence: the byte is read again
      {"\xED\xA0\x80", {0xFFFD}},                 // a surrogate
      {"\xEF\xBF\xBE", {0xFFFD}},                 // U+FFFE
      {"\xC0\x80", {0xFFFD}},                     // overlong 2-byte
      {"\xE0\x80\x80", {0xFFFD}},                 // overlong 3-byte
      {"\xF0\x80\x80\x80", {0xFFFD}},             // overlong 4-byte
      {"\xF0\x9F\x98\x80", {0x1F600}},            // above 0xFFFF
      {"\xF4\x90\x80\x80", {0x110000}},           // above 0x10FFFF: returned as decoded
      {"\xF8\x88\x80\x80\x80", {0x200000}},       // 5-byte form
      {"\xF8\x80\x80\x80\x80", {0xFFFD}},         // overlong 5-byte
      {"\xFC\x84\x80\x80\x80\x80", {0x4000000}},  // 6-byte form
      {"\xFC\x80\x80\x80\x80\x80", {0xFFFD}},     // overlong 6-byte
      {"\x80" "b", {0xFFFD, 'b'}},                // a stray continuation byte
      {"\xFE\xFF", {0xFFFD, 0xFFFD}},
      {"\xE2\x82", {}},                           // cut short by the terminator
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    const char* p = c.bytes;
    while (uint32_t cp = decode_next_unicode_character(&p)) got.push_back(cp);
    EXPECT_EQ(got, c.code_points) << c.bytes;
    // Returning 0 must leave the pointer on the terminator, even after a sequence cut short, so a
    // further call cannot run past the text.
    EXPECT_EQ(*p, 0);
  }
}

TEST(Utf8, EncodingAndTheWideForms) {
  struct Case {
    uint32_t cp;
    std::string bytes;
  };
  // Encoding is more lenient than decoding: surrogates and 0xFFFF are written as plain three-byte
  // forms. Values up to 0x7FFFFFFF take at most six bytes, and anything with the top bit set
  // writes nothing and leaves the index alone.
  for (const Case& c : {Case{0x41, "A"}, Case{0x7FF, "\xDF\xBF"}, Case{0xD800, "\xED\xA0\x80"},
                        Case{0xFFFF, "\xEF\xBF\xBF"}, Case{0x10000, "\xF0\x90\x80\x80"},
                        Case{0x200000, "\xF8\x88\x80\x80\x80"}, Case{0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
                        Case{0x80000000u, ""}}) {
    char buffer[8] = {};
    int index = 0;
    encode_unicode_character(buffer, &index, c.cp);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(index)), c.bytes) << std::hex << c.cp;
  }
  bx_string s;
  // The 16-bit form does not join surrogate pairs. Each half becomes three bytes of its own, D83D
  // giving ED A0 BD, whereas the 32-bit form below writes the same character in four.
  const uint16_t pair[] = {0xD83D, 0xDE00, 'x', 0};
  bx_string::encode_utf8_from_wchar(&s, pair);
  EXPECT_EQ(std::string(s.c_str()), "\xED\xA0\xBD\xED\xB8\x80x");
  const uint32_t wide[] = {0x1F600, 'y', 0};
  bx_string::encode_utf8_from_wchar(&s, wide);
  EXPECT_EQ(std::string(s.c_str()), "\xF0\x9F\x98\x80y");
}

TEST(Utf8, CharacterViews) {
  // A character cut off by the byte limit still counts as one, and a zero byte ends the count
  // before the limit does.
  EXPECT_EQ(bx_string::utf8_char_count("\xC3\xA9", 1), 1);
  EXPECT_EQ(bx_string::utf8_char_count("a\xC3\xA9z", 4), 3);
  EXPECT_EQ(bx_string::utf8_char_count("ab\0cd", 5), 2);
  EXPECT_EQ(bx_string::utf8_char_count("abc", 0), 0);
  bx_string s("h\xC3\xA9llo\xF0\x9F\x98\x80!");
  EXPECT_EQ(s.utf8_length(), 7);
  EXPECT_EQ(s.utf8_char_at(1), 0xE9u);
  EXPECT_EQ(s.utf8_char_at(5), 0x1F600u);
  kestrhost::LogCapture capture;
  EXPECT_EQ(s.utf8_char_at(7), 0u);
  EXPECT_EQ(std::string(s.utf8_substring(1, 3).c_str()), "\xC3\xA9l");
  // The end index is exclusive and may equal the length, here 7, without a log line.
  EXPECT_EQ(std::string(s.utf8_substring(5, 7).c_str()), "\xF0\x9F\x98\x80!");
  EXPECT_EQ(s.utf8_substring(2, 2).size(), 0);
  EXPECT_EQ(std::string(s.utf8_substring(4, 99).c_str()), "o\xF0\x9F\x98\x80!");  // stops at the end, logs
  // One line comes from utf8_char_at(7), the other from the substring that ends at 99.
  EXPECT_EQ(capture.lines().size(), 2u);
  // Case changes touch ASCII letters and leave multi-byte characters as they are.
  EXPECT_EQ(std::string(bx_string("AbC\xC3\x89").utf8_to_lower().c_str()), "abc\xC3\x89");
  EXPECT_EQ(std::string(bx_string("aBc\xCE\xB1").utf8_to_upper().c_str()), "ABC\xCE\xB1");
}

TEST(Utf8, FormatUtfTextPutsNoBreakSpacesBeforePunctuation) {
  // Each replaced space grows from one byte to two, so 13 input bytes become 16 and the output
  // needs more room than the input. The ; has no space before it and stays unchanged, while the
  // character passed last is written as 0x11.
  char out[64];
  format_utf_text("Hi !a :b;c ?#", out, '#');
  EXPECT_EQ(std::string(out), "Hi\xC2\xA0!a\xC2\xA0:b;c\xC2\xA0?\x11");
}
