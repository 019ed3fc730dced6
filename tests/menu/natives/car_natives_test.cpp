// The car screens' natives over the sample movies: "set_car_stats" against a python3 model
// of the statistic rules, the tuning shop's pages, purchases and previews, the sponsor
// walk, colours and decals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FrontEndNativesFixture.h"
#include "menu/TextFormat.h"
#include "menu/natives/CarNatives.h"
#include "support/TempDataFolder.h"
#include "swfcore/as/as_array.h"
#include "task/CCpuTaskHandler.h"
#include "task/CTaskManager.h"

using namespace nativetest;

namespace {

// Takes the text between the first '(' and the last ')' and cuts it at commas, so "f(1,,x)" gives
// "1", "" and "x". getline yields nothing for an empty list or after a final comma: "f()" gives no
// item and "f(1,)" gives one. A comma inside an argument splits it too, and text without both
// parentheses gives an empty list.
std::vector<std::string> Split(const std::string& call) {
  std::vector<std::string> out;
  const size_t open = call.find('('), close = call.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return out;
  std::stringstream list(call.substr(open + 1, close - open - 1));
  std::string item;
  while (std::getline(list, item, ',')) out.push_back(item);
  return out;
}

// The probes whose answers are checked push one line of text onto _root.calls, and last() finds it
// by its first word ("kits", "sel" or "sp"), so that word has to stay the same in the probe and in
// the test that reads it. Car 0 is the one car of the written pack; the tests set its fields
// directly.
class CarNativesTest : public FrontEndNativesTest {
 protected:
  // J is a probe as well, called by kitPage, preview and previewNull to spell an array out as text
  // with '/' between the items. In sponsors the steps are read character by character: 'n' asks
  // for the next sponsor, another character for the previous one, and the page and id reached are
  // read back from the object o.
  std::vector<Probe> probes() override {
    return {
        {18, "J", {"a"}, "var t = ''; var i = 0; while (i < a.length) { if (i > 0) { t = t + '/'; } t = t + a[i]; i = i + 1; } return t;"},
        {18, "kitPage", {"p"},
         "var l = []; InitTuning(p, l); var t = 'kits'; var i = 0;"
         "while (i < l.length) { t = t + ' ' + l[i].iconID + ':' + J(l[i].state); i = i + 1; }"
         "_root.calls.push(t);"},
        {18, "buy", {"p", "s", "l"}, "BuyKit(p, s, l);"},
        {18, "preview", {"p", "s", "l"}, "var l2 = []; var r = SelectKit(p, s, l, l2); _root.calls.push('sel ' + r + '|' + J(l2));"},
        {18, "previewNull", {}, "var l2 = []; var r = SelectKit(null, 1, 1, l2); _root.calls.push('sel ' + r + '|' + J(l2));"},
        {18, "sponsors", {"steps"},
         "var n = GetNumberSponsor(); var o = {}; var t = 'sp ' + n + ' cur ' + GetCurrentSponsor(o) + '@' + o.sponsor_page + '=' + o.sponsor_id;"
         "var i = 0; while (i < steps.length) { var r; if (steps.charAt(i) == 'n') { r = GetNextSponsor(o); } else { r = GetPreviousSponsor(o); }"
         "t = t + ' ' + steps.charAt(i) + r + '@' + o.sponsor_page + '=' + o.sponsor_id; i = i + 1; } _root.calls.push(t);"},
        {18, "pick", {"page"}, "SetCurrentSponsor(page);"},
    };
  }

  // A menu that shows every one of the files.
  void show(std::vector<int> files) {
    // Enters the menus in turn and stays in the first one where movieOf finds a movie for each
    // file asked for. The movies differ from menu to menu, so a test calls this before it uses
    // movieOf, call or last.
    for (int m = 0; m < 42; ++m) {
      enter(m);
      bool all = true;
      for (int f : files) all = all && movieOf(f);
      if (all) return;
    }
    FAIL() << "no menu shows the files";
  }

  void setFields(std::vector<std::pair<int, int>> fields) {
    // Field 47 + k holds the installed level of kit k, with -1 for none. The ten are reset first
    // so that a kit the caller leaves out counts as not installed, whatever an earlier case wrote;
    // the caller's pairs come second and may set the same fields. Fields outside 47 to 56 keep
    // their old values.
    for (int k = 0; k < 10; ++k) cars()->SetCarInfo(0, 47 + k, -1);
    for (auto& f : fields) cars()->SetCarInfo(0, f.first, f.second);
  }

