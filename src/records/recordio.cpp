#include "records/recordio.h"

#include "core/errorreport.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/operation.h"
#include "records/recordfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace records {

RunState& runOf(core::AppState& state)
{
    if (!state.recordsRun)
        state.recordsRun = std::make_shared<RunState>();
    return *state.recordsRun;
}

RunState& runOf(const core::ErrorSite& site) { return runOf(site.appState()); }

} // namespace records

namespace records::io {

namespace detail {
    QString key(const QString& path) { return QDir::cleanPath(plat::toNativeSeparators(path)); }

    void Staging::put(const QString& path, std::optional<QByteArray> bytes)
    {
        const QString k = key(path);
        if (!changes.contains(k))
            order.append(k);
        changes.insert(k, std::move(bytes));
    }

    const std::optional<QByteArray>* Staging::find(const QString& path) const
    {
        const auto it = changes.constFind(key(path));
        return it == changes.cend() ? nullptr : &it.value();
    }
}

namespace {
    enum class Use { Reading, Rewriting };
    bool readsAsDamaged(
        const QString& path, const QStringList& lines, Use use, const core::ErrorSite& site);
    std::optional<QStringList> readFor(
        Use use, const QString& path, const core::ErrorSite& site, int maxLines, Missing missing);
    FaultHook faultHook;
    ReadFaultHook readFaultHook;
    RenameHook renameHook;
    QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

    // The learner's records live in "ksdata"; the module data folder's files keep the plain
    // reading rules (they are replaced by the updater, never by this layer).
    bool isRecordPath(const QString& path)
    {
        return QFileInfo(path).dir().dirName() == QStringLiteral("ksdata");
    }

    // A name of a records folder as it is on disk.
    struct Located {
        QString file; // on disk when it is there, else the name a new file takes
        bool there = false; // something has the name (a dangling link too)
        bool scoped = false; // found in a name scope's reading of the folder
    };

    Located locate(const QString& path, const core::ErrorSite& site)
    {
        RunState& run = runOf(site);
        const QString native = plat::toNativeSeparators(path);
        if (run.nameScopes == 0 || !isRecordPath(native)) {
            const QString file = plat::resolvePath(native);
            const QFileInfo info(file);
            return { file, info.exists() || info.isSymLink(), false };
        }
        const QFileInfo given(native);
        auto folder = run.folders.find(given.path());
        if (folder == run.folders.end()) {
            const QString onDisk = plat::resolvePath(given.path());
            folder = run.folders.insert(given.path(), { onDisk, plat::FolderNames::read(onDisk) });
        }
        const std::optional<QString> name
            = folder->names ? folder->names->find(given.fileName()) : std::nullopt;
        return { folder->onDisk + QLatin1Char('/') + name.value_or(given.fileName()),
            name.has_value(), true };
    }

    // This layer's own changes keep the open scopes' readings current.
    void noteAdded(const QString& file, const core::ErrorSite& site)
    {
        RunState& run = runOf(site);
        const QFileInfo info(file);
        for (auto it = run.folders.begin(); it != run.folders.end(); ++it) {
            if (QDir::cleanPath(it->onDisk) != QDir::cleanPath(info.path()))
                continue;
            if (it->names)
                it->names->add(info.fileName());
            else
                run.folders.erase(it); // the folder was made since: read it again
            return;
        }
    }

    void noteRemoved(const QString& file, const core::ErrorSite& site)
    {
        const QFileInfo info(file);
        for (RunState::Folder& folder : runOf(site).folders)
            if (folder.names && QDir::cleanPath(folder.onDisk) == QDir::cleanPath(info.path()))
                folder.names->remove(info.fileName());
    }

    // What has a file's name when it is not a plain file of its kind.
    enum class Foreign { None, Link, NotAFile, TooLarge, Unreadable };

    // `info` is the file `path` names, as found on disk.
    Foreign entryAt(const QString& path, const QFileInfo& info)
    {
        if (info.isSymLink())
            return Foreign::Link;
        if (!info.exists())
            return Foreign::None;
        if (!info.isFile())
            return Foreign::NotAFile;
        if (info.size() > maxBytesOf(path))
            return Foreign::TooLarge;
        return Foreign::None;
    }

