#include "records/bankchange.h"

#include "core/errorreport.h"
#include "platform/paths.h"
#include "platform/status.h"
#include "platform/text.h"
#include "records/operation.h"
#include "records/recordio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace records {

namespace {
    constexpr QByteArrayView kBankHeader = "ksxt bank change 1\n";
    constexpr QByteArrayView kBankEnd = "end\n";
    // A change holds at most every file of a list, the bank version file and the run file.
    constexpr qsizetype kMaxBankMoves = 10000 + 2;
    constexpr qint64 kMaxBankJournalBytes = 4 << 20;

    QString programFile(const QString& programDir, const QString& relative)
    {
        return plat::resolvePath(programDir + QLatin1Char('/') + relative);
    }

    // A path under the program folder: "/" separated names, none empty, "." or "..".
    bool isRelativeTarget(const QString& target)
    {
        if (target.isEmpty() || target.contains(u'\\') || !plat::isTextLine(target))
            return false;
        const QStringList parts = target.split(u'/');
        return std::none_of(parts.begin(), parts.end(), [](const QString& p) {
            return p.isEmpty() || p == QStringLiteral(".") || p == QStringLiteral("..");
        });
    }

    // A change of the disk, through the records layer's fault hook, reported when it fails.
    bool changed(const QString& path, const plat::Status& done, const core::ErrorSite& site)
    {
        if (done.ok())
            return true;
        site.fail(done.error().number, path + QStringLiteral(": ") + done.error().description);
        return false;
    }

    // Renames the staged file over its target, unless it is gone already (renamed by the run
    // that was cut short), and makes the rename last.
    bool applyMove(const QString& programDir, const QString& staging, const BankMove& move,
        const core::ErrorSite& site)
    {
        const QString from = staging + QLatin1Char('/') + move.staged;
        const QFileInfo staged(from);
        if (!staged.exists() && !staged.isSymLink())
            return true;
        if (staged.isSymLink() || !staged.isFile()) {
            site.fail(plat::err::FileIo, from + QStringLiteral(": not a file the update staged"));
            return false;
        }
        const QString to = programFile(programDir, move.target);
        const QString folder = QFileInfo(to).path();
        if (!io::allowed(to, site) || !io::freeName(to, site))
            return false;
        if (!QDir().mkpath(folder)) {
            site.fail(plat::err::PathNotFound, folder + QStringLiteral(": cannot be created"));
            return false;
        }
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData())
            != 0) {
            site.fail(
                plat::err::FileIo, to + QStringLiteral(": the staged file cannot replace it"));
            return false;
        }
        plat::clearPathCache();
        return io::syncFolder(folder, site);
    }

    bool removeOwn(const QString& path, const core::ErrorSite& site)
    {
        if (!io::allowed(path, site))
            return false;
        if (!QFile::remove(path) && QFileInfo::exists(path)) {
            site.fail(plat::err::FileIo, path + QStringLiteral(": cannot be removed"));
            return false;
        }
        return io::syncFolder(QFileInfo(path).path(), site);
    }

    // Removes the update's own files from the staging folder, and the folder when it is empty.
    void sweepStaging(const QString& staging, const core::ErrorSite& site)
    {
        const QFileInfo folder(staging);
        if (folder.isSymLink() || !folder.isDir())
            return;
        removeSaveTemporaries(staging, site);
        const QFileInfoList entries = QDir(staging).entryInfoList(
            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QFileInfo& entry : entries)
            if (entry.isFile() && !entry.isSymLink() && isStagedName(entry.fileName()))
                removeOwn(entry.filePath(), site);
        if (QDir(staging).isEmpty(
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            && io::allowed(staging, site))
            QDir().rmdir(staging);
    }
} // namespace

QString BankStagingFolder(const RecordsDir& dir)
{
    return dir.path + QStringLiteral("/update.stage");
}

QString BankJournalFile(const RecordsDir& dir)
{
    return BankStagingFolder(dir) + QStringLiteral("/change.ksj");
}