  TuningManager* tuning() { return Game::GetTuningManager(); }

  // An array the tuning movie keeps in a root variable, its numbers joined by commas.
  std::string list(const char* name) {
    swfcore::sprite_instance* root = swfcore::cast_to<swfcore::sprite_instance>(movieOf(17)->GetFlashRoot());
    swfcore::as_array* a = swfcore::cast_to<swfcore::as_array>(
        root->get_environment()->get_variable(swfcore::bx_string(name), swfcore::with_stack()).to_object());
    if (!a) return "<none>";
    std::string out;
    for (int i = 0; i < a->size(); ++i) {
      swfcore::bx_string buffer;
      out += (i ? "," : "") + std::string(a->m_values[i].to_string(&buffer).c_str());
    }
    return out;
  }
};

}  // namespace

TEST_F(CarNativesTest, SetCarStatsSendsTheModelsTwentyThreeValues) {
  show({6});
  // In the first case the cash equals field 5 (900), in the second it is one below it (449 against
  // 450). Fields not named in a case keep what the pack or the case before gave them, so both
  // cases name the same fields.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> fields;
    int cash;
  } cases[] = {
      {"display values and three kits",
       {{1, 3}, {5, 900}, {57, 7}, {26, 350}, {27, 180}, {28, 50}, {29, 200}, {30, 120}, {31, 75}, {32, 612}, {33, -1},
        {34, 45}, {35, 220}, {36, 830}, {37, -1}, {47, 1}, {48, -1}, {49, -1}, {50, -1}, {51, 0}, {52, -1}, {53, -1},
        {54, -1}, {55, -1}, {56, 2}},
       900},
      {"no display values, every kit at level 2",
       {{1, 1}, {5, 450}, {57, 0}, {26, 3}, {27, 40}, {28, 2}, {29, 10}, {30, 1}, {31, 5}, {32, -1}, {33, -1}, {34, -1},
        {35, -1}, {36, -1}, {37, -1}, {47, 2}, {48, 2}, {49, 2}, {50, 2}, {51, 2}, {52, 2}, {53, 2}, {54, 2}, {55, 2}, {56, 2}},
       449},
  };
  for (const Case& c : cases) {
    setFields(c.fields);
    profile()->m_cash = static_cast<uint32_t>(c.cash);
    // Reading the record empties it, so this drops the calls made on entering the menu or by the
    // case before, and the line found below comes from SendCarInfo.
    calls(movieOf(6));
    SendCarInfo(0);
    const std::vector<std::string> got = Split(last(6, "set_car_stats("));
    ASSERT_EQ(got.size(), 23u) << c.what << ": " << last(6, "");
    // The model's case: the car's fields and the tuning table.
    std::ostringstream json;
    // The model gets the fields as the car manager holds them now, not as the case lists them, so
    // the native and the model start from the same 92 numbers. The preview entries are fixed to
    // none because SendCarInfo(0) names no kit.
    json << "{\"name\": \"Kestrel GT\", \"previewKit\": 0, \"previewLevel\": 0, \"noPreview\": true, \"network\": false,"
         << " \"state\": " << cars()->GetCarState(0) << ", \"cash\": " << c.cash << ", \"info\": [";
    for (int f = 0; f < 92; ++f) json << (f ? "," : "") << cars()->GetCarInfo(0, f);
    json << "], \"tuning\": [";
    for (int i = 0; i < TUNING_KINDS * TUNING_LEVELS * TUNING_VALUE_COUNT; ++i) json << (i ? "," : "") << TUNING_VALUES[i];
    json << "]}";
    const std::string caseText = json.str();
    data.write("case.json", std::vector<unsigned char>(caseText.begin(), caseText.end()));
    const std::string in = data.path() + "/case.json", out = data.path() + "/model.txt";
    // The exit status is asserted, since a model that fails would leave an empty output file and
    // nothing to compare with. The single quotes keep a data path with blanks in one piece for the
    // shell.
    ASSERT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/menu/natives/car_stats_model.py '" + in +
                                       "' > '" + out + "'"));
    std::ifstream model(out);
    std::string text((std::istreambuf_iterator<char>(model)), std::istreambuf_iterator<char>());
    // The model's arguments: one per line through a second small filter.
    ASSERT_EQ(0, kestrtest::runCommand("/usr/bin/python3 -c \"import json,sys; d=json.load(open('" + out +
                                       "')); [print(json.dumps(a)) for a in d['args']]\" > '" + out + ".lines'"));
    std::ifstream lines(out + ".lines");
    std::string line;
    for (int i = 0; i < 23 && std::getline(lines, line); ++i) {
      SCOPED_TRACE(std::string(c.what) + ", argument " + std::to_string(i + 1));
      // The model marks values that the game turns into text. The statistic is the number after
      // the first colon and the value the number after the last one; atoi and strtof skip the
      // blank before it and stop at the comma or brace, so no JSON parser is needed here. This
      // check has to come before the plain number branch, where such a line would read as 0.
      if (line.find("\"display\"") != std::string::npos) {
        const int s = std::atoi(line.c_str() + line.find(':') + 1);
        const float v = std::strtof(line.c_str() + line.rfind(':') + 1, nullptr);
        char expected[64];
        // The expected text comes from the game's own unit formatter, so what is compared with the
        // model is the choice of statistic and its value, not the wording of the unit.
        tuning()->GetTuningValueWithUnit(s, v, expected, sizeof expected);
        EXPECT_EQ(got[static_cast<size_t>(i)], expected);
      } else if (line.find("\"money\"") != std::string::npos) {
        char expected[64];
        FormatMoney(std::atoi(line.c_str() + line.find(':') + 1), expected, sizeof expected, 2);
        EXPECT_EQ(got[static_cast<size_t>(i)], expected);
      } else if (line == "true" || line == "false" || line[0] == '"') {
        // A JSON string keeps its quotes in the model's line while the recorder shows the bare
        // text, so quotes are put around the recorded argument first; true and false are compared
        // as they are.
        EXPECT_EQ(line[0] == '"' ? "\"" + got[static_cast<size_t>(i)] + "\"" : got[static_cast<size_t>(i)], line);
      } else {
        // Both numbers have passed through decimal text, hence the tolerance.
        EXPECT_NEAR(std::atof(got[static_cast<size_t>(i)].c_str()), std::atof(line.c_str()), 1e-3);
      }
    }
  }
}

