// Installs the game camera as the listener of the 3D sounds (SoundManager::ListenerFrame of
// sound/SoundManager.h): the current scene's camera node. The camera installs it when one
// is made. Render thread only.
#pragma once

void InstallCameraListener();
