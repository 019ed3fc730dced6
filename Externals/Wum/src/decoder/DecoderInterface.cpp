/*
 * Holds the default way to free a cursor and the shared notice for seeks past the end.
 */
#include "decoder/DecoderInterface.h"

#include "system/Console.h"

namespace wum {

void DecoderInterface::DestroyCursor(DecoderCursorInterface* cursor) { delete cursor; }

void LogSeekOutside() {
  Console* console = Console::GetInstance();
  if (console) console->Print(4, "%s\n", "Decoder seek failed : position is outside stream");
}

}  // namespace wum
