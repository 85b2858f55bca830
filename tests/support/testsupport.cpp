/*
 * Helpers the tests share: file reading and writing, counting ink in a rendering, launching a
 * unit's questions as the question panel does, and planting things where the program expects its
 * files. The lock tests fork children that hold or probe a flock and report back through a pipe or
 * their exit status. PlantedLockFile builds each LockFileState from these and keeps the holder
 * process and a PlantedPipes guard alive for its own lifetime. PlantedPipes runs a guard thread
 * that opens both ends of every planted FIFO once its deadline passes, unless it is stopped first.
 * UnreadableRecord and FileSizeLimit change process-wide state while they live and undo it when
 * destroyed.
 */
#include "support/testsupport.h"

#include "core/system.h"
#include "platform/text.h"
#include "records/recordio.h"
#include "stepengine/steprecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

QString outputDir()
{
    // Made on every call, so a caller can write into it at once.
    QString dir = QStringLiteral(KSXT_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    return dir;
}

int inkIn(const QImage& image, const QRect& area)
{
    // Clipping keeps pixel() in range; an area wholly outside the image gives an empty rect, no
    // counts and a result of 0.
    const QRect r = area & image.rect();
    // Alpha is masked off, so one colour at different alphas counts once.
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    // The ground is the colour with the highest count; on a tie it is whichever the hash visits
    // first.
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Grey levels are compared, not colours: on a white ground (grey 255) a pixel counts
            // only below 195, so a pale tint does not count.
            if (std::abs(qGray(p) - qGray(ground)) > 60)
                ++ink;
        }
    return ink;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so a test may name a file in a fresh subfolder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // An ASSERT here returns only from this helper; the caller goes on, but the test is already
    // marked failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unopenable file reads as empty, like an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool launchQuestions(core::System& sys)
{
    core::AppState& st = sys.state;
    // Both names come from StudyMode and SetNo, which must be set before the call.
    st.StepFile = sys.skinFile(stepengine::stepFileName(st.StudyMode, st.SetNo));
    st.QuestionListFile = sys.skinFile(stepengine::questionFileName(st.StudyMode, st.SetNo));
    const auto questions = plat::readLines(st.QuestionListFile);
    if (!questions.ok())
        return false;
    // Questions are numbered from 1: the counter is raised before it indexes the tables.
    st.QuestionCount = 0;
    int line = 1;
    for (const QString& q : questions.value()) {
        ++st.QuestionCount;
        st.FirstStepTable(st.QuestionCount) = static_cast<int16_t>(line);
        st.QuestionIds(st.QuestionCount) = q.left(4);
        st.QuestionState(st.QuestionCount) = 1;
        line += plat::mid(q, 5, 2).toInt();
    }
    return true;
}

bool plantAt(const QString& name, Planted what, PlantedPipes& pipes, const QString& target)
{
    QDir().mkpath(QFileInfo(name).path());
    switch (what) {
    case Planted::Link:
        // QFile::link does not overwrite, so an existing entry at `name` gives false.
        return QFile::link(target, name);
    case Planted::Pipe:
        return pipes.plant(name);
    case Planted::Folder:
        // writeFile's mkpath makes the folder, but its asserts return no value, so the isDir check
        // reports success.
        writeFile(name + QStringLiteral("/inside"), "inside");
        return QFileInfo(name).isDir();
    }
    // Reached only by a value outside the enumerators.
    return false;
}

namespace {
    // In a child of the test: becomes the other account for good. Plain system calls only.
    bool becomeOtherAccount()
    {
        // Groups go first, while the process is still the superuser; after setuid it could no
        // longer drop them.
        return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherAccount) == 0
            && ::setuid(kOtherAccount) == 0;
    }
}

LockHoldingProcess::LockHoldingProcess(const QString& file, bool asOtherAccount)
{
    const QByteArray path = QFile::encodeName(file);
    // Another account needs the superuser; without it no child is made, and holds() stays false.
    if (asOtherAccount && ::geteuid() != 0)
        return;
    // The parent waits on this pipe for the child's answer, so holds() is settled when the
    // constructor returns.
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        // The child of a threaded process: nothing but plain system calls.
        ::close(ready[0]);
        // Read-only is enough for flock; O_CREAT makes the file when missing.
        int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        // The file is handed to the account and made readable by all before privileges drop; any
        // failing step leaves fd at -1, so the parent hears 0.
        if (asOtherAccount
            && (fd < 0 || ::fchown(fd, kOtherAccount, kOtherAccount) != 0 || ::fchmod(fd, 0644) != 0
                || !becomeOtherAccount()))
            fd = -1;
        const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
        // A child that failed exits; one holding the lock sleeps until SIGKILL, and its death
        // frees the lock.
        if (::write(ready[1], &held, 1) != 1 || !held)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    // If the child dies without writing, the read meets the end of the pipe (the parent's write
    // end is closed), so holds_ stays false.
    char held = 0;
    if (pid_ > 0 && ::read(ready[0], &held, 1) == 1)
        holds_ = held == 1;
    ::close(ready[0]);
}

// No child outlives its test; kill() does nothing when there is none.
LockHoldingProcess::~LockHoldingProcess() { kill(); }

