#include "records/operation.h"

#include "core/errorreport.h"
#include "core/system.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/status.h"
#include "platform/text.h"
#include "records/homefiles.h"
#include "records/recordfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <utility>

namespace records {

namespace {
    constexpr QByteArrayView kHeader = "ksxt records journal 1\n";
    constexpr QByteArrayView kEnd = "end\n";
    // A journal holds every changed file whole, each once. The largest operation is a new random
    // paper among ten: the random-paper list and the history, and the wrong-question lists of
    // papers 20 to 30 (each moved one number up, paper 20's written empty). A journal with more
    // entries than that was not written by this program.
    constexpr int kMaxJournalEntries = 2 + (kSpillPaperNo - kFirstRandomPaper + 1);
    // Its longest entry line: "write <size> <name>\n" for a record of the largest size.
    constexpr qint64 kMaxEntryLineBytes
        = sizeof("write ") - 1 + 7 /* digits of kMaxRecordBytes */ + sizeof(" 288862.mxy\n") - 1;
    static_assert(kMaxRecordBytes < 10'000'000, "the entry line holds seven digits");
    // Every entry at its longest: whatever is larger is no journal, and is never read whole.
    constexpr qint64 kMaxJournalBytes = kHeader.size()
        + kMaxJournalEntries * (kMaxEntryLineBytes + kMaxRecordBytes + 1) + kEnd.size();

    QString inFolder(const RecordsDir& dir, const QString& name)
    {
        return dir.path + QLatin1Char('/') + name;
    }

    QString recordTitle(const QString& file);

    QString titlesOf(const QStringList& names)
    {
        QStringList titles;
        for (const QString& name : names)
            if (!titles.contains(recordTitle(name)))
                titles.append(recordTitle(name));
        return titles.join(QStringLiteral("、"));
    }

    QString reasonText(io::Failure why)
    {
        switch (why) {
        case io::Failure::FolderFull:
            return QStringLiteral("记录文件夹（ksdata）所在的磁盘已满");
        case io::Failure::FolderNotWritable:
            return QStringLiteral("记录文件夹（ksdata）不能写入（只读或没有写入权限）");
        case io::Failure::Unreadable:
            return QStringLiteral("原有的记录文件无法读取");
        case io::Failure::FolderReplaced:
            return QStringLiteral("本程序运行期间，记录文件夹（ksdata）被删除或替换了");
        default:
            return QStringLiteral("写入记录文件时出错");
        }
    }

    bool apply(const RecordsDir& dir, const JournalEntry& e, const core::ErrorSite& site,
        io::Failure* failure)
    {
        const QString path = inFolder(dir, e.name);
        return e.bytes ? io::putBytes(path, *e.bytes, site, failure)
                       : io::removeFile(path, site, failure);
    }

    bool journalThere(const RecordsDir& dir)
    {
        const QFileInfo info(JournalFile(dir));
        return info.exists() || info.isSymLink();
    }

    // Whether an entry's record fits its limit: one past it was not written by this program,
    // and rolled forward it would be a damaged record.
    bool withinLimit(const RecordsDir& dir, const QString& name, qsizetype size)
    {
        return size <= maxBytesOf(inFolder(dir, name));
    }

    std::optional<QList<JournalEntry>> scanJournal(
        const RecordsDir& dir, const QByteArray& bytes, QStringList* names);

    // What the journal holds, and the names of the records its readable part changes.
    struct JournalRead {
        std::optional<QList<JournalEntry>> entries;
        QStringList names;
    };

    JournalRead readJournal(const QString& journal)
    {
        JournalRead read;
        // A link or a folder is no journal; a link's target is never read.
        const QFileInfo info(journal);
        if (info.isSymLink() || !info.isFile() || info.size() > kMaxJournalBytes)
            return read;
        // What the file holds, no more than the limit even when it grows while it is read.
        const plat::Result<QByteArray> bytes = plat::readBytes(journal, kMaxJournalBytes);
        if (bytes)
            read.entries
                = scanJournal(RecordsDir { QFileInfo(journal).path() }, bytes.value(), &read.names);
        return read;
    }

    // What became of the journal found beside the records.
    enum class Rolled {
        Completed, // applied and removed, or there was none
        Pending, // whole, but the disk did not take all of it yet
        SetAside, // not one whole operation: renamed aside, nothing of it applied
        Stuck, // not one whole operation, and it could not be moved either
    };

