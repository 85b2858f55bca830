#pragma once

// The question-bank update: the update list's format, the decisions taken on it and the run that
// fetches newer files from the update server. The window that drives it is FrmUpdata.
//
// The list comes from the network and is checked whole before anything is fetched: a damaged
// one is refused and nothing is fetched or written. Nothing is replaced while files arrive: each
// download that is whole and of its kind waits in the staging folder; the whole bank those files
// would leave is then checked as its use reads it (bankcheck.h), against the bank without them:
// a set of them that adds no fault, and that no file left out can join, is taken, and what is
// taken is written as one change that ends wholly old or wholly new (records/bankchange.h). The
// bank version file advances in the same change, only when every listed file was taken, so a file
// that failed or was refused is fetched again by the next check. The whole update has one time
// limit, which the window shows.

#include "core/appstate.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "records/bankchange.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace core {
class ErrorSite;
}

namespace shell {

// The time limits of the update's network waits, in milliseconds.
struct UpdateLimits {
    int listMs = 2000; // the update check (the fetch of the list)
    // The local copy of the list. A listed file has no limit of its own but the whole update's:
    // the service's connect and stall limits end a server that does not answer or stops
    // sending, and a slow file that keeps coming arrives.
    int downloadMs = 30000;
    int advertMs = 5000; // the advert file, fetched while the window loads
    int updateMs = 300000; // the whole update once the learner agreed: every listed file
};

// The local stamp of a file that does not exist: older than every listed stamp.
inline const QString kMissingFileStamp = QStringLiteral("190011011030");

// What the update check found.
enum class UpdateCheck {
    Failed, // no list: no server, time-out, error reply, or a reply that is not a list
    UpToDate, // the server's version is not newer than the installed one
    Newer, // the server holds a newer question bank
};

// The version stamp of an update list reply: the first 12 characters (or fewer, when the line is
// shorter) of its first line without surrounding spaces. Empty when that line does not begin
// with "20" (not a list).
QString serverBankVersion(const QString& reply);

// Ordinal text comparison, a prefix being smaller: the server's stamp is newer than the
// installed one. Any stamp is newer than the empty one (no bank version file).
bool isNewerVersion(const QString& server, const QString& installed);

// The verdict of the check on a reply of getHtmlStr (which gives the time-out text or "" when
// the fetch failed).
UpdateCheck judgeUpdateReply(const QString& reply, const QString& installed);

// One file line of the update list.
struct UpdateListEntry {
    QString folderPart {}; // local folder under the program folder: "" or a name ending in "/"
    QString stamp {}; // YYYYMMDDHHMM: when the server's copy last changed
    QString name {}; // as listed, with or without an extension

