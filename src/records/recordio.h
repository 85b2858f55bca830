#pragma once

// Reading and writing the record and home data files: the conventions every file of this
// folder shares, written once.

#include "platform/paths.h"
#include "platform/status.h"
#include "platform/text.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace core {
class ErrorSite;
struct AppState;
}

namespace records {
struct RunState;
}

namespace records::io {

// While one is open, the names in the run's records folder are looked up in one reading of the
// folder, which this layer's own changes keep current: a pass of many reads and changes (an
// operation, the home refresh, the start's roll-forward) reads the folder once instead of once
// for every record it does not find there. What another program changes in the folder while one
// is open may go unseen until the last one closes. Scopes nest.
class NameScope {
public:
    explicit NameScope(const core::ErrorSite& site);
    ~NameScope();
    NameScope(const NameScope&) = delete;
    NameScope& operator=(const NameScope&) = delete;

private:
    RunState& run_;
};

enum class Missing { Silent, Reported };

// The lines of a file, at most `maxLines` of them (all when negative). nullopt when the file is
// missing (reported only with Missing::Reported) or cannot be read (always reported).
std::optional<QStringList> readLines(const QString& path, const core::ErrorSite& site,
    int maxLines = -1, Missing missing = Missing::Silent);
// The same, with an unreadable file read as no lines.
QStringList linesOrNone(const QString& path, const core::ErrorSite& site, int maxLines = -1);
// Line 1 of a single-line file, without leading and trailing spaces; empty for a missing file.
QString readLine1(const QString& path, const core::ErrorSite& site);

// What a rewrite starts from: the file's lines (at most `maxLines`), none for a missing file, and
// nullopt when the file is there but cannot be read (reported). A rewrite from nothing would
// lose what such a file holds, so the caller leaves it alone.
std::optional<QStringList> linesToRewrite(
    const QString& path, const core::ErrorSite& site, int maxLines = -1);
// Line 1 without leading and trailing spaces, for a rewrite, likewise.
std::optional<QString> line1ToRewrite(const QString& path, const core::ErrorSite& site);

// Rewrites a whole file through the atomic save, creating the folder when it is missing.
// A failure is reported and leaves the old file as it was. A file whose bytes would not change
// is not written at all. Inside an operation (operation.h) the new contents wait for its commit,
// and every read of this layer sees them meanwhile; outside one the write is an operation of its
// own, so that every save goes through the same commit.
bool write(const QString& path, const QStringList& lines, const core::ErrorSite& site);
// The same with the file's bytes as they are (a record an update fetched).
bool writeBytes(const QString& path, const QByteArray& bytes, const core::ErrorSite& site);
// Moves a file over another without changing its bytes: afterwards `to` holds what `from` held
// (or nothing when `from` is missing) and `from` is gone.
bool moveOver(const QString& from, const QString& to, const core::ErrorSite& site);

// Why a change of the records folder did not reach the disk, as the learner is told it.
// Unreadable: a record the change starts from is there but cannot be read, so nothing is written.
// FolderReplaced: the records folder was deleted or replaced while the program ran (its
// single-instance lock is no longer at its name), so the folder there may be another copy's.
enum class Failure { None, FolderFull, FolderNotWritable, Unreadable, FolderReplaced, Other };

// A failure put in the way of the records folder's changes, for tests: the hook is asked before
// every change made on disk (a file written or removed, the journal written or removed) and
// before every flush of a folder that makes one last (with the folder's path; a failure there
// is a disk that reports an I/O error after the change), and None lets it happen. A hook that
// fails every change from the k-th on is a crash at change k.
using FaultHook = std::function<Failure(const QString& path)>;
void setFaultHook(FaultHook hook); // an empty hook: no faults
// Runs just before each rename that sets something aside, with the name and the name chosen for
// it, for tests: what another copy of the program does between the two can be done there.
using RenameHook = std::function<void(const QString& from, const QString& to)>;
void setRenameHook(RenameHook hook); // an empty hook: nothing held back
// A record that cannot be read, for tests: true makes the file at `path` unreadable to this
// layer, as a file without read permission is to any user but the superuser.
using ReadFaultHook = std::function<bool(const QString& path)>;
void setReadFaultHook(ReadFaultHook hook);
// The lock's answer (lockHeld; Failure::FolderReplaced), then the hook's, for a change made on
// disk some other way (a journal renamed aside); false, reported and put into `failure` (when
// given), when it fails.
bool allowed(const QString& path, const core::ErrorSite& site, Failure* failure = nullptr);
// Flushes a folder's entries to disk after a change in it, through the fault hook; a failure is
// reported and put into `failure`: the change may not last, so the save that made it failed.
bool syncFolder(const QString& folder, const core::ErrorSite& site, Failure* failure = nullptr);

// The single-instance lock of the run's records folder, as every change asks it first: a failure
// says the lock is no longer on the file at its name (the folder deleted or replaced while the
// program ran, and maybe another copy's now), and the change is refused. Set once the start
// holds the lock (core::AppState::recordsLock); a run without one (a test of this layer) saves
// unasked.
using LockCheck = std::function<plat::Status()>;
void requireLock(core::AppState& state, LockCheck stillHeld);
// Asks the lock before a write the program makes, here or anywhere else (a download, an
// exercise set's file): false, reported, once the folder is no longer this copy's.
[[nodiscard]] bool lockHeld(const core::ErrorSite& site);

// A record file's name ("288862.mxy"), nothing else: no separators, no NUL that would cut the
// name short.
bool isRecordName(const QString& name);
// A learner record: a record name in the records folder, but for the advert and the update
// list's copy beside them, which the updater writes and no learner's work is in.
bool isLearnerRecord(const QString& path);

// The changes on disk, each through the fault hook; a failure is reported, classified into
// `failure` (when given) and leaves the file as it was. A name that holds something other than
// a readable record file (a link, a folder, an oversized or unreadable file) is set aside first
// (see below), so a write replaces the name and never a link's target. A removal syncs the
// folder.
bool putBytes(const QString& path, const QByteArray& bytes, const core::ErrorSite& site,
    Failure* failure = nullptr);
bool removeFile(const QString& path, const core::ErrorSite& site, Failure* failure = nullptr);
// The bytes of a file as this layer reads it (a change waiting in the run's operation first);
// nullopt when it is missing.
std::optional<QByteArray> bytesOf(const QString& path, const core::ErrorSite& site);

// A record file that cannot be read as its format (bytes that are not text in the code page,
// control characters, lines of the wrong shape for its name) is damaged. Before it is replaced
// it is copied byte for byte beside itself, as "<name>.damaged-yyyyMMdd-HHmm", and reported;
// the copy's name waits in a list the windows take once to tell the learner.
//
// A name in the records folder that is not a readable record file at all (a link, a folder, a
// file over the data-file limit or one that cannot be read) is damaged too: it reads as a
// missing record (a link's target is never read) and, before anything is written or removed
// under its name, it is itself renamed aside the same way (the link as a link, the file whole).
bool isDamaged(const QString& path, const QByteArray& bytes);
// False when a damaged record could not be kept aside: it must not be replaced then.
[[nodiscard]] bool setAsideIfDamaged(const QString& path, const core::ErrorSite& site);
// Whether something other than a readable record file has the record's name.
bool isForeignEntry(const QString& path, const core::ErrorSite& site);
// Frees the name of a file the program is about to write outside this layer's own changes (a
// download, an exercise set's file, the run log): a link, a folder, a pipe or a file past its
// kind's limit there (a record's name: whatever the records set aside) is renamed aside whole
// as above, reported and listed for the learner. False (reported) when it cannot be moved, or
// when the lock is lost (lockHeld): the write must not go ahead then.
[[nodiscard]] bool freeName(const QString& path, const core::ErrorSite& site);
struct SetAside {
    QString file {}; // the file's name ("288862.mxy")
    QString copy {}; // the name it is kept under, beside it
    QString folder {}; // the name of the folder both are in ("ksdata")
};
// The records set aside in this run since the last time, each once.
QList<SetAside> takeSetAside(core::AppState& state);
// Renames what has the name `path` aside whole, as above, reports it as `what` and lists it for
// the learner: for a name the program must own alone (the single-instance lock), where a link or
// a file it cannot open proves nothing. Only the entry looked at (`seen`) is moved: another copy
// starting at the same moment may have moved it first and made its own lock there, which is
// put back where it was (Changed); nothing set aside is ever replaced. Failed (reported) when it
// cannot be moved.
enum class Aside { Kept, Changed, Failed };
[[nodiscard]] Aside setAside(const QString& path, const QString& what,
    const std::optional<plat::FileIdentity>& seen, const core::ErrorSite& site);

// A record found damaged, oversized, unreadable or not a file when it was read, and left where
// it is: the learner is told each once a run, by name, whether or not a change later sets it
// aside (which then says so instead).
struct Found {
    QString file {}; // the file's name ("288862.mxy")
    QString folder {}; // the name of its folder ("ksdata")
    QString why {}; // what is wrong with it, as the learner is told
};
QList<Found> takeFound(core::AppState& state);
// Whether the record at `path` is there but cannot be read (reading it gives nothing, and a
// change that starts from it is not made).
bool isUnreadable(const QString& path, const core::ErrorSite& site);
// Renames whatever has the name `path` aside as "<name>.damaged-<stamp>", under a name nothing
// has (the caller has asked the fault hook); the new name, or nothing (reported) when it could
// not be renamed. A failed flush of the folder afterwards is reported and put into `failure`
// (when given), the new name still returned. Not listed for the learner: the caller says what
// it was.
std::optional<QString> renameAside(const QString& path, const QString& stampFormat,
    const core::ErrorSite& site, Failure* failure = nullptr);
// Whether a file name is one that setting aside gives ("<name>.damaged-<stamp>"), in any case.
bool isSetAsideName(const QString& name);

namespace detail {
    // The changes an open operation holds back, by file, in the order first made; nullopt
    // removes the file.
    struct Staging {
        QStringList order;
        QHash<QString, std::optional<QByteArray>> changes;
        void put(const QString& path, std::optional<QByteArray> bytes);
        const std::optional<QByteArray>* find(const QString& path) const;
    };
}

// Reports chunks of an id list that are not question ids (they are skipped).
void reportRejected(const QString& path, const QStringList& rejected, const core::ErrorSite& site);
// Reports something that is not done because the data are outside what the files can hold.
void reportRefused(const QString& path, const QString& why, const core::ErrorSite& site);

} // namespace records::io

namespace records {

// What this layer keeps for one program run, on the run's shared state (so two runs in one
// process never see each other's): the changes of the operation open now, the folder names of the
// open name scopes, the damaged records already reported, and what waits to be told to the
// learner.
struct RunState {
    io::detail::Staging* staging = nullptr;
    // The records folders read in the open name scopes, by path (nothing: no folder there).
    struct Folder {
        QString onDisk;
        std::optional<plat::FolderNames> names;
    };
    int nameScopes = 0;
    QHash<QString, Folder> folders {};
    QSet<QString> reported {};
    QList<io::SetAside> setAside {};
    QList<io::Found> found {};
    QStringList journalNotices {};
    bool folderLostTold = false; // the learner was told that nothing more is saved
};
RunState& runOf(core::AppState& state);
RunState& runOf(const core::ErrorSite& site);

} // namespace records
