#include "MenuSampleParts.h"

#include <algorithm>

#include "StringPackWriter.h"

namespace kestrtest {
namespace menusample {

void buttonColumn(MenuMovieWriter& m, const std::vector<std::string>& paths, int x, int y, int w, int h,
                  const std::vector<std::string>& extras) {
  for (size_t i = 0; i < paths.size(); ++i) {
    m.button(paths[i], x, y, w, h, i < extras.size() ? extras[i] : "");
    y += h + 4;
  }
}

namespace {

// The English text of a "Table:NAME" key of the sample packs, or "" if the packs lack it.
std::string englishText(const std::string& key) {
  static const std::vector<std::vector<std::string>> labels = sampleStringTables(0);
  const size_t colon = key.find(':');
  if (colon == std::string::npos) return "";
  const std::string table = key.substr(0, colon), name = key.substr(colon + 1);
  for (int t = 0; t < 15; ++t) {
    if (table != kSampleStringTables[t]) continue;
    for (size_t i = 0; i < labels[t].size(); ++i)
      if (labels[t][i] == name) return sampleString(1, t, static_cast<int>(i));
  }
  return "";
}

}  // namespace

void label(MenuMovieWriter& m, const std::string& button, const std::string& key, bool byText) {
  int rect[4] = {};
  if (!m.clipRect(button, rect)) return;
  const int w = rect[2], h = rect[3];
  const size_t colon = key.find(':');
  // Capitals of the device font run up to about 0.9 of the font's height wide; the font is
  // 3/4 of the field's height. Sized by its English text, the label's letters of mixed case
  // run at most about 0.7 of the font's height wide on average, and the field is as high as
  // the button.
  const std::string text = byText ? englishText(key) : "";
  const int chars = static_cast<int>(!text.empty() ? text.size() : colon == std::string::npos ? key.size() : key.size() - colon - 1);
  const double byWidth = (w - 8) / ((text.empty() ? 0.9 : 0.7) * (chars > 0 ? chars : 1));
  const double font = std::min(0.75 * (text.empty() ? h - 4 : h), std::min(byWidth, 0.75 * 48));
  const int fieldH = std::max(8, static_cast<int>(font * 4 / 3));
  m.text(button, "txt_label", "label_text", key, 4, (h - fieldH) / 2, w - 8, fieldH);
  // A new language empties every text field: the label is written again in it.
  m.frameScript(button, 1, "this.onChangeLanguage = function (code) { this.label_text = getString('" + key + "'); };");
}

void labelledColumn(MenuMovieWriter& m, const std::vector<std::string>& paths, const std::vector<std::string>& keys,
                    int x, int y, int w, int h, bool byText, const std::vector<std::string>& extras) {
  buttonColumn(m, paths, x, y, w, h, extras);
  for (size_t i = 0; i < paths.size() && i < keys.size(); ++i) label(m, paths[i], keys[i], byText);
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
