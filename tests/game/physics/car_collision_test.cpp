// Cars against cars and walls: hard hits, heading angles, the recent-car ages, head-on
// tests, damage zones, wall-impact thresholds, crash launches (the player's wall crash,
// the traffic push), crash mode's end, car pairs with a shield, and crash animations.
#include <gtest/gtest.h>

#include <cmath>

#include "CarPhysicsFixture.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"

using strova::core::vector3df;
using strova::scene::ISceneNode;

namespace {

const float PI_F = 3.1415927f;

// A body that answers as a traffic car, as the traffic car class does.
struct TrafficBody : PhysicCar {
  TrafficBody() : PhysicCar(0, CONTROL_AI, CARTYPE_RACE, nullptr, -1) {}
  bool IsTrafficCar() const override { return true; }
};

struct CarCollisionTest : kestrtest::CarPhysicsTest {
  PhysicCar* at(const vector3df& p, float yaw, eControlType control = CONTROL_AI, bool player = false) {
    PhysicCar* car = make(control, player);
    place(car, p, yaw);
    return car;
  }
  static LogicCar* logic(PhysicCar* car) { return reinterpret_cast<LogicCar*>(car); }
};

}  // namespace

TEST_F(CarCollisionTest, BigHitScalesTheLocalVelocity) {
  PhysicCar* car = at(vector3df(0, 0, 0), 0);
  car->SetPhysicsTimeFactor(33);
  const struct {
    float angle, dv, speed;
    int timer;
    float factor;
  } cases[] = {
      {-170, 10, 20, 0, 1 - 0.275f},  // from the front: 1 - 10 / 20 x 0.55
      {10, 10, 20, 0, 1 + 0.275f},    // from behind
      {90, 10, 20, 0, 1 - 0.05f * 0.033f},
      {-170, 30, 20, 200, 1},         // a hard hit while the timer runs: f = 0
      {-170, 10, 1, 0, 1},            // too slow: nothing
  };
  for (const auto& c : cases) {
    car->m_localVelocity.set(1, 2, 4);
    car->m_speed = c.speed;
    car->m_hardHitTimerMs = c.timer;
    CCollisionManager::BigHit(car, c.angle, c.dv);
    EXPECT_FLOAT_EQ(car->m_localVelocity.Z, 4 * c.factor) << c.angle << " " << c.dv;
    EXPECT_FLOAT_EQ(car->m_localVelocity.X, 1 * c.factor);
  }
  car->m_hardHitTimerMs = 0;
  car->m_speed = 50;
  CCollisionManager::BigHit(car, 0, 30);
  EXPECT_EQ(car->m_hardHitTimerMs, 500);
}

TEST_F(CarCollisionTest, LocalCarAngleRunsFromZeroToTwoPi) {
  PhysicCar* car = at(vector3df(0, 0, 0), PI_F);  // forward (0, 0, -1)
  ASSERT_NEAR(car->GetLocalToWorldVec(vector3df(0, 0, 1)).Z, -1, 1e-6);
  PhysicCar* plain = at(vector3df(0, 0, 0), 0);
  const struct {
    vector3df direction;
    float angle;
  } cases[] = {{vector3df(0, 0, -1), 0}, {vector3df(1, 0, 0), PI_F / 2}, {vector3df(-1, 0, 0), 3 * PI_F / 2}};
  // GetLocalToWorldVec (0, 0, -1) of the unturned car is (0, 0, -1).
  for (const auto& c : cases)
    EXPECT_NEAR(CCollisionManager::GetLocalCarAngle(c.direction, *plain), c.angle, 1e-5) << c.angle;
  (void)car;
}

TEST_F(CarCollisionTest, RecentCarsAgeFromTheFirstTouchAndLeaveAt1500) {
  PhysicCar* car = at(vector3df(0, 0, 0), 0);
  PhysicCar* other = at(vector3df(500, 0, 0), 0);
  int frames = 0;
  for (int frame = 0; frame < 20; ++frame) {
    if (frame == 0 || frame == 5 || frame == 9) car->AddCollidedCar(logic(other));
    car->ManageCollisions(100);
    ++frames;
    if (frame == 9) {
      ASSERT_EQ(car->m_recentCars.size(), 1u);
      EXPECT_EQ(car->m_recentCars.begin()->second, 1000);  // counted from the first touch
    }
    if (car->m_recentCars.empty()) break;
  }
  // Aged 1500 after fifteen frames; the frame after finds it at 1500 and removes it.
  EXPECT_EQ(frames, 16);
  EXPECT_EQ(car->m_lastCollidedCar, logic(other));
  EXPECT_TRUE(car->IsFrameCarCollision(logic(other)));
  cars.player = other;
  EXPECT_FALSE(car->IsPlayerInMostRecentCollision());
  car->AddCollidedCar(logic(other));
  EXPECT_TRUE(car->IsPlayerInMostRecentCollision());
}