    // Only record names: the journal beside them is larger than a record may be, and has its
    // own rules.
    Foreign foreignAt(const QString& path, const core::ErrorSite& site)
    {
        if (!isRecordPath(path) || !isRecordName(nameOf(path)))
            return Foreign::None;
        const Located at = locate(path, site);
        if (!at.there)
            return Foreign::None;
        const QFileInfo info(at.file);
        if (const Foreign kind = entryAt(path, info); kind != Foreign::None)
            return kind;
        if (info.exists() && ((readFaultHook && readFaultHook(path)) || !info.isReadable()))
            return Foreign::Unreadable;
        return Foreign::None;
    }

    // What a write must not go through or replace: a record's name as the records read it,
    // any other name when a link, a folder, a pipe or a file past its kind's limit has it.
    Foreign foreignToWrite(const QString& path, const core::ErrorSite& site)
    {
        if (isRecordPath(path) && isRecordName(nameOf(path)))
            return foreignAt(path, site);
        return entryAt(path, QFileInfo(plat::resolvePath(path)));
    }

    QString foreignText(Foreign kind)
    {
        switch (kind) {
        case Foreign::Link:
            return QStringLiteral("a link, not a plain file (its target is not read)");
        case Foreign::NotAFile:
            return QStringLiteral("not a file");
        case Foreign::TooLarge:
            return QStringLiteral("larger than a file of its kind may be");
        default:
            return QStringLiteral("cannot be read");
        }
    }

    QString foundText(Foreign kind)
    {
        switch (kind) {
        case Foreign::Link:
            return QStringLiteral("是一个链接，不是普通文件");
        case Foreign::NotAFile:
            return QStringLiteral("不是普通文件");
        case Foreign::TooLarge:
            return QStringLiteral("文件过大");
        default:
            return QStringLiteral("无法读取");
        }
    }
    const QString kNotItsFormat = QStringLiteral("内容不是这项记录的格式");

    // A damaged record is reported at its first read, once per file and run: the start-up
    // reads reach the run log this way, and a refresh does not repeat them. True the first time.
    bool reportOnce(
        const QString& path, int number, const QString& why, const core::ErrorSite& site)
    {
        QSet<QString>& reported = runOf(site).reported;
        const QFileInfo info(path);
        if (reported.contains(info.absoluteFilePath()))
            return false;
        reported.insert(info.absoluteFilePath());
        site.fail(number, info.fileName() + QStringLiteral(": ") + why);
        return true;
    }

    // Lists a damaged learner record for the learner, once per file and run: each one found is
    // said by name, not only the ones a change sets aside.
    void noteFound(const QString& path, const QString& why, const core::ErrorSite& site)
    {
        if (!isLearnerRecord(path))
            return;
        RunState& run = runOf(site);
        const QFileInfo info(plat::toNativeSeparators(path));
        const QString key = QStringLiteral("found:") + info.absoluteFilePath();
        if (run.reported.contains(key))
            return;
        run.reported.insert(key);
        run.found.append({ info.fileName(), info.dir().dirName(), why });
    }

    // Whether the file is there, a change waiting in an operation first.
    bool exists(const QString& path, const core::ErrorSite& site)
    {
        if (const detail::Staging* staged = runOf(site).staging)
            if (const auto* bytes = staged->find(path))
                return bytes->has_value();
        return locate(path, site).there;
    }

