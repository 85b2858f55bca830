#pragma once

// Text, numbers and files as the system's data files need them: code page 936, CR LF lines,
// the numeric reading of record fields, 1-based substrings, atomic rewrites.

#include "platform/status.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace plat {

// Code page 936 (GBK). Invalid bytes decode to U+FFFD and never fail (a lead byte at the very
// end, as in "\x81" alone, too); characters that GBK cannot hold encode as '?'. The converter
// is Qt's ICU "GBK" (Windows' table: 0x80 is the euro sign), else "GB18030".
QString decodeGbk(const QByteArray& bytes);
QByteArray encodeGbk(const QString& text);

// Splits decoded text into lines; CR LF, CR and LF all end a line. A final line terminator
// does not start another line, and empty text gives no line.
QStringList splitLines(const QString& text);
// Whether a decoded line is text of the data files: no byte that did not decode (U+FFFD) and no
// control character but the tab. A file cut inside a character, or one of another kind, has a
// line that is not.
bool isTextLine(const QString& line);
// Whether decoded text is all text lines (isTextLine), every one of them.
bool isAllTextLines(const QStringList& lines);
// Whether a file's bytes stop at the end of a line (a CR or an LF last): a file of whole lines
// that was cut short mostly stops inside one.
bool endsAtLineEnd(const QByteArray& bytes);
// Whether every line of a file's bytes ends in CR LF, the last one too: no lone CR or LF, and
// nothing after the last CR LF.
bool isCrLfLines(const QByteArray& bytes);

// The file functions below take names as the system's data give them: the path goes through
// resolvePath() (paths.h), so "\" separators and names that differ in case from the files on
// disk find those files; a write to such a name rewrites the existing file.

// Reads a whole data file (GBK) into lines. A missing or unreadable file is a failure:
// err::FileNotFound for a missing file, err::PathNotFound when its folder is missing too,
// err::FileIo for anything else (a folder or device, an unreadable file). Files larger than
// maxBytes are refused (err::FileIo), so a huge file never stalls the program.
inline constexpr qint64 kMaxDataFileBytes = 64 * 1024 * 1024;
Result<QStringList> readLines(const QString& path, qint64 maxBytes = kMaxDataFileBytes);
// The same read, of the bytes as they are.
Result<QByteArray> readBytes(const QString& path, qint64 maxBytes = kMaxDataFileBytes);

// Rewrites a whole file atomically (temporary file, flush to disk, rename, the folder flushed),
// in GBK with CR LF after every line. A failure leaves the old file whole, except when the
// folder's flush fails after the rename: the new file is in place then, but the save is a failure
// (it may not survive a power cut). The folder is not created: a missing folder is
// err::PathNotFound; any other failure (a folder, a pipe or a device with the file's name, a full
// disk) is err::FileIo.
Status writeLines(const QString& path, const QStringList& lines);
// The bytes writeLines writes: GBK with CR LF after every line.
QByteArray encodeLines(const QStringList& lines);
// Who flushes the folder after a save's rename: the save itself, or its caller, who calls
// syncFolder afterwards (the records do, so that a test can put a failure in its way).
enum class FolderSync { Here, ByCaller };
// A name already taken by a link, a folder, a pipe or a device is refused (err::FileIo, the
// reason in the description): a write replaces a plain file, never a link's target.
Status writeFileAtomically(
    const QString& path, const QByteArray& bytes, FolderSync sync = FolderSync::Here);
// The atomic save itself, on a path taken as it is (no look-up ignoring case): the new bytes go
// to a temporary file of its own beside the file (isSaveTemporary), created afresh, never through
// a link, flushed to disk and renamed over the file. Only a plain file or a free name is replaced
// (plainFileOrNothingAt, looked at before and again after the bytes are written): a link, a
// folder, a pipe or a device at the name is refused (err::FileIo) and left as it is, a link's
// target never written. A new file keeps an old one's permissions.
Status replaceFile(
    const QString& file, const QByteArray& bytes, FolderSync sync = FolderSync::Here);
// The same save for bytes that come in parts (a download): open() makes the temporary file,
// write() adds to it (false once a write failed), commit() renames it over the file. Destroyed
// without a commit that succeeded, it removes its temporary file and the file stays as it was.
class FileReplacement {
public:
    explicit FileReplacement(QString file, FolderSync sync = FolderSync::Here);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    Status open();
    bool write(QByteArrayView bytes);
    Status commit();

private:
    QString file_;
    QByteArray temporary_ {};
    int fd_ = -1;
    // The folder the temporary file was made in, held so that a write that does not go through
    // removes it there even when the folder was moved away meanwhile.
    int folderFd_ = -1;
    QByteArray temporaryName_ {};
    FolderSync sync_ = FolderSync::Here;
    int oldMode_ = -1; // the permissions of the file replaced; -1 for a new file
    QString why_ {}; // the first write's failure
};
// Whether `name` is the name of a temporary file of the atomic save: a leading dot and a marker
// that no other file carries, then the name it replaces and six letters or digits. A rewrite cut
// short leaves one behind; nothing else has such a name.
bool isSaveTemporary(const QString& name);

