// Per-class resets behind JavaCallbacksResetForTests.
#pragma once

void QZGameResetForTests();
void GameRendererResetForTests();
void QZMediaPlayerResetForTests();
void QZResLoaderResetForTests();
