// Numbers, money, lengths, times and units as the current language writes them
// (StringManager::m_language): thousands and decimal separators, where the currency
// (string 0x600D6) goes, whether a unit follows after a space, and HTML colour tags.
//
//   char text[64];
//   FormatNumber(1234567, text, sizeof text, false);        // "1,234,567" in English
//   FormatMoney(-2500, text, sizeof text, 1);                // "-$2,500" / "-2.500 €"
//   FormatTime2(83456, text, sizeof text, false, true, true, true, 2, true);  // "1:23.45"
//
// Every function is told the size of its output and never writes past it; a text that
// does not fit is cut (at a character boundary). Render thread only.
#pragma once

#include <cstddef>
#include <string>

// The integer form: "%d" with the language's thousands separator between groups of three.
std::string FormatNumber(int value, bool absolute);
void FormatNumber(int value, char* out, size_t size, bool absolute);
// The number rounded to that many decimals (an exact tie to the even digit); below 1
// decimal the integer form of the value truncated toward zero.
std::string FormatNumber(float value, int decimals, bool absolute);
void FormatNumber(float value, int decimals, char* out, size_t size, bool absolute);
void FormatLength(int value, char* out, size_t size, int unitId);
// Returns the length written.
int FormatMoney(int value, char* out, size_t size, int signMode);
// Appends the unit (at most 62 bytes of it), after a space except in Japanese, Chinese
// and Korean; the id form appends the localised string of the id, nothing for -1.
void FormatAddUnit(char* text, size_t size, const char* unit);
void FormatAddUnit(char* text, size_t size, int unitId);
// The parts of a time, one per buffer (each may be null, each of partSize bytes).
void FormatTime(int ms, char* hours, char* minutes, char* seconds, char* fraction, size_t partSize, int digits,
                bool separators);
// The chosen parts joined; returns the length written.
int FormatTime2(int ms, char* out, size_t size, bool withHours, bool withMinutes, bool withSeconds,
                bool withFraction, int digits, bool separators);
// Wraps the text in place in <font color="#%X"> ... </font>.
void FormatHtmlColor(char* text, size_t size, int color);
