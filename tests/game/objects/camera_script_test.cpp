// Camera-script records sorted by id with their kinds, presets and blends, and the custom
// spline and traffic settings written into the navigation lines they name.
#include <string>

#include "../world/NavLineTestLines.h"
#include "game/objects/CameraScript.h"
#include "game/objects/ObjectsFixture.h"
#include "support/LevelObjectWriter.h"

using kestrtest::LevelObjectWriter;

namespace {

// World double that hands out the fixture's navigation lines. Until SetUp assigns the pointer,
// NavLines() returns null.
struct LineWorld : objtest::WorldDouble {
  NavLineManager* lines = nullptr;
  NavLineManager* NavLines() override { return lines; }
};

// One camera-script record as a test row. The blend is a whole percentage here and is read back as
// a ratio, so 25 becomes 0.25.
struct Shot {
  int id;
  std::string name;
  bool lookAt, preset, preview;
  int duration, blend;
  bool startHere;
};

// Writes the row as a type 20 record. Attributes 0, 6 and 9 are the same in each record, so
// differences in the results come from the row alone.
void shot(LevelObjectWriter& level, const Shot& s) {
  level.record(20, "cam" + std::to_string(s.id), {0, 0, 0}).text(0, "").integer(1, s.id).text(2, s.name)
      .boolean(3, s.lookAt).boolean(4, s.preset).boolean(5, s.preview).integer(6, 0).integer(7, s.duration)
      .integer(8, s.blend).integer(9, 0).boolean(10, s.startHere);
}

class CameraScriptTest : public objtest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectWorld::Install(&lineWorld);
    ObjectCars::Install(&cars);
    lineWorld.lines = &lines;
    // Level records find a line by its name, while the tests read it back by its number, 8 or 9,
    // so both have to match what the tests use.
    navtest::addLine(lines, 8, NAVLINE_TRAFFIC, {{0, 0, 0}, {1000, 0, 0}})->m_name = "traffic_a";
    navtest::addLine(lines, 9, NAVLINE_CUSTOM_SPLINE, {{0, 0, 0}, {0, 0, 1000}})->m_name = "short_customspline";
  }
  void TearDown() override {
    // The base teardown runs first, while the lines are still initialised; Uninit() comes last.
    ObjectsTest::TearDown();
    lines.Uninit();
  }
  LineWorld lineWorld;
  NavLineManager lines;
};

TEST_F(CameraScriptTest, RecordsAreSortedByIdWithTheirKindsPresetsAndBlends) {
  LevelObjectWriter level;
  // The ids are written as 5, 2, 9, 7, 3, so file order cannot pass for sorted order.
  const Shot shots[] = {
      {5, "12", true, true, false, 3000, 25, false},     // look-at at preset 12
      {2, "12", false, true, false, 2000, 50, true},     // preset 12, the next shot starts from it
      {9, "trackpreview", false, false, true, 4000, 0, false},  // preview animation
      {7, "camangle1", false, false, false, 1500, 100, false},  // extra model camera
      {3, "PreviewCam_node", true, false, false, 500, 0, false},
  };
  for (const Shot& s : shots) shot(level, s);
  load(level.bytes());
  const CameraScript* scripts = static_cast<const CameraScript*>(manager->GetObj(20));
  const struct {
    int id, kind, preset, duration;
    float blend;
    // Look-at decides the kind before the name or the preset flag: ids 3 and 5 both give kind 0.
    // The preset is read from the name only when its flag is set, 12 for ids 2 and 5, and is 3
    // otherwise. Only id 2 starts from its preset; the others hold -1.
    int startPreset;
  } expected[] = {{2, 1, 12, 2000, 0.5f, 12}, {3, 0, 3, 500, 0, -1}, {5, 0, 12, 3000, 0.25f, -1},
                  {7, 3, 3, 1500, 1.0f, -1}, {9, 2, 3, 4000, 0, -1}};
  for (int i = 0; i < 5; ++i) {
    const sCameraScriptInfo* record = scripts->GetCameraScript(i);
    // Stops the test here, because the checks below dereference the record.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_id, expected[i].id);
    EXPECT_EQ(record->m_kind, expected[i].kind) << record->m_id;
    EXPECT_EQ(record->m_preset, expected[i].preset) << record->m_id;
    EXPECT_EQ(record->m_duration, expected[i].duration);
    EXPECT_FLOAT_EQ(record->m_blendRatio, expected[i].blend);
    EXPECT_EQ(record->m_startPreset, expected[i].startPreset);
  }
  EXPECT_EQ(scripts->GetCameraScript(5), nullptr);
  EXPECT_EQ(scripts->GetCameraScript(-1), nullptr);
  // The index is a position in the sorted list, not an id: 4 is the last record, id 9, and its
  // name has moved with it.
  EXPECT_STREQ(scripts->GetCameraScript(4)->m_name.c_str(), "trackpreview");
  EXPECT_EQ(manager->GetObj(20)->SceneObjGetItem(0), nullptr) << "data only: no model";
  manager->SceneObjects_Release();
  // The handler outlives the release and only its records go, so the old pointer can still be
  // asked.
  EXPECT_EQ(scripts->GetCameraScript(0), nullptr);
}

