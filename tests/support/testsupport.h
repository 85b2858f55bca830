#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace core {
class System;
}

namespace testsupport {

// Folder for renderings and other artefacts a person may look at after a run.
QString outputDir();

// Pixels of `area` in `image` that differ clearly from the area's most common colour: text or a
// drawing shows there when there are more than a handful.
int inkIn(const QImage& image, const QRect& area);

// Writes bytes to a file, creating folders; fails the test on error.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// The exercise launch as the question panel does it: the questions of the unit file that
// StudyMode and SetNo name, with their first step lines (one line per question, "uuqqnn" and its
// text, nn steps each) and each marked open. False when the file cannot be read.
bool launchQuestions(core::System& sys);

// What a test puts where the program writes, in place of a plain file.
enum class Planted { Link, Pipe, Folder };
class PlantedPipes;
// Puts `what` at `name`: a link to `target` (which the caller fills or leaves missing), a pipe
// (guarded by `pipes`), or a folder holding the file "inside" with the bytes "inside". False when
// it cannot.
bool plantAt(const QString& name, Planted what, PlantedPipes& pipes, const QString& target = {});

// While it lives, no file of the process may grow past `bytes` (a file-size limit, its signal
// ignored): a write past it fails as on a full disk. Works as root, unlike a read-only folder.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes = 0);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long savedCurrent = 0;
    void (*savedHandler)(int) = nullptr;
};

// The account the tests use as another user of a shared program folder ("nobody").
inline constexpr unsigned kOtherAccount = 65534;

// Another process holding the kernel lock (flock) on a file, as a running copy of the program
// holds its single-instance lock: a child of the test, made with fork, that opens the file
// (making it when missing), locks it and waits. kill() ends it as a crash would (SIGKILL).
// With `asOtherAccount` the child is a copy another account runs: the file it makes is that
// account's, readable by all, and it locks it as that account (this takes the superuser, as CI
// runs; holds() is false otherwise).
class LockHoldingProcess {
public:
    explicit LockHoldingProcess(const QString& file, bool asOtherAccount = false);
    ~LockHoldingProcess();
    LockHoldingProcess(const LockHoldingProcess&) = delete;
    LockHoldingProcess& operator=(const LockHoldingProcess&) = delete;

    bool holds() const { return holds_; } // the child has the lock
    void kill();

private:
    int pid_ = -1;
    bool holds_ = false;
};

// While it lives, the learner record `number` ("288893") of a ksdata folder reads as a file
// without read permission does to anyone but the superuser (CI runs as root, which reads all).
class UnreadableRecord {
public:
    explicit UnreadableRecord(const QString& number);
    ~UnreadableRecord();
    UnreadableRecord(const UnreadableRecord&) = delete;
    UnreadableRecord& operator=(const UnreadableRecord&) = delete;
};

// Pipes (FIFOs) planted where the program may write or read, with a guard so that no test waits
// for ever: should the program open one and wait for the other end, the guard opens both ends of
// every pipe after `seconds` (the program goes on, a reader finding the end of the data, and
// `fired()` fails the test). The read ends stay open until the guard ends, so a late write never
// meets a closed pipe.
class PlantedPipes {
public:
    explicit PlantedPipes(int seconds = 20);
    ~PlantedPipes();
    PlantedPipes(const PlantedPipes&) = delete;
    PlantedPipes& operator=(const PlantedPipes&) = delete;

    // Makes a pipe at `path`; false when it cannot.
    bool plant(const QString& path);
    // Whether the guard had to free a program waiting on a pipe.
    bool fired() const;

private:
    void openReaders();

    mutable std::mutex mutex {};
    std::condition_variable stop {};
    bool stopping = false;
    bool fired_ = false;
    std::vector<QByteArray> paths {};
    std::vector<int> readers {};
    std::thread guard {};
};

// What another account (kOtherAccount) finds when it tests the lock on `file` as a copy of the
// program would: it can take it, another process holds it, or it cannot even open the file.
// Tested by a child of the test that becomes that account; nothing without the superuser.
enum class LockSeen { Free, Held, CannotOpen };
std::optional<LockSeen> lockAsOtherAccount(const QString& file);

// What may stand at the single-instance lock's name when a copy of the program starts.
enum class LockFileState {
    Absent,
    HeldByARunningCopy, // another process holds the kernel lock
    HeldByAnotherAccount, // a copy of another account holds the lock on its own file
    LeftByAKilledCopy, // the holder was killed
    Empty,
    RandomBytes,
    NotWritable, // a file of ours without write permission
    Folder,
    DanglingLink,
    LinkElsewhere, // a link to the file `elsewhere`
    Pipe,
    AnotherUsersFile,
};
// Puts `state` at `lock` and keeps what must live meanwhile (the holding process, the pipes'
// guard). `planted()` is false when the state cannot be made here: another user's file needs the
// superuser, as CI runs.
class PlantedLockFile {
public:
    PlantedLockFile(const QString& lock, LockFileState state, const QString& elsewhere = {});
    bool planted() const { return planted_; }
    QByteArray bytes() const { return bytes_; } // those of random bytes
    PlantedPipes& pipes() { return *pipes_; }
    // The holding process dies as a crash would (SIGKILL).
    void killHolder()
    {
        if (holder_)
            holder_->kill();
    }

private:
    bool planted_ = false;
    QByteArray bytes_;
    std::unique_ptr<PlantedPipes> pipes_;
    std::unique_ptr<LockHoldingProcess> holder_;
};

// Geometry as a failure tells it.
inline std::string shown(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}
inline std::string shown(const QPoint& p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()).toStdString();
}
inline std::string shown(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()).toStdString();
}

} // namespace testsupport