    // Completes the journal's operation. A journal that is not one whole operation is set aside
    // (the learner is told which records it may have left half-changed) and applies nothing.
    // `names` (when given) receives the records the journal changes.
    Rolled rollForwardInto(const RecordsDir& dir, const core::ErrorSite& site, io::Failure* failure,
        QStringList* names = nullptr)
    {
        if (!journalThere(dir))
            return Rolled::Completed;
        const QString journal = JournalFile(dir);
        const JournalRead read = readJournal(journal);
        if (names)
            *names = read.names;
        if (!read.entries) {
            const std::optional<QString> aside = io::allowed(journal, site, nullptr)
                ? io::renameAside(journal, QStringLiteral("yyyyMMdd-HHmmss"), site)
                : std::nullopt;
            site.fail(plat::err::TypeMismatch,
                QFileInfo(journal).fileName() + QStringLiteral(": not a whole journal; ")
                    + (aside ? QStringLiteral("kept as ") + *aside
                             : QStringLiteral("left where it is"))
                    + (read.names.isEmpty()
                            ? QString()
                            : QStringLiteral("; it changed ") + read.names.join(u' ')));
            QString notice = QStringLiteral("上次保存学习记录时程序意外中止，留下的未完成保存记录"
                                            "（ksdata\\journal.ksj）已损坏，无法补全");
            notice += aside
                ? QStringLiteral("，已另存为 ksdata\\") + *aside + QStringLiteral("。")
                : QStringLiteral("，也无法移开；在移开它之前，多个记录的保存都会失败。");
            notice += read.names.isEmpty()
                ? QStringLiteral("\r\n无法确定它涉及哪些记录，请检查各项学习记录。")
                : QStringLiteral("\r\n以下记录可能只保存了一部分：") + titlesOf(read.names);
            runOf(site).journalNotices.append(notice);
            if (!aside && failure)
                *failure = io::Failure::Other;
            return aside ? Rolled::SetAside : Rolled::Stuck;
        }
        for (const JournalEntry& e : *read.entries)
            if (!apply(dir, e, site, failure))
                return Rolled::Pending;
        return io::removeFile(journal, site, failure) ? Rolled::Completed : Rolled::Pending;
    }
} // namespace

QString JournalFile(const RecordsDir& dir) { return inFolder(dir, QStringLiteral("journal.ksj")); }

QByteArray encodeJournal(const QList<JournalEntry>& entries)
{
    QByteArray out(kHeader.data(), kHeader.size());
    for (const JournalEntry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        if (e.bytes)
            out += "write " + QByteArray::number(e.bytes->size()) + ' ' + name + '\n' + *e.bytes
                + '\n';
        else
            out += "remove " + name + '\n';
    }
    out += kEnd.toByteArray();
    return out;
}

std::optional<QList<JournalEntry>> decodeJournal(const QByteArray& bytes)
{
    return scanJournal(RecordsDir { QStringLiteral("ksdata") }, bytes, nullptr);
}

namespace {
    std::optional<QList<JournalEntry>> scanJournal(
        const RecordsDir& dir, const QByteArray& bytes, QStringList* names)
    {
        if (!bytes.startsWith(kHeader))
            return std::nullopt;
        QList<JournalEntry> entries;
        QSet<QString> seen; // by the name as a look-up finds it, ignoring case
        // More entries than any operation writes, or a file named twice: no operation of this
        // program wrote it, so it cannot say which records it touched either.
        const auto notOurs = [names]() -> std::optional<QList<JournalEntry>> {
            if (names)
                names->clear();
            return std::nullopt;
        };
        qsizetype at = kHeader.size();
        for (;;) {
            const qsizetype eol = bytes.indexOf('\n', at);
            if (eol < 0)
                return std::nullopt;
            const QByteArray line = bytes.mid(at, eol - at);
            at = eol + 1;
            if (line + '\n' == kEnd)
                return at == bytes.size() ? std::optional(entries) : std::nullopt;
            const bool removal = line.startsWith("remove ");
            if (!removal && !line.startsWith("write "))
                return std::nullopt;
            const qsizetype space = removal ? 6 : line.indexOf(' ', 6);
            const QString name = QString::fromUtf8(line.mid(space + 1));
            if (!io::isRecordName(name))
                return std::nullopt;
            if (entries.size() == kMaxJournalEntries || seen.contains(name.toCaseFolded()))
                return notOurs();
            seen.insert(name.toCaseFolded());
            if (names)
                names->append(name); // named even when its bytes are cut short
            if (removal) {
                entries.append({ name, std::nullopt });
                continue;
            }
            bool ok = false;
            const qsizetype size = space < 0 ? -1 : line.mid(6, space - 6).toLongLong(&ok);
            // The bytes and their line end lie before the file's end. Compared with what is left
            // of the file, so that no size a damaged journal states can overflow a sum.
            if (!ok || size < 0 || size >= bytes.size() - at || bytes.at(at + size) != '\n'
                || !withinLimit(dir, name, size))
                return std::nullopt;
            entries.append({ name, bytes.mid(at, size) });
            at += size + 1;
        }
    }
} // namespace

Operation::Operation(RecordsDir dir, const core::ErrorSite& site)
    : scope_(site)
    , dir_(std::move(dir))
    , run_(runOf(site))
    , outer_(run_.staging)
    , joined_(outer_ != nullptr)
{
    if (!joined_)
        run_.staging = &staging_;
}

Operation::~Operation()
{
    if (!joined_ && open_)
        run_.staging = outer_;
}

bool Operation::commit(const core::ErrorSite& site)
{
    if (joined_ || !open_)
        return true;
    open_ = false;
    run_.staging = nullptr; // from here on reads and writes meet the disk

    // Every save of the records passes here. Once the folder has been deleted or replaced while
    // the program ran, the folder at its name may be another copy's: nothing is written into it,
    // not even a journal completed.
    if (!staging_.order.isEmpty() || journalThere(dir_)) {
        if (const plat::Status held = core::recordsFolderHeld(site.appState()); !held) {
            site.fail(plat::err::FileIo,
                held.error().description + QStringLiteral("; the records are not saved"));
            failure_ = io::Failure::FolderReplaced;
            return false;
        }
    }

    // A journal here is a save that could neither finish nor be put back. It is completed
    // first; what this operation read may predate it, so this one is not applied. A damaged one
    // is set aside (and the learner told) and this operation goes on: nothing is pending. A
    // damaged one that cannot be moved is never completed: this save simply did not happen.
    if (journalThere(dir_)) {
        const Rolled rolled = rollForwardInto(dir_, site, &failure_);
        if (rolled == Rolled::Stuck)
            return false; // reported, and the learner told, with the journal
        if (rolled != Rolled::SetAside) {
            const bool completed = rolled == Rolled::Completed;
            site.fail(plat::err::FileIo,
                JournalFile(dir_)
                    + (completed
                            ? QStringLiteral(": an unfinished save was completed first")
                            : QStringLiteral(": an unfinished save still cannot be completed")));
            left_ = completed ? Left::EarlierCompleted : Left::EarlierPending;
            if (failure_ == io::Failure::None)
                failure_ = io::Failure::Other;
            return false;
        }
    }

    // Only what really changes; a file whose bytes stay is not touched.
    const QString folder = QDir::cleanPath(dir_.path);
    QList<JournalEntry> entries;
    QList<std::optional<QByteArray>> olds;
    for (const QString& path : std::as_const(staging_.order)) {
        const std::optional<QByteArray>& now = staging_.changes.value(path);
        std::optional<QByteArray> old = io::bytesOf(path, site);
        // What is not a record file under the name goes (set aside) even when nothing takes its
        // place.
        if (old == now && !io::isForeignEntry(path, site))
            continue;
        if (QDir::cleanPath(QFileInfo(path).path()) != folder
            || !io::isRecordName(QFileInfo(path).fileName())) {
            site.fail(plat::err::PathNotFound,
                path + QStringLiteral(": not a record file of the records folder"));
            failure_ = io::Failure::Other;
            return false;
        }
        entries.append({ QFileInfo(path).fileName(), now });
        olds.append(std::move(old));
    }
    if (entries.isEmpty())
        return true;
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder)) {
            site.fail(
                plat::err::PathNotFound, folder + QStringLiteral(": the folder cannot be created"));
            failure_ = io::Failure::FolderNotWritable;
            return false;
        }
        // The new folder's own entry must last too, or the records saved in it may go with it.
        if (!io::syncFolder(QFileInfo(folder).path(), site, &failure_))
            return false;
    }
    plat::clearPathCache();
    for (const JournalEntry& e : std::as_const(entries)) {
        if (e.bytes && !io::setAsideIfDamaged(inFolder(dir_, e.name), site)) {
            failure_ = io::Failure::Other; // a damaged record that cannot be kept stays
            return false;
        }
    }

    // Puts entry j back as it was, when it is not: a change whose folder could not be flushed
    // is in place all the same.
    const auto putBack = [&](qsizetype j) {
        const QString path = inFolder(dir_, entries.at(j).name);
        io::Failure ignored = io::Failure::None;
        return io::bytesOf(path, site) == olds.at(j)
            || apply(dir_, { entries.at(j).name, olds.at(j) }, site, &ignored);
    };

    if (entries.size() == 1) { // one atomic save is already all or nothing
        if (apply(dir_, entries.first(), site, &failure_))
            return true;
        if (!putBack(0))
            left_ = Left::Unsure;
        return false;
    }

    // A journal a start would not take is never written: its operation could not be completed.
    const QString journal = JournalFile(dir_);
    const QByteArray journalBytes = encodeJournal(entries);
    const bool entriesFit = std::all_of(entries.begin(), entries.end(), [&](const JournalEntry& e) {
        return !e.bytes || withinLimit(dir_, e.name, e.bytes->size());
    });
    if (entries.size() > kMaxJournalEntries || journalBytes.size() > kMaxJournalBytes
        || !entriesFit) {
        site.fail(plat::err::SubscriptOutOfRange,
            journal
                + QStringLiteral(": %1 files, %2 bytes: more than one save may change")
                      .arg(entries.size())
                      .arg(journalBytes.size()));
        failure_ = io::Failure::Other;
        return false;
    }
    // Whether the journal stays when removed: a removal whose folder flush failed is done all
    // the same.
    const auto journalStays
        = [&] { return !io::removeFile(journal, site, nullptr) && journalThere(dir_); };
    if (!io::putBytes(journal, journalBytes, site, &failure_)) {
        // Nothing changed, unless the journal is in place with its folder not flushed: it goes,
        // or it stays and the next save or start completes it.
        if (journalThere(dir_) && journalStays())
            left_ = Left::Pending;
        return false;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (apply(dir_, entries.at(i), site, &failure_))
            continue;
        // Put back what was applied. Should that fail, or the journal not go away after it, the
        // journal stays: the records end new, at the next save or start that the disk takes.
        bool putBackAll = true;
        for (qsizetype j = 0; j <= i && putBackAll; ++j)
            putBackAll = putBack(j);
        if (!putBackAll || journalStays()) {
            site.fail(plat::err::FileIo,
                journal + QStringLiteral(": kept; the save is completed when the disk takes it"));
            left_ = Left::Pending;
        }
        return false;
    }
    // Every file is new; a journal that cannot be removed is applied once more at the next start,
    // which changes nothing.
    io::removeFile(journal, site, nullptr);
    return true;
}