TEST_F(CameraScriptTest, ThreeIdsComeOutInOrderAndAFourthIndexIsNone) {
  LevelObjectWriter level;
  for (int id : {5, 2, 9}) shot(level, {id, "", false, false, true, 1000, 0, false});
  load(level.bytes());
  const CameraScript* scripts = static_cast<const CameraScript*>(manager->GetObj(20));
  EXPECT_EQ(scripts->GetCameraScript(0)->m_id, 2);
  EXPECT_EQ(scripts->GetCameraScript(1)->m_id, 5);
  EXPECT_EQ(scripts->GetCameraScript(2)->m_id, 9);
  // The limit follows the number of records loaded: index 3 held a record in the five-shot level
  // and is null here.
  EXPECT_EQ(scripts->GetCameraScript(3), nullptr);
}

TEST_F(CameraScriptTest, CustomTrafficAndSplinesSetTheirNamedLinesTheLaterWinning) {
  LevelObjectWriter level;
  level.record(16, "traffic1", {0, 0, 0}).text(0, "traffic_a").integer(1, 4).integer(2, 2).boolean(3, false);
  level.record(16, "traffic2", {0, 0, 0}).text(0, "traffic_a").integer(1, 6).integer(2, 3).boolean(3, true);
  // A name that matches no line must not stop the load, and its 9s must not reach traffic_a.
  level.record(16, "nowhere", {0, 0, 0}).text(0, "no_such_line").integer(1, 9).integer(2, 9).boolean(3, false);
  level.record(15, "shortcut", {0, 0, 0}).text(0, "short_customspline").boolean(1, true).boolean(2, true)
      .boolean(3, true);
  load(level.bytes());
  const NavLine* traffic = lines.GetNavLine(8);
  EXPECT_EQ(traffic->m_maxTrafficCars, 6);
  EXPECT_EQ(traffic->m_trafficCarModel, 3);
  EXPECT_TRUE(traffic->m_despawnAtEnd);
  const NavLine* shortcut = lines.GetNavLine(9);
  EXPECT_EQ(shortcut->m_shortcutChance, 100);
  // The required event is the line's own name, not the record's name, "shortcut".
  EXPECT_EQ(shortcut->m_requiredEvent, "short_customspline");
  EXPECT_TRUE(shortcut->m_notAShortcut);
  // Flags clear leave the line's defaults.
  delete manager;
  // Leaves no dangling pointer in the fixture before the second load. The lines belong to the
  // fixture, so the pointer in shortcut stays valid.
  manager = nullptr;
  LevelObjectWriter plain;
  plain.record(15, "shortcut", {0, 0, 0}).text(0, "short_customspline").boolean(1, false).boolean(2, false)
      .boolean(3, false);
  // The first load left 100 and an event name here. Starting from 50 and an empty event shows that
  // clear flags write neither field.
  lines.GetNavLine(9)->m_shortcutChance = 50;
  lines.GetNavLine(9)->m_requiredEvent.clear();
  load(plain.bytes());
  EXPECT_EQ(shortcut->m_shortcutChance, 50);
  EXPECT_EQ(shortcut->m_requiredEvent, "");
  // This field was true after the first load and is not reset by hand, unlike the other two.
  EXPECT_FALSE(shortcut->m_notAShortcut);
  // The second level has only a type 15 record, so handlers exist, and answer -1, even for types
  // without records.
  for (int type : {15, 16, 20}) {
    BaseSceneObject* handler = manager->GetObj(type);
    EXPECT_EQ(handler->SceneObjGetAttributeMeshFile(), -1);
    EXPECT_EQ(handler->SceneObjGetRadius(0), -1);
    EXPECT_EQ(handler->SceneObjGetAnimIndex(AOB_AVAILABLE), -1);
  }
}

}  // namespace
