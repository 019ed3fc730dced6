// Writes the seed corpus of fuzz_as_clip_natives: call sequences from the edge-case tables
// of the clip methods, the broadcaster, the timers and the loader, one file each.
#include <cstdio>
#include <string>
#include <vector>

#include "AsClipNativesInput.h"
#include "support/TempDataFolder.h"

using clipfuzz::Writer;

// Builds ten short sequences of native calls in memory, then writes each one as its own file into
// the folder named by the single argument. Every sequence is one chain on a fresh Writer, in which
// a call names a group and a method and the values chained after it are its arguments. The order
// of the links therefore matters.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_as_clip_natives <folder>\n");
    return 2;
  }
  std::vector<Writer> seeds;
  // The last number of a call is its argument count: gotoAndStop gives 1 and one text follows,
  // nextFrame gives 0 and nothing follows. Keep the two in step when editing a chain.
  seeds.push_back(Writer().call("clip", "gotoAndStop", 1, 1).text("2").advance(1, 33).call("clip", "gotoAndPlay", 1, 1)
                      .number(2).advance(2, 33).call("clip", "nextFrame", 1, 0).advance(1, 33));
  seeds.push_back(Writer().call("clip", "createEmptyMovieClip", 0, 2).text("e").special(8).call("clip", "swapDepths", 3, 1)
                      .special(10).call("clip", "swapDepths", 1, 1).subject(2).advance(1, 33));
  seeds.push_back(Writer().call("clip", "duplicateMovieClip", 1, 3).number(7).number(9).subject(4)
                      .call("clip", "removeMovieClip", 3, 0).advance(2, 50));
  // The same method is called with four values and then with three, so the form without the
  // trailing subject is covered too.
  seeds.push_back(Writer().call("clip", "attachMovie", 0, 4).text("Ball").text("b").number(4).subject(4)
                      .call("clip", "attachMovie", 0, 3).text("Nope").text("n").number(5).advance(1, 10));
  seeds.push_back(Writer().call("clip", "beginFill", 1, 2).number(0xFF0000).number(50).call("clip", "lineTo", 1, 2)
                      .number(10).number(10).call("clip", "curveTo", 1, 4).number(5).special(3).number(1).number(2)
                      .call("clip", "lineStyle", 1, 3).number(300).special(2).number(40).call("clip", "clear", 1, 0)
                      .advance(1, 33));
  // localToGlobal declares one argument yet two links follow, kObject and then 3, so links can
  // outnumber the declared count after an object.
  seeds.push_back(Writer().call("clip", "getBounds", 1, 1).subject(0).call("clip", "hitTest", 1, 3).text("10").text("20")
                      .kind(clipfuzz::kTrue).call("clip", "localToGlobal", 1, 1).kind(clipfuzz::kObject).number(3)
                      .call("clip", "startDrag", 1, 3).kind(clipfuzz::kTrue).number(10).number(20).advance(2, 33)
                      .call("clip", "stopDrag", 1, 0));
  seeds.push_back(Writer().call("broadcaster", "addListener", 5, 1).subject(4).call("broadcaster", "broadcastMessage", 5, 2)
                      .number(5).text("x").call("broadcaster", "removeListener", 5, 1).subject(4).advance(1, 33));
  // The advance between the two calls gives the interval time to come due before it is cleared.
  seeds.push_back(Writer().call("global", "setInterval", 0, 3).kind(clipfuzz::kFunction).number(10).text("a")
                      .advance(3, 40).call("global", "clearInterval", 0, 1).subject(3).advance(2, 250));
  seeds.push_back(Writer().call("loader", "addListener", 6, 1).subject(4).call("loader", "loadClip", 6, 2)
                      .text("missing.swf").subject(1).call("loader", "getProgress", 6, 1).subject(1).advance(2, 33));
  seeds.push_back(Writer().call("clip", "unloadMovie", 2, 0).call("clip", "setFPS", 0, 1).special(2)
                      .call("clip", "addFrameScript", 1, 2).number(1).kind(clipfuzz::kFunction).advance(3, 33));
  // The position in the vector becomes the file number, seed_0 to seed_9, so a sequence inserted
  // earlier renumbers the later ones.
  for (size_t i = 0; i < seeds.size(); ++i)
    kestrtest::writeWholeFile(std::string(argv[1]) + "/seed_" + std::to_string(i), seeds[i].bytes);
  return 0;
}