namespace {
    const QString kSavesNothing
        = QStringLiteral("\r\n现在的记录文件夹可能属于另一个正在运行的考试练习系统，为免"
                         "互相覆盖学习记录，本程序不再保存记录。请关闭本程序后重新启动。");
}

QString savesNothingOnce(core::AppState& state)
{
    return std::exchange(runOf(state).folderLostTold, true) ? QString() : kSavesNothing;
}

QString folderLostText(core::AppState& state)
{
    return reasonText(io::Failure::FolderReplaced) + QStringLiteral("。") + savesNothingOnce(state);
}

QString notSavedMessage(core::AppState& state, const QString& what, const Saved& saved)
{
    if (saved.why == io::Failure::FolderReplaced && saved.left == Left::Old)
        return what + QStringLiteral("没有保存：") + folderLostText(state);
    return notSavedMessage(what, saved);
}

QString notSavedMessage(const QString& what, const Saved& saved)
{
    const QString reason = reasonText(saved.why);
    switch (saved.left) {
    case Left::Pending:
        return what + QStringLiteral("没有全部写入：") + reason
            + QStringLiteral("。\r\n已写入的部分和其余的更改都已记下，腾出磁盘空间或检查文件夹"
                             "权限后，下次保存记录或重新启动本程序时会自动补全。");
    case Left::EarlierPending:
        return what + QStringLiteral("没有保存：") + reason
            + QStringLiteral("。\r\n上一次没有写完的记录也还没有补全；腾出磁盘空间或检查文件夹"
                             "权限后，下次保存记录或重新启动本程序时会自动补全。");
    case Left::EarlierCompleted:
        return what
            + QStringLiteral("没有保存：上一次没有写完的记录刚刚补全，本次的更改是在"
                             "那之前读取的，没有写入。\r\n请重新操作一次。");
    case Left::Unsure:
        return what + QStringLiteral("可能没有保存：") + reason
            + QStringLiteral("。\r\n磁盘在写入后报告了错误，记录文件可能已经改好，也可能还是"
                             "原来的。请检查磁盘后重新启动本程序，再核对这些记录。");
    case Left::Old:
        break;
    }
    if (saved.why == io::Failure::FolderReplaced) // every further save is refused too
        return what + QStringLiteral("没有保存：") + reason + QStringLiteral("。") + kSavesNothing;
    if (saved.why == io::Failure::Unreadable) // no disk space or folder right would help
        return what + QStringLiteral("没有保存：") + reason
            + QStringLiteral("。\r\n原有的记录保持不变。请检查记录文件夹（ksdata）中无法读取的"
                             "记录文件后再试。");
    return what + QStringLiteral("没有保存：") + reason
        + QStringLiteral("。\r\n原有的记录保持不变。请腾出磁盘空间或检查文件夹权限后再试。");
}