    // name & ".mxy" without an extension, else the name itself.
    QString localName() const;
    // name & ".rar" without an extension, else the name less its last four characters & ".rar".
    QString serverName() const;
};

// The most lines a list may have (a whole bank has a few thousand files), and the longest name
// it may give, in bytes of the file system's encoding: no file system holds a longer one.
inline constexpr int kMaxUpdateListLines = 10000;
inline constexpr int kMaxListedNameBytes = records::kMaxUpdateNameBytes;

// A listed name that names a file of its folder, whatever its characters ("288862",
// "l38180.mxy", "题库说明.txt"): text, no separator ("/" or "\") that would lead out of the
// folder, not "." or "..", and within kMaxListedNameBytes as its local file's name.
bool isListedFileName(const QString& name);

// A stamp YYYYMMDDHHMM: twelve digits naming a real date and time of day.
bool isUpdateStamp(const QString& stamp);

// What makes a list damaged, and where.
enum class ListDamage {
    NotText, // bytes that are not text in the code page, or control characters
    TooManyLines, // more than kMaxUpdateListLines lines
    NotAVersion, // line 1 does not begin with a version stamp
    FileName, // a file line's name leads out of its folder or is longer than a name can be
    OwnedName, // a file line names a file the program keeps for itself
};
struct UpdateListFault {
    ListDamage damage = ListDamage::NotText;
    int line = 0; // from 1; the count of lines for TooManyLines
};

// A list read whole: its file lines, or the first fault found, when it may not be believed.
struct UpdateListReading {
    std::vector<UpdateListEntry> entries {}; // in list order; none when there is a fault
    std::optional<UpdateListFault> fault {};
};

// Reads the whole list, decoded, as the bank's server writes it: at most kMaxUpdateListLines
// lines, all of it text; line 1 (spaces trimmed) begins with the version stamp the check read,
// and what follows the stamp is not read. Every other line is stripped of spaces and skipped
// when it begins with "20" or has 18 characters or fewer; else it names a file: character 1
// the folder code ("D" the module data folder `dataFolder`, "K" ksdata, "E" examdata, "M" the
// program folder; any other character keeps the folder of the file line before it, the program
// folder at first), characters 2 to 13 its stamp (compared as text), and from character 14 its
// name, which must be a listed file name (isListedFileName) and, as the local file's path
// under the program folder, not one `isOwned` names.
UpdateListReading readUpdateList(const QStringList& lines, const QString& dataFolder,
    const std::function<bool(const QString& relativePath)>& isOwned = {});

// Whether a listed local name is the program's own file (its name & ".exe", in any case).
bool isProgramFile(const QString& localName, const QString& programName);

// A listed file is fetched when its local stamp is older than the listed one.
bool needsDownload(const QString& localStamp, const QString& serverStamp);

// The file's last change in local time as YYYYMMDDHHMM, or kMissingFileStamp.
QString localFileStamp(const QString& path);

// The module data folder's name: SkinPath less the program folder, without separators.
QString dataFolderName(const QString& skinPath, const QString& programDir);

// A listed file the update did not take, as "folder\name", and why in the learner's words.
struct NotTaken {
    QString file {};
    QString why {};
    bool hadCopy = false; // a copy of the file was there before, and stays
    friend bool operator==(const NotTaken&, const NotTaken&) = default;
};

// What one update did. It runs in stages: the plan (which listed files are newer, each name once,
// by its newest stamp),
// the downloads into the staging folder (each file whole and of its kind), the judgement of the
// bank they would leave (checkBank), and one change that writes what is taken (bankchange.h).
struct UpdateOutcome {
    int attempted = 0; // downloads tried
    int successful = 0; // files taken
    // The files the transfer did not deliver whole, or that could not be staged; why as
    // notFetchedText says it.
    QList<NotTaken> notFetched {};
    // The files that came whole and were refused: not of their kind, or not fitting the bank
    // (what the check found).
    QList<NotTaken> refused {};
    // Files that came whole and fit, not taken because a file they need was not: why names it.
    QList<NotTaken> heldBack {};
    // The listed names that something other than a plain file has (a folder, a link, a pipe),
    // as "folder\name": not fetched, left as they are.
    QStringList blocked {};
    // The update's time limit passed: a file on its way was cut, and `untried` were not asked for.
    bool outOfTime = false;
    QList<NotTaken> untried {};
    // Names listed again (in any case, with or without ".mxy"), as "folder\name": one file whose
    // newest stamp decides. `repeated` were fetched once; `repeatedCurrent` needed nothing, the
    // copy being no older than any of their lines.
    QStringList repeated {};
    QStringList repeatedCurrent {};
    // The records folder was deleted or replaced while the update ran: nothing more is
    // written, the file in flight and every file after it stay as they were ("folder\name").
    bool folderLost = false;
    QStringList notWritten {};
    // An earlier update's change could not be completed: nothing was fetched.
    bool earlierPending = false;
    // The staging folder can be neither used nor renamed aside: nothing was fetched.
    bool stagingUnusable = false;
    // The change is decided but not every file was renamed yet: the next start completes it.
    bool completedAtNextStart = false;
    bool programFileFetched = false; // the program's file is in its "_bak" path, uprun.dll says so
    bool bankVersionReplaced = false; // every listed file was taken: the list is the new version
};

// Why a file was not fetched, in the learner's words: how its exchange ended, what was wrong with
// a reply refused as it came (HttpOutcome::fault), and a server never reached said as such, not
// as a time-out. The run log keeps the technical detail.
QString notFetchedText(const plat::HttpOutcome& outcome);

// What the learner is told: why a list was refused, and what a pass did.
QString damagedListText(const UpdateListFault& fault);
QString updateResultText(const UpdateOutcome& outcome);
// Label2's text while the update runs: when it ends at the latest.
QString updatingText(const QDateTime& latestEnd);

// The update run against one server. Failed steps are reported under the tag "tkup" and the
// run goes on; a download that fails is only counted, one the server sent that was refused is
// reported as well.
class BankUpdater {
public:
    // `baseUrl` is the update server's base address; empty means no server is configured.
    BankUpdater(core::AppState& state, plat::Http& http, QString programDir, QString programName,
        QString baseUrl, UpdateLimits limits);

