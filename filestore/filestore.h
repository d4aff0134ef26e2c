#pragma once

// The safe store of the game's small files (the best times, the statistics, a
// kept deal): reading a file whole with a bound, and saving it so that a save
// never leaves less than the old content. The new content goes into a
// temporary file that replaces the old one by rename once it is complete and
// synced; where the folder refuses that, or the file has other names (hard
// links) that must see the new content, the file is written in place, keeping
// its old bytes to put back should a step fail. Saves lock the folder, so two
// windows that change the same file both keep their change. Every system call
// goes through FileCalls, so that tests can make any one of them fail. No Qt
// here.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

// The system calls of the file code, each passed on to the system. A test
// derives from it to make a chosen call fail.
class FileCalls {
  public:
    virtual ~FileCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t pread(int fd, void* into, size_t size, off_t at);
    virtual ssize_t pwrite(int fd, const void* from, size_t size, off_t at);
    virtual int fstat(int fd, struct stat* info);
    virtual int ftruncate(int fd, off_t size);
    virtual int fdatasync(int fd);
    virtual int fchown(int fd, uid_t owner, gid_t group);
    virtual int fchmod(int fd, mode_t mode);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int close(int fd);
};

// The calls as the system makes them.
FileCalls& systemFileCalls();

// What was found at a file's path.
enum class FileState {
    Missing,    // no file: a first run
    Whole,      // read whole
    Unreadable, // there, but not a regular file, not readable, failing, too
                // long, or not what the program writes
};

// A small file's bytes, read whole when the state is Whole, else empty.
struct FileBytesRead {
    std::string bytes;
    FileState state = FileState::Missing;
};

// The bytes of the file at `path`, at most `bound` of them (a longer file is
// Unreadable). Only a regular file (or a link to one) is read; anything else
// is not even opened, and opening never waits, so a FIFO or a device reads at
// once as Unreadable.
FileBytesRead loadFileBytes(const std::string& path, std::size_t bound,
                            FileCalls& calls = systemFileCalls());

// Why a save failed.
struct SaveFailure {
    enum class Kind {
        System,     // a system call failed with `error`
        NotAFile,   // a folder, device, FIFO or socket stands there (or at a link's end)
        BrokenLink, // a link that leads nowhere
        TooLarge,   // a file too long to keep a copy of, where it must be written in place
    };
    Kind kind = Kind::System;
    int error = 0;    // the errno of the call that failed
    std::string step; // which call, for the log
    std::string file; // the file that was to be written
};

// What a save writes, worked out under the folder's lock from what the file
// holds then: `current` is its bytes (empty when there is no file, or when it
// is longer than the save's bound), and the bytes given back must be at least
// `atLeast` long (padding the format allows), as a file written in place is
// never cut shorter.
using FileWriter = std::function<std::string(std::string_view current, std::size_t atLeast)>;

// Saves the file at `path` with the bytes `write` gives, only into a regular
// file or where nothing is yet; a link to a regular file is written through
// and stays a link. Gives nothing when the file holds them afterwards (also
// when it held them already and nothing was written), else why not; the file
// then holds what it held before.
//
// Where the folder takes a new file, the bytes go into a temporary file
// "<name>.XXXXXX" beside the file, given the old file's owner, group and mode,
// synced, and renamed over the file. Otherwise (a folder that refuses, an owner
// the running user cannot give, a file with hard links) the file is written in
// place: the bytes, padded to at least the old length, are written over the old
// bytes and synced; should a step fail, the old bytes are written back. As the
// file is never cut shorter, a kill at any moment leaves the old content or the
// new one. A file the running user may not write is left alone.
//
// Temporary files left by a save that was killed are removed first: saves
// lock the folder, so any such file found under the lock is a leftover. As the file is read and
// written under the folder's lock, two windows that each add to what the file holds both keep their
// change. `bound` is the longest file read back.
std::optional<SaveFailure> saveFile(const std::string& path, std::size_t bound,
                                    const FileWriter& write, FileCalls& calls = systemFileCalls());