namespace {
    // What a record is to the learner, without its name; empty for any other file.
    QString recordKind(const QString& file)
    {
        const QString number = file.section(u'.', 0, 0);
        static const struct {
            const char16_t* number;
            const char16_t* title;
        } titles[] = {
            { u"288862", u"收藏夹" },
            { u"288872", u"收藏夹的复习记录" },
            { u"288863", u"错题本" },
            { u"288873", u"错题本的复习记录" },
            { u"288892", u"考试成绩记录" },
            { u"288893", u"单元学习进度" },
            { u"288890", u"输入法设置" },
            { u"288891", u"随机试卷" },
        };
        for (const auto& t : titles)
            if (number == QStringView(t.number))
                return QString::fromUtf16(t.title);
        if (number.startsWith(QStringLiteral("1824")))
            return QStringLiteral("试卷的错题记录");
        return {};
    }

    // The title a list of records names a record by: a paper's wrong questions with the file's
    // name, since there is one such record per paper.
    QString recordTitle(const QString& file)
    {
        const QString kind = recordKind(file);
        if (kind.isEmpty())
            return file;
        if (file.startsWith(QStringLiteral("1824")))
            return kind + QLatin1Char(' ') + file;
        return kind;
    }

    // A record named by its folder and file (`where`) for the learner: its kind with `where` in
    // brackets, or `where` alone for a file of no kind; `why`, when given, goes in the brackets.
    QString namedWhere(const QString& file, const QString& where, const QString& why = {})
    {
        const QString kind = recordKind(file);
        if (kind.isEmpty())
            return why.isEmpty() ? where
                                 : where + QStringLiteral("（") + why + QStringLiteral("）");
        return kind + QStringLiteral("（") + where
            + (why.isEmpty() ? QString() : QStringLiteral("，") + why) + QStringLiteral("）");
    }
}

