/*
 * Answers the physics body's questions about controls, cars and the scene through a single object
 * without state, which InstallCarLayer registers. Questions about a control read its settings or
 * input, and those about a body or the scene first find the real type by a run-time cast. If the
 * control is null or the cast fails, the answer is -1, 0, false or null, so callers must accept
 * those values.
 */
#include "game/car/LogicCarLayer.h"

#include "game/car/CarControl.h"
#include "game/car/RaceCar.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/scene/TrackScene.h"
#include "platform/hub/Game.h"

namespace {

class LogicCarLayer : public CarLayer {
 public:
  int SteeringScheme(CarControl* control) override { return control ? control->m_settings.m_steeringType : -1; }
  uint32_t ButtonBits(CarControl* control) override {
    // Lets only bits 1 to 3 through: flags of 0x1f become 0xe.
    return control ? static_cast<uint32_t>(control->m_inputFlags) & 0xeu : 0u;
  }
  float MaxSteeringAngle(CarControl* control) override { return control ? control->GetMaxSteeringAngle() : 0.0f; }
  bool AutomaticReverse(CarControl* control) override { return control && control->m_settings.m_throttleType == 2; }
  // PhysicCar is the second base, so this conversion may shift the address; a raw pointer cast
  // would not be equivalent.
  PhysicCar* BodyOf(LogicCar* car) override { return car; }
  LogicCar* LogicOf(PhysicCar* body) override { return dynamic_cast<LogicCar*>(body); }
  PhysicCar* PlayerCar() override {
    TrackScene* track = dynamic_cast<TrackScene*>(Game::GetScene());
    return track ? track->GetPlayerCar() : nullptr;
  }
  bool IsInvincibleVSOtherCar(PhysicCar* body, PhysicCar* other) override {
    RaceCar* car = dynamic_cast<RaceCar*>(body);
    return car && car->IsInvincibleVSOtherCar(other);
  }
  bool RivalHitFlagged(PhysicCar* body) override {
    RaceCar* car = dynamic_cast<RaceCar*>(body);
    return car && car->m_rammedByAggressive;
  }
  strova::scene::ISceneNode* CarNode(PhysicCar* body) override {
    LogicCar* car = dynamic_cast<LogicCar*>(body);
    return car ? car->m_node : nullptr;
  }
  // The race scene's dropped-RPM flag, raised while the engine sound falls after a shift.
  bool HoldsGearClock() override {
    TrackScene* scene = dynamic_cast<TrackScene*>(Game::GetScene());
    return scene && scene->m_isRpmDropped;
  }
};

LogicCarLayer s_layer;

}  // namespace

void InstallCarLayer() { SetCarLayer(&s_layer); }
