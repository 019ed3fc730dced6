/*
 * Holds the fixed table of menu camera set-ups and finds the animated move between two of them. A
 * row's position is its number, and transition rows name both their ends by those numbers, so rows
 * and links have to change together. GetTransition scans the table in order and returns a pointer
 * into it; nothing here is written at run time.
 */
#include "menu/CameraInfo.h"

namespace {

const char kCam[] = "camera02_node";
const char kUp[] = "Camera02_UpNode";
const char kScriptCam[] = "getCSCamFromScript";
const char kScriptAnim[] = "getCSAnimFromScript";

}  // namespace

// Counting from 0, the idle cameras are rows 1 to 9 and the transitions start at row 16. Animation
// names skip numbers but rows do not: camera02_idle07 is row 5. Inserting a row above another
// shifts every later number and breaks the links.
const sCameraInfo aCamInfoData[CAMERA_INFO_COUNT] = {
    {0, nullptr, nullptr, nullptr, false, 0, 0},
    // The idle cameras of the front-end garage.
    {1, kCam, "camera02_idle01", kUp, false, 0, 0},
    {1, kCam, "camera02_idle02", kUp, true, 0, 0},
    {1, kCam, "camera02_idle03", kUp, true, 0, 0},
    {1, kCam, "camera02_idle04", kUp, true, 0, 0},
    {1, kCam, "camera02_idle07", kUp, true, 0, 0},
    {1, kCam, "camera02_idle08", kUp, true, 0, 0},
    {1, kCam, "camera02_idle10", kUp, true, 0, 0},
    {1, kCam, "camera02_idle12", kUp, true, 0, 0},
    {1, kCam, "camera02_idle14", kUp, true, 0, 0},
    {2, "CameraNewGarage_UpNode", nullptr, nullptr, false, 0, 0},
    {3, nullptr, nullptr, nullptr, false, 0, 0},
    {6, nullptr, nullptr, nullptr, false, 0, 0},
    {1, kScriptCam, kScriptAnim, nullptr, false, 0, 0},
    {1, kScriptCam, kScriptAnim, nullptr, false, 0, 0},
    {9, "PreviewCam_node", "trackpreview", nullptr, false, 0, 0},
    // The moves between the garage cameras.
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim01", kUp, false, 1, 2},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim02", kUp, false, 2, 3},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim06", kUp, false, 2, 5},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim18", kUp, false, 2, 8},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim16", kUp, false, 2, 6},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim05", kUp, false, 3, 2},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim03", kUp, false, 3, 4},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim04", kUp, false, 4, 3},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim15", kUp, false, 5, 2},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim19", kUp, false, 8, 2},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim17", kUp, false, 6, 2},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim07", kUp, false, 5, 6},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim08", kUp, false, 6, 5},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim09", kUp, false, 5, 7},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim10", kUp, false, 7, 5},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim11", kUp, false, 5, 8},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim12", kUp, false, 8, 5},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim13", kUp, false, 5, 9},
    {CAMERA_TYPE_TRANSITION, kCam, "camera02_anim14", kUp, false, 9, 5},
};

const sCameraInfo* sCameraInfo::GetTransition(int lastCamInfo) const {
  // The subtraction gives a row number only for an element of aCamInfoData, so this must not be
  // called on a copy.
  const int self = static_cast<int>(this - aCamInfoData);
  for (const sCameraInfo& row : aCamInfoData) {
    // Moves are one-way: row 5 asked with 2 finds camera02_anim06, row 2 asked with 5 finds
    // camera02_anim15. Without the type test, row 0 asked with 0 would match its own zero ends.
    if (row.camType == CAMERA_TYPE_TRANSITION && row.toRow == self && row.fromRow == lastCamInfo) return &row;
  }
  return nullptr;
}
