/*
 * Holds the default rewards and message of each scripted event, read by ScriptManager with the
 * event number as index, so the order of the rows matters.
 */
#include "game/objects/ScriptManager.h"

namespace {
// The shift binds before the or: index 5 gives 851968 + 5 = 851973.
constexpr int32_t message(int index) { return 13 << 16 | index; }
}  // namespace

// The last row's -1 makes FireScriptedEvent show a single space instead of looking up a string.
const sScriptEventData aScriptEventData[SCRIPT_EVENT_COUNT] = {
    {1500, 50, true, message(0)},   {1500, 100, true, message(1)}, {500, 15, true, message(2)},
    {1000, 33, true, message(3)},   {250, 6, true, message(4)},     {25000, 0, true, message(5)},
    {15000, 0, true, message(6)},   {10000, 0, true, message(7)},   {500, 0, false, message(8)},
    {1000, 16, false, message(9)},  {1000, 16, true, message(10)},  {2000, 12, true, message(11)},
    {20, 20, true, message(12)},    {620, 40, true, message(13)},   {250, 16, true, message(14)},
    {150, 10, true, message(15)},   {1, 0, true, message(16)},      {5, 10, true, message(17)},
    {150, 3, true, message(18)},    {100, 0, true, message(19)},    {-20, 0, true, message(20)},
    {-500, 0, true, message(21)},   {5000, 0, false, message(22)},  {2000, 0, false, message(23)},
    {1000, 10, true, message(24)},  {0, 1, true, message(25)},      {0, 0, true, message(26)},
    {0, 0, true, -1},
};
