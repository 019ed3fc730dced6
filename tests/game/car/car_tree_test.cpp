// The car class tree: control objects by control type, answers through the body part,
// wheel spin, ambient colour, morph-mesh names, the saved-state ring and the order of
// one race frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CarTestFixture.h"
#include "game/car/CarControl.h"
#include "platform/state/StateStack.h"
#include "platform/hub/Game.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "support/game/RaceFrameDriver.h"

namespace {

using cartest::CarTest;

struct CarTreeTest : CarTest {};

// One control object lives on through changes between driving types and is freed by a type that
// has none. The rows run in sequence on one car, so each depends on the state the row before it
// left.
TEST_F(CarTreeTest, ControlTypesMakeKeepOrFreeTheControl) {
  RaceCar* car = race(1, CONTROL_FROZEN);
  EXPECT_EQ(car->GetCarControl(), nullptr);
  car->SetCarControlType(CONTROL_KEEP);  // none to keep
  EXPECT_EQ(car->GetCarControl(), nullptr);
  struct Row {
    eControlType type;
    bool has;
  } rows[] = {{CONTROL_PLAYER, true},  {CONTROL_AI, true},     {CONTROL_REMOTE_HUMAN, true}, {CONTROL_REMOTE_AI, true},
              {CONTROL_FROZEN, false}, {CONTROL_FROZEN, false}, {CONTROL_DISPLAY, true},    {CONTROL_KEEP, true},
              {eControlType(9), false}};
  CarControl* previous = nullptr;
  for (const Row& row : rows) {
    car->SetCarControlType(row.type);
    EXPECT_EQ(car->GetCarControl() != nullptr, row.has) << row.type;
    // The control in use and the owned control must stay the same pointer, including when both are
    // null.
    EXPECT_EQ(car->m_carControl, car->m_ownedCarControl);
    // The type is stored as given, even for CONTROL_KEEP and for the unknown type 9, which frees
    // the control.
    EXPECT_EQ(car->m_controlType, row.type);
    // Compared only when the row before left a control. After CONTROL_FROZEN previous is null, so
    // the new object made for CONTROL_DISPLAY is not held against a freed one.
    if (previous && row.has) {
      EXPECT_EQ(car->GetCarControl(), previous) << "kept across " << row.type;
    }
    previous = car->GetCarControl();
  }
}

TEST_F(CarTreeTest, TheBodyPartAnswersForTheWholeCar) {
  RaceCar* player = race(0, CONTROL_PLAYER);
  RaceCar* opponent = race(1, CONTROL_AI);
  TrafficCar* traffic = trafficCar(0);
  // The calls go through the body-part type on purpose: the answers must come from the complete
  // car behind the pointer.
  PhysicCar* bodies[] = {player, opponent, traffic};
  EXPECT_TRUE(bodies[0]->IsPlayerCar());
  EXPECT_FALSE(bodies[1]->IsPlayerCar());
  EXPECT_FALSE(bodies[2]->IsPlayerCar());  // pool index 0 is not the player
  EXPECT_TRUE(bodies[2]->IsTrafficCar());
  EXPECT_FALSE(bodies[0]->IsTrafficCar());
  // Resetting through the body raises the display reset of the car.
  player->m_resetDisplay = false;
  // The flag was lowered just before, so finding it raised proves that this call reached the
  // display part.
  bodies[0]->ResetPhysicValues();
  EXPECT_TRUE(player->m_resetDisplay);
  bodies[1]->SetCarControlType(CONTROL_FROZEN);
  EXPECT_EQ(opponent->GetCarControl(), nullptr);
}

TEST_F(CarTreeTest, WheelSpinWrapsAndAmbientStepsTowardItsTarget) {
  RaceCar* car = race(1, CONTROL_DISPLAY);
  car->m_wheelSpinAngle[0] = 6.2f;
  car->m_wheelSpinRate[0] = 10.0f;
  car->m_wheelSpinAngle[1] = -6.2f;
  car->m_wheelSpinRate[1] = -10.0f;
  // The qualified call runs the base step alone, without the race car's own update. In 100 ms a
  // rate of 10 adds 1, so 6.2 becomes 7.2 and wraps by one full turn to about 0.917; the negative
  // wheel mirrors this.
  car->BaseCar::UpdateCar(100);
  EXPECT_NEAR(car->m_wheelSpinAngle[0], 7.2f - 6.2831853f, 1e-5f);
  EXPECT_NEAR(car->m_wheelSpinAngle[1], -7.2f + 6.2831853f, 1e-5f);
  // The steps fit 0.9 times the size of the value, with that size held between 10 and 100: -50
  // gives 45, 3 is raised to 10 and gives 9, 500 is cut to 100 and gives 90.
  struct Row {
    float value, step;
  } rows[] = {{-50, 45}, {3, 9}, {10, 9}, {500, 90}, {11, 9.9f}};
  for (const Row& row : rows) {
    car->m_ambientColor[0] = 0, car->m_targetAmbientColor[0] = 200;
    car->m_ambientColor[1] = 200, car->m_targetAmbientColor[1] = 0;
    // The gap of 1 is smaller than the smallest step of 9, so this channel must land exactly on 2.
    car->m_ambientColor[2] = 1, car->m_targetAmbientColor[2] = 2;
    car->UpdateCarAmbientColor(row.value);
    EXPECT_NEAR(car->m_ambientColor[0], row.step, 1e-4f) << row.value;
    EXPECT_NEAR(car->m_ambientColor[1], 200 - row.step, 1e-4f) << row.value;
    EXPECT_EQ(car->m_ambientColor[2], 2.0f) << "never passes the target";
  }
}

TEST_F(CarTreeTest, MorphMeshNames) {
  EXPECT_STREQ(BaseCar::GetCarMorphingMeshName(LOD_FULL), "FullRes-mesh-morpher");
  // An unknown level yields an empty string, not null; the string comparison would fail on null.
  EXPECT_STREQ(BaseCar::GetCarMorphingMeshName(eLOD(4)), "");
  char name[24];
  // This form writes into the caller's buffer, which must hold the longest name and its
  // terminator; the driver form below returns a string instead.
  BaseCar::GetCarMorphingSubMeshName(LOD_FULL, CAR_DAMAGE_BACK, name);
  EXPECT_STREQ(name, "FullRes_B-mesh");
  BaseCar::GetCarMorphingSubMeshName(LOD_BOX, CAR_DAMAGE_FRONT, name);
  EXPECT_STREQ(name, "BoxRes_F-mesh");
  // The two parts fail separately: an unknown level drops the prefix and keeps "_F-mesh", while an
  // unknown damage side drops the whole suffix, "-mesh" included.
  BaseCar::GetCarMorphingSubMeshName(eLOD(7), CAR_DAMAGE_FRONT, name);
  EXPECT_STREQ(name, "_F-mesh");
  BaseCar::GetCarMorphingSubMeshName(LOD_HIGH, eCarDamage(2), name);
  EXPECT_STREQ(name, "HiRes");
  EXPECT_STREQ(BaseCar::GetCarMorphingSubMeshName(eMotoDriver(0)), "Driver_Stopped-mesh");
  // Driver poses run from 0 to 11; 12 is the first value past the end.
  EXPECT_STREQ(BaseCar::GetCarMorphingSubMeshName(eMotoDriver(11)), "Driver_RBStep-mesh");
  EXPECT_STREQ(BaseCar::GetCarMorphingSubMeshName(eMotoDriver(12)), "");
}

TEST_F(CarTreeTest, TheSavedStateRingAndTheCrashIndex) {
  RaceCar* car = race(1, CONTROL_AI);
  EXPECT_EQ(car->GetCrashSaveIndex(), 0);  // under 25 ms
  car->m_totalTime = 30;
  EXPECT_EQ(car->GetCrashSaveIndex(), -1);  // nothing saved
  // The ring has 100 slots, so 130 saves overwrite slots 0 to 29 with frames 100 to 129.
  // m_saveIndex names the slot to be written next, and the newest record sits one before it.
  for (int frame = 0; frame < 130; ++frame) {
    car->m_totalTime = frame * 10;
    car->m_position.X = static_cast<float>(frame);
    car->SaveState();
  }
  EXPECT_EQ(car->m_saveIndex, 30);
  EXPECT_EQ(car->GetCurrentSavedIndex(), 29);
  EXPECT_EQ(car->m_savedStates[29].m_position.X, 129.0f);
  // Now 1290: the newest record strictly before 1265 is frame 126 (time 1260), slot 26.
  EXPECT_EQ(car->GetCrashSaveIndex(), 26);
  // One before slot 0 is slot 99, not -1.
  car->m_saveIndex = 0;
  EXPECT_EQ(car->GetCurrentSavedIndex(), 99);
  car->ResetCar();
  // A reset invalidates the saved records, so a crash after it can't go back to a state from
  // before. The lap restarts at 0 while the displayed lap shows 1.
  EXPECT_FALSE(car->m_savedStates[5].m_valid);
  EXPECT_EQ(car->m_currentLap, 0);
  EXPECT_EQ(car->m_displayLap, 1);
}

// Cars that write each frame call into one log.
std::vector<std::string>* g_log = nullptr;
// Without a log nothing is recorded, so calls outside the measured frame leave no trace. The "t"
// suffix is needed because the player's car and the first traffic car both have index 0.
void note(const LogicCar* car, const char* what) {
  if (g_log) g_log->push_back(std::string(what) + " " + std::to_string(car->m_raceIndex) + (car->IsTrafficCar() ? "t" : ""));
}

// Each override notes the call first and then forwards it, so the log holds the order in which the
// steps begin while the real work still runs.
struct LoggedRaceCar : RaceCar {
  LoggedRaceCar(int car, TrackScene* scene, int raceIndex, eControlType type, int* tuning, int sponsor)
      : RaceCar(car, scene, raceIndex, raceIndex == 0, type, raceIndex != 0, false, tuning, sponsor, nullptr, nullptr) {}
  void PreUpdateCar(int dt) override { note(this, "pre"), RaceCar::PreUpdateCar(dt); }
  void UpdateCar(int dt) override { note(this, "update"), RaceCar::UpdateCar(dt); }
  void PostUpdate(int dt) override { note(this, "post"), RaceCar::PostUpdate(dt); }
  void GraphicUpdate(int dt) override { note(this, "graphic"), RaceCar::GraphicUpdate(dt); }
  void ManageCollisions(int ms) override { note(this, "collisions"), RaceCar::ManageCollisions(ms); }
};
struct LoggedTrafficCar : TrafficCar {
  using TrafficCar::TrafficCar;
  void PreUpdateCar(int dt) override { note(this, "pre"), TrafficCar::PreUpdateCar(dt); }
  void UpdateCar(int dt) override { note(this, "update"), TrafficCar::UpdateCar(dt); }
  void PostUpdate(int dt) override { note(this, "post"), TrafficCar::PostUpdate(dt); }
  void GraphicUpdate(int dt) override { note(this, "graphic"), TrafficCar::GraphicUpdate(dt); }
  void ManageCollisions(int ms) override { note(this, "collisions"), TrafficCar::ManageCollisions(ms); }
};

TEST_F(CarTreeTest, OneRaceFrameRunsTheStepsInOrder) {
  loadCentreRoute();
  completeLines();
  LoggedRaceCar a(0, nullptr, 0, CONTROL_PLAYER, nullptr, -1);
  LoggedRaceCar b(0, nullptr, 1, CONTROL_AI, nullptr, -1);
  LoggedTrafficCar t(0, nullptr, 0);
  std::vector<std::string> log;
  // Set once the cars exist, so their construction is not logged.
  g_log = &log;
  kestrtest::RaceFrameDriver frame({&a, &b, &t});
  // The driver's callbacks write to the same log, which fixes their place between the car steps.
  frame.m_trafficAndWeather = [&](int) { log.push_back("traffic"); };
  frame.m_ranks = [&] { log.push_back("ranks"); };
  frame.m_network = [&](int) { log.push_back("network"); };
  a.m_position.X = 5;
  frame.run(33);
  // The log is destroyed before the cars, which were declared earlier, so the global pointer must
  // not outlast the frame.
  g_log = nullptr;
  // Every step runs for all cars before the next step begins; no car gets ahead of the others
  // within a frame.
  const std::vector<std::string> expected = {
      "pre 0",     "pre 1",     "pre 0t",     "update 0",     "update 1",     "update 0t", "traffic", "post 0",
      "post 1",    "post 0t",   "ranks",      "graphic 0",    "graphic 1",    "graphic 0t", "collisions 0",
      "collisions 1", "collisions 0t", "network"};
  EXPECT_EQ(log, expected);
  // The previous position holds the 5 set before the frame, so it was taken before the update
  // moved the car.
  EXPECT_EQ(a.m_previousPosition.X, 5.0f);
}

TEST_F(CarTreeTest, AFrozenCarIsUntouchedAndADisplayCarOnlySpins) {
  loadCentreRoute();
  completeLines();
  RaceCar* frozen = race(1, CONTROL_FROZEN);
  RaceCar* shown = race(2, CONTROL_DISPLAY);
  // Both cars get the same spin and velocity, so any difference afterwards comes from the control
  // type.
  for (RaceCar* car : {frozen, shown}) {
    car->m_position = strova::core::vector3df(100, 0, 200);
    car->m_wheelSpinRate[0] = car->m_wheelSpinRate[1] = 3.0f;
    car->m_velocity = strova::core::vector3df(10, 0, 0);
  }
  const int frozenTime = frozen->m_totalTime;
  kestrtest::RaceFrameDriver frame({frozen, shown});
  // Five frames of 20 ms make 100 ms: the display car's wheel turns 3.0 * 0.1 = 0.3, yet the
  // velocity of 10 moves neither car.
  for (int i = 0; i < 5; ++i) frame.run(20);
  EXPECT_EQ(frozen->m_totalTime, frozenTime);
  EXPECT_EQ(frozen->m_wheelSpinAngle[0], 0.0f);
  EXPECT_EQ(frozen->m_position, strova::core::vector3df(100, 0, 200));
  EXPECT_EQ(shown->m_totalTime, 100);
  EXPECT_NEAR(shown->m_wheelSpinAngle[0], 0.3f, 1e-5f);
  EXPECT_EQ(shown->m_position, strova::core::vector3df(100, 0, 200));
  EXPECT_EQ(shown->m_saveIndex, 0);  // no physics, no saved states
}

// A node that notes its parent whenever a frame registers it.
class RegisteredNode : public strova::scene::ISceneNode {
 public:
  // The type is passed in so that one class can serve as the light and as the car's node.
  RegisteredNode(int id, uint32_t type) : ISceneNode(id), m_type(type) {}
  bool onRegisterSceneNode() override {
    parents.push_back(getParent());
    return true;
  }
  void render(void*) override {}
  const strova::core::aabbox3df& getBoundingBox() const override { return m_box; }
  uint32_t getType() const override { return m_type; }
  std::vector<strova::scene::ISceneNode*> parents;

