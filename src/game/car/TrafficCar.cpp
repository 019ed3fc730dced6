#include "game/car/TrafficCar.h"

TrafficCar::TrafficCar(int modelIndex, TrackScene* scene, int poolIndex)
    : LogicCar(CARTYPE_TRAFFIC, modelIndex, scene, poolIndex, CONTROL_AI, nullptr, -1) {}
