#pragma once

// The names of the learner's record files and of the home screen's data files. The records
// folder (program folder & "\ksdata\") and the module data folder (SkinPath) hold files with the
// same numbers (288890, 288891, 288892) and different meanings, so each folder has its own type
// and each file name takes only the folder it lives in.

#include <QString>

namespace core {
class System;
}

namespace records {

// The records folder: the program folder & "/ksdata". Writers create it when it is missing.
struct RecordsDir {
    QString path; // without a trailing separator
    static RecordsDir of(const core::System& sys);
    static RecordsDir in(const QString& programDir);
};

// The module data folder (SkinPath). Read only for this program; the updater replaces its files.
struct DataDir {
    QString path; // SkinPath as the state holds it, ending in a separator
    static DataDir of(const core::System& sys);
};

// Learner records (records folder).
QString FavouritesFile(const RecordsDir& dir); // 288862: favourite ids
QString FavouritesReviewFile(const RecordsDir& dir); // 288872: their review line
QString WrongBookFile(const RecordsDir& dir); // 288863: wrong-question book ids
QString WrongBookReviewFile(const RecordsDir& dir); // 288873: their review line
// 1824pp: the ids of paper `paper` (0..30) not completed at its last hand-in; pp has two digits.
QString PaperWrongFile(const RecordsDir& dir, int paper);
QString ExamHistoryFile(const RecordsDir& dir); // 288892: three lines per paper row
QString UnitProgressFile(const RecordsDir& dir); // 288893: one line of learned flags per unit
QString ImeOptionFile(const RecordsDir& dir); // 288890: "1" or "0"
QString RandomPaperFile(const RecordsDir& dir); // 288891: random papers 20..29, newest first
QString AdvertFile(const RecordsDir& dir); // 170100: advert text, colour, link
// 288895: a copy of the update list as last downloaded and checked (the update run works on
// the list it holds in memory; nothing reads the copy back).
QString UpdateListCopyFile(const RecordsDir& dir);
// The single-instance lock: one running copy per records folder holds it. Never read; what it
// holds means nothing.
QString InstanceLockFile(const RecordsDir& dir);

// Module data (data folder).
QString PaperFile(const DataDir& dir); // 288891: counts, unit sizes, fixed papers
QString ModuleNumberFile(const DataDir& dir); // 288899: the module number
// 288895: line 1 the question bank's version stamp; the updater writes its list copy here.
QString BankVersionFile(const DataDir& dir);
// l3818n, n = 0..4: the help pages the help panel's browser opens by path.
QString HelpPageFile(const DataDir& dir, int n);
// 288892: the first-run marker, "0" until the installation's settings are written.
QString FirstRunMarkerFile(const DataDir& dir);
// 288901: the vendor's product-information entries.
QString ProductInfoFile(const DataDir& dir);

// Whether `path` is a file the program keeps for itself, which nothing from outside (an update
// list) may name: the journal, the single-instance lock, the update list's copy, the run logs and
// the bank update's staging folder of the records folder `records`, the bank version file of
// the data folder `data`, server.ini of the program folder (the records folder's parent), and,
// in any
// folder, a save's temporary file or a file set aside. Names are compared in any case, as the
// program finds its files.
bool isOwnedFile(const QString& path, const RecordsDir& records, const DataDir& data);

// The most each of these files may hold: what its content needs, with room to spare. A file
// past its limit is damaged (a record is set aside and said), so reading one whole never costs
// more than its kind needs. Other files of the two folders keep the data-file limit.
inline constexpr qint64 kMaxAdvertBytes = 64 * 1024; // three short lines
inline constexpr qint64 kMaxUpdateListBytes = 1 << 20; // the list, as far as its fetch takes it
// A learner record (the longest the program writes, an id list of 500 ids or the history's 93
// lines, holds a few KiB) and the module's small data files (the paper file: two lines and 20
// papers of 160 characters; the module number; the marker). A larger one is not a record (see
// io::isForeignEntry), which also bounds what one operation of the records can carry.
inline constexpr qint64 kMaxRecordBytes = 1 << 20;
qint64 maxBytesOf(const QString& path);

} // namespace records
