// The hints page of menu 25: a race page with no behaviour of its own.
#pragma once

#include "platform/state/GP_Base.h"

class GP_Hints : public GP_Base {};
