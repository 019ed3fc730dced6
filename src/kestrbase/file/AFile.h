// The asset file layer: the only file access of the program.
//
// Every requested path is reduced to its last component and opened in the one data
// folder (kestrbase/file/DataFolder.h), so a/b/c.bin and a\b\c.bin both open c.bin there.
// A handle wraps a standard file stream (file mode) or, when the caller sets one up with
// FCacheInfo, a resource of the application package fetched whole or in 1 MiB chunks
// N000, N001, ... through the installed package-resource source (resource mode).
//
//   AFILE* f = Fopen("textures/car/red.tga", "rb");
//   Fread(buffer, 1, n, f); Fseek(f, 0, SEEK_SET); Ftell(f); Fclose(f);
//
// No locking: a handle is used by one thread at a time.
#pragma once

#include <cstdio>

enum { AFILE_PATH_SIZE = 1024, AFILE_CHUNK_SIZE = 0x100000 };

struct AFILE {
  unsigned char* data;  // resource mode: the loaded resource or chunk
  int size;             // resource mode: total bytes
  int position;         // resource mode: read position
  int chunkLength;      // resource mode: bytes in the loaded chunk
  int chunkCount;       // resource mode: 0 single resource, above 0 chunked
  int chunkIndex;       // resource mode: loaded chunk, -1 for none
  char path[AFILE_PATH_SIZE];  // file mode: the full path; resource mode: the resource name
  char mode[4];         // the open mode given to Fopen
  FILE* stream;         // file mode: the open stream; null in resource mode
  int writeFailed;      // a write of this handle stored fewer bytes than it was given
  int readFailed;       // file mode: a read of this handle met an error of the system, not the file's end
  int replacing;        // opened by FreplaceOpen: the stream writes "<path>.tmp"
  int stored;           // FreplaceSync put the whole ".tmp" on storage and closed its stream
};

AFILE* Fopen(const char* path, const char* mode);
int Fclose(AFILE* file);
int Fread(void* dst, int size, int count, AFILE* file);
unsigned Fwrite(const void* src, int size, int count, AFILE* file);
int Fseek(AFILE* file, long offset, int whence);
// File mode only: reads up to count bytes from offset without using or moving the
// stream's position, so that several holders of one handle may each keep their own
// (and read on different threads); returns the bytes read, -1 in resource mode.
int Fpread(void* dst, int count, long offset, AFILE* file);
long Ftell(AFILE* file);
int Feof(AFILE* file);
int Fflush(AFILE* file);
// Replacing a file so that a kill at any moment leaves either the old file or the new
// one whole, never a part of either:
//
//   AFILE* f = FreplaceOpen("profile1.sav");          // writes go to "profile1.sav.tmp"
//   Fwrite(block, 1, n, f); ...
//   bool stored = FreplaceCommit(f, expectedSize);    // the handle is gone either way
//
// FreplaceCommit flushes, syncs the data to storage, checks that exactly expectedSize
// bytes were stored, renames the ".tmp" over the name and syncs the folder (unless the
// caller replaces several files and syncs the folder once at the end with
// FsyncFolderOf). Any failure removes the ".tmp" and leaves the named file as it was.
// FreplaceAbandon drops the new bytes; FremoveStaleReplace removes a ".tmp" that a
// killed replacement left behind.
AFILE* FreplaceOpen(const char* path);
// Hands the new bytes to the system and starts writing them to storage without waiting
// for them: several replacements started before the first commit reach storage together,
// and each commit then finds its file's bytes there or on their way. Optional.
void FreplaceStart(AFILE* file);
// The commit's first half, for a caller that replaces several files: flushes, syncs,
// checks that exactly expectedSize bytes were stored and closes the stream, leaving the
// rename to FreplaceCommit (which then checks nothing more). Syncing every file before
// the first rename keeps each sync from waiting on the journal entry of another file's
// rename. False on any failure; the commit then fails and removes the ".tmp". Optional.
bool FreplaceSync(AFILE* file, long expectedSize);
bool FreplaceCommit(AFILE* file, long expectedSize, bool syncFolder = true);
// The data-folder file's folder to storage (its renames become lasting); false on failure.
bool FsyncFolderOf(const char* path);
void FreplaceAbandon(AFILE* file);
void FremoveStaleReplace(const char* path);
// Renames a data-folder file to another name there, replacing a file of that name; false
// when the rename fails (the file keeps its name). The folder is not synced.
bool Frename(const char* from, const char* to);

// The system calls under writes and replacements, for tests that inject faults (a short
// write, a full disk, a failed sync or rename). Null entries, or a null table, use the
// system's own.
struct SAFileSystemCalls {
  size_t (*write)(const void* src, size_t size, size_t count, FILE* stream);
  int (*flush)(FILE* stream);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};
void SetAFileSystemCalls(const SAFileSystemCalls* calls);
// The system calls under opens and reads, for tests that inject the faults of a failing
// card (a file that is there but does not open, a read that fails). Null entries, or a
// null table, use the system's own.
struct SAFileReadCalls {
  FILE* (*open)(const char* path, const char* mode);
  size_t (*read)(void* dst, size_t size, size_t count, FILE* stream);
};
void SetAFileReadCalls(const SAFileReadCalls* calls);

// Writes the part of path after its last '/' or '\' into dst (which must hold it).
void GetFileName(char* dst, const char* path);
// Sets up a resource-mode handle whose path field holds a resource name.
void FCacheInfo(AFILE* file);
// (Re)loads the data block of the current chunk index, or the whole single resource.
void FCacheChunkData(AFILE* file);
