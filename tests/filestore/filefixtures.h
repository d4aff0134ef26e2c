#pragma once

// Fixtures for the tests of the game's small files (BestTime, Statistics):
// their bytes, what stands at a path, the folder's entries, system calls that
// fail on demand through the FileCalls seam, and a save run with each of its
// calls failing in turn.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "filestore/filestore.h"

inline std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

inline QByteArray asBytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The bytes of a file; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void putFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What is at a path, the path itself not followed: its type, where a link
// leads, and what a device is.
inline QString describe(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("FIFO");
    if (S_ISCHR(info.st_mode))
        return QStringLiteral("character device %1,%2")
            .arg(major(info.st_rdev))
            .arg(minor(info.st_rdev));
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("folder");
    return QStringLiteral("file of %1 bytes").arg(info.st_size);
}

// The file code's system calls, of which the `failAt`-th fails with `error`,
// and the `secondAt`-th too, or, with `killAt`, the program is killed there:
// that call and every later one do nothing, as in a process that is gone.
// A failing write writes what a disk that fills writes: every byte it puts
// over bytes the file already has (those need no new room), then half of the
// rest. With `refuseNewFiles`, files cannot be made in the folder, as in a
// read-only folder, even for root.
class FailingCalls : public FileCalls {
  public:
    int failAt = 0;   // 1 for the first call; 0: none fails
    int secondAt = 0; // a second failure, or the kill; 0: none
    bool killAt = false;
    int error = EIO;
    bool refuseNewFiles = false;
    int count = 0;
    bool failed = false;
    bool killed = false;
    QString failedCall;
    QStringList made; // every call, the failed one marked, for messages

    int open(const char* path, int flags, mode_t mode) override {
        if (refuseNewFiles && (flags & O_CREAT)) {
            errno = EACCES;
            return -1;
        }
        return fails("open") ? -1 : FileCalls::open(path, flags, mode);
    }
    ssize_t pread(int fd, void* into, size_t size, off_t at) override {
        return fails("pread") ? -1 : FileCalls::pread(fd, into, size, at);
    }
    ssize_t pwrite(int fd, const void* from, size_t size, off_t at) override {
        if (!fails("pwrite"))
            return FileCalls::pwrite(fd, from, size, at);
        if (killed)
            return -1;
        const int saved = errno;
        struct stat info {};
        ::fstat(fd, &info);
        const std::size_t over =
            std::min(size, static_cast<std::size_t>(std::max<off_t>(info.st_size - at, 0)));
        const std::size_t put = size > over ? over + (size - over) / 2 : 0;
        FileCalls::pwrite(fd, from, put, at);
        errno = saved;
        return -1;
    }
    int fstat(int fd, struct stat* info) override {
        return fails("fstat") ? -1 : FileCalls::fstat(fd, info);
    }
    int fdatasync(int fd) override {
        struct stat info {};
        const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        return fails(folder ? "fdatasync(folder)" : "fdatasync") ? -1 : FileCalls::fdatasync(fd);
    }
    int fchown(int fd, uid_t owner, gid_t group) override {
        return fails("fchown") ? -1 : FileCalls::fchown(fd, owner, group);
    }
    int fchmod(int fd, mode_t mode) override {
        return fails("fchmod") ? -1 : FileCalls::fchmod(fd, mode);
    }
    int rename(const char* from, const char* to) override {
        return fails("rename") ? -1 : FileCalls::rename(from, to);
    }
    int unlink(const char* path) override { return fails("unlink") ? -1 : FileCalls::unlink(path); }
    int close(int fd) override {
        // The descriptor is let go even when the call reports a failure (and
        // by the system when the program is killed).
        const bool failing = fails("close");
        FileCalls::close(fd);
        if (failing)
            errno = error;
        return failing ? -1 : 0;
    }

  private:
    bool fails(const char* name) {
        ++count;
        if (killed) {
            errno = EIO;
            return true;
        }
        const bool first = count == failAt;
        const bool second = secondAt != 0 && count == secondAt;
        if (!first && !second) {
            made << QLatin1String(name);
            return false;
        }
        if (second && killAt) {
            killed = true;
            made << QStringLiteral("[killed at %1]").arg(QLatin1String(name));
            errno = EIO;
            return true;
        }
        failed = true;
        failedCall = QLatin1String(name);
        made << QStringLiteral("[%1 fails]").arg(failedCall);
        errno = error;
        return true;
    }
};

// The routes whose folder takes no new file, so that the save writes in place.
inline bool refusesNewFiles(const QString& route) {
    return route == "read-only" || route == "longer" || route == "shorter";
}

inline QStringList entries(const QString& path = QStringLiteral(".")) {
    return QDir(path).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                QDir::NoDotAndDotDot);
}

// The columns "route" and "error" of a test that runs failEachCallInTurn, and
// a row for each route every small file takes, with an I/O error, or the disk
// full where the save has written something.
inline void addSaveRoutes() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("error");
    QTest::newRow("new file") << "new" << EIO;
    QTest::newRow("replaced by rename") << "rename" << EIO;
    QTest::newRow("replaced by rename, disk full") << "rename" << ENOSPC;
    QTest::newRow("in place: the folder takes no new file") << "read-only" << EIO;
    QTest::newRow("in place: disk full") << "read-only" << ENOSPC;
    QTest::newRow("in place: a hard link") << "hard-link" << EIO;
}

