// The menu cameras: per row the camera node and animation that a menu's camera is set up
// with, and the animated moves between two of them (rows of camera type -2). The menu
// table names a row per menu; the camera looks for a move from the previous menu's row
// to the new one with GetTransition and uses the new row itself when there is none.
#pragma once

enum { CAMERA_INFO_COUNT = 35, CAMERA_TYPE_TRANSITION = -2 };

struct sCameraInfo {
  int camType;             // eCameraType of the set-up; -2 a transition; 0 the empty row
  const char* nodeName;    // camera node, or "getCSCamFromScript"
  const char* animName;    // camera animation, or "getCSAnimFromScript"
  const char* upNodeName;  // the node that gives the up vector
  bool setUpFlag;          // last argument of the camera's set-up
  int fromRow;             // transitions: the row left
  int toRow;               // transitions: the row reached

  // The first transition row that leaves lastCamInfo (the camera row of the previous
  // menu, Camera::s_pLastCamInfo) and reaches this row; null when none.
  const sCameraInfo* GetTransition(int lastCamInfo) const;
};

extern const sCameraInfo aCamInfoData[CAMERA_INFO_COUNT];