QString unreadableMessage(const QStringList& files, const QString& stopped)
{
    QStringList named;
    for (const QString& path : files) {
        const QFileInfo info(plat::toNativeSeparators(path));
        named << namedWhere(
            info.fileName(), info.dir().dirName() + QLatin1Char('\\') + info.fileName());
    }
    const bool one = named.size() == 1;
    return named.join(QStringLiteral("、")) + QStringLiteral("无法读取，") + stopped
        + QStringLiteral("。\r\n请检查")
        + (one ? QStringLiteral("这个文件（例如它的") : QStringLiteral("这些文件（例如它们的"))
        + QStringLiteral("读取权限）后重新启动本程序。");
}

QString setAsideMessage(const QList<io::SetAside>& records)
{
    // The learner's records by their titles; any other file (the advert, a download, a set's
    // file, the run log) by its folder and name.
    QString learners;
    QString others;
    for (const io::SetAside& r : records) {
        const QString title = recordTitle(r.file);
        if (r.folder == QStringLiteral("ksdata") && title != r.file)
            learners += QStringLiteral("\r\n") + title + QStringLiteral("（原文件另存为 ksdata\\")
                + r.copy + QStringLiteral("）");
        else
            others += QStringLiteral("\r\n") + r.folder + QLatin1Char('\\') + r.file
                + QStringLiteral("（原样改名为 ") + r.copy + QStringLiteral("）");
    }
    QStringList text;
    if (!learners.isEmpty())
        text << QStringLiteral("以下学习记录已损坏，无法读取，已重新开始记录：") + learners;
    if (!others.isEmpty())
        text << QStringLiteral("以下文件已损坏、不是普通文件或属于其他用户，已原样改名保留，"
                               "本程序另写新文件：")
                + others;
    return text.join(QStringLiteral("\r\n\r\n"));
}

