// The navigation lines' view of the track's collision: floor and wall rays answered by
// the current collision manager (CCollisionManager::s_pInstance). Without a manager the
// rays find nothing, said once in the log until a manager is there again.
//
//   Game::GetNavLineMgr()->SetCollision(&TrackCollisionForNavLines());   // the hub
#pragma once

#include "game/world/NavLineCollision.h"

NavLineCollision& TrackCollisionForNavLines();