TEST_F(CarCollisionTest, HeadOnNeedsBothFrontsAndMoreThan135Degrees) {
  const struct {
    float degrees;
    bool headOn;
  } cases[] = {{136, true}, {135, false}, {180, true}};
  for (const auto& c : cases) {
    PhysicCar* a = at(vector3df(0, 0, 0), 0);
    PhysicCar* b = at(vector3df(0, 0, 300), c.degrees * PI_F / 180);
    a->m_collisionFlags = b->m_collisionFlags = PhysicCar::COLLISION_EDGE_FRONT;
    EXPECT_EQ(a->IsHeadOnCollision(b), c.headOn) << c.degrees;
    b->m_collisionFlags = PhysicCar::COLLISION_EDGE_POS;
    EXPECT_FALSE(a->IsHeadOnCollision(b));
  }
}

TEST_F(CarCollisionTest, DamageRisesByZoneAndNeverFalls) {
  DeviceConfig::s_useCarMorphMesh = true;
  PhysicCar* car = at(vector3df(0, 0, 0), 0);
  car->m_carFeatures |= PhysicCar::FEATURE_MORPH_DAMAGE;
  car->UpdateDamageWeight(0, 0.2f);
  const struct {
    uint32_t flags;
    float strength;
    float front, rear;
  } cases[] = {
      {PhysicCar::COLLISION_CORNER_FRONT_POS, 75, 0.5f, 0},                              // 0.2 -> 0.5
      {PhysicCar::COLLISION_EDGE_FRONT | PhysicCar::COLLISION_EDGE_NEG, 30, 0.5f, 0},    // weaker: kept
      {PhysicCar::COLLISION_EDGE_POS, 300, 0.5f, 0},                                     // a pure side hit
      {PhysicCar::COLLISION_EDGE_BACK, 90, 0.5f, 0.6f},
      {PhysicCar::COLLISION_EDGE_FRONT, 300, 1.0f, 0.6f},                                // capped at 1
  };
  for (const auto& c : cases) {
    car->m_collisionFlags = c.flags;
    car->m_impactStrength = c.strength;
    car->SetCarDamage();
    EXPECT_FLOAT_EQ(car->m_damage[0], c.front) << c.flags;
    EXPECT_FLOAT_EQ(car->m_damage[1], c.rear) << c.flags;
  }
  DeviceConfig::s_useCarMorphMesh = false;
  car->m_collisionFlags = PhysicCar::COLLISION_EDGE_BACK;
  car->m_impactStrength = 150;
  car->SetCarDamage();
  EXPECT_FLOAT_EQ(car->m_damage[1], 0.6f);
}

TEST_F(CarCollisionTest, WallImpactThresholdsByCar) {
  const struct {
    bool player;
    int sinceCollision;
    float speed, angle;
    int crash;
  } cases[] = {
      {true, 9999, 146, 0, 1}, {true, 9999, 144, 0, 0},    // the player: 145
      {false, 9999, 136, 0, 1}, {false, 9999, 134, 0, 0},  // others: 135
      {false, 500, 126, 1.2f, 1},                           // just hit by a car: 125 on the whole speed
      {true, 9999, 300, 1.2f, 0},                           // the normal part is what counts
  };
  for (const auto& c : cases) {
    PhysicCar* car = at(vector3df(0, 0, 0), 0, c.player ? CONTROL_PLAYER : CONTROL_AI, c.player);
    car->SetPhysicsTimeFactor(33);
    car->m_speed = 100;
    car->m_msSinceCollision = c.sinceCollision;
    car->NoteWallImpact(c.speed, c.angle);
    EXPECT_EQ(car->m_crashType, c.crash) << c.player << " " << c.speed;
    EXPECT_FLOAT_EQ(car->m_impactStrength, c.speed * 0.1f);
    EXPECT_TRUE(car->m_collisionFlags & PhysicCar::COLLISION_TESTED);
  }
  // Scraping gathers at most 3 x ms a step: others crash past 550.
  PhysicCar* car = at(vector3df(0, 0, 0), 0);
  car->SetPhysicsTimeFactor(33);
  car->m_speed = 100;
  int steps = 0;
  while (car->m_crashType == 0 && steps < 100) {
    car->NoteWallImpact(50, 0.5f);
    ++steps;
  }
  EXPECT_EQ(car->m_crashType, CRASH_WALL_SCRAPE);
  EXPECT_EQ(steps, 8);  // at least 2.2 x 33 = 72.6 a step
}

