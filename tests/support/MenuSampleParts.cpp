#include "MenuSampleParts.h"

namespace kestrtest {
namespace menusample {

void buttonColumn(MenuMovieWriter& m, const std::vector<std::string>& paths, int x, int y, int w, int h) {
  for (const std::string& path : paths) {
    m.button(path, x, y, w, h);
    y += h + 4;
  }
}

void padFunctions(MenuMovieWriter& m) {
  for (const char* name : {"onUp", "onDown", "onLeft", "onRight", "onEnter"}) m.function(name, {});
}

std::vector<std::string> params(const char* prefix, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

void traced(MenuMovieWriter& m, const std::string& name, const std::vector<std::string>& args,
            const std::string& body) {
  std::string text = "'" + name + "('";
  for (size_t i = 0; i < args.size(); ++i) text += (i ? " + ',' + " : " + ") + args[i];
  m.function(name, args, "trace(" + text + " + ')'); " + body);
}

}  // namespace menusample
}  // namespace kestrtest