// The columns "route", "error" and "kill" of a test that runs
// failEachPairInTurn: every route of addSaveRoutes and the routes in place over
// a longer file, with a second failure or a kill after the first.
inline void addPairRoutes() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("kill");
    const struct {
        const char* name;
        const char* route;
        int error;
    } routes[] = {{"new file", "new", EIO},
                  {"replaced by rename", "rename", EIO},
                  {"replaced by rename, disk full", "rename", ENOSPC},
                  {"in place: the folder takes no new file", "read-only", EIO},
                  {"in place: disk full", "read-only", ENOSPC},
                  {"in place over a longer file", "longer", ENOSPC},
                  {"in place over a shorter file", "shorter", ENOSPC},
                  {"in place: a hard link", "hard-link", EIO},
                  {"in place: a hard link, over a longer file", "hard-link, longer", ENOSPC},
                  {"in place: a hard link, over a shorter file", "hard-link, shorter", EIO}};
    for (const auto& r : routes) {
        QTest::addRow("%s, then a second failure", r.name) << r.route << r.error << false;
        QTest::addRow("%s, then killed", r.name) << r.route << r.error << true;
    }
}

// Runs a save of the file `name` (in the current folder) with each of its
// system calls failing in turn, the first, the second, and so on, until a
// save makes none fail. Before the first turn the file holds `old` (a null
// array: there is no file), and it is put back after each turn that changed
// it. The route says how the save must go: "new" (no file yet), "rename" (a
// new file renamed over the old), "read-only" (the folder takes no new file,
// so the save writes in place), "longer" (the same, over a longer old file)
// or "hard-link" (the file has a second name, elsewhere/other, which must
// show the same bytes).
//
// After every turn no file is left beside it, and `check(calls, failure,
// bytes)` judges what the save reported and what the file holds.
template <typename Save, typename Check>
void failEachCallInTurn(const QString& name, const QByteArray& old, const QString& route, int error,
                        Save save, Check check) {
    if (!old.isNull())
        putFileBytes(name, old);
    if (route.startsWith("hard-link")) {
        QVERIFY(QDir().mkdir(QStringLiteral("elsewhere")));
        QVERIFY(::link(QFile::encodeName(name).constData(), "elsewhere/other") == 0);
    }
    const QStringList names = entries();

    for (int failAt = 1;; ++failAt) {
        QVERIFY2(failAt < 100, "a save that never ends");
        FailingCalls calls;
        calls.failAt = failAt;
        calls.error = error;
        calls.refuseNewFiles = refusesNewFiles(route);
        const std::optional<SaveFailure> failure = save(calls);
        const QString made = calls.made.join(u' ');
        const QByteArray after = fileBytes(name);
        QVERIFY2(entries() == names || (old.isNull() && !failure), qPrintable(made));
        if (route.startsWith("hard-link"))
            QVERIFY2(fileBytes(QStringLiteral("elsewhere/other")) == after, qPrintable(made));
        check(calls, failure, after);
        if (QTest::currentTestFailed())
            return;
        if (!calls.failed) {
            QVERIFY2(!failure, qPrintable(made));
            return;
        }
        // Back to the old file for the next turn, in place, as the link holds it.
        if (after != old) {
            if (old.isNull())
                QVERIFY(QFile::remove(name));
            else
                putFileBytes(name, old);
        }
    }
}

// Runs a save of the file `name` with every pair of its system calls, the
// first failing and the second failing too or, with `kill`, the program
// killed there; the routes are failEachCallInTurn's. After every pair the
// file, on each of its names, must read as the old content or the new:
// `reads(bytes)` says which (0 old, 1 new, -1 neither), and a save that
// reports no failure must have left the new one. What such a save leaves
// beside the file (a temporary file it could not remove, or was killed before
// removing) is cleared before the next pair, as the next save would.
template <typename Save, typename Reads>
void failEachPairInTurn(const QString& name, const QByteArray& old, const QString& route, int error,
                        bool kill, Save save, Reads reads) {
    if (!old.isNull())
        putFileBytes(name, old);
    if (route.startsWith("hard-link")) {
        QVERIFY(QDir().mkdir(QStringLiteral("elsewhere")));
        QVERIFY(::link(QFile::encodeName(name).constData(), "elsewhere/other") == 0);
    }
    const QStringList names = entries();
    const auto putBack = [&] {
        for (const QString& entry : entries())
            if (!names.contains(entry))
                QVERIFY(QFile::remove(entry));
        if (old.isNull())
            QFile::remove(name);
        else if (fileBytes(name) != old)
            putFileBytes(name, old);
    };
    // How many calls a save makes when none fails.
    FailingCalls clean;
    clean.refuseNewFiles = refusesNewFiles(route);
    QVERIFY(!save(clean));
    const int calls = clean.count;
    putBack();
    int pairs = 0;
    for (int first = 1; first <= calls; ++first) {
        for (int second = first + 1; second <= calls + 1; ++second) {
            FailingCalls failing;
            failing.failAt = first;
            failing.secondAt = second;
            failing.killAt = kill;
            failing.error = error;
            failing.refuseNewFiles = clean.refuseNewFiles;
            const std::optional<SaveFailure> failure = save(failing);
            const QString made = failing.made.join(u' ');
            const QByteArray after = fileBytes(name);
            const int read = !QFile::exists(name) ? (old.isNull() ? 0 : -1) : reads(after);
            QVERIFY2(read >= 0, qPrintable(made + ": \"" + after + '"'));
            if (!failing.killed && !failure)
                QVERIFY2(read == 1, qPrintable(made));
            if (route.startsWith("hard-link"))
                QVERIFY2(fileBytes(QStringLiteral("elsewhere/other")) == after, qPrintable(made));
            if (QTest::currentTestFailed())
                return;
            putBack();
            ++pairs;
        }
    }
    QVERIFY(pairs > 0);
}
