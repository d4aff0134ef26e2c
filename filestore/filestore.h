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

#include <chrono>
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
    virtual int fdatasync(int fd);
    virtual int fchown(int fd, uid_t owner, gid_t group);
    virtual int fchmod(int fd, mode_t mode);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int close(int fd);
    // How long a save waits for another save to let go of the folder's lock.
    std::chrono::milliseconds lockPatience() const { return lockPatience_; }
    void setLockPatience(std::chrono::milliseconds patience) { lockPatience_ = patience; }

  private:
    std::chrono::milliseconds lockPatience_ = std::chrono::seconds(2);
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
        NotOurs,    // a file that does not read as the game's (someone's notes, through
                    // a link or not, or a file too long to be one): it is left alone
        Busy,       // another save held the folder's lock for longer than the wait
    };
    Kind kind = Kind::System;
    int error = 0;    // the errno of the call that failed
    std::string step; // which call, for the log
    std::string file; // the file that was to be written
};

// What the store knows of one kind of file.
struct FileFormat {
    // The longest file read back; a longer one is not the game's.
    std::size_t bound = 0;
    // The same content as `bytes`, at least `atLeast` bytes long, padded as the
    // format allows so that the reader takes it as the same (a file written in
    // place is never cut shorter); nothing when `bytes` are not a file of the
    // game. The reader must also take any file it reads followed by spaces:
    // that is how a file written in place grows.
    std::function<std::optional<std::string>(std::string_view bytes, std::size_t atLeast)> padded;
};

// The new content of a file, worked out under the folder's lock from what the
// file holds then: `current` is empty when there is no file or an empty one,
// else bytes the format reads as the game's.
using FileChange = std::function<std::string(std::string_view current)>;

// Saves the file at `path` with the bytes `change` gives, only into a regular
// file that reads as the game's, an empty one, or where nothing is yet; a link
// to such a file is written through and stays a link. Gives nothing when the
// file holds them afterwards (also when it held them already and nothing was
// written), else why not; the file then holds what it held before.
//
// Where the folder takes a new file, the bytes go into a temporary file
// "<name>.XXXXXX" beside the file, given the old file's owner, group and mode,
// synced, and renamed over the file. Otherwise (a folder that refuses, an owner
// the running user cannot give, a file with hard links) the file is written in
// place, in steps that each leave a file the reader takes as the old content or
// the new, whatever fails or wherever the program is killed: the file is first
// made as long as both with spaces after its end, then the new content, padded
// to that length, is written over it and synced; should a step fail, the old
// content, padded the same, is written back. The file is never cut shorter.
// A file the running user may not write is left alone.
//
// A save never writes without the folder's lock: when another save keeps it
// longer than calls.lockPatience(), this one gives Busy and the caller keeps its
// change for a later save. Temporary files left by a save that was killed are
// removed first: any such file found under the lock is a leftover.
std::optional<SaveFailure> saveFile(const std::string& path, const FileFormat& format,
                                    const FileChange& change, FileCalls& calls = systemFileCalls());

// Removes the file at `path` (the name itself, a link or not) when it holds
// `expected`, read under the folder's lock, so that a file another window
// wrote since it was read stays. Gives nothing when the file is gone
// afterwards, else why not (NotOurs: it holds something else); a failure
// leaves it as it was.
std::optional<SaveFailure> removeFile(const std::string& path, std::string_view expected,
                                      FileCalls& calls = systemFileCalls());
