// The request text code: bytes as a text of 6-bit symbols (the "blob"), read least
// significant bit first, that travels as the "b" parameter of every web request with no
// further escaping. A plain transfer code shared with the service: no key.
//
//   char* blob = SSEncDec_String2Blob("f|1|i|7|");   // new[]; delete[] by the caller
//   char* text = SSEncDec_Blob2String(blob);          // the bytes again, terminated
//
// n bytes give ceil(8n/6) symbols, and one more symbol 0 when n is a multiple of 3; m
// symbols decode to floor(6m/8) bytes. A character outside the alphabet decodes as 0.
#pragma once

char* SSEncDec_String2Blob(const char* text);
// Null when the blob cannot be allocated.
char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int count);
// out receives a new zero-filled array of L+1 bytes; returns L.
int SSEncDec_Blob2ByteArray(unsigned char** out, const char* blob);
char* SSEncDec_Blob2String(const char* blob);
char SSEncDec_GetCharFromKeyByIndex(int value);
// 0 for a character outside the alphabet.
int SSEncDec_GetKeyFromChar(char character);