std::optional<LockSeen> lockAsOtherAccount(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    if (::geteuid() != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child of a threaded process: nothing but plain system calls.
        if (!becomeOtherAccount())
            ::_exit(9);
        // O_NOFOLLOW makes a link at the name fail to open, giving CannotOpen; O_NONBLOCK keeps a
        // FIFO from blocking the open.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            ::_exit(int(LockSeen::CannotOpen));
        ::_exit(::flock(fd, LOCK_EX | LOCK_NB) == 0 ? int(LockSeen::Free) : int(LockSeen::Held));
    }
    int status = 0;
    // Only exit codes 0 to 2 map to LockSeen; 9, a death by signal or a failed fork or wait give
    // nullopt.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) > int(LockSeen::CannotOpen))
        return std::nullopt;
    return LockSeen(WEXITSTATUS(status));
}

UnreadableRecord::UnreadableRecord(const QString& number)
{
    // Matched by suffix, so the record "288893" fails in any ksdata folder, e.g.
    // ".../ksdata/288893.mxy".
    const QString tail = QStringLiteral("/ksdata/") + number + QStringLiteral(".mxy");
    records::io::setReadFaultHook(
        [tail](const QString& path) { return QDir::fromNativeSeparators(path).endsWith(tail); });
}

// The hook is reset to none, not to what was set before.
UnreadableRecord::~UnreadableRecord() { records::io::setReadFaultHook({}); }

// Pipes are made for every state, so pipes() is valid whatever the state; its guard runs as long
// as this object.
PlantedLockFile::PlantedLockFile(const QString& lock, LockFileState state, const QString& elsewhere)
    : pipes_(std::make_unique<PlantedPipes>())
{
    using enum LockFileState;
    switch (state) {
    case Absent:
        break;
    case HeldByARunningCopy:
    case HeldByAnotherAccount:
    case LeftByAKilledCopy:
        // If the child did not get the lock, planted_ stays false.
        holder_ = std::make_unique<LockHoldingProcess>(lock, state == HeldByAnotherAccount);
        if (!holder_->holds())
            return;
        if (state == LeftByAKilledCopy)
            holder_->kill();
        break;
    case Empty:
        writeFile(lock, {});
        break;
    case RandomBytes:
        // Kept in bytes_, so a test can compare what the file holds afterwards.
        bytes_.resize(300);
        for (char& b : bytes_)
            b = char(QRandomGenerator::global()->bounded(256));
        writeFile(lock, bytes_);
        break;
    case NotWritable:
        writeFile(lock, "x");
        if (!QFile::setPermissions(lock, QFile::ReadOwner))
            return;
        break;
    case Folder:
        if (!QDir().mkpath(lock))
            return;
        break;
    case DanglingLink:
        if (!QFile::link(QFileInfo(lock).dir().filePath(QStringLiteral("nothing")), lock))
            return;
        break;
    case LinkElsewhere:
        if (!QFile::link(elsewhere, lock))
            return;
        break;
    case Pipe:
        if (!pipes_->plant(lock))
            return;
        break;
    case AnotherUsersFile:
        writeFile(lock, {});
        // Without the superuser the chown fails and planted() is false, though an empty file is
        // left.
        if (::geteuid() != 0 || ::chown(QFile::encodeName(lock).constData(), 65534, 65534) != 0)
            return;
        break;
    }
    // Reached only when every step for the state worked; each early return leaves planted() false.
    planted_ = true;
}

void LockHoldingProcess::kill()
{
    // Nothing to do when there is no child or it was already killed, so kill() may run again from
    // the destructor.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // waitpid has reaped the child, so its lock is gone when kill() returns.
    pid_ = -1;
    holds_ = false;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes)
{
    struct rlimit limit { };
    // Only the soft limit is changed, under the hard one, so the destructor can raise it back.
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    savedCurrent = limit.rlim_cur;
    savedHandler = std::signal(SIGXFSZ, SIG_IGN); // a failing write, not a dead process
    // With the default of 0, every write that would grow a file fails.
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    // Read again so the hard limit stays as it is now.
    struct rlimit limit { };
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = savedCurrent;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedHandler);
}

PlantedPipes::PlantedPipes(int seconds)
{
    guard = std::thread([this, seconds] {
        std::unique_lock lock(mutex);
        // With the predicate, this is true only when stopping was set, even after a spurious
        // wakeup.
        if (stop.wait_for(lock, std::chrono::seconds(seconds), [this] { return stopping; }))
            return;
        fired_ = true;
        // Runs with the mutex held, so plant() and fired() wait meanwhile.
        openReaders();
    });
}

PlantedPipes::~PlantedPipes()
{
    {
        const std::lock_guard lock(mutex);
        // Set under the mutex, so the guard cannot miss it between checking and waiting.
        stopping = true;
    }
    stop.notify_all();
    // Joined before the readers close, since the guard may still be adding to them.
    guard.join();
    for (const int fd : readers)
        ::close(fd);
}

bool PlantedPipes::plant(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkfifo(name.constData(), 0644) != 0)
        return false;
    // The guard thread reads paths, so it is changed under the lock.
    const std::lock_guard lock(mutex);
    paths.push_back(name);
    return true;
}

bool PlantedPipes::fired() const
{
    const std::lock_guard lock(mutex);
    return fired_;
}

void PlantedPipes::openReaders()
{
    for (const QByteArray& path : paths) {
        // A reader frees a program waiting to write (and stays, so its write finds one); a
        // writer that comes and goes frees a program waiting to read, which then reads the end.
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            readers.push_back(fd);
        // Opened after the reader: a non-blocking write open finds no reader otherwise and fails.
        const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
}

} // namespace testsupport
