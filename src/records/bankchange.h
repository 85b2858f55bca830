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
// The learner records' journal (operation.h) carries each record whole; bank files are far too
// large for that, and are already on disk in whole, so this one carries renames. Both go through
// the records layer's fault hook (recordio.h), so a test can cut either at any change.

#include "records/recordfiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace core {
class ErrorSite;
}

namespace records {

// The update's staging folder in the records folder, and its journal.
QString BankStagingFolder(const RecordsDir& dir);
QString BankJournalFile(const RecordsDir& dir);
// The name of the n-th file an update stages (from 1), and whether a name is one of them.
QString stagedName(int n);
bool isStagedName(const QString& name);

// One file of a change: the staged file (its name in the staging folder) and the file it
// replaces, by its path under the program folder ("tx/288820.mxy"), found in any case as the
// program finds its files: the existing file is replaced, never joined by a second spelling.
struct BankMove {
    QString staged {};
    QString target {};
    friend bool operator==(const BankMove&, const BankMove&) = default;
};

// The journal's bytes, and back; nullopt for bytes that are not a whole journal, or that name a
// staged file by another name than the update gives, or a target outside the program folder.
QByteArray encodeBankJournal(const QList<BankMove>& moves);
std::optional<QList<BankMove>> decodeBankJournal(const QByteArray& bytes);

// What became of a change.
enum class BankChanged {
    Done, // every file new
    Old, // nothing changed: the journal could not be written
    Pending, // decided, not every file renamed yet: the next start or update completes it
};

// Makes the change: the journal, the renames, the journal's removal; then the staging folder's
// other files (the update's own) go. Every step is reported through `site`.
BankChanged commitBankChange(
    const QString& programDir, const QList<BankMove>& moves, const core::ErrorSite& site);

// At start-up (once this copy holds the single-instance lock) and before an update: completes
// the change whose journal is there, then removes what an update left in the staging folder:
// its staged files and the atomic save's temporaries, never another file; the folder goes when
// nothing else is in it. A journal that is not whole is set aside, reported, and applies
// nothing. False when a change could not be completed (it stays for the next time).
bool completeBankChange(const QString& programDir, const core::ErrorSite& site);

} // namespace records