// Whether a write may go to `file` (a path as on disk): nothing has the name, or a plain file
// that is not a link; otherwise err::FileIo saying what is there.
Status plainFileOrNothingAt(const QString& file);

// Flushes a folder's entries to disk after a file in it was made, renamed or removed: without it
// the change may not survive a power cut. A failure (err::FileIo) says the change may not last.
Status syncFolder(const QString& folder);

// Renames `from` to `to` unless something has the name `to`: then err::FileAlreadyExists and
// nothing moves (a plain rename would replace it). err::FileNotFound when nothing has the name
// `from`. A link is moved as a link, a folder whole. Where the file system cannot rename on
// that condition, the same is done by a hard link and the removal of the old name (a folder: by
// an empty folder made at `to`, which the rename replaces).
Status renameNoReplace(const QString& from, const QString& to);
namespace detail {
    // That second way alone, for tests on a file system that has the first.
    Status renameByLink(const QString& from, const QString& to);
}

// What an entry of a folder is, as the file system tells it apart from every other: the same
// identity at a name later means the same file (or link, or folder) is still there.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of whatever has the name (a link itself, not its target); nothing when nothing
// has it.
std::optional<FileIdentity> identityAt(const QString& path);

// Appends one line (GBK, CR LF) to a file, creating it; for logs. Errors as for writeLines.
// Only a plain file is written: a link at the name is not followed and a pipe or device is
// never waited on (it is opened without blocking and refused), both err::FileIo.
Status appendLine(const QString& path, const QString& line);

// The numeric reading of a record field: blanks (spaces, tabs, CR, LF) are ignored anywhere,
// then an optional sign, digits, an optional point and fraction, an optional exponent with E or
// D. "&H" followed by hex digits reads as a 16-bit value when it has at most 4 digits, else as
// a 32-bit value (so "&H8000" is -32768 and "&HC0C0C0" is 12632256). Reading stops at
// the first character that does not fit; a field that begins with any other character reads 0.
// In detail:
//   " 1 2 " -> 12, "+7" -> 7, "12abc" -> 12, "1,5" -> 1, ".5" -> 0.5, "-.5" -> -0.5,
//   "1E3" -> 1000, "1d2" -> 100, "1e-2" -> 0.01, "1E" and "1E+" -> 1 (an exponent needs digits),
//   "H0503", "", "-", ".", "E5", "$5" -> 0; the point is always "." whatever the locale.
//   "&h" is the same as "&H"; leading zeros count as digits ("&H0FFFF" is 65535); a trailing
//   "&" makes a 32-bit value ("&HFFFF&" is 65535, "&HFF&" is 255); "&H" alone or "&O17" -> 0.
//   A value too large for a double reads as +-infinity ("1E400"), one too small as 0, and hex
//   needing more than 32 bits reads as its positive value; the integer conversions below refuse
//   all of these with err::Overflow, so an out-of-range field is a reported failure, never a
//   wrapped number.
double val(const QString& field);

// Rounds half to even into a 16-bit signed integer ("2.5" -> 2, "3.5" -> 4, "-2.5" -> -2); a
// value outside -32768..32767 after rounding (32767.5 rounds to 32768), infinity or NaN is an
// overflow failure (err::Overflow).
Result<int16_t> toInt16(double value);
// The same into 32 bits.
Result<int32_t> toInt32(double value);
// val() then toInt16(): the common reading of a numeric record field.
Result<int16_t> valInt16(const QString& field);

// 1-based substring that is safe past either end: mid("abc", 3, 5) == "c", mid("abc", 9, 1) == "".
// A start below 1 is treated as 1 (no caller passes one on purpose, so it is no failure).
// A length below 1 gives "" (so do left() and right()); lengths count UTF-16 units.
QString mid(const QString& s, int start, int length);
QString mid(const QString& s, int start); // to the end
QString left(const QString& s, int length);
QString right(const QString& s, int length);

// A number in at least two digits, "07" for 7: how record and data file names and question ids
// write their two-digit parts.
QString twoDigits(int n);

// Removes leading and trailing spaces (U+0020) only: the data files pad with plain spaces, and
// any other blank (a tab, a full-width space) is part of the text.
QString trimSpaces(const QString& s);

} // namespace plat
