#include "MenuStatsSamples.h"

namespace kestrtest {
namespace menusample {

const int kStatsPanelRows[4] = {0, 1, 4, 3};

namespace {

// The rows' titles; the acceleration's comes from the game, in the player's unit.
const char* const kRowTitles[4] = {"", "General:UNLOCK_TOP_SPEED", "General:UNLOCK_HANDLING", "UPGRADES:UPGRADE_NITRO"};

// Segments drawn later lie over earlier ones: the preview's orange shows only beyond the
// current value, the kits' green only beyond the car's own.
const struct {
  const char* name;
  uint32_t rgb;
} kSegments[3] = {{"preview", 0xF08C1E}, {"current", 0x28C850}, {"base", 0xD8D8D8}};

}  // namespace

void statsPanel(MenuMovieWriter& m, const std::string& path, int x, int y, int w, int h, int barWidth,
                bool valueBeside) {
  m.clip(path, x, y, w, h, 0x141C28);
  const int rowH = (h - 4) / 4;
  // Beside: the title over the bar and the value right of it; stacked: title, bar and value
  // one under the other.
  const int titleH = valueBeside ? rowH * 9 / 20 : (rowH - 14) / 2;
  const int barH = valueBeside ? rowH - titleH - 8 : 8;
  for (int r = 0; r < 4; ++r) {
    const std::string n = std::to_string(r), bar = path + ".bar_" + n;
    const int top = 2 + r * rowH;
    m.text(path, "txt_stat_title_" + n, "stat_title_" + n, kRowTitles[r], 4, top, w - 8, titleH);
    // The empty bar under the segments.
    m.clip(bar, 4, top + titleH + 3, barWidth, barH, 0x3A4452);
    for (const auto& segment : kSegments) {
      m.clip(bar + "." + segment.name, 0, 0, barWidth, barH, segment.rgb);
      m.frameScript(bar + "." + segment.name, 1, "this._xscale = 0;");
    }
    if (valueBeside)
      m.text(path, "txt_stat_value_" + n, "stat_value_" + n, "", barWidth + 8, top + titleH + 1, w - barWidth - 10,
             titleH);
    else
      m.text(path, "txt_stat_value_" + n, "stat_value_" + n, "", 4, top + titleH + barH + 4, w - 8, titleH);
  }
  // The movie's own helper: a value's share of the full bar, in percent, held inside it.
  m.frameScript("", 1,
                "function stats_share(v) { var s = v * 100 / " + std::to_string(kStatsBarFull) +
                    "; if (!(s > 0)) { s = 0; } if (s > 100) { s = 100; } return s; }");
}

std::string statsPanelScript(const std::string& path, const std::string& array, const int rowAt[4]) {
  std::string script = "var p = _root." + path + "; var a = " + array + "; p.stat_title_0 = GetAccelerationTitle();";
  for (int r = 0; r < 4; ++r) {
    const std::string n = std::to_string(r), bar = "p.bar_" + n + ".";
    auto at = [&](int k) { return "a[" + std::to_string(rowAt[r] + k) + "]"; };
    script += " " + bar + "base._xscale = _root.stats_share(" + at(0) + ");";
    script += " " + bar + "current._xscale = _root.stats_share(" + at(1) + ");";
    script += " " + bar + "preview._xscale = _root.stats_share(" + at(2) + ");";
    script += " p.stat_value_" + n + " = " + at(3) + ";";
  }
  return script;
}

}  // namespace menusample
}  // namespace kestrtest