TEST_F(CarCollisionTest, ThePlayersWallCrashGetsNeitherPushNorSpin) {
  PhysicCar* car = at(vector3df(0, 0, 0), 0, CONTROL_PLAYER, true);
  car->SetPhysicsTimeFactor(33);
  car->m_speed = 150;
  car->m_velocity.set(0, 0, 3000);
  car->m_crashType = CRASH_WALL_HIT;
  car->m_wallResult.m_normal.set(0, 0, -1);
  car->m_wallResult.m_point.set(0, 50, 200);
  Game::s_nTrueDT = 33;
  car->ManageCollisions(33);
  EXPECT_TRUE(car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE);
  EXPECT_EQ(car->m_decayingForce, vector3df(0, 0, 0));
  EXPECT_EQ(car->m_decayingTorque, vector3df(0, 0, 0));
  EXPECT_EQ(car->m_crashDirection, vector3df(0, 0, 1));
  EXPECT_FLOAT_EQ(car->m_crashPoint.Z, 220);
  // An AI car in the same crash is pushed along the wall and spun.
  PhysicCar* ai = at(vector3df(0, 0, 0), 0.3f);
  ai->SetPhysicsTimeFactor(33);
  ai->m_speed = 150;
  ai->m_velocity.set(900, 0, 3000);
  ai->m_crashType = CRASH_WALL_HIT;
  ai->m_lineSide = 1;
  ai->m_wallResult.m_normal.set(0, 0, -1);
  ai->ManageCollisions(33);
  EXPECT_NE(ai->m_decayingForce.X, 0);
  EXPECT_NE(ai->m_decayingTorque, vector3df(0, 0, 0));
  EXPECT_GT(ai->m_velocity.Y, 0);
}

TEST_F(CarCollisionTest, ATrafficCarHitByThePlayersCarCrashIsPushedBack) {
  Game::s_nTrueDT = 40;
  PhysicCar* player = at(vector3df(0, 0, -400), 0, CONTROL_PLAYER, true);
  player->m_crashType = CRASH_CAR;
  TrafficBody traffic;
  traffic.PhysicSetup(vector3df(0, 0, 0), vector3df(0, 0.4f, 0), false, true);
  traffic.SetPhysicsTimeFactor(40);
  traffic.m_velocity.set(300, 0, 1200);
  traffic.m_crashType = CRASH_TAKEDOWN;
  traffic.m_lastCollidedCar = logic(player);
  player->m_speed = 180;
  // P = 10 (d . H) H with d = t x the second's displacement and H the player's backward.
  const vector3df H = player->GetBackward();
  const vector3df d = traffic.ComputePhysicDisplacementOneSecond(1) * 0.04f;
  const vector3df P = H * (10 * d.dotProduct(H));
  ASSERT_NE(P.Z, 0);
  traffic.CrashCar();
  EXPECT_NEAR(traffic.m_decayingForce.X, -20.2f * P.X, 1e-2);
  EXPECT_NEAR(traffic.m_decayingForce.Z, -20.2f * P.Z, 1e-2);
  // Its speed is the player's (at most 250) and it stays down.
  EXPECT_FLOAT_EQ(traffic.m_speed, 180);
  EXPECT_TRUE(traffic.m_crashFallLocked);
  EXPECT_EQ(traffic.m_velocity, vector3df(0, 0, 0));
  Game::s_nTrueDT = 0;
}

TEST_F(CarCollisionTest, CrashModeEndsWithItsTimer) {
  PhysicCar* car = at(vector3df(0, 0, 0), 0);
  car->m_speed = 120;
  car->m_crashType = CRASH_CAR;
  car->ManageCollisions(16);
  ASSERT_TRUE(car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE);
  car->m_crashTimer = 100;
  car->ManageCollisions(60);
  EXPECT_TRUE(car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE);
  car->ManageCollisions(60);
  EXPECT_FALSE(car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE);
  EXPECT_TRUE(car->m_prevCollisionFlags & PhysicCar::COLLISION_CRASH_ENDED);
  EXPECT_EQ(car->m_crashType, 0);
  EXPECT_EQ(car->m_crashTimer, 0);
}

