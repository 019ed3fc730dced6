// Installs the chase camera as the car physics' camera shakes (seam::CarCamera). The
// camera installs it when one is made. Render thread only.
#pragma once

void InstallCameraCarShakes();