QString stagedName(int n) { return QStringLiteral("%1.new").arg(n, 5, 10, QLatin1Char('0')); }

bool isStagedName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{5}\\.new$"));
    return pattern.match(name).hasMatch();
}

QByteArray encodeBankJournal(const QList<BankMove>& moves)
{
    QByteArray out(kBankHeader.data(), kBankHeader.size());
    for (const BankMove& m : moves)
        out += "move " + m.staged.toUtf8() + ' ' + m.target.toUtf8() + '\n';
    out += kBankEnd.toByteArray();
    return out;
}

std::optional<QList<BankMove>> decodeBankJournal(const QByteArray& bytes)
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
        BankMove move { rest.left(space), rest.mid(space + 1) };
        if (space < 0 || !isStagedName(move.staged) || !isRelativeTarget(move.target))
            return std::nullopt;
        moves.append(std::move(move));
    }
    return moves;
}

BankChanged commitBankChange(
    const QString& programDir, const QList<BankMove>& moves, const core::ErrorSite& site)
{
    const RecordsDir dir = RecordsDir::in(programDir);
    const QString staging = BankStagingFolder(dir);
    const QString journal = BankJournalFile(dir);
    // Decided: once the journal is whole, every file is new, now or at the next start.
    if (!moves.isEmpty()) {
        if (!io::allowed(journal, site)
            || !changed(journal,
                plat::writeFileAtomically(
                    journal, encodeBankJournal(moves), plat::FolderSync::ByCaller),
                site)
            || !io::syncFolder(staging, site)) {
            // A journal in place whose folder was not flushed may still count: it goes.
            if (QFileInfo::exists(journal) && !removeOwn(journal, site))
                return BankChanged::Pending;
            sweepStaging(staging, site);
            return BankChanged::Old;
        }
        for (const BankMove& move : moves)
            if (!applyMove(programDir, staging, move, site)) {
                site.fail(plat::err::FileIo,
                    journal + QStringLiteral(": kept; the update is completed at the next start"));
                return BankChanged::Pending;
            }
        if (!removeOwn(journal, site))
            return BankChanged::Done; // applied again at the next start, which changes nothing
    }
    sweepStaging(staging, site);
    return BankChanged::Done;
}

bool completeBankChange(const QString& programDir, const core::ErrorSite& site)
{
    const RecordsDir dir = RecordsDir::in(programDir);
    const QString staging = BankStagingFolder(dir);
    const QString journal = BankJournalFile(dir);
    const QFileInfo info(journal);
    if (info.exists() || info.isSymLink()) {
        std::optional<QList<BankMove>> moves;
        if (info.isFile() && !info.isSymLink() && info.size() <= kMaxBankJournalBytes)
            if (const plat::Result<QByteArray> bytes
                = plat::readBytes(journal, kMaxBankJournalBytes);
                bytes.ok())
                moves = decodeBankJournal(bytes.value());
        if (!moves) {
            // Not written by this program: nothing of it is applied, and it is kept.
            const std::optional<QString> aside = io::allowed(journal, site)
                ? io::renameAside(journal, QStringLiteral("yyyyMMdd-HHmmss"), site)
                : std::nullopt;
            site.fail(plat::err::TypeMismatch,
                journal + QStringLiteral(": not a whole journal of a bank update; ")
                    + (aside ? QStringLiteral("kept as ") + *aside
                             : QStringLiteral("left where it is")));
            if (!aside)
                return false;
        } else {
            for (const BankMove& move : *moves)
                if (!applyMove(programDir, staging, move, site)) {
                    site.fail(plat::err::FileIo,
                        journal + QStringLiteral(": the bank update cannot be completed yet"));
                    return false;
                }
            site.fail(plat::err::FileIo,
                journal + QStringLiteral(": a bank update cut short was completed"));
            if (!removeOwn(journal, site))
                return false;
        }
    }
    sweepStaging(staging, site);
    return true;
}

} // namespace records