    // Addresses and files.
    QString fileBase() const; // base/up/plmrx/ModuleName/
    QString listUrl() const; // file base & data folder & "/288895.txt"
    QString advertUrl() const; // base/up/ad/ProductInfo(12)/170100.rar
    QString listCopyPath() const; // ksdata/288895.mxy
    QString bankVersionPath() const; // SkinPath 288895.mxy
    QString runFilePath() const; // uprun.dll: the path of the downloaded program file
    QString advertPath() const; // ksdata/170100.mxy

    // Downloads the home screen's advert file; its result does not matter.
    void fetchAdvert();
    // Fetches the list and compares its version with BankVersion.
    UpdateCheck check();
    // What fetchListCopy got.
    struct ListFetch {
        bool written = false; // a list that holds came whole and its copy was replaced
        std::optional<UpdateListFault> fault {}; // a list came whole but damaged: logged
    };
    // Fetches the list and reads it whole before its local copy is replaced: a damaged list
    // is logged with its line and leaves the copy as it was.
    ListFetch fetchListCopy();
    // Downloads every file of the list fetchListCopy wrote that is newer than the local one
    // until `clock` reaches `endMs` (on its nowMs scale), takes a set of them that adds no fault
    // to the bank (checkBank of the whole bank with and without them) and that no file left out
    // can join, and writes it as one change, with the list as the new bank version when every
    // listed file was taken (also when none needed fetching).
    UpdateOutcome applyList(const plat::Clock& clock, qint64 endMs);

private:
    // FolderLost: the records folder was lost before the file could be written.
    enum class Fetched { Arrived, Failed, Refused, FolderLost };
    struct Planned;
    // The stages of applyList.
    std::vector<Planned> plan(UpdateOutcome& outcome, const core::ErrorSite& site) const;
    void fetch(std::vector<Planned>& planned, const QString& staging, const plat::Clock& clock,
        qint64 endMs, UpdateOutcome& outcome, const core::ErrorSite& site) const;
    void judge(
        std::vector<Planned>& planned, UpdateOutcome& outcome, const core::ErrorSite& site) const;
    void commit(std::vector<Planned>& planned, const QString& staging, UpdateOutcome& outcome,
        const core::ErrorSite& site) const;
    // Writes the taken files of the records folder through the records' own save; a file not
    // written is no longer taken and is named. The number written.
    int writeRecords(std::vector<Planned>& planned, const QString& staging, UpdateOutcome& outcome,
        const core::ErrorSite& site) const;
    QString programPath(const QString& relative) const;
    // Downloads `url` to `path` once the name is free of anything but a plain file; whether the
    // file arrived, was not fetched (no whole reply of the file, or not written: `notFetched`
    // gets why, in the learner's words), or came and was refused (its body, or by `check`).
    // Either failure is reported (naming the file as `named`, when given), a refusal left for
    // the caller to say when `refusal` is given.
    Fetched download(const QString& url, const QString& path, int timeoutMs,
        const core::ErrorSite& site, const plat::DownloadCheck& check = {},
        plat::Error* refusal = nullptr, QString* notFetched = nullptr,
        const QString& named = {}) const;

    core::AppState& state;
    plat::Http& http;
    QString programDir {};
    QString programName {};
    QString baseUrl {};
    UpdateLimits limits {};
    // The list fetchListCopy wrote: the bytes that become the bank version file, and their
    // file lines.
    struct FetchedList {
        QByteArray bytes {};
        std::vector<UpdateListEntry> entries {};
    };
    std::optional<FetchedList> list {};
};

} // namespace shell
