/*
 * Row order is the surface group number, so moving a row renumbers surfaces: "grass" is 2 and
 * "killzone" is 14.
 */
#include "game/collision/TriangleSection.h"

const char* const MATERIAL_NAMES[MATERIAL_NAME_COUNT] = {
    "velmora", "brick", "grass", "sand",  "snow",           "ice", "apron",    "gravel",
    "thicksnow", "mud", "wood",  "air",   "bahamas_tunnel", "",    "killzone",
};
