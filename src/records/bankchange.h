#pragma once

// An update of the question bank is one change of the module's files: it ends wholly old or
// wholly new, even when the program is killed or the power fails in the middle of it.
//
// The update fetches its files into a staging folder in the records folder (the same file system
// as the files they replace) and decides there. What it takes is written as one journal in that
// folder (atomically, so it is there whole or not at all): for each file, the staged file and the
// file it replaces. The staged files are then renamed over their files one by one, each rename
// made to last, and the journal goes. A journal found later belongs to a change that was decided
// and cut short: its renames are made again (rolled forward) at the next start or update, a
// staged file already renamed being skipped. Without a journal nothing was decided: what the
// update staged is removed, and only what it staged (its own names).
//
// The staging folder sits in a folder someone else may change, so the change trusts only what
// it wrote: the folder must be a real folder of this account, the journal a plain file naming
// only files of the update's own pattern and files an update may write (updateTargetOf, the
// rule the update list is read by), each staged file a plain file and no target reached through
// a link. What fails this is set aside under a name of its own, never applied, and said; nothing
// of it is kept waiting, so the next update starts clean.
//
// The learner records' journal (operation.h) carries each record whole; bank files are far too
// large for that, and are already on disk in whole, so this one carries renames. It never names
// the records folder: an update's files for that folder go through the records' own save. Both
// go through the records layer's fault hook (recordio.h), so a test can cut either at any change
// or flush.

#include "records/recordfiles.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

#include <optional>

namespace core {
class ErrorSite;
struct AppState;
}

namespace records {

// The update's staging folder in the records folder, and its journal.
QString BankStagingFolder(const RecordsDir& dir);
QString BankJournalFile(const RecordsDir& dir);
// The name of the n-th file an update stages (from 1), and whether a name is one of them.
QString stagedName(int n);
bool isStagedName(const QString& name);

// Where an update writes: the program folder and, under it, the module data folder.
struct UpdateFolders {
    QString programDir {};
    QString dataFolder {}; // the module data folder's name ("tx"); empty when there is none
    // The data folder named by `skinPath` (SkinPath) when it is a folder of the program folder.
    static UpdateFolders of(const QString& programDir, const QString& skinPath);
};
// The module data folder's name: `skinPath` less the program folder, without separators.
QString dataFolderNameOf(const QString& skinPath, const QString& programDir);

// The local folder part ("tx/", "ksdata/", "examdata/" or "" for the program folder) an update
// list's folder code names: "D" the data folder, "K" the records folder, "E" the interface
// pictures, "M" the program folder; nothing for any other code.
inline const QString kRecordsFolderPart = QStringLiteral("ksdata/");
inline const QString kExamDataFolderPart = QStringLiteral("examdata/");
std::optional<QString> updateFolderOfCode(QChar code, const QString& dataFolder);

// The longest local name an update may give a file, in bytes of the file system's encoding: no
// file system holds a longer one.
inline constexpr int kMaxUpdateNameBytes = 255;
// A local name ("288820.mxy", "题库说明.txt") an update may give a file of its folder: text,
// with an extension (every listed name has one, ".mxy" when the list gives none), no separator
// ("/" or "\") that would lead out of the folder, not "." or "..", within kMaxUpdateNameBytes.
bool isUpdateFileName(const QString& localName);

// What a file, as a "/" separated path under the program folder, is to an update. One rule for
// the update list's reader and this change's journal, so the two cannot drift.
enum class UpdateTarget {
    Refused, // no file an update names: a name or a folder no list gives
    Owned, // a file the program keeps for itself (isOwnedFile): no list names it
    BankVersion, // the bank version file: written by the change, named by no list
    Bank, // a file of the program folder, the data folder or examdata: the bank change's
    Records, // a file of the records folder: written through the records' own save
};
UpdateTarget updateTargetOf(const QString& relative, const UpdateFolders& folders);

// One file of a change: the staged file (its name in the staging folder) and the file it
// replaces, by its path under the program folder ("tx/288820.mxy"), found in any case as the
// program finds its files: the existing file is replaced, never joined by a second spelling.
struct BankMove {
    QString staged {};
    QString target {};
    friend bool operator==(const BankMove&, const BankMove&) = default;
};

// The journal's bytes, and back. A move whose staged name is not one the update gives, or whose
// target the bank change may not write (updateTargetOf: Bank or BankVersion), is never encoded
// (nullopt) and makes the bytes no journal (nullopt), as do bytes that are not a whole journal.
std::optional<QByteArray> encodeBankJournal(
    const QList<BankMove>& moves, const UpdateFolders& folders);
std::optional<QList<BankMove>> decodeBankJournal(
    const QByteArray& bytes, const UpdateFolders& folders);

// What became of a change.
enum class BankChanged {
    Done, // every file new
    Old, // nothing changed: the journal could not be written, or a move could not be made safely
    Pending, // decided, not every file renamed yet: the next start or update completes it
};

// Makes the change: the journal, the renames, the journal's removal; then the staging folder's
// other files (the update's own) go. The module data folder is the one the run's state names
// (SkinPath). Every step is reported through `site`.
BankChanged commitBankChange(
    const QString& programDir, const QList<BankMove>& moves, const core::ErrorSite& site);

// Why a change found at the start or before an update stays where it is.
enum class BankLeft {
    None, // nothing left: completed, set aside, or there was none
    Pending, // the disk did not take it (or the records folder was lost): tried again next time
    StagingUnusable, // the staging folder cannot be used, nor renamed aside
};

// At start-up (once this copy holds the single-instance lock) and before an update: completes
// the change whose journal is there, then removes what an update left in the staging folder:
// its staged files and the atomic save's temporaries, never another file; the folder goes when
// nothing else is in it. A journal that is not whole, or that names something other than the
// update's own staged plain files and files it may write (a link, a folder, a file reached
// through a link), is set aside and applies nothing; a staging folder that is not a real folder
// of this account, or that it cannot read and write, is set aside whole. Each is reported and
// waits as a notice for the learner. The module data folder is the one the run's state names
// (SkinPath). False when something stays (`left` says what).
bool completeBankChange(
    const QString& programDir, const core::ErrorSite& site, BankLeft* left = nullptr);

// Before an update stages its first file: the staging folder `staging`, made when missing (each
// folder made flushed in its parent, so a power cut keeps no rename of a change whose journal it
// loses); whatever else has its name, or a folder this program cannot use there, is kept aside
// whole. False (reported) when there is no staging folder to use.
bool makeBankStaging(const QString& staging, const core::ErrorSite& site);

// What the learner is told of a staging folder that can be neither used nor renamed aside.
QString stagingUnusableText();

} // namespace records