TEST_F(CarCollisionTest, AShieldedCarGivesOnlyTheOtherItsImpact) {
  PhysicCar* a = at(vector3df(0, 0, 0), 0);
  PhysicCar* b = at(vector3df(0, 0, 300), PI_F);
  for (PhysicCar* car : {a, b}) {
    car->SetPhysicsTimeFactor(33);
    car->m_previousPosition = car->m_position;
    car->m_localVelocity.set(0, 0, 10);
    car->m_speed = 60;
    car->m_velocity = car->GetLocalToWorldVec(vector3df(0, 0, 920));
  }
  b->m_speed = 20;
  cars.invincible.insert(a);
  ASSERT_TRUE(a->CollideWithCar(b));
  EXPECT_EQ(a->m_impactStrength, 0);
  EXPECT_GT(b->m_impactStrength, 0);
  EXPECT_FLOAT_EQ(a->m_localVelocity.Z, 10);  // no hard hit for the shielded car
  EXPECT_NE(b->m_localVelocity.Z, 10);
  // Pushed apart along the line between them.
  EXPECT_LT(a->m_position.Z, 0);
  EXPECT_GT(b->m_position.Z, 300);
  EXPECT_TRUE(a->m_collisionFlags & PhysicCar::COLLISION_EDGE_FRONT);
  EXPECT_TRUE(b->m_collisionFlags & PhysicCar::COLLISION_EDGE_FRONT);
  EXPECT_TRUE(a->IsHeadOnCollision(b));
}

namespace {

// Crash scenes built as plain nodes: all with the "Crash_car" node but the second.
struct CrashScenesDouble : CrashSceneBuilder {
  int built = 0;
  ISceneNode* BuildScene(const char* name) override {
    ++built;
    ISceneNode* scene = kestrtest::groupNode(name);
    if (std::string(name) != "crash_anim_frontal_a_2.bdae") kestrtest::attach(scene, kestrtest::groupNode("Crash_car"));
    return scene;
  }
};

// Each car's scene node under one track node.
struct NodeLayer : kestrtest::CarLayerDouble {
  std::map<PhysicCar*, ISceneNode*> nodes;
  ISceneNode* CarNode(PhysicCar* car) override { return nodes.count(car) ? nodes[car] : nullptr; }
};

}  // namespace

TEST_F(CarCollisionTest, CrashAnimationsCarryTheCarNodeAndNeedCrashCar) {
  CrashScenesDouble scenes;
  SetCrashSceneBuilder(&scenes);
  NodeLayer layer;
  SetCarLayer(&layer);
  ISceneNode* track = kestrtest::groupNode("track");
  PhysicCar* car = at(vector3df(100, 0, 0), 0);
  PhysicCar* player = at(vector3df(0, 0, 0), 0, CONTROL_PLAYER, true);
  for (PhysicCar* c : {car, player}) {
    layer.nodes[c] = kestrtest::groupNode("car");
    kestrtest::attach(track, layer.nodes[c]);
  }
  ISceneNode* node = layer.nodes[car];
  EXPECT_EQ(scenes.built, 2 * CRASH_ANIM_COUNT);
  car->StartCrashAnim(1, false);  // the scene without "Crash_car": not played
  EXPECT_EQ(car->m_crashAnim, -1);
  EXPECT_EQ(node->getParent(), track);
  car->StartCrashAnim(5, true);
  EXPECT_EQ(car->m_crashAnim, 5);
  EXPECT_STREQ(node->getParent()->getName(), "Crash_car");
  EXPECT_FLOAT_EQ(node->getScale().X, -1);
  car->StopCrashAnim();
  EXPECT_EQ(car->m_crashAnim, -1);
  EXPECT_EQ(node->getParent(), track);
  EXPECT_FLOAT_EQ(node->getScale().X, 1);
  // The step stops a running animation.
  car->StartCrashAnim(5, false);
  car->UpdatePhysics(0, false);
  EXPECT_EQ(car->m_crashAnim, -1);
  // Head-on: r then t are drawn; r 1 gives the player frontal a (t), the other frontal b.
  PhysicCar::SetRandomSeed(99);
  uint32_t seed = 99;
  auto draw = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 16) % static_cast<unsigned>(hi - lo + 1));
  };
  const int r = draw(0, 1), t = draw(0, 3);
  player->HeadOnCrash(car);
  const int mine = r == 1 ? t : t + 4, theirs = r == 1 ? t + 4 : t;
  EXPECT_EQ(player->m_crashAnim, mine == 1 ? -1 : mine) << r << " " << t;
  EXPECT_EQ(car->m_crashAnim, theirs == 1 ? -1 : theirs);
  player->StopCrashAnim();
  car->StopCrashAnim();
  EXPECT_EQ(layer.nodes[player]->getParent(), track);
  track->drop();
  SetCarLayer(&cars);
  SetCrashSceneBuilder(nullptr);
}