// A carousel selection ends by describing the car to the menus, after file 6's refresh.
TEST_F(CarNativesTest, SelectingACarSendsItsDescriptionAfterTheRefresh) {
  strova::task::CCpuTaskHandler::init(1);  // the loader's engine tasks need the application's worker
  show({6});
  calls(movieOf(6));
  menu->SelectCar();
  const std::vector<std::string> seen = calls(movieOf(6));
  // Both positions start at seen.size(), meaning not found. The loop keeps the first refresh and
  // the last description. A missing refresh stays at the size, which is larger than the position
  // of a description, so the order check fails for it too.
  size_t refresh = seen.size(), stats = seen.size();
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].find("refresh_flash_data") != std::string::npos && refresh == seen.size()) refresh = i;
    if (seen[i].compare(0, 14, "set_car_stats(") == 0) stats = i;
  }
  ASSERT_LT(stats, seen.size()) << "no car description";
  EXPECT_LT(refresh, stats);
  EXPECT_EQ(Split(seen[stats]).at(0), "Kestrel GT");
  // m_sortedCars points at the fixture's own array, so it is taken from the state before the
  // states are popped, as TearDown does. The tasks are reset here because this test is the one
  // that started their handler.
  menu->m_sortedCars = nullptr;
  Game::GetStateStack()->PopAllStates();
  strova::task::CTaskManager::getInstance().reset();
}

