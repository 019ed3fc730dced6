// Writes the seed corpus of fuzz_as_builtins: the edge cases of the built-in classes'
// tables, one file each, in the target's input layout.
#include <cstdio>
#include <string>
#include <vector>

#include "AsBuiltinsInput.h"
#include "support/TempDataFolder.h"

using asfuzz::Writer;

// Builds each seed by chaining Writer calls, then writes the collected bytes to numbered files.
// The order of the chain is the layout: the table and function, the object the function is called
// on, the argument count, then that many arguments. An array carries its own count and elements in
// the same way, so a wrong count shifts the meaning of all that follows it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_as_builtins <folder>\n");
    return 2;
  }
  std::vector<Writer> seeds;
  auto add = [&seeds](Writer w) { seeds.push_back(w); };
  add(Writer().native("global", "parseInt").kind(asfuzz::kUndefined).count(2).text(" -7").number(16));
  add(Writer().native("global", "parseFloat").kind(asfuzz::kUndefined).count(1).text("3.5e2"));
  add(Writer().native("global", "isNaN").kind(asfuzz::kUndefined).count(0));
  add(Writer().native("global", "ASSetPropFlags").kind(asfuzz::kUndefined).count(3).object("a", "b").kind(asfuzz::kNull)
          .number(1));
  add(Writer().native("global", "Array").kind(asfuzz::kUndefined).count(1).special(11));
  add(Writer().native("global", "Date").kind(asfuzz::kUndefined).count(3).number(2010).number(1).number(1));
  // This is the lowest 32-bit signed integer, whose positive counterpart does not fit in 32 bits.
  add(Writer().native("number", "toString").number(-2147483648.0).count(1).number(16));
  add(Writer().native("number", "toString").special(0).count(1).number(36));
  // The literal is split so that the "a" is not taken as another digit of the hex escape. Index 1
  // is the "a" when characters are counted, but the middle of the first character when bytes are.
  add(Writer().native("string", "charAt").text("\xC3\xA9" "a").count(1).number(1));
  add(Writer().native("string", "charAt").text("abc").count(0));
  add(Writer().native("string", "indexOf").text("abcabc").count(2).text("c").number(-5));
  // The start lies far past the six characters, and the text looked for is empty.
  add(Writer().native("string", "lastIndexOf").text("abcabc").count(2).text("").number(100000));
  add(Writer().native("string", "split").text("a,b,,c").count(2).text(",").number(2));
  // Both UTF-8 sequences are cut short: the first lacks its third byte, the second its last two.
  add(Writer().native("string", "split").text("\xE2\x82" "a\xF0\x9F").count(1).kind(asfuzz::kEmptyText));
  add(Writer().native("string", "fromCharCode").kind(asfuzz::kEmptyText).count(3).number(233).special(9).number(0));
  add(Writer().native("string", "substr").text("abcdef").count(2).number(-2).special(3));
  add(Writer().native("string", "slice").longText("\xC3" "a").count(2).number(-3).number(2));
  add(Writer().native("array", "sort").kind(asfuzz::kArray).count(6).number(3).text("b").number(1).text("B")
          .special(0).kind(asfuzz::kNull).count(1).kind(asfuzz::kComparator).count(0));
  // These bytes go onto the comparator sort added just above, so the loop must stay directly after
  // it. They run 0, 37, 74 up to 222, which still fits in a byte.
  for (int i = 0; i < 7; ++i) seeds.back().bytes.push_back(static_cast<uint8_t>(i * 37));
  add(Writer().native("array", "sort").kind(asfuzz::kArray).count(5).number(5).number(4).number(3).number(2)
          .number(1).count(1).kind(asfuzz::kPushingComparator));
  // As text 10 sorts before 9, as a number after it, so the values tell the two orders apart.
  add(Writer().native("array", "sort").kind(asfuzz::kArray).count(3).number(10).number(9).number(1).count(1).number(18));
  // Counted from the end of four elements, -10 still falls before the first one.
  add(Writer().native("array", "splice").kind(asfuzz::kArray).count(4).number(1).number(2).number(3).number(4).count(3)
          .number(-10).number(3).text("x"));
  // The first count belongs to the array called on, the second to the arguments, the third to the
  // array among them: [1] joined with [2, 3] and 4.
  add(Writer().native("array", "concat").kind(asfuzz::kArray).count(1).number(1).count(2).kind(asfuzz::kArray).count(2)
          .number(2).number(3).number(4));
  add(Writer().native("array", "unshift").kind(asfuzz::kArray).count(0).count(2).number(1).number(2));
  add(Writer().native("math", "max").kind(asfuzz::kUndefined).count(1).number(1));
  // The value lies exactly halfway between two integers, on the negative side.
  add(Writer().native("math", "round").kind(asfuzz::kUndefined).count(1).number(-2.5));
  add(Writer().native("date", "getHours").kind(asfuzz::kDate).count(0));
  // The function is called on a plain object instead of a date.
  add(Writer().native("date", "getTime").object("x", "y").count(0));
  add(Writer().native("net", "connect").kind(asfuzz::kNetConnection).count(1).kind(asfuzz::kNull));
  add(Writer().native("global", "NetStream").kind(asfuzz::kUndefined).count(1).kind(asfuzz::kNetConnection));
  const std::string folder = argv[1];
  // Files are named by position, so a seed inserted in the middle renumbers the later ones.
  for (size_t i = 0; i < seeds.size(); ++i)
    kestrtest::writeWholeFile(folder + "/seed_" + std::to_string(i), std::vector<unsigned char>(seeds[i].bytes.begin(), seeds[i].bytes.end()));
  return 0;
}