TEST_F(CarCollisionTest, WallPredictionTakesTheCornerRayWithTheLongestPush) {
  PhysicCar* ai = at(vector3df(39300, 0, 0), 1.5707964f + 0.1f);
  PhysicCar* player = at(vector3df(0, 0, 0), 0, CONTROL_PLAYER, true);
  // Prediction once the move leaves the body's own box (the player's: a cube of its
  // smallest horizontal extent).
  EXPECT_FALSE(ai->UseWallCollisionPrediction(vector3df(150, 0, 0)));
  EXPECT_TRUE(ai->UseWallCollisionPrediction(vector3df(900, 0, 0)));
  EXPECT_TRUE(player->UseWallCollisionPrediction(vector3df(0, 0, 180)));
  EXPECT_FALSE(player->UseWallCollisionPrediction(vector3df(0, 0, 170)));

  const vector3df d(1000, 0, 0);
  ai->m_collisionFlags = 0;
  ASSERT_TRUE(ai->UpdateWallCollisionPrediction(d, false));
  // The wall is the plane x = 40000 facing -x: each ray's push is how far its end lies
  // beyond it; the strictly longest wins, the earlier ray on ties.
  int best = -1;
  float longest = -1;
  for (int i = 0; i < 4; ++i) {
    const strova::core::line3df& ray = ai->m_predictionRays[i];
    EXPECT_NEAR(ray.end.X - ray.start.X, 1000, 1e-3);
    const float push = ray.end.X - 40000;
    if (push > 0 && push > longest) {
      longest = push;
      best = i;
    }
  }
  ASSERT_GE(best, 0);
  const uint32_t bits[4] = {0x1, 0x2, 0x4, 0x8};
  EXPECT_EQ(ai->m_collisionFlags & 0xf, bits[best]);
  EXPECT_NEAR(ai->m_collidable.m_wallPrediction.m_push.X, -longest, 1e-2);
  EXPECT_EQ(ai->m_collidable.m_wallPrediction.m_push.Y, 0);
  // Nothing ahead: no hit, no bit.
  ai->m_collisionFlags = 0;
  EXPECT_FALSE(ai->UpdateWallCollisionPrediction(vector3df(-1000, 0, 0), false));
  EXPECT_EQ(ai->m_collisionFlags & 0xf, 0u);
}

TEST_F(CarCollisionTest, CarsPushedApartShareOneWallCorrection) {
  // a stands 5 units from the wall (x = 40000, facing -x); b overlaps it by 26 from the
  // inside: the push would drive a into the wall, so both move back by a's correction.
  PhysicCar* a = at(vector3df(40000 - 88 - 5, 0, 0), 0);
  PhysicCar* b = at(vector3df(40000 - 88 - 5 - 150, 0, 0), 0);
  for (PhysicCar* car : {a, b}) {
    car->SetPhysicsTimeFactor(33);
    car->m_previousPosition = car->m_position;
  }
  const float bBefore = b->m_position.X;
  ASSERT_TRUE(a->CollideWithCar(b));
  EXPECT_LE(a->m_position.X + 88, 40000 + 0.05f);  // not into the wall
  // Separated by the overlap and the margin: 176 - 150 + 8 = 34, all of it towards -x.
  EXPECT_NEAR(a->m_position.X - b->m_position.X, 150 + 34, 0.05f);
  EXPECT_LT(b->m_position.X, bBefore - 25);
  EXPECT_TRUE(a->m_collisionFlags & (PhysicCar::COLLISION_EDGE_POS | PhysicCar::COLLISION_EDGE_NEG));
}