TEST_F(CarNativesTest, KitPagesListFourKitsWithTheirStates) {
  show({18});
  // The states lie three to a kit, at kit * 3 + level, so k % 3 == 2 is the top level of a kit:
  // levels 0 and 1 are open and level 2 is locked.
  for (int k = 0; k < 30; ++k) tuning()->IUL_SetState(k, k % 3 == 2 ? 0 : 1);
  setFields({{47, 0}, {48, -1}, {51, 1}, {55, 1}, {56, -1}});
  // Each entry is the kit number and its three level states: 5 up to the installed level,
  // otherwise the tuning state. Kit 4 has field 51 = 1, so levels 0 and 1 show 5 and locked level
  // 2 shows 0. With four kits to a page, page 2 holds just kits 8 and 9 and page 3 none.
  const char* expected[] = {
      "kits 0:5/1/0 1:1/1/0 2:1/1/0 3:1/1/0",
      "kits 4:5/5/0 5:1/1/0 6:1/1/0 7:1/1/0",
      "kits 8:5/5/0 9:1/1/0",
      "kits",
  };
  for (int page = 0; page < 4; ++page) {
    call(18, "kitPage", {swfcore::as_value(page)});
    EXPECT_EQ(last(18, "kits"), expected[page]) << "page " << page;
  }
  // A page outside the table, on either side, lists nothing (and its kits are no overflow).
  for (double page : {1e12, 4e8, -1.0, -4e8, -1e12}) {
    // 4e8 fits an int and so does its first kit, 1.6e9, but three states per kit would make 4.8e9,
    // which does not; 1e12 does not fit even as a page.
    call(18, "kitPage", {swfcore::as_value(page)});
    EXPECT_EQ(last(18, "kits"), "kits") << "page " << page;
  }
}

TEST_F(CarNativesTest, BuyKitNeedsMoreCashThanThePriceAndCountsOnlyMissingLevels) {
  show({18});
  for (int k = 0; k < 30; ++k) tuning()->IUL_SetState(k, 1);
  setFields({{47 + 5, 0}});
  // Kit 5 (page 1, slot 1), level 2 with level 0 installed: levels 1 and 2 are missing.
  const int price = static_cast<int>(tuning()->GetTuningIncrease(5, 1, 6)) + static_cast<int>(tuning()->GetTuningIncrease(5, 2, 6));
  EXPECT_EQ(GetTuningKitPrice(0, 5, 2), price);
  profile()->m_cash = static_cast<uint32_t>(price);
  call(18, "buy", {swfcore::as_value(1), swfcore::as_value(1), swfcore::as_value(2)});
  EXPECT_EQ(cars()->GetCarInfo(0, 52), 0) << "cash equal to the price buys nothing";
  EXPECT_EQ(profile()->m_cash, static_cast<uint32_t>(price));
  // One unit above the price is enough: the purchase goes through, field 47 + 5 = 52 goes from
  // level 0 to 2, and the one unit stays.
  profile()->m_cash = static_cast<uint32_t>(price + 1);
  call(18, "buy", {swfcore::as_value(1), swfcore::as_value(1), swfcore::as_value(2)});
  EXPECT_EQ(cars()->GetCarInfo(0, 52), 2);
  EXPECT_EQ(profile()->m_cash, 1u);
  // Outside the ten kits and three levels nothing is bought (the tuning states would be
  // read out of range).
  profile()->m_cash = 100000;
  // Page 2, slot 2 is kit 2 * 4 + 2 = 10, the first past the last kit; level 3 is the first past
  // the last level; slot -1 on page 0 is kit -1, which would fall on field 46, before the kit
  // fields.
  for (auto bad : {std::vector<double>{2, 2, 0}, std::vector<double>{0, 1, 3}, std::vector<double>{0, -1, 0},
                   std::vector<double>{-1e12, 5, 0}, std::vector<double>{1e12, 1e12, 0}}) {
    call(18, "buy", {swfcore::as_value(bad[0]), swfcore::as_value(bad[1]), swfcore::as_value(bad[2])});
    EXPECT_EQ(profile()->m_cash, 100000u) << bad[0] << "," << bad[1] << "," << bad[2];
  }
}

