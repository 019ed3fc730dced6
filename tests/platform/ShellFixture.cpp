/*
 * Defines the millisecond clock value that all fixture tests share.
 */
#include "ShellFixture.h"

long long ShellFixture::s_nowMs = 0;
