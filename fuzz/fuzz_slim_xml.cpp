// The small XML reader on outside bytes: the tree, the feed records read from it, the
// HTML trimming of every text they hold, and the writer over the tree. Each input is read
// on a thread with a 1 MB stack, the render thread's, so that a reader that recursed with
// the nesting would run off it here as it would in the game.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/xml/RssFeed.h"
#include "online/xml/XmlNode.h"
#include "support/StackThread.h"

namespace {

int readFeed(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  slim::XmlDocument document;
  document.loadFromMemory(text, size);
  rss feed;
  if (const slim::XmlNode* node = document.findChild("rss")) feed.read(node);
  size_t total = 0;
  for (const channel& c : feed.channels) {
    total += trimHTMLstr(c.description).size();
    for (const item& i : c.items) total += trimHTMLstr(i.description).size() + trimHTMLstr(i.title).size();
  }
  std::string out;
  document.writeNode(out, -1);
  wchar_t wide[64];
  const size_t n = slim::utf8toutf16(text, size, wide, 64);
  char back[256];
  slim::utf16toutf8(wide, n, back, sizeof(back));
  slim::detectUtf8(text, size);
  return total > size * 4 + 16 ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int result = 0;
  if (!kestrtest::runWithStack(1 << 20, [&] { result = readFeed(data, size); })) __builtin_trap();
  return result;
}