 private:
  uint32_t m_type;
  strova::core::aabbox3df m_box;
};

TEST_F(CarTreeTest, RenderBorrowsTheScenesLightAndGivesItBack) {
  strova::scene::CSceneManager* smgr = Game::s_pInstance->m_pSceneManager;
  ASSERT_NE(smgr, nullptr);
  strova::scene::CCameraSceneNode* camera = new strova::scene::CCameraSceneNode(
      -1, strova::core::vector3df(0, 0, -10), strova::core::vector3df(0, 0, 0), false);
  smgr->getRootSceneNode()->addChild(camera);
  // The parent keeps its own reference, so this one can be given up and the pointer stays usable.
  // The other nodes added below follow the same pattern.
  camera->drop();
  smgr->setActiveCamera(camera);
  // The scene's light sits below another node of the scene; the car is not in the scene.
  strova::scene::ISceneNode* world = new strova::scene::CEmptySceneNode(2);
  smgr->getRootSceneNode()->addChild(world);
  world->drop();
  RegisteredNode* light = new RegisteredNode(3, strova::scene::ESNT_LIGHT);
  world->addChild(light);
  light->drop();
  RaceCar* car = race(1, CONTROL_DISPLAY);
  RegisteredNode* carNode = new RegisteredNode(1, strova::scene::ESNT_EMPTY);
  // Assigned without adding it to the scene, so any registration of this node must come from
  // Render().
  car->m_node = carNode;

  car->Render();
  // The frame drew the car's subtree alone, the light under the car while it was drawn.
  EXPECT_EQ(carNode->parents.size(), 1u);
  // Registered once, and below the car's node: the light was moved there for the drawing. The next
  // check shows it back at its old parent.
  EXPECT_EQ(light->parents, std::vector<strova::scene::ISceneNode*>{carNode});
  EXPECT_EQ(light->getParent(), world);
  EXPECT_TRUE(carNode->getChildren().empty());

  // Without a light in the scene the car is drawn alone.
  light->remove();
  car->Render();
  // The count keeps adding up, so 2 means one more drawing after the first.
  EXPECT_EQ(carNode->parents.size(), 2u);
  EXPECT_TRUE(carNode->getChildren().empty());
  smgr->setActiveCamera(nullptr);
  world->remove();
}

TEST_F(CarTreeTest, TheLogicFrameCountsItsTimersAndTheLineSide) {
  loadCentreRoute();
  completeLines();
  RaceCar* car = race(1, CONTROL_AI);
  // Off the line by 5 % of the point's vector, so the car has a clear side to be on.
  car->m_position = track.centre()[3] * 0.95f;  // inside the loop
  car->SetNavLineIndex(0, true);
  car->m_splineChangeTimer = 30;
  Game::GetStateStack()->m_currentMenu = eMenus(28);
  car->LogicCar::UpdateCar(20);
  // Computed after the update because the step may have changed the target point. A distance of
  // exactly 0 counts as side 1.
  const float side = Game::GetNavLineMgr()->GetDistanceToNavLine(0, car->m_targetNavPoint, car->m_position);
  EXPECT_EQ(car->m_lineSide, side >= 0 ? 1 : -1);
  EXPECT_EQ(car->m_racingTime, 20);
  EXPECT_EQ(car->m_totalTime, 20);
  EXPECT_EQ(car->m_splineChangeTimer, 10);
  EXPECT_EQ(car->m_stepMs, 20);
  // Leaving the racing menu stops the racing time at 20, but the spline timer runs on: 10 less 20
  // ends at 0, not at -10.
  Game::GetStateStack()->m_currentMenu = eMenus(27);
  car->LogicCar::UpdateCar(20);
  EXPECT_EQ(car->m_racingTime, 20);
  EXPECT_EQ(car->m_splineChangeTimer, 0);
}

TEST_F(CarTreeTest, WheelsSpinWithTheGroundOrFastWhenCrashed) {
  RaceCar* car = race(1, CONTROL_AI);
  const float radius = car->m_attributes[102];
  car->m_steeringAngle = 0.2f;
  car->m_frontWheelSpin = 10, car->m_rearWheelSpin = 12;
  // The spins are given without direction; a negative speed turns them round, so 10 becomes -10 /
  // radius. Steering reaches the wheels with its sign reversed in either direction.
  car->m_speed = -20;
  car->UpdateWheels();
  EXPECT_EQ(car->m_wheelSteerAngle, -0.2f);
  EXPECT_FLOAT_EQ(car->m_wheelSpinRate[0], -10 / radius);
  EXPECT_FLOAT_EQ(car->m_wheelSpinRate[1], -12 / radius);
  car->m_speed = 20;
  car->UpdateWheels();
  EXPECT_FLOAT_EQ(car->m_wheelSpinRate[1], 12 / radius);
  car->m_crashType = 1;
  car->UpdateWheels();
  EXPECT_EQ(car->m_wheelSpinAngle[0], 10.0f);
  EXPECT_EQ(car->m_wheelSpinRate[0], 15.0f);
  EXPECT_TRUE(car->m_displayFlags & BaseCar::DISPLAY_WHEEL_SPIN_FORCED);
  // The first crashed call set angle 10, rate 15 and the forced flag. A changed angle that
  // survives the next call shows that the values are not written again each frame, which would
  // keep the wheel from turning.
  car->m_wheelSpinAngle[0] = 3;
  car->UpdateWheels();
  EXPECT_EQ(car->m_wheelSpinAngle[0], 3.0f);  // set once per crash
}

}  // namespace