QString foundMessage(const QList<io::Found>& records)
{
    if (records.isEmpty())
        return {};
    QString text = QStringLiteral("以下学习记录已损坏或无法读取，其中的记录本次没有全部读出"
                                  "（原文件没有改动）：");
    for (const io::Found& r : records)
        text += QStringLiteral("\r\n")
            + namedWhere(r.file, r.folder + QLatin1Char('\\') + r.file, r.why);
    return text;
}

void tellLearner(core::System& sys, const Saved& saved, const QString& what)
{
    if (!saved)
        sys.services().messageBoxes->show(plat::MessageBoxes::Kind::Information,
            notSavedMessage(sys.state, what, saved), sys.state.AppTitle);
    tellSetAside(sys);
}

QStringList takeJournalNotices(core::AppState& state)
{
    return std::exchange(runOf(state).journalNotices, {});
}

void tellSetAside(core::System& sys)
{
    QStringList notices = takeJournalNotices(sys.state);
    // What was found damaged and what was set aside, in one notice.
    QStringList damaged;
    for (const QString& part :
        { foundMessage(io::takeFound(sys.state)), setAsideMessage(io::takeSetAside(sys.state)) })
        if (!part.isEmpty())
            damaged.append(part);
    if (!damaged.isEmpty())
        notices.append(damaged.join(QStringLiteral("\r\n\r\n")));
    for (const QString& notice : std::as_const(notices))
        sys.services().messageBoxes->show(
            plat::MessageBoxes::Kind::Information, notice, sys.state.AppTitle);
}

Saved Operation::finish(bool stepsOk, const core::ErrorSite& site)
{
    if (!stepsOk)
        return { false, io::Failure::Unreadable, Left::Old }; // the steps reported why
    if (!commit(site))
        return { false, failure_, left_ };
    return {};
}

void removeSaveTemporaries(const QString& folder, const core::ErrorSite& site)
{
    // A kill between the atomic save's write and its rename leaves the save's temporary file
    // behind. Only those names, and only plain files, go: any other file of the folder may be
    // the learner's (a copy named "288862.mxy.backup" is), and so may a file named as the saves
    // of earlier versions named theirs ("288862.mxy.AbCdEf"), which stay.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile() || entry.isSymLink() || !plat::isSaveTemporary(entry.fileName()))
            continue;
        if (io::removeFile(entry.filePath(), site))
            site.fail(plat::err::FileIo,
                entry.filePath()
                    + QStringLiteral(": removed, left by a rewrite that was cut short"));
    }
}

bool rollForward(const RecordsDir& dir, const core::ErrorSite& site, Leftovers leftovers)
{
    const io::NameScope scope(site);
    if (leftovers == Leftovers::Remove)
        removeSaveTemporaries(dir.path, site);
    io::Failure failure = io::Failure::None;
    QStringList names;
    const Rolled rolled = rollForwardInto(dir, site, &failure, &names);
    if (rolled == Rolled::Completed || rolled == Rolled::SetAside)
        return true;
    if (rolled == Rolled::Stuck)
        return false; // a damaged journal that could not be set aside: told already
    site.fail(plat::err::FileIo,
        JournalFile(dir) + QStringLiteral(": the unfinished save cannot be completed yet"));
    runOf(site).journalNotices.append(QStringLiteral("上次没有写完的学习记录这次也没能补全：")
        + reasonText(failure)
        + QStringLiteral("。\r\n这些更改已记下，腾出磁盘空间或检查文件夹权限后，下次保存记录"
                         "或重新启动本程序时会自动补全。在那之前，以下记录可能只保存了一部分：")
        + titlesOf(names));
    return false;
}

} // namespace records
