#include "filestore/filestore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

int FileCalls::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t FileCalls::pread(int fd, void* into, size_t size, off_t at) {
    return ::pread(fd, into, size, at);
}
ssize_t FileCalls::pwrite(int fd, const void* from, size_t size, off_t at) {
    return ::pwrite(fd, from, size, at);
}
int FileCalls::fstat(int fd, struct stat* info) {
    return ::fstat(fd, info);
}
int FileCalls::fdatasync(int fd) {
    return ::fdatasync(fd);
}
int FileCalls::fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}
int FileCalls::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int FileCalls::rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int FileCalls::unlink(const char* path) {
    return ::unlink(path);
}
int FileCalls::close(int fd) {
    return ::close(fd);
}

FileCalls& systemFileCalls() {
    static FileCalls calls;
    return calls;
}

namespace {

// Closes a descriptor when it goes, unless it was closed on purpose first.
class Descriptor {
  public:
    Descriptor(FileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            calls_.close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and tells whether that went well.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return calls_.close(fd) == 0;
    }

  private:
    FileCalls& calls_;
    int fd_;
};

// Reads from the start of the file, at most `limit` bytes. False when a read fails.
bool readAll(FileCalls& calls, int fd, std::string& into, std::size_t limit) {
    into.clear();
    char chunk[512];
    for (;;) {
        const std::size_t room = std::min(sizeof chunk, limit - into.size());
        if (room == 0)
            return true;
        const ssize_t got = calls.pread(fd, chunk, room, static_cast<off_t>(into.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        into.append(chunk, static_cast<std::size_t>(got));
    }
}

// Writes all the bytes at `at` (the start of the file unless given). False
// when a write fails.
bool writeAll(FileCalls& calls, int fd, const std::string& bytes, std::size_t at = 0) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = calls.pwrite(fd, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(at + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

SaveFailure systemFailure(const char* step, const std::string& file) {
    return {SaveFailure::Kind::System, errno, step, file};
}

bool isStrayName(const std::string& name, const std::string& base) {
    if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.')
        return false;
    for (std::size_t i = base.size() + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the temporary files "<base>.XXXXXX" of the running user that a
// killed save left in the folder. Runs only under the folder's lock, when no
// save of ours is writing one.
void removeStrays(FileCalls& calls, int folderFd, const std::string& folder,
                  const std::string& base) {
    const int listFd = ::dup(folderFd);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (!isStrayName(name, base) ||
            ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1)
            calls.unlink((folder + '/' + name).c_str());
    }
    ::closedir(dir);
}

enum class Lock { Had, Busy, NotKept };

// Takes the folder's lock for this save, waiting for another save to end.
// Busy when another save keeps it past the patience; NotKept where the folder
// keeps no locks at all (some network folders), so that no save there ever has
// one to wait for.
Lock lockFolder(int folderFd, std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0)
            return Lock::Had;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Lock::NotKept;
        if (std::chrono::steady_clock::now() > until)
            return Lock::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string randomSuffix() {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += Letters[pick(device)];
    return suffix;
}

struct Place {
    std::string file;   // the file to write
    std::string folder; // its folder
    std::string base;   // its name in the folder
    int folderFd;
};

// How the replace by rename went.
enum class Renamed { Done, Failed, FolderRefuses };

// Writes `bytes` into a new temporary file beside the file, gives it `owner`
// (the old file's owner, group and mode, when there was one) and renames it
// over the file.
Renamed replaceByRename(FileCalls& calls, const Place& place, const std::string& bytes,
                        const struct stat* old, SaveFailure& failure) {
    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        tempPath = place.folder + '/' + place.base + '.' + randomSuffix();
        // A replacing file is private until it has the old file's mode.
        fd = calls.open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        old ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        failure = systemFailure("create a temporary file", place.file);
        const bool refused = errno == EACCES || errno == EPERM || errno == EROFS;
        return refused ? Renamed::FolderRefuses : Renamed::Failed;
    }
    Descriptor temp(calls, fd);
    const auto drop = [&](const char* step) {
        failure = systemFailure(step, place.file);
        const int error = errno;
        temp.close();
        calls.unlink(tempPath.c_str());
        errno = error;
    };

    if (!writeAll(calls, fd, bytes)) {
        drop("write the temporary file");
        return Renamed::Failed;
    }
    // The owner: the old file's; a new file made by root belongs to the
    // folder's owner, so that root does not take the file from its user.
    struct stat folderInfo {};
    const struct stat* owner = old;
    if (!old && ::geteuid() == 0) {
        if (calls.fstat(place.folderFd, &folderInfo) != 0) {
            drop("look at the folder");
            return Renamed::Failed;
        }
        owner = &folderInfo;
    }
    struct stat tempInfo {};
    if (calls.fstat(fd, &tempInfo) != 0) {
        drop("look at the temporary file");
        return Renamed::Failed;
    }
    if (owner && (tempInfo.st_uid != owner->st_uid || tempInfo.st_gid != owner->st_gid) &&
        calls.fchown(fd, owner->st_uid, owner->st_gid) != 0 && old) {
        // Only writing in place keeps an owner the running user cannot give.
        drop("give the old owner");
        return Renamed::FolderRefuses;
    }
    if (old && calls.fchmod(fd, old->st_mode & 07777) != 0) {
        drop("give the old mode");
        return Renamed::Failed;
    }
    if (calls.fdatasync(fd) != 0) {
        drop("sync the temporary file");
        return Renamed::Failed;
    }
    if (!temp.close()) {
        failure = systemFailure("close the temporary file", place.file);
        calls.unlink(tempPath.c_str());
        return Renamed::Failed;
    }
    if (calls.rename(tempPath.c_str(), place.file.c_str()) != 0) {
        failure = systemFailure("rename the temporary file", place.file);
        calls.unlink(tempPath.c_str());
        return Renamed::Failed;
    }
    // The rename is done; syncing the folder makes it last through a power
    // cut, and the table is in place whatever this gives.
    calls.fdatasync(place.folderFd);
    return Renamed::Done;
}

// Writes the file in place, from `oldBytes` (its `size` bytes, which read as
// `old`) to `bytes`, each step leaving a file the reader takes as the old
// content or the new: first spaces after the end until the file is as long as
// the longer of the two, then the new content padded to that length over it,
// synced. On a failure the old content, padded the same, goes back. The file
// is never cut: a cut that a kill stops short would leave a stray tail.
std::optional<SaveFailure> writeInPlace(FileCalls& calls, int fd, const Place& place,
                                        std::size_t size, const std::string& oldPadded,
                                        const std::string& newPadded) {
    if (newPadded.size() > size) {
        const std::string spaces(newPadded.size() - size, ' ');
        if (!writeAll(calls, fd, spaces, size))
            return systemFailure("make the file longer", place.file);
    }
    const bool written = writeAll(calls, fd, newPadded);
    if (written && calls.fdatasync(fd) == 0)
        return std::nullopt;
    SaveFailure failure = systemFailure(written ? "sync the file" : "write the file", place.file);
    if (writeAll(calls, fd, oldPadded))
        calls.fdatasync(fd);
    return failure;
}

} // namespace

FileBytesRead loadFileBytes(const std::string& path, std::size_t bound, FileCalls& calls) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Nothing there, or a link that leads nowhere (then there is something).
        const bool missing = errno == ENOENT && ::lstat(path.c_str(), &info) != 0;
        return {{}, missing ? FileState::Missing : FileState::Unreadable};
    }
    const FileBytesRead unreadable{{}, FileState::Unreadable};
    if (!S_ISREG(info.st_mode))
        return unreadable;
    // Not blocking, in case a FIFO took the file's place since the look above;
    // what was opened is checked again.
    Descriptor file(calls,
                    calls.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    if (!file.valid() || calls.fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return unreadable;
    // One byte more than the bound tells a file of exactly `bound` bytes from a
    // longer one.
    FileBytesRead read;
    if (!readAll(calls, file.get(), read.bytes, bound + 1) || read.bytes.size() > bound)
        return unreadable;
    read.state = FileState::Whole;
    return read;
}

std::optional<SaveFailure> saveFile(const std::string& path, const FileFormat& format,
                                    const FileChange& change, FileCalls& calls) {
    // Where the content goes: the file, or the regular file a link leads to.
    std::string file = path;
    struct stat info {};
    bool exists = true;
    if (::lstat(path.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) {
            char* resolved = ::realpath(path.c_str(), nullptr);
            if (!resolved)
                return SaveFailure{SaveFailure::Kind::BrokenLink, errno, "follow the link", path};
            file = resolved;
            std::free(resolved);
            if (::stat(file.c_str(), &info) != 0)
                return systemFailure("look at the file", file);
        }
        if (!S_ISREG(info.st_mode))
            return SaveFailure{SaveFailure::Kind::NotAFile, 0, "look at the file", file};
    } else if (errno == ENOENT) {
        exists = false;
    } else {
        return systemFailure("look at the file", file);
    }

    const std::size_t slash = file.rfind('/');
    Place place{file,
                slash == std::string::npos ? "."
                : slash == 0               ? "/"
                                           : file.substr(0, slash),
                slash == std::string::npos ? file : file.substr(slash + 1), -1};
    Descriptor folder(calls,
                      calls.open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!folder.valid())
        return systemFailure("open the folder", file);
    place.folderFd = folder.get();
    switch (lockFolder(folder.get(), calls.lockPatience())) {
    case Lock::Had:
        removeStrays(calls, folder.get(), place.folder, place.base);
        break;
    case Lock::Busy:
        // Writing now could lose what the other save is writing.
        return SaveFailure{SaveFailure::Kind::Busy, EWOULDBLOCK, "lock the folder", file};
    case Lock::NotKept:
        break;
    }
    // Another window may have made the file since the look above, before the
    // lock was had: what it wrote is read and kept.
    if (!exists && ::lstat(file.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return SaveFailure{SaveFailure::Kind::NotAFile, 0, "look at the file", file};
        exists = true;
    }

    SaveFailure failure;
    if (!exists) {
        if (replaceByRename(calls, place, change({}), nullptr, failure) == Renamed::Done)
            return std::nullopt;
        return failure;
    }

    // Opened for writing even where the folder takes a new file: a file the
    // running user may not write is left alone.
    Descriptor old(calls, calls.open(file.c_str(),
                                     O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    if (!old.valid())
        return systemFailure("open the file", file);
    if (calls.fstat(old.get(), &info) != 0)
        return systemFailure("look at the file", file);
    if (!S_ISREG(info.st_mode))
        return SaveFailure{SaveFailure::Kind::NotAFile, 0, "look at the file", file};
    std::string oldBytes;
    if (!readAll(calls, old.get(), oldBytes, format.bound + 1))
        return systemFailure("read the file", file);
    // A file of nothing but spaces is empty: a write in place over an empty
    // file that was stopped leaves one.
    const bool empty = oldBytes.find_first_not_of(' ') == std::string::npos;
    std::optional<std::string> oldPadded;
    if (empty)
        oldPadded = oldBytes;
    else if (oldBytes.size() <= format.bound)
        oldPadded = format.padded(oldBytes, oldBytes.size());
    if (!oldPadded)
        return SaveFailure{SaveFailure::Kind::NotOurs, 0, "read the file", file};
    const std::string bytes = change(empty ? std::string_view() : std::string_view(oldBytes));
    if (oldBytes == bytes)
        return std::nullopt; // already there

    // Other names of the file must see the new content: only writing in place
    // keeps them.
    if (info.st_nlink == 1) {
        const Renamed renamed = replaceByRename(calls, place, bytes, &info, failure);
        if (renamed == Renamed::Done)
            return std::nullopt;
        if (renamed == Renamed::Failed)
            return failure;
    }
    // Both padded to one length, at least the file's, so the write covers
    // every old byte and the old content can always go back in the same room.
    const std::size_t length = std::max({oldBytes.size(), bytes.size(), oldPadded->size()});
    const std::optional<std::string> newPadded = format.padded(bytes, length);
    oldPadded = empty ? std::string(length, ' ') : format.padded(oldBytes, length);
    if (!newPadded || !oldPadded || newPadded->size() != length || oldPadded->size() != length)
        return SaveFailure{SaveFailure::Kind::System, EINVAL, "pad the content", file};
    return writeInPlace(calls, old.get(), place, oldBytes.size(), *oldPadded, *newPadded);
}

std::optional<SaveFailure> removeFile(const std::string& path, std::string_view expected,
                                      FileCalls& calls) {
    const std::size_t slash = path.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : path.substr(0, slash);
    Descriptor folder(calls, calls.open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!folder.valid())
        return systemFailure("open the folder", path);
    if (lockFolder(folder.get(), calls.lockPatience()) == Lock::Busy)
        return SaveFailure{SaveFailure::Kind::Busy, EWOULDBLOCK, "lock the folder", path};
    const FileBytesRead read = loadFileBytes(path, expected.size(), calls);
    if (read.state == FileState::Missing)
        return std::nullopt;
    if (read.state != FileState::Whole || read.bytes != expected)
        return SaveFailure{SaveFailure::Kind::NotOurs, 0, "read the file", path};
    if (calls.unlink(path.c_str()) != 0)
        return systemFailure("remove the file", path);
    return std::nullopt;
}