    bool isMissing(const plat::Error& e)
    {
        return e.number == plat::err::FileNotFound || e.number == plat::err::PathNotFound;
    }
} // namespace

NameScope::NameScope(const core::ErrorSite& site)
    : run_(runOf(site))
{
    ++run_.nameScopes;
}

NameScope::~NameScope()
{
    if (--run_.nameScopes == 0)
        run_.folders.clear();
}

std::optional<QStringList> readLines(
    const QString& path, const core::ErrorSite& site, int maxLines, Missing missing)
{
    return readFor(Use::Reading, path, site, maxLines, missing);
}

namespace {
    std::optional<QStringList> readFor(
        Use use, const QString& path, const core::ErrorSite& site, int maxLines, Missing missing)
    {
        const detail::Staging* staged = runOf(site).staging;
        const std::optional<QByteArray>* waiting = staged ? staged->find(path) : nullptr;
        if (!waiting) {
            // What is not a record file reads as a missing record; it is set aside when the
            // record is written. A file that is there but cannot be read is no missing record
            // to a rewrite, though: what it holds would be lost, so the rewrite is not made.
            if (const Foreign kind = foreignAt(path, site); kind != Foreign::None) {
                if (reportOnce(path, plat::err::TypeMismatch,
                        foreignText(kind) + QStringLiteral(" (damaged)"), site))
                    noteFound(path, foundText(kind), site);
                if (use == Use::Rewriting && kind == Foreign::Unreadable)
                    return std::nullopt;
                return QStringList {};
            }
        }
        plat::Result<QStringList> read = plat::Error { plat::err::FileNotFound, path };
        if (!waiting) {
            // A record a scope knows is missing is not looked for again.
            const Located at = locate(path, site);
            if (at.there || !at.scoped || missing == Missing::Reported)
                read = plat::readLines(at.file, maxBytesOf(path));
        } else if (*waiting)
            read = plat::splitLines(plat::decodeGbk(**waiting));
        if (!read) {
            if (!isMissing(read.error()) || missing == Missing::Reported)
                site.fail(read.error());
            return std::nullopt;
        }
        QStringList lines = std::move(read).value();
        if (readsAsDamaged(path, lines, use, site))
            lines.clear();
        if (maxLines >= 0 && lines.size() > maxLines)
            lines.resize(maxLines);
        return lines;
    }

} // namespace

QStringList linesOrNone(const QString& path, const core::ErrorSite& site, int maxLines)
{
    return readLines(path, site, maxLines).value_or(QStringList {});
}

QString readLine1(const QString& path, const core::ErrorSite& site)
{
    const QStringList lines = linesOrNone(path, site, 1);
    return lines.isEmpty() ? QString() : plat::trimSpaces(lines.first());
}

std::optional<QStringList> linesToRewrite(
    const QString& path, const core::ErrorSite& site, int maxLines)
{
    if (std::optional<QStringList> lines
        = readFor(Use::Rewriting, path, site, maxLines, Missing::Silent))
        return lines;
    if (exists(path, site))
        return std::nullopt; // there, but unreadable: reported by readLines
    return QStringList {};
}

std::optional<QString> line1ToRewrite(const QString& path, const core::ErrorSite& site)
{
    const std::optional<QStringList> lines = linesToRewrite(path, site, 1);
    if (!lines)
        return std::nullopt;
    return lines->isEmpty() ? QString() : plat::trimSpaces(lines->first());
}

bool write(const QString& path, const QStringList& lines, const core::ErrorSite& site)
{
    return writeBytes(path, plat::encodeLines(lines), site);
}

bool writeBytes(const QString& path, const QByteArray& bytes, const core::ErrorSite& site)
{
    if (detail::Staging* staged = runOf(site).staging) {
        staged->put(path, bytes);
        return true;
    }
    if (bytesOf(path, site) == bytes)
        return true; // unchanged: no rewrite, no flush to disk
    // A single write is an operation of its own: every save goes through the one commit.
    Operation own(RecordsDir { QFileInfo(plat::toNativeSeparators(path)).path() }, site);
    runOf(site).staging->put(path, bytes);
    return own.commit(site);
}

bool moveOver(const QString& from, const QString& to, const core::ErrorSite& site)
{
    const std::optional<QByteArray> bytes = bytesOf(from, site);
    // A single move outside an operation is still two changes: it gets one of its own.
    Operation own(RecordsDir { QFileInfo(plat::toNativeSeparators(to)).path() }, site);
    detail::Staging* staged = runOf(site).staging;
    staged->put(to, bytes);
    staged->put(from, std::nullopt);
    return own.commit(site);
}

std::optional<QByteArray> bytesOf(const QString& path, const core::ErrorSite& site)
{
    if (const detail::Staging* staged = runOf(site).staging)
        if (const auto* bytes = staged->find(path))
            return *bytes;
    if (foreignAt(path, site) != Foreign::None)
        return std::nullopt;
    const Located at = locate(path, site);
    if (!at.there)
        return std::nullopt;
    QFile f(at.file);
    if (!QFileInfo(at.file).isFile() || f.size() > maxBytesOf(path) || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.read(maxBytesOf(path));
}

bool isRecordName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9]{6}\\.mxy$"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

bool isLearnerRecord(const QString& path)
{
    const QFileInfo file(plat::toNativeSeparators(path));
    const QString name = file.fileName();
    if (!isRecordPath(path) || !isRecordName(name))
        return false;
    const RecordsDir here { file.path() };
    for (const QString& other : { AdvertFile(here), UpdateListCopyFile(here) })
        if (name.compare(QFileInfo(other).fileName(), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

void setFaultHook(FaultHook hook) { faultHook = std::move(hook); }
void setReadFaultHook(ReadFaultHook hook) { readFaultHook = std::move(hook); }
void setRenameHook(RenameHook hook) { renameHook = std::move(hook); }
void requireLock(core::AppState& state, LockCheck stillHeld)
{
    state.recordsLock = std::move(stillHeld);
}

bool lockHeld(const core::ErrorSite& site)
{
    const plat::Status held = core::recordsFolderHeld(site.appState());
    if (!held)
        site.fail(
            plat::err::FileIo, held.error().description + QStringLiteral("; nothing is written"));
    return held.ok();
}

namespace {
    QString failureText(Failure f)
    {
        switch (f) {
        case Failure::FolderFull:
            return QStringLiteral("No space left on device");
        case Failure::FolderNotWritable:
            return QStringLiteral("Permission denied");
        default:
            return QStringLiteral("Device I/O error");
        }
    }

    // What stopped a real change: the folder's disk has no room for it, or the folder (or its
    // disk) takes no writes.
    Failure classify(const QString& path, qint64 size)
    {
        const QString folder = QFileInfo(plat::toNativeSeparators(path)).path();
        const QStorageInfo storage(folder);
        if (storage.isValid() && storage.isReadOnly())
            return Failure::FolderNotWritable;
        if (storage.isValid() && storage.bytesAvailable() < size + 4096)
            return Failure::FolderFull;
        if (!QFileInfo(folder).isWritable())
            return Failure::FolderNotWritable;
        return Failure::Other;
    }
}

bool allowed(const QString& path, const core::ErrorSite& site, Failure* failure)
{
    if (!lockHeld(site)) {
        if (failure)
            *failure = Failure::FolderReplaced;
        return false;
    }
    const Failure f = faultHook ? faultHook(path) : Failure::None;
    if (f == Failure::None)
        return true;
    site.fail(
        plat::err::FileIo, plat::toNativeSeparators(path) + QStringLiteral(": ") + failureText(f));
    if (failure)
        *failure = f;
    return false;
}

bool syncFolder(const QString& folder, const core::ErrorSite& site, Failure* failure)
{
    if (!allowed(folder, site, failure))
        return false;
    const plat::Status synced = plat::syncFolder(folder);
    if (synced.ok())
        return true;
    site.fail(synced.error());
    if (failure)
        *failure = Failure::Other;
    return false;
}

namespace {
    enum class Moved { Done, Gone, Failed };

    // What follows a file's name in the name of its copy set aside.
    const QString kAsideMarker = QStringLiteral(".damaged-");

    // A free name beside `file` for what is set aside, stamped with the state's clock.
    QString asideName(const QString& file, const QString& stampFormat, const core::ErrorSite& site)
    {
        const QString stamp = site.appState().localNow().toString(stampFormat);
        QString aside = file + kAsideMarker + stamp;
        for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
            aside = file + kAsideMarker + stamp + QLatin1Char('-') + QString::number(n);
        return aside;
    }

    // Renames the entry at `file` to a free name beside it (`aside`). The name is free when
    // looked at, but another program may take it before the rename: the rename never replaces,
    // and the next free name is tried. Failed is reported; Gone (nothing has the name) is not.
    Moved moveToFreeName(const QString& file, const QString& stampFormat, QString* aside,
        const core::ErrorSite& site)
    {
        constexpr int kTries = 100;
        for (int n = 0; n < kTries; ++n) {
            *aside = asideName(file, stampFormat, site);
            if (renameHook)
                renameHook(file, *aside);
            // The name itself moves: a link stays a link, its target untouched.
            const plat::Status moved = plat::renameNoReplace(file, *aside);
            if (moved.ok())
                return Moved::Done;
            if (moved.error().number == plat::err::FileNotFound)
                return Moved::Gone;
            if (moved.error().number != plat::err::FileAlreadyExists) {
                site.fail(plat::err::FileIo,
                    file + QStringLiteral(": cannot be renamed aside: ")
                        + moved.error().description);
                return Moved::Failed;
            }
        }
        site.fail(plat::err::FileIo,
            file + QStringLiteral(": cannot be renamed aside: every free name was taken first"));
        return Moved::Failed;
    }

    void noteMoved(const QString& from, const QString& to, const core::ErrorSite& site)
    {
        noteRemoved(from, site);
        noteAdded(to, site);
        plat::clearPathCache();
    }

    // Renames what has the name `path` aside to a free name (`aside`) and flushes the folder (a
    // failure reported and put into `failure`). With `seen`, only that entry: another one found
    // moved is put back, and Gone answered, as when nothing had the name.
    Moved moveAsideFrom(const QString& path, const QString& stampFormat,
        const std::optional<plat::FileIdentity>& seen, const core::ErrorSite& site, QString* aside,
        Failure* failure)
    {
        const NameScope scope(site);
        const QString file = locate(path, site).file;
        const Moved moved = moveToFreeName(file, stampFormat, aside, site);
        if (moved != Moved::Done)
            return moved;
        noteMoved(file, *aside, site);
        const bool another = seen && plat::identityAt(*aside) != seen;
        if (another) {
            // Another copy moved the entry seen first and made its own lock here since, which
            // goes back before that copy finds it gone.
            const plat::Status back = plat::renameNoReplace(*aside, file);
            if (back.ok())
                noteMoved(*aside, file, site);
            else
                site.fail(plat::err::FileIo,
                    file + QStringLiteral(": another copy's file was moved to ") + *aside
                        + QStringLiteral(" and cannot be put back: ") + back.error().description);
        }
        (void)syncFolder(QFileInfo(file).path(), site, failure);
        return another ? Moved::Gone : Moved::Done;
    }
}

namespace {
    // Logs that the record `name` was kept as `copy` because it is `what`, and lists it for the
    // learner.
    void keptAside(
        const QString& path, const QString& what, const QString& copy, const core::ErrorSite& site)
    {
        const QFileInfo info(path);
        site.fail(plat::err::TypeMismatch,
            info.fileName() + QStringLiteral(": ") + what + QStringLiteral("; kept as ") + copy
                + QStringLiteral(" and started again"));
        RunState& run = runOf(site);
        run.setAside.append({ info.fileName(), copy, info.dir().dirName() });
        // Said as set aside now, no longer as left where it was.
        run.found.removeIf([&](const Found& f) {
            return f.file == info.fileName() && f.folder == info.dir().dirName();
        });
    }

    const QString kAsideStamp = QStringLiteral("yyyyMMdd-HHmm");

    // Renames whatever has the name aside whole and says so; false when it cannot be moved, or
    // when the move may not last (`failure` says why then).
    bool moveAside(
        const QString& path, const QString& what, const core::ErrorSite& site, Failure* failure)
    {
        const std::optional<QString> aside = renameAside(path, kAsideStamp, site, failure);
        if (!aside)
            return false;
        keptAside(plat::resolvePath(path), what, *aside, site);
        return !failure || *failure == Failure::None;
    }

    // Frees a name of what a write must not go through, keeping it whole under another name.
    bool setAsideForeign(const QString& path, const core::ErrorSite& site, Failure* failure)
    {
        const Foreign kind = foreignToWrite(path, site);
        if (kind == Foreign::None)
            return true;
        Failure why = Failure::None;
        if (moveAside(path, foreignText(kind), site, &why))
            return true;
        if (failure)
            *failure = why != Failure::None ? why : classify(path, 0);
        return false;
    }
}

Aside setAside(const QString& path, const QString& what,
    const std::optional<plat::FileIdentity>& seen, const core::ErrorSite& site)
{
    if (!allowed(path, site))
        return Aside::Failed;
    // A move that does not last is made again at the next start: a failed flush is only said.
    QString aside;
    switch (moveAsideFrom(path, kAsideStamp, seen, site, &aside, nullptr)) {
    case Moved::Gone:
        return Aside::Changed; // another copy moved it first
    case Moved::Failed:
        return Aside::Failed;
    case Moved::Done:
        break;
    }
    keptAside(plat::resolvePath(path), what, QFileInfo(aside).fileName(), site);
    return Aside::Kept;
}

bool freeName(const QString& path, const core::ErrorSite& site)
{
    if (!lockHeld(site))
        return false;
    if (foreignToWrite(path, site) == Foreign::None)
        return true;
    return allowed(path, site) && setAsideForeign(path, site, nullptr);
}

bool putBytes(
    const QString& path, const QByteArray& bytes, const core::ErrorSite& site, Failure* failure)
{
    const NameScope scope(site);
    if (!allowed(path, site, failure) || !setAsideForeign(path, site, failure))
        return false;
    const Located at = locate(path, site);
    // The folder is flushed here, through the fault hook, rather than by the save itself.
    constexpr plat::FolderSync bySelf = plat::FolderSync::ByCaller;
    const plat::Status written = at.scoped ? plat::replaceFile(at.file, bytes, bySelf)
                                           : plat::writeFileAtomically(path, bytes, bySelf);
    if (!written.ok()) {
        site.fail(written.error());
        if (failure)
            *failure = classify(path, bytes.size());
        return false;
    }
    noteAdded(at.file, site);
    return syncFolder(QFileInfo(at.file).path(), site, failure);
}

bool removeFile(const QString& path, const core::ErrorSite& site, Failure* failure)
{
    const NameScope scope(site);
    if (!allowed(path, site, failure))
        return false;
    if (foreignAt(path, site) != Foreign::None) // kept aside, and so gone from its name
        return setAsideForeign(path, site, failure);
    const Located at = locate(path, site);
    if (!at.there)
        return true;
    const QString& file = at.file;
    if (::remove(QFile::encodeName(file).constData()) == 0 || errno == ENOENT) {
        noteRemoved(file, site);
        plat::clearPathCache();
        return syncFolder(QFileInfo(file).path(), site, failure);
    }
    site.fail(plat::err::FileIo, file + QStringLiteral(": the file cannot be removed"));
    if (failure)
        *failure = classify(path, 0);
    return false;
}

// ---- Damaged records ----

namespace {
    bool onlyOf(const QString& line, const QString& allowed)
    {
        return std::all_of(
            line.cbegin(), line.cend(), [&](QChar c) { return allowed.contains(c); });
    }
    bool onlyDigits(const QString& line) { return onlyOf(line, QStringLiteral("0123456789")); }
    bool isIdLine(const QString& line)
    {
        const QString t = plat::trimSpaces(line);
        return t.size() % 4 == 0 && onlyDigits(t);
    }
    bool restBlank(const QStringList& lines, int from)
    {
        for (int n = from; n < lines.size(); ++n)
            if (!plat::trimSpaces(lines.at(n)).isEmpty())
                return false;
        return true;
    }

    bool isIdListFile(const QString& number)
    {
        return number == QStringLiteral("288862") || number == QStringLiteral("288863")
            || (number.startsWith(QStringLiteral("1824")) && number.size() == 6);
    }

    // The shape each record file has, by its name; a name without a rule has none but text.
    bool hasItsShape(const QString& name, const QStringList& lines)
    {
        const QString number = name.section(u'.', 0, 0);
        if (isIdListFile(number))
            return (lines.isEmpty() || isIdLine(lines.first())) && restBlank(lines, 1);
        if (number == QStringLiteral("288893")) {
            // Only the lines the program reads count.
            for (int n = 0; n < lines.size() && n < 26; ++n)
                if (!onlyOf(plat::trimSpaces(lines.at(n)), QStringLiteral("TF")))
                    return false;
            return true;
        }
        return true;
    }
}

namespace {
    bool damagedLines(const QString& path, const QStringList& lines)
    {
        if (!std::all_of(lines.cbegin(), lines.cend(), plat::isTextLine))
            return true;
        return !hasItsShape(QFileInfo(path).fileName(), lines);
    }

    // A damaged file of the records folder is reported when first read, once per file and run:
    // the start-up reads reach the run log this way, and a learner record is listed for the
    // learner (the advert, no learner's work, only reaches the log). It starts again from its
    // defaults when it is rewritten (set aside first); when merely read it keeps its own reading
    // rules (the random-paper list's count rule, the advert's lines), except the unit progress,
    // whose shape the panels rely on: it reads as its defaults. An id list's pieces that are not
    // ids are skipped and reported by the list's own reading instead.
    bool readsAsDamaged(
        const QString& path, const QStringList& lines, Use use, const core::ErrorSite& site)
    {
        const QString number = nameOf(path).section(u'.', 0, 0);
        if (!isRecordPath(path) || isIdListFile(number) || !damagedLines(path, lines))
            return false;
        if (reportOnce(path, plat::err::TypeMismatch,
                QStringLiteral("not readable as its format (damaged)"), site))
            noteFound(path, kNotItsFormat, site);
        return use == Use::Rewriting || number == QStringLiteral("288893");
    }
}

bool isDamaged(const QString& path, const QByteArray& bytes)
{
    return damagedLines(path, plat::splitLines(plat::decodeGbk(bytes)));
}

bool isForeignEntry(const QString& path, const core::ErrorSite& site)
{
    return foreignAt(path, site) != Foreign::None;
}

bool isSetAsideName(const QString& name)
{
    return name.indexOf(kAsideMarker, 1, Qt::CaseInsensitive) > 0;
}

std::optional<QString> renameAside(
    const QString& path, const QString& stampFormat, const core::ErrorSite& site, Failure* failure)
{
    QString aside;
    const Moved moved = moveAsideFrom(path, stampFormat, std::nullopt, site, &aside, failure);
    if (moved == Moved::Gone)
        site.fail(plat::err::FileIo, path + QStringLiteral(": cannot be renamed aside: gone"));
    if (moved != Moved::Done)
        return std::nullopt;
    return QFileInfo(aside).fileName();
}

bool setAsideIfDamaged(const QString& path, const core::ErrorSite& site)
{
    if (isForeignEntry(path, site))
        return true; // renamed aside whole by the change that replaces it
    const Located at = locate(path, site);
    const QString& file = at.file;
    if (!at.there || !QFileInfo(file).isFile())
        return true;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = f.read(maxBytesOf(path));
    if (!isDamaged(file, bytes))
        return true;
    const QString copy = asideName(file, kAsideStamp, site);
    if (!putBytes(copy, bytes, site))
        return false;
    keptAside(file, QStringLiteral("not readable as its format"), QFileInfo(copy).fileName(), site);
    return true;
}

QList<SetAside> takeSetAside(core::AppState& state)
{
    return std::exchange(runOf(state).setAside, {});
}

QList<Found> takeFound(core::AppState& state) { return std::exchange(runOf(state).found, {}); }

bool isUnreadable(const QString& path, const core::ErrorSite& site)
{
    return foreignAt(path, site) == Foreign::Unreadable;
}

void reportRejected(const QString& path, const QStringList& rejected, const core::ErrorSite& site)
{
    if (!rejected.isEmpty())
        noteFound(path, kNotItsFormat, site);
    for (const QString& chunk : rejected)
        site.fail(plat::err::TypeMismatch,
            nameOf(path) + QStringLiteral(": \"") + chunk
                + QStringLiteral("\" is not a four-digit question id; skipped"));
}

void reportRefused(const QString& path, const QString& why, const core::ErrorSite& site)
{
    site.fail(plat::err::SubscriptOutOfRange, nameOf(path) + QStringLiteral(": ") + why);
}

} // namespace records::io
