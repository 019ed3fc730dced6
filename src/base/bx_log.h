// The player's log: one callback that the host registers, fed through one 500-byte text
// buffer (at most 499 bytes of text). Without a callback nothing is formatted.
#pragma once

namespace swfcore {

typedef void (*log_callback)(bool error, const char* text);

// Replaces the callback; null turns logging off.
void register_log_callback(log_callback callback);
void log_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_msg(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the text unchanged: to standard error when error is set, else to standard output.
void standard_logger(bool error, const char* text);

}  // namespace swfcore