TEST_F(CarNativesTest, SelectKitPreviewsTheKitAndAnswersItsPrice) {
  show({18});
  for (int k = 0; k < 30; ++k) tuning()->IUL_SetState(k, 1);
  setFields({{26, 100}, {27, 200}, {32, -1}, {33, -1}, {48, -1}});
  char price[64];
  FormatMoney(GetTuningKitPrice(0, 1, 1), price, sizeof price, 2);
  call(18, "preview", {swfcore::as_value(0), swfcore::as_value(1), swfcore::as_value(1)});
  const std::string shown = last(18, "sel ");
  EXPECT_EQ(shown.substr(0, shown.find('|')), std::string("sel ") + price);
  // Kit 1 level 1 adds 2 % to statistic 0: base 100, current 100, preview 102.
  EXPECT_EQ(shown.substr(shown.find('|') + 1, 11), "100/100/102");
  call(18, "previewNull");
  const std::string none = last(18, "sel ");
  EXPECT_EQ(none.substr(none.find('|') + 1, 11), "100/100/100") << "a null argument previews nothing";
  FormatMoney(0, price, sizeof price, 2);
  // Page 2, slot 3 is kit 2 * 4 + 3 = 11, past the last kit, so the price is the text for 0 and
  // the preview equals the current value.
  call(18, "preview", {swfcore::as_value(2), swfcore::as_value(3), swfcore::as_value(0)});
  const std::string outside = last(18, "sel ");
  EXPECT_EQ(outside.substr(0, outside.find('|')), std::string("sel ") + price) << "kit 11 costs nothing";
  EXPECT_EQ(outside.substr(outside.find('|') + 1, 11), "100/100/100");
  call(18, "preview", {swfcore::as_value(-1e12), swfcore::as_value(-1e12), swfcore::as_value(0)});
  const std::string far = last(18, "sel ");
  EXPECT_EQ(far.substr(0, far.find('|')), std::string("sel ") + price) << "a page far outside costs nothing";
}

TEST_F(CarNativesTest, TheSponsorWalkWrapsBothWays) {
  show({18});
  // Sponsors 1, 3 and 6 unlocked: the list is 1, 3, 6, -1, -1, -1, -1.
  for (int n : {1, 3, 6}) Game::GetSponsorMng()->IUL_SetState(n, 1);
  // The walk turns round after the last unlocked sponsor, not after the seventh entry: from page 3
  // 'n' goes to page 1, and from page 1 'p' goes to page 3.
  call(18, "sponsors", {swfcore::as_value("nnnppp")});
  // Each getter answers the sponsor's state before it selects it (1: unlocked).
  EXPECT_EQ(last(18, "sp "), "sp 3 cur 1@1=1 n1@2=3 n1@3=6 n1@1=1 p1@3=6 p1@2=3 p1@1=1");
  EXPECT_EQ(Game::GetSponsorMng()->GetSponsor(), 1);
  // Pages count from 1, so page 3 is the third entry of the list, sponsor 6.
  call(18, "pick", {swfcore::as_value(3)});
  EXPECT_EQ(Game::GetSponsorMng()->GetSponsor(), 6);
  call(18, "pick", {swfcore::as_value(8)});
  EXPECT_EQ(Game::GetSponsorMng()->GetSponsor(), 6) << "a page outside 1 to 7 does nothing";
  // Page 5 lies inside 1 to 7 but past the three unlocked sponsors, so its entry is -1.
  call(18, "pick", {swfcore::as_value(5)});
  EXPECT_EQ(Game::GetSponsorMng()->GetSponsor(), -1) << "entry -1 selects none";
}

TEST_F(CarNativesTest, ColoursAndDecalsReachTheTuningMovie) {
  show({17});
  for (int d = 0; d < 24; ++d) Game::GetDecalsManager()->IUL_SetState(d, d == 7 ? 0 : 1);
  // Field 58 is the number of preset colours, and the two stand three fields apart, at 59 and 62.
  // Fields 38 to 41 switch groups of six decals: 39 and 41 are set, which opens 6 to 11 and 18 to
  // 23. Field 43 is the decal on the car.
  setFields({{58, 2}, {59, 0xFF0000}, {62, 0x00FF00}, {44, 1}, {38, 0}, {39, 1}, {40, 0}, {41, 1}, {43, 9}});
  SendColorInfo(0);
  // (The recorder shows arrays of numbers empty: the player's join.)
  EXPECT_EQ(last(17, "initPresetColors(").substr(0, 17 + 3), "initPresetColors(,,t");
  EXPECT_EQ(list("preset_colors"), "16711680,65280");
  SendDecalInfo(0);
  EXPECT_EQ(last(17, "initDecal(").substr(0, 12), "initDecal(3,");
  // The list opens with -1 for no decal, and decal 7 is left out because its state is 0. Decal 9
  // therefore stands at position 3, the first argument of initDecal above.
  EXPECT_EQ(list("decal_list"), "-1,6,8,9,10,11,18,19,20,21,22,23");
  cars()->SetCarInfo(0, 43, 7);  // locked: not in the list
  SendDecalInfo(0);
  // A decal that is not in the list falls back to position 0, the entry for none.
  EXPECT_EQ(last(17, "initDecal(").substr(0, 12), "initDecal(0,");
}
