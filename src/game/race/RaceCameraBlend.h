// The race camera blends from where its engine camera node stands now: the node's field
// of view (degrees), the camera's roll, and the node's position and target relative to a
// car, in the car's local axes. The crash, takedown and jump pages end with it.
#pragma once

class Camera;
class RaceCar;

void BlendFromCameraNode(Camera* camera, RaceCar* car, int durationMs);
