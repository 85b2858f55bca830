/*
 * Builds the paths of the record files (in the program folder's ksdata subfolder) and of the data
 * folder's small files, decides which files the program treats as its own, and gives the byte
 * limit for reading a file. Record and data names are numbers with ".mxy" appended. Path
 * comparisons in isOwnedFile clean and absolutize both sides and ignore case. maxBytesOf chooses a
 * limit from a file's number and the name of its folder.
 */
#include "records/recordfiles.h"

#include "core/errorreport.h"
#include "core/serverconfig.h"
#include "core/system.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/bankchange.h"
#include "records/operation.h"
#include "records/recordio.h"

#include <QDir>
#include <QFileInfo>

namespace records {

namespace {
    // The numbers that name more than one file, or a file and its limit.
    const QString kAdvert = QStringLiteral("170100");
    const QString kUpdateList = QStringLiteral("288895");
    const QString kPaper = QStringLiteral("288891");
    const QString kModuleNumber = QStringLiteral("288899");
    const QString kFirstRunMarker = QStringLiteral("288892");

    // Record paths always get a '/' between folder and name, so RecordsDir::path is expected
    // without a trailing separator.
    QString inRecords(const RecordsDir& dir, const QString& name)
    {
        return dir.path + QLatin1Char('/') + name + QStringLiteral(".mxy");
    }

    // No separator is inserted here, so the name is joined straight onto DataDir::path before the
    // separators are made native.
    QString inData(const DataDir& dir, const QString& name)
    {
        return plat::toNativeSeparators(dir.path + name + QStringLiteral(".mxy"));
    }
} // namespace

RecordsDir RecordsDir::of(const core::System& sys) { return in(sys.programDir()); }

RecordsDir RecordsDir::in(const QString& programDir)
{
    return { plat::toNativeSeparators(programDir + QStringLiteral("/ksdata")) };
}

DataDir DataDir::of(const core::System& sys) { return { sys.state.SkinPath }; }

QString FavouritesFile(const RecordsDir& dir) { return inRecords(dir, QStringLiteral("288862")); }
QString FavouritesReviewFile(const RecordsDir& dir)
{
    return inRecords(dir, QStringLiteral("288872"));
}
QString WrongBookFile(const RecordsDir& dir) { return inRecords(dir, QStringLiteral("288863")); }
QString WrongBookReviewFile(const RecordsDir& dir)
{
    return inRecords(dir, QStringLiteral("288873"));
}
// The paper number goes through plat::twoDigits after the fixed prefix "1824".
QString PaperWrongFile(const RecordsDir& dir, int paper)
{
    return inRecords(dir, QStringLiteral("1824") + plat::twoDigits(paper));
}
QString ExamHistoryFile(const RecordsDir& dir) { return inRecords(dir, QStringLiteral("288892")); }
QString UnitProgressFile(const RecordsDir& dir) { return inRecords(dir, QStringLiteral("288893")); }
QString ImeOptionFile(const RecordsDir& dir) { return inRecords(dir, QStringLiteral("288890")); }
QString RandomPaperFile(const RecordsDir& dir) { return inRecords(dir, QStringLiteral("288891")); }
QString AdvertFile(const RecordsDir& dir) { return inRecords(dir, kAdvert); }
QString UpdateListCopyFile(const RecordsDir& dir) { return inRecords(dir, kUpdateList); }
QString InstanceLockFile(const RecordsDir& dir)
{
    return dir.path + QStringLiteral("/instance.lock");
}

QString PaperFile(const DataDir& dir) { return inData(dir, kPaper); }
QString ModuleNumberFile(const DataDir& dir) { return inData(dir, kModuleNumber); }
QString BankVersionFile(const DataDir& dir) { return inData(dir, kUpdateList); }
QString HelpPageFile(const DataDir& dir, int n)
{
    return inData(dir, QStringLiteral("l3818") + QString::number(n));
}
QString FirstRunMarkerFile(const DataDir& dir) { return inData(dir, kFirstRunMarker); }
QString ProductInfoFile(const DataDir& dir) { return inData(dir, QStringLiteral("288901")); }

// Save temporaries and set-aside names count as owned in any folder; run logs only when their
// parent is the records folder itself.
bool isOwnedFile(const QString& path, const RecordsDir& records, const DataDir& data)
{
    const QFileInfo file(plat::toNativeSeparators(path));
    const QString name = file.fileName();
    if (plat::isSaveTemporary(name) || io::isSetAsideName(name))
        return true;
    // Both sides go through native separators, cleanPath and absoluteFilePath before a
    // case-insensitive compare, so "a/./B.mxy" and "A/b.mxy" in the same base match.
    const auto same = [](const QString& a, const QString& b) {
        const auto full = [](const QString& p) {
            return QDir::cleanPath(QFileInfo(plat::toNativeSeparators(p)).absoluteFilePath());
        };
        return full(a).compare(full(b), Qt::CaseInsensitive) == 0;
    };
    if (same(file.path(), records.path) && core::isRunLogName(name))
        return true;
    // The bank update's staging folder, and all it holds.
    const QString staging = BankStagingFolder(records);
    // The first test matches the staging folder itself; the second matches a file whose parent is
    // that folder.
    if (same(path, staging) || same(file.path(), staging))
        return true;
    // The servers the program talks to are the installation's, never the update's.
    const QString serverConfig
        = QFileInfo(records.path).path() + QLatin1Char('/') + core::kServerConfigFileName;
    // The server configuration is looked for in the parent of the records folder, that is the
    // program folder, not in ksdata.
    for (const QString& own : { JournalFile(records), InstanceLockFile(records),
             UpdateListCopyFile(records), BankVersionFile(data), serverConfig })
        if (same(path, own))
            return true;
    return false;
}

// For example "288891.MXY" gives the number "288891"; the name equals "288891.mxy" ignoring case,
// and it equals kPaper, so kMaxRecordBytes is returned.
qint64 maxBytesOf(const QString& path)
{
    const QFileInfo info(plat::toNativeSeparators(path));
    const QString name = info.fileName();
    // A name with more than one dot, such as "a.b.mxy", gives "a"; "a.mxy" differs from the name,
    // so the data-file limit applies. A name with no dot fails the same way.
    const QString number = name.section(u'.', 0, 0);
    if (name.compare(number + QStringLiteral(".mxy"), Qt::CaseInsensitive) != 0)
        return plat::kMaxDataFileBytes;
    // These two numbers are checked before the folder test, so their own limits hold in either
    // folder.
    if (number == kAdvert)
        return kMaxAdvertBytes;
    if (number == kUpdateList)
        return kMaxUpdateListBytes;
    // The records folder holds only records; the data folder its small files among the set
    // files and pictures, which keep the data-file limit.
    if (info.dir().dirName() == QStringLiteral("ksdata") || number == kPaper
        || number == kModuleNumber || number == kFirstRunMarker)
        return kMaxRecordBytes;
    // Any other ".mxy" number outside ksdata keeps the data-file limit.
    return plat::kMaxDataFileBytes;
}

} // namespace records
