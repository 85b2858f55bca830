#include "records/bankchange.h"

#include "core/appstate.h"
#include "core/errorreport.h"
#include "platform/paths.h"
#include "platform/status.h"
#include "platform/text.h"
#include "records/recordio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

namespace {
    constexpr QByteArrayView kBankHeader = "ksxt bank change 1\n";
    constexpr QByteArrayView kBankEnd = "end\n";
    const QString kJournalName = QStringLiteral("change.ksj");
    // A change holds at most every file of a list, the bank version file and the run file.
    constexpr qsizetype kMaxBankMoves = 10000 + 2;
    constexpr qint64 kMaxBankJournalBytes = 4 << 20;
    const QString kAsideStamp = QStringLiteral("yyyyMMdd-HHmmss");
    // How the learner is told where a file of the staging folder is.
    const QString kStagingShown = QStringLiteral("ksdata\\update.stage");
    const QString kRecordsKept
        = QStringLiteral("\r\n学习记录都已保留，没有改动。如需最新的题库，请点击“升级”重新获取。");

    bool sameName(const QString& a, const QString& b)
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }

    QByteArray onDisk(const QString& path) { return QFile::encodeName(path); }

    QString errnoText(int why) { return QString::fromLocal8Bit(std::strerror(why)); }

    // A file descriptor, closed when it goes.
    class Held {
    public:
        explicit Held(int fd = -1)
            : fd_(fd)
        {
        }
        ~Held()
        {
            if (fd_ >= 0)
                ::close(fd_);
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        int fd() const { return fd_; }
        bool ok() const { return fd_ >= 0; }
        void reset(int fd)
        {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = fd;
        }

    private:
        int fd_ = -1;
    };

    // What stands at the staging folder's name, as this program may use it: a real folder (no
    // link) of this account that its owner may read, write and enter.
    enum class FolderUse { Missing, Usable, Unusable };
    struct StagingSeen {
        FolderUse use = FolderUse::Missing;
        QString why {}; // for the learner, when Unusable
    };

    StagingSeen judgeFolder(const struct stat& st)
    {
        if (S_ISLNK(st.st_mode))
            return { FolderUse::Unusable, QStringLiteral("它是一个链接") };
        if (!S_ISDIR(st.st_mode))
            return { FolderUse::Unusable, QStringLiteral("它不是文件夹") };
        if (st.st_uid != ::geteuid())
            return { FolderUse::Unusable, QStringLiteral("它属于另一个账户") };
        if ((st.st_mode & S_IRWXU) != S_IRWXU)
            return { FolderUse::Unusable, QStringLiteral("本程序没有它的读写权限") };
        return { FolderUse::Usable, {} };
    }

    StagingSeen stagingAt(const QString& staging)
    {
        struct stat st { };
        if (::lstat(onDisk(staging).constData(), &st) != 0)
            return errno == ENOENT
                ? StagingSeen {}
                : StagingSeen { FolderUse::Unusable, QStringLiteral("无法查看它") };
        return judgeFolder(st);
    }

    // The staging folder opened as it is (never through a link), and looked at again through
    // what was opened: it may have been swapped since it was seen.
    StagingSeen openStaging(const QString& staging, Held& held)
    {
        const int fd
            = ::open(onDisk(staging).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                return {};
            return { FolderUse::Unusable,
                errno == ELOOP || errno == ENOTDIR ? QStringLiteral("它不是文件夹")
                                                   : QStringLiteral("本程序无法打开它") };
        }
        held.reset(fd);
        struct stat st { };
        if (::fstat(fd, &st) != 0)
            return { FolderUse::Unusable, QStringLiteral("无法查看它") };
        return judgeFolder(st);
    }

    // A change of the disk, through the records layer's fault hook, reported when it fails.
    bool changed(const QString& path, const plat::Status& done, const core::ErrorSite& site)
    {
        if (done.ok())
            return true;
        site.fail(done.error().number, path + QStringLiteral(": ") + done.error().description);
        return false;
    }

    // Flushes the folder held at `fd` (its path `folder`) through the fault hook: the changes
    // made in it last only then.
    bool flushed(int fd, const QString& folder, const core::ErrorSite& site)
    {
        if (!io::allowed(folder, site))
            return false;
        int synced = -1;
        do
            synced = ::fsync(fd);
        while (synced != 0 && errno == EINTR);
        if (synced == 0)
            return true;
        site.fail(plat::err::FileIo,
            folder + QStringLiteral(": the folder cannot be flushed to disk: ") + errnoText(errno));
        return false;
    }

    // Makes the folder `path` (its parent there), flushed in its parent so that its creation
    // lasts before anything is put into it. True when it is there.
    bool makeFolder(const QString& path, const core::ErrorSite& site)
    {
        const QString parent = QFileInfo(path).path();
        if (!QFileInfo(parent).isDir() && !makeFolder(parent, site))
            return false;
        if (!io::allowed(path, site))
            return false;
        if (::mkdir(onDisk(path).constData(), 0777) != 0 && errno != EEXIST) {
            site.fail(plat::err::PathNotFound,
                path + QStringLiteral(": cannot be created: ") + errnoText(errno));
            return false;
        }
        plat::clearPathCache();
        return io::syncFolder(parent, site);
    }

    // The names in the folder held at `fd`, but "." and "..".
    QStringList namesIn(int fd)
    {
        QStringList names;
        const int copy = ::dup(fd);
        if (copy < 0)
            return names;
        DIR* dir = ::fdopendir(copy);
        if (!dir) {
            ::close(copy);
            return names;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name != QStringLiteral(".") && name != QStringLiteral(".."))
                names << name;
        }
        ::closedir(dir);
        return names;
    }

    // Removes the update's own files from the staging folder held at `stage`: its staged files
    // and the atomic save's temporaries, plain files only; a staged name held by anything else
    // (a link, a folder) is renamed aside whole. The folder goes when nothing else is in it.
    void sweepStaging(const QString& staging, int stage, const core::ErrorSite& site)
    {
        bool removed = false;
        for (const QString& name : namesIn(stage)) {
            if (!isStagedName(name) && !plat::isSaveTemporary(name))
                continue;
            const QString path = staging + QLatin1Char('/') + name;
            struct stat st { };
            if (::fstatat(stage, onDisk(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (!io::allowed(path, site))
                return;
            if (!S_ISREG(st.st_mode)) {
                if (!isStagedName(name))
                    continue;
                if (const std::optional<QString> aside = io::renameAside(path, kAsideStamp, site))
                    site.fail(plat::err::TypeMismatch,
                        path + QStringLiteral(": not a file an update staged; kept as ") + *aside);
                continue;
            }
            if (::unlinkat(stage, onDisk(name).constData(), 0) == 0)
                removed = true;
            else
                site.fail(plat::err::FileIo,
                    path + QStringLiteral(": cannot be removed: ") + errnoText(errno));
        }
        plat::clearPathCache();
        if (removed && !flushed(stage, staging, site))
            return;
        if (!namesIn(stage).isEmpty() || !io::allowed(staging, site))
            return;
        if (::rmdir(onDisk(staging).constData()) != 0)
            return;
        plat::clearPathCache();
        (void)io::syncFolder(QFileInfo(staging).path(), site);
    }

    // Where a move's target is, as the program finds it in any case.
    struct Target {
        QString folder {}; // the target's folder, as on disk
        QString folderEntry {}; // its name in the program folder; empty: the program folder
        QString name {}; // the target's name in its folder, as on disk
    };
    Target targetOf(const QString& programDir, const QString& target)
    {
        Target t { programDir };
        const qsizetype slash = target.lastIndexOf(u'/');
        if (slash > 0) {
            t.folder = plat::resolvePath(programDir + QLatin1Char('/') + target.left(slash));
            t.folderEntry = QFileInfo(t.folder).fileName();
        }
        t.name = QFileInfo(plat::resolvePath(programDir + QLatin1Char('/') + target)).fileName();
        return t;
    }

    // One move as the disk has it before it is made.
    struct Step {
        const BankMove* move = nullptr;
        bool pending = false; // the staged file is still there
        Target at {};
    };

    // The steps of `moves`, or why one of them would write through a link or over something
    // that is not a plain file, or move something the update did not stage (`why`).
    std::optional<QList<Step>> stepsOf(
        const QString& programDir, int stage, const QList<BankMove>& moves, QString* why)
    {
        QList<Step> steps;
        for (const BankMove& move : moves) {
            Step step;
            step.move = &move;
            struct stat st { };
            if (::fstatat(stage, onDisk(move.staged).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    *why = move.staged + QStringLiteral(": cannot be looked at: ")
                        + errnoText(errno);
                    return std::nullopt;
                }
                steps.append(step); // renamed by the run that was cut short
                continue;
            }
            if (!S_ISREG(st.st_mode)) {
                *why = move.staged
                    + QStringLiteral(": a link, a folder or another thing that is "
                                     "not a file the update staged");
                return std::nullopt;
            }
            step.pending = true;
            step.at = targetOf(programDir, move.target);
            if (!step.at.folderEntry.isEmpty()
                && ::lstat(onDisk(step.at.folder).constData(), &st) == 0 && !S_ISDIR(st.st_mode)) {
                *why = move.target + QStringLiteral(": its folder is a link or not a folder");
                return std::nullopt;
            }
            const QString to = step.at.folder + QLatin1Char('/') + step.at.name;
            if (::lstat(onDisk(to).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
                *why = move.target
                    + QStringLiteral(": a link, a folder or another thing that is not a plain "
                                     "file has its name");
                return std::nullopt;
            }
            steps.append(step);
        }
        return steps;
    }

    // Before this update's own change is decided: what is not a plain file at a target's name
    // (a link, a pipe, a folder) is kept aside whole, as at any download's name, so the file
    // lands in a name of its own. A target whose folder is not a real folder is left to stepsOf.
    bool freeTargets(
        const QString& programDir, const QList<BankMove>& moves, const core::ErrorSite& site)
    {
        for (const BankMove& move : moves) {
            const Target t = targetOf(programDir, move.target);
            struct stat st { };
            if (::lstat(onDisk(t.folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                continue;
            if (!io::freeName(t.folder + QLatin1Char('/') + t.name, site))
                return false;
        }
        return true;
    }

    // Renames the staged file over its target, unless it is gone already (renamed by the run
    // that was cut short), and makes the rename last. The target's folder is opened without
    // following a link, and the name looked at again through it.
    bool applyStep(
        const QString& programDir, int stage, const Step& step, const core::ErrorSite& site)
    {
        if (!step.pending)
            return true;
        const QString to = step.at.folder + QLatin1Char('/') + step.at.name;
        if (!io::allowed(to, site))
            return false;
        if (!step.at.folderEntry.isEmpty() && !QFileInfo(step.at.folder).exists()
            && !makeFolder(step.at.folder, site))
            return false;
        const Held program(
            ::open(onDisk(programDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const Held folder(step.at.folderEntry.isEmpty() || !program.ok()
                ? ::dup(program.fd())
                : ::openat(program.fd(), onDisk(step.at.folderEntry).constData(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st { };
        if (!folder.ok()
            || (::fstatat(folder.fd(), onDisk(step.at.name).constData(), &st, AT_SYMLINK_NOFOLLOW)
                    == 0
                && !S_ISREG(st.st_mode))) {
            site.fail(plat::err::FileIo,
                to
                    + QStringLiteral(": not replaced, its folder or its name is no longer a plain "
                                     "one"));
            return false;
        }
        if (::renameat(stage, onDisk(step.move->staged).constData(), folder.fd(),
                onDisk(step.at.name).constData())
            != 0) {
            site.fail(plat::err::FileIo,
                to + QStringLiteral(": the staged file cannot replace it: ") + errnoText(errno));
            return false;
        }
        plat::clearPathCache();
        return flushed(folder.fd(), step.at.folder, site);
    }

    // The journal in the staging folder held at `stage`: nothing when there is none, its bytes,
    // or `foreign` when something is there that is not a plain file within the journal's size.
    std::optional<QByteArray> readJournal(int stage, bool* there, bool* foreign)
    {
        *there = false;
        *foreign = false;
        const Held fd(::openat(stage, onDisk(kJournalName).constData(),
            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st { };
        if (!fd.ok()) {
            if (errno == ENOENT)
                return std::nullopt;
            *there = *foreign = true;
            return std::nullopt;
        }
        *there = true;
        if (::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode)
            || st.st_size > kMaxBankJournalBytes) {
            *foreign = true;
            return std::nullopt;
        }
        QByteArray bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd.fd(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                *foreign = true;
                return std::nullopt;
            }
            if (n == 0)
                break;
            bytes.append(buffer, n);
            if (bytes.size() > kMaxBankJournalBytes) {
                *foreign = true;
                return std::nullopt;
            }
        }
        return bytes;
    }

    // Removes the journal from the staging folder held at `stage` and makes that last.
    bool removeJournal(const QString& journal, int stage, const core::ErrorSite& site)
    {
        if (!io::allowed(journal, site))
            return false;
        if (::unlinkat(stage, onDisk(kJournalName).constData(), 0) != 0 && errno != ENOENT) {
            site.fail(plat::err::FileIo,
                journal + QStringLiteral(": cannot be removed: ") + errnoText(errno));
            return false;
        }
        plat::clearPathCache();
        return flushed(stage, QFileInfo(journal).path(), site);
    }

    void tell(const core::ErrorSite& site, const QString& notice)
    {
        runOf(site).journalNotices.append(notice);
    }

    // Sets a journal that is not this program's whole change aside, applying nothing of it.
    bool setJournalAside(const QString& journal, const QString& why, const core::ErrorSite& site)
    {
        const std::optional<QString> aside = io::allowed(journal, site)
            ? io::renameAside(journal, kAsideStamp, site)
            : std::nullopt;
        site.fail(plat::err::TypeMismatch,
            journal + QStringLiteral(": not a change this program can complete (") + why
                + QStringLiteral("); nothing of it applied, ")
                + (aside ? QStringLiteral("kept as ") + *aside
                         : QStringLiteral("left where it is")));
        QString notice = QStringLiteral("上次更新题库留下的更新记录（") + kStagingShown
            + QStringLiteral("\\change.ksj）不是本程序能完成的更新，题库文件没有按它改动");
        if (!aside) {
            tell(site,
                notice + QStringLiteral("；它也无法移开。\r\n学习记录都已保留，没有改动。请删除 ")
                    + kStagingShown + QStringLiteral(" 文件夹，然后点击“升级”重新获取题库。"));
            return false;
        }
        tell(site,
            notice + QStringLiteral("，它已另存为 ") + kStagingShown + QLatin1Char('\\') + *aside
                + QStringLiteral("。") + kRecordsKept);
        return true;
    }

    // Sets a staging folder this program cannot use aside whole (its contents untouched); false
    // when it cannot be renamed.
    bool setStagingAside(const QString& staging, const QString& why, const core::ErrorSite& site)
    {
        const std::optional<QString> aside = io::allowed(staging, site)
            ? io::renameAside(staging, kAsideStamp, site)
            : std::nullopt;
        site.fail(plat::err::FileIo,
            staging + QStringLiteral(": not a folder this program can use; ")
                + (aside ? QStringLiteral("kept as ") + *aside
                         : QStringLiteral("it cannot be renamed aside")));
        if (!aside)
            return false;
        tell(site,
            QStringLiteral("更新题库用的文件夹（") + kStagingShown
                + QStringLiteral("）本程序无法使用（") + why
                + QStringLiteral("），已改名为 ksdata\\") + *aside
                + QStringLiteral("，里面的文件原样保留，题库没有改动。") + kRecordsKept);
        return true;
    }

    UpdateFolders foldersOf(const QString& programDir, const core::ErrorSite& site)
    {
        return UpdateFolders::of(programDir, site.appState().SkinPath);
    }
} // namespace

QString BankStagingFolder(const RecordsDir& dir)
{
    return dir.path + QStringLiteral("/update.stage");
}

QString BankJournalFile(const RecordsDir& dir)
{
    return BankStagingFolder(dir) + QLatin1Char('/') + kJournalName;
}

QString stagedName(int n) { return QStringLiteral("%1.new").arg(n, 5, 10, QLatin1Char('0')); }

bool isStagedName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]{5}\\.new\\z"));
    return pattern.match(name).hasMatch();
}

QString dataFolderNameOf(const QString& skinPath, const QString& programDir)
{
    QString name = plat::toNativeSeparators(skinPath);
    const QString dir = plat::toNativeSeparators(programDir);
    if (name.startsWith(dir))
        name.remove(0, dir.size());
    name.remove(QLatin1Char('/'));
    return name;
}

UpdateFolders UpdateFolders::of(const QString& programDir, const QString& skinPath)
{
    // Only a folder right under the program folder is the data folder; the records folder never.
    const QString skin = QDir::cleanPath(plat::toNativeSeparators(skinPath));
    const QString program = QDir::cleanPath(plat::toNativeSeparators(programDir));
    const bool under = !skinPath.isEmpty() && QFileInfo(skin).path() == program;
    QString name = under ? QFileInfo(skin).fileName() : QString();
    if (name == QStringLiteral(".") || name == QStringLiteral("..")
        || sameName(name + QLatin1Char('/'), kRecordsFolderPart))
        name.clear();
    return { programDir, name };
}

std::optional<QString> updateFolderOfCode(QChar code, const QString& dataFolder)
{
    switch (code.unicode()) {
    case u'D':
        return dataFolder + QLatin1Char('/');
    case u'K':
        return kRecordsFolderPart;
    case u'E':
        return kExamDataFolderPart;
    case u'M':
        return QString();
    default:
        return std::nullopt;
    }
}

bool isUpdateFileName(const QString& localName)
{
    return localName != QStringLiteral(".") && localName != QStringLiteral("..")
        && localName.contains(u'.') && !localName.contains(u'/') && !localName.contains(u'\\')
        && plat::isTextLine(localName)
        && QFile::encodeName(localName).size() <= kMaxUpdateNameBytes;
}

UpdateTarget updateTargetOf(const QString& relative, const UpdateFolders& folders)
{
    const qsizetype slash = relative.lastIndexOf(u'/');
    const QString folderPart = relative.left(slash + 1);
    const QString name = relative.mid(slash + 1);
    if (!isUpdateFileName(name))
        return UpdateTarget::Refused;
    const bool inData = !folders.dataFolder.isEmpty()
        && sameName(folderPart, folders.dataFolder + QLatin1Char('/'));
    const bool inRecords = sameName(folderPart, kRecordsFolderPart);
    if (!inData && !inRecords && !folderPart.isEmpty()
        && !sameName(folderPart, kExamDataFolderPart))
        return UpdateTarget::Refused;
    const DataDir data { folders.programDir + QLatin1Char('/') + folders.dataFolder
        + QLatin1Char('/') };
    if (inData && sameName(name, QFileInfo(BankVersionFile(data)).fileName()))
        return UpdateTarget::BankVersion;
    if (isOwnedFile(folders.programDir + QLatin1Char('/') + relative,
            RecordsDir::in(folders.programDir), data))
        return UpdateTarget::Owned;
    return inRecords ? UpdateTarget::Records : UpdateTarget::Bank;
}

namespace {
    // A move the bank change may make: the update's own staged name, and a target outside the
    // records folder that an update writes.
    bool isBankMove(const BankMove& move, const UpdateFolders& folders)
    {
        if (!isStagedName(move.staged))
            return false;
        const UpdateTarget target = updateTargetOf(move.target, folders);
        return target == UpdateTarget::Bank || target == UpdateTarget::BankVersion;
    }
}

std::optional<QByteArray> encodeBankJournal(
    const QList<BankMove>& moves, const UpdateFolders& folders)
{
    if (moves.size() > kMaxBankMoves)
        return std::nullopt;
    QByteArray out(kBankHeader.data(), kBankHeader.size());
    for (const BankMove& m : moves) {
        if (!isBankMove(m, folders))
            return std::nullopt;
        out += "move " + m.staged.toUtf8() + ' ' + m.target.toUtf8() + '\n';
    }
    out += kBankEnd.toByteArray();
    return out;
}

std::optional<QList<BankMove>> decodeBankJournal(
    const QByteArray& bytes, const UpdateFolders& folders)
{
    if (!bytes.startsWith(kBankHeader) || !bytes.endsWith(kBankEnd))
        return std::nullopt;
    const QByteArray body
        = bytes.mid(kBankHeader.size(), bytes.size() - kBankHeader.size() - kBankEnd.size());
    QList<BankMove> moves;
    for (const QByteArray& line : body.split('\n')) {
        if (line.isEmpty())
            continue;
        if (!line.startsWith("move ") || moves.size() >= kMaxBankMoves)
            return std::nullopt;
        const QString rest = QString::fromUtf8(line.mid(5));
        const qsizetype space = rest.indexOf(u' ');
        if (space < 0)
            return std::nullopt;
        BankMove move { rest.left(space), rest.mid(space + 1) };
        if (!isBankMove(move, folders))
            return std::nullopt;
        moves.append(std::move(move));
    }
    return moves;
}

bool makeBankStaging(const QString& staging, const core::ErrorSite& site)
{
    const StagingSeen seen = stagingAt(staging);
    if (seen.use == FolderUse::Unusable && !setStagingAside(staging, seen.why, site))
        return false;
    if (seen.use != FolderUse::Usable && !makeFolder(staging, site))
        return false;
    Held stage;
    if (openStaging(staging, stage).use == FolderUse::Usable)
        return true;
    site.fail(plat::err::PathNotFound, staging + QStringLiteral(": cannot be used"));
    return false;
}

BankChanged commitBankChange(
    const QString& programDir, const QList<BankMove>& moves, const core::ErrorSite& site)
{
    const RecordsDir dir = RecordsDir::in(programDir);
    const QString staging = BankStagingFolder(dir);
    const QString journal = BankJournalFile(dir);
    Held stage;
    const FolderUse use = openStaging(staging, stage).use;
    if (use == FolderUse::Missing && moves.isEmpty())
        return BankChanged::Done; // nothing was staged
    if (use != FolderUse::Usable) {
        site.fail(plat::err::PathNotFound,
            staging + QStringLiteral(": not the staging folder this update made; nothing changed"));
        return BankChanged::Old;
    }
    // Decided: once the journal is whole, every file is new, now or at the next start.
    if (!moves.isEmpty()) {
        const std::optional<QByteArray> bytes
            = encodeBankJournal(moves, foldersOf(programDir, site));
        QString why = bytes ? QStringLiteral("a target's name cannot be freed")
                            : QStringLiteral("a file no update writes");
        const std::optional<QList<Step>> steps = bytes && freeTargets(programDir, moves, site)
            ? stepsOf(programDir, stage.fd(), moves, &why)
            : std::nullopt;
        if (!bytes || !steps) {
            site.fail(plat::err::FileIo,
                journal + QStringLiteral(": not written, nothing changed: ") + why);
            sweepStaging(staging, stage.fd(), site);
            return BankChanged::Old;
        }
        if (!io::allowed(journal, site)
            || !changed(journal,
                plat::writeFileAtomically(journal, *bytes, plat::FolderSync::ByCaller), site)
            || !flushed(stage.fd(), staging, site)) {
            // A journal in place whose folder was not flushed may still count: it goes.
            struct stat st { };
            if (::fstatat(stage.fd(), onDisk(kJournalName).constData(), &st, AT_SYMLINK_NOFOLLOW)
                    == 0
                && !removeJournal(journal, stage.fd(), site))
                return BankChanged::Pending;
            sweepStaging(staging, stage.fd(), site);
            return BankChanged::Old;
        }
        for (const Step& step : *steps)
            if (!applyStep(programDir, stage.fd(), step, site)) {
                site.fail(plat::err::FileIo,
                    journal + QStringLiteral(": kept; the update is completed at the next start"));
                return BankChanged::Pending;
            }
        if (!removeJournal(journal, stage.fd(), site))
            return BankChanged::Done; // applied again at the next start, which changes nothing
    }
    sweepStaging(staging, stage.fd(), site);
    return BankChanged::Done;
}

bool completeBankChange(const QString& programDir, const core::ErrorSite& site, BankLeft* left)
{
    BankLeft ignored = BankLeft::None;
    BankLeft& result = left ? *left : ignored;
    result = BankLeft::None;
    const RecordsDir dir = RecordsDir::in(programDir);
    const QString staging = BankStagingFolder(dir);
    const QString journal = BankJournalFile(dir);
    Held stage;
    StagingSeen seen = stagingAt(staging);
    if (seen.use == FolderUse::Usable)
        seen = openStaging(staging, stage);
    if (seen.use == FolderUse::Missing)
        return true;
    if (seen.use == FolderUse::Unusable) {
        // Nothing in it is believed: it goes aside whole, the journal unread.
        if (setStagingAside(staging, seen.why, site))
            return true;
        result = core::recordsFolderHeld(site.appState()) ? BankLeft::StagingUnusable
                                                          : BankLeft::Pending;
        return false;
    }
    bool there = false;
    bool foreign = false;
    const std::optional<QByteArray> bytes = readJournal(stage.fd(), &there, &foreign);
    if (there) {
        const std::optional<QList<BankMove>> moves
            = bytes ? decodeBankJournal(*bytes, foldersOf(programDir, site)) : std::nullopt;
        QString why;
        const std::optional<QList<Step>> steps
            = moves ? stepsOf(programDir, stage.fd(), *moves, &why) : std::nullopt;
        if (!steps) {
            if (!moves)
                why = foreign ? QStringLiteral("not a plain file within the journal's size")
                              : QStringLiteral("not a whole journal of a bank update, or one "
                                               "naming a file no update writes");
            if (!setJournalAside(journal, why, site)) {
                result = BankLeft::Pending;
                return false;
            }
        } else {
            for (const Step& step : *steps)
                if (!applyStep(programDir, stage.fd(), step, site)) {
                    site.fail(plat::err::FileIo,
                        journal + QStringLiteral(": the bank update cannot be completed yet"));
                    result = BankLeft::Pending;
                    return false;
                }
            site.fail(plat::err::FileIo,
                journal + QStringLiteral(": a bank update cut short was completed"));
            if (!removeJournal(journal, stage.fd(), site)) {
                result = BankLeft::Pending;
                return false;
            }
        }
    }
    sweepStaging(staging, stage.fd(), site);
    return true;
}

QString stagingUnusableText()
{
    return QStringLiteral("更新题库用的文件夹（") + kStagingShown
        + QStringLiteral("）本程序无法使用（它不是本账户可读写的文件夹），也无法把它移开，题库现在"
                         "无法更新。\r\n学习记录都已保留，没有改动。请删除这个文件夹或改正它的权限"
                         "（在机房使用时请联系管理员），然后点击“升级”重新获取题库。");
}

} // namespace records
