// Installs the chase camera as the car physics' camera shakes (CarCameraShakes of
// physics/CarBodyNeighbours.h). The camera installs it when one is made. Render thread only.
#pragma once

void InstallCameraCarShakes();
