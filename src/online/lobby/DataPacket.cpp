/*
 * Supplies fallbacks for the optional operations: blobs fail, setting a type does nothing, types
 * read as -1.
 */
#include "online/lobby/DataPacket.h"

bool DataPacket::addBlob(const char*, short) { return false; }
bool DataPacket::getBlob(char*&, short&) { return false; }
void DataPacket::InitMessage(int) {}
int DataPacket::GetMessageType() { return -1; }
void DataPacket::InitMMOMessage(short) {}
int DataPacket::GetMMOMessageType() { return -1; }
