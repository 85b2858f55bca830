// Operations over several record files: wholly old or wholly new after a crash or a failure at
// any of their changes, damaged records kept aside byte for byte, and the journal's own faults.

#include "records/homefiles.h"
#include "records/learnerrecords.h"
#include "records/operation.h"
#include "records/recordio.h"

#include "recordstest.h"

#include <QDateTime>
#include <QDir>

#include <functional>
#include <map>

namespace {

using namespace records;
using recordstest::paperIdLine;
using recordstest::RecordsTest;

const QDateTime kNow(QDate(2026, 12, 10), QTime(9, 30, 5));

using RecordOperations = RecordsTest;

// The names of the files in which two snapshots differ, for a short failure message.
QStringList differing(
    const std::map<QString, QByteArray>& a, const std::map<QString, QByteArray>& b)
{
    QStringList names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes)
            names << name;
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            names << name;
    return names;
}

// For each operation that changes several files and each change k it makes: a crash at k,
// then a fresh start (the journal rolled forward), leaves every file old or every file new;
// a failure at k alone leaves them old when the operation says so and new otherwise.
TEST_F(RecordOperations, EveryChangeOfAnOperationIsACrashPoint)
{
    const struct {
        const char* name;
        std::function<bool()> run;
    } operations[] = {
        { "favourites with their review line",
            [&] {
                setExercise({ "0101", "0102", "0305" }, { 2, 0, 2 }, 0);
                return addFlaggedFavourites(dir, exercise, site);
            } },
        { "new random paper",
            [&] { return addRandomPaper(dir, paperIdLine(4), 3, kNow, site).ok; } },
        { "deleted random paper", [&] { return removeRandomPaper(dir, 21, 3, site).ok; } },
        { "end of a unit practice",
            [&] {
                setExercise({ "0101", "0102", "0103" }, { 4, 6, 0 }, 20);
                exercise.SetNo = 1;
                return recordPracticeEnd(dir, exercise, 2, false, site).ok;
            } },
        { "end of a practice of a paper's wrong questions",
            [&] {
                setExercise({ "0001", "0002" }, { 6, 0 }, 2);
                exercise.RecordNo = 3;
                return recordPracticeEnd(dir, exercise, 2, true, site).ok;
            } },
        { "end of a review of the wrong book",
            [&] {
                // 0203 reviewed; 0101, not flagged, leaves the favourites.
                setExercise({ "0203", "0101" }, { 4, 0 }, 12);
                return recordPracticeEnd(dir, exercise, 2, false, site).ok;
            } },
        { "score sheet", [&] { return handInRandomPaper(kNow).ok; } },
    };
    for (const auto& o : operations) {
        SCOPED_TRACE(o.name);
        seed();
        const Files before = snapshot();
        faultAt(0, false); // counts the changes, fails none
        ASSERT_TRUE(o.run());
        const int total = changes;
        const Files after = snapshot();
        ASSERT_FALSE(after == before);
        ASSERT_GE(total, 3) << "a journal, two files and its removal at least";

        for (int k = 1; k <= total; ++k) {
            SCOPED_TRACE(k);
            seed();
            faultAt(k, true);
            o.run();
            io::setFaultHook({});
            ASSERT_TRUE(rollForward(dir, site));
            const Files now = snapshot();
            // Before the journal is whole nothing has changed; after it, everything will.
            EXPECT_TRUE(now == (k == 1 ? before : after))
                << "old: " << differing(now, before).join(' ').toStdString()
                << "; new: " << differing(now, after).join(' ').toStdString();
            EXPECT_FALSE(QFileInfo::exists(JournalFile(dir)));

            seed();
            faultAt(k, false);
            const bool saved = o.run();
            io::setFaultHook({});
            EXPECT_TRUE(snapshot() == (saved ? after : before))
                << (saved ? "new: " : "old: ")
                << differing(snapshot(), saved ? after : before).join(' ').toStdString();
        }
    }
}

// A folder flush that fails after a change (a disk reporting an I/O error) fails the save: the
// learner is told, and the records stand as they were, the change put back. Should every flush
// fail, put-backs included, the learner is told what became of them: several records stand as
// they were (the journal that a failed flush left in place removed), and one record put back
// without a flush may be old or new.
TEST_F(RecordOperations, AFailedFolderFlushIsAFailedSave)
{
    const struct {
        const char* name;
        std::function<Saved()> run;
        Left everyFlushFailing;
    } operations[] = {
        { "one record",
            [&] {
                return saveAsOne(dir, site,
                    [&] { return io::write(ImeOptionFile(dir), { QStringLiteral("1") }, site); });
            },
            Left::Unsure },
        { "several records", [&] { return addRandomPaper(dir, paperIdLine(4), 3, kNow, site); },
            Left::Old },
    };
    int flushes = 0;
    const auto failFlushes = [&](int from, int to) {
        flushes = 0;
        io::setFaultHook([&, from, to](const QString& path) {
            if (path != dir.path)
                return io::Failure::None;
            ++flushes;
            return flushes >= from && flushes <= to ? io::Failure::Other : io::Failure::None;
        });
    };
    for (const auto& o : operations) {
        SCOPED_TRACE(o.name);
        seed();
        const Files before = snapshot();
        failFlushes(0, 0);
        ASSERT_TRUE(o.run().ok);
        const int total = flushes;
        const Files after = snapshot();
        ASSERT_GE(total, 1);

        for (int m = 1; m <= total; ++m) {
            SCOPED_TRACE(m);
            seed();
            reports.clear();
            failFlushes(m, m);
            const Saved saved = o.run();
            io::setFaultHook({});
            // The journal's own removal may fail to last: it is applied again, changing nothing.
            EXPECT_EQ(snapshot(), saved.ok ? after : before);
            if (saved.ok)
                continue;
            EXPECT_EQ(saved.left, Left::Old);
            EXPECT_FALSE(QFileInfo::exists(JournalFile(dir)));
            EXPECT_FALSE(reports.empty());
            const QString told = notSavedMessage(QStringLiteral("记录"), saved);
            EXPECT_TRUE(told.contains(QStringLiteral("没有保存"))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("原有的记录保持不变")));
        }

        seed();
        failFlushes(1, total * 10);
        const Saved saved = o.run();
        io::setFaultHook({});
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.left, o.everyFlushFailing);
        const QString told = notSavedMessage(QStringLiteral("记录"), saved);
        EXPECT_EQ(told.contains(QStringLiteral("原有的记录保持不变")), saved.left == Left::Old)
            << told.toStdString();
        EXPECT_FALSE(QFileInfo::exists(JournalFile(dir)));
        if (saved.left == Left::Old) {
            EXPECT_EQ(snapshot(), before);
        }
    }
}

// The records folder a first save makes has its own entry flushed in the program folder: a
// failure there fails the save, said as one.
TEST_F(RecordOperations, TheRecordsFolderASaveMakesIsFlushedInItsParent)
{
    QStringList asked;
    io::setFaultHook([&](const QString& path) {
        asked << path;
        return path == tmp.path() ? io::Failure::Other : io::Failure::None;
    });
    const Saved saved = saveAsOne(
        dir, site, [&] { return io::write(ImeOptionFile(dir), { QStringLiteral("1") }, site); });
    io::setFaultHook({});
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.left, Left::Old);
    EXPECT_TRUE(asked.contains(tmp.path())) << asked.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(ImeOptionFile(dir)));
    EXPECT_TRUE(
        notSavedMessage(QStringLiteral("记录"), saved).contains(QStringLiteral("没有保存")));
}

// A records folder that is full or takes no writes: nothing changes, the failure is reported
// and says which of the two it was.
TEST_F(RecordOperations, AFullOrReadOnlyFolderKeepsTheOldRecordsAndSaysWhy)
{
    for (const io::Failure why : { io::Failure::FolderFull, io::Failure::FolderNotWritable }) {
        seed();
        const Files before = snapshot();
        reports.clear();
        io::setFaultHook([why](const QString&) { return why; });
        const Saved saved = addRandomPaper(dir, paperIdLine(4), 3, kNow, site);
        io::setFaultHook({});
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.why, why);
        EXPECT_TRUE(snapshot() == before) << differing(snapshot(), before).join(' ').toStdString();
        EXPECT_FALSE(reports.empty());
        const QString message = notSavedMessage(QStringLiteral("新的随机试卷"), saved);
        EXPECT_TRUE(message.startsWith(QStringLiteral("新的随机试卷没有保存")));
        EXPECT_TRUE(message.contains(why == io::Failure::FolderFull ? QStringLiteral("磁盘已满")
                                                                    : QStringLiteral("不能写入")))
            << message.toStdString();
    }
}

// A record that cannot be read as its format is kept byte for byte under another name before
// anything replaces it, reported, and named once in the learner's notice.
TEST_F(RecordOperations, DamagedRecordsAreKeptAsideByteForByte)
{
    QByteArray utf16 = QByteArray("\xff\xfe", 2);
    for (const char16_t c : u"TTF")
        utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2);
    // History lines in the code page with bytes that are not: a lead byte before a byte that
    // cannot follow it, or with nothing after it. A record of no fixed shape is caught by its
    // text alone (0x80 and 0xFF would not do: they read as characters of their own).
    const QByteArray historyHead = plat::encodeGbk(QStringLiteral("2026-12-01 09:00:00\r\n"));
    const auto replaceHistory
        = [&] { (void)recordScoring(dir, 0, "2026-12-10 09:00:00", 90, kNow, site); };
    const struct {
        const char* name;
        QString file;
        QByteArray bytes;
        std::function<void()> replace;
    } cases[] = {
        { "binary progress", UnitProgressFile(dir), QByteArray("\x00\x01\x02TT\x7f", 6),
            [&] { refreshUnitProgress(dir, QList<int> { 3 }, site); } },
        { "progress in another encoding", UnitProgressFile(dir), utf16,
            [&] { refreshUnitProgress(dir, QList<int> { 3 }, site); } },
        { "progress of the wrong shape", UnitProgressFile(dir), "hello\r\nworld\r\n",
            [&] { refreshUnitProgress(dir, QList<int> { 3 }, site); } },
        { "favourites of the wrong shape", FavouritesFile(dir), "01x1 abc\r\n",
            [&] {
                setExercise({ "0101" }, { 2 }, 0);
                addFlaggedFavourites(dir, exercise, site);
            } },
        { "history with A1 20", ExamHistoryFile(dir), historyHead + "8\xA1 5\r\nE\r\n",
            replaceHistory },
        { "history with 81 7F", ExamHistoryFile(dir),
            historyHead
                + "8\x81\x7F"
                  "5\r\nE\r\n",
            replaceHistory },
        { "history ending in a lead byte", ExamHistoryFile(dir), historyHead + "85\r\nE\xB0",
            replaceHistory },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path).removeRecursively();
        QDir().mkpath(dir.path);
        putRaw(c.file, c.bytes);
        reports.clear();
        c.replace();

        const QString kept = keptAs(c.file);
        ASSERT_FALSE(kept.isEmpty()) << "one copy set aside";
        ASSERT_TRUE(QFileInfo(kept).isFile());
        EXPECT_EQ(testsupport::readFile(kept), c.bytes);
        EXPECT_NE(testsupport::readFile(c.file), c.bytes) << "replaced";
        EXPECT_FALSE(reports.empty());
        const QList<io::SetAside> told = io::takeSetAside(reporter);
        ASSERT_EQ(told.size(), 1);
        const QString keptName = QFileInfo(kept).fileName();
        EXPECT_EQ(told[0].copy, keptName);
        EXPECT_TRUE(setAsideMessage(told).contains(keptName));
        EXPECT_TRUE(io::takeSetAside(reporter).isEmpty()) << "told once";
    }
}

// Records that are whole are neither set aside nor, when nothing changes, written again.
TEST_F(RecordOperations, AnUnchangedRecordIsNotRewritten)
{
    seed();
    refreshUnitProgress(dir, QList<int> { 3, 2 }, site);
    faultAt(0, false);
    refreshUnitProgress(dir, QList<int> { 3, 2 }, site);
    setExercise({ "0101" }, { 2 }, 0);
    EXPECT_TRUE(addFlaggedFavourites(dir, exercise, site));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(io::takeSetAside(reporter).isEmpty());
    EXPECT_TRUE(reports.empty());
}

// A journal that is not whole (cut short, not a journal, or an entry past its record's limit)
// applies nothing and is kept aside.
TEST_F(RecordOperations, AJournalThatIsNotWholeAppliesNothing)
{
    seed();
    const Files before = snapshot();
    const QByteArray whole = encodeJournal(
        { { "288862.mxy", QByteArray("0909\r\n") }, { "182420.mxy", std::nullopt } });
    ASSERT_TRUE(decodeJournal(whole).has_value());
    // An entry past its record's limit (1 MiB): rolled forward, it once made the same start say
    // the favourites were damaged.
    const QByteArray pastItsLimit = encodeJournal(
        { { "288862.mxy", QByteArray(8 << 20, '1') }, { "182420.mxy", std::nullopt } });
    for (const QByteArray& bytes :
        { whole.left(whole.size() - 1), whole.left(30), QByteArray("garbage"),
            encodeJournal({ { "../288862.mxy", QByteArray("0909\r\n") } }), pastItsLimit }) {
        putRaw(JournalFile(dir), bytes);
        reports.clear();
        EXPECT_TRUE(rollForward(dir, site));
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(QFileInfo::exists(JournalFile(dir)));
        EXPECT_EQ(reports.size(), 1u);
    }
    putRaw(JournalFile(dir), whole);
    EXPECT_TRUE(rollForward(dir, site));
    EXPECT_EQ(testsupport::readFile(FavouritesFile(dir)), QByteArray("0909\r\n"));
    EXPECT_FALSE(QFileInfo::exists(PaperWrongFile(dir, 20)));
}

// A journal left in the folder during a run (a save that could neither finish nor be put back)
// is completed by the next operation, which then changes nothing of its own: what it read may
// predate the journal.
TEST_F(RecordOperations, AnUnfinishedSaveIsCompletedBeforeTheNextOne)
{
    seed();
    putRaw(JournalFile(dir),
        encodeJournal(
            { { "288862.mxy", QByteArray("0909\r\n") }, { "288872.mxy", QByteArray("T\r\n") } }));
    const QByteArray papers = testsupport::readFile(RandomPaperFile(dir));
    const Saved saved = addRandomPaper(dir, paperIdLine(4), 3, kNow, site);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(testsupport::readFile(FavouritesFile(dir)), QByteArray("0909\r\n"));
    EXPECT_EQ(testsupport::readFile(RandomPaperFile(dir)), papers);
    EXPECT_FALSE(QFileInfo::exists(JournalFile(dir)));
    EXPECT_FALSE(reports.empty());
    EXPECT_TRUE(addRandomPaper(dir, paperIdLine(4), 3, kNow, site).ok)
        << "the next one goes through";
}

// The largest save there is, a random paper added to ten (the list, the history and the
// wrong-question lists of papers 20 to 30), goes through its journal: cut short after the
// journal is written, the next start completes it.
TEST_F(RecordOperations, TheLargestSaveFitsItsJournal)
{
    const auto tenPapers = [this] {
        seed();
        QStringList papers;
        for (int p = 1; p <= 10; ++p)
            papers << paperIdLine(p);
        put(RandomPaperFile(dir), papers << "");
        for (int p = 20; p <= 29; ++p)
            put(PaperWrongFile(dir, p), { QStringLiteral("01%1").arg(p) });
    };
    tenPapers();
    ASSERT_TRUE(addRandomPaper(dir, paperIdLine(11), 10, kNow, site).ok);
    const Files after = snapshot();

    tenPapers();
    faultAt(2, true); // the journal is written, then the disk is full
    EXPECT_FALSE(addRandomPaper(dir, paperIdLine(11), 10, kNow, site).ok);
    io::setFaultHook({});
    const std::optional<QList<JournalEntry>> journal
        = decodeJournal(testsupport::readFile(JournalFile(dir)));
    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(journal->size(), 13);
    EXPECT_TRUE(rollForward(dir, site));
    EXPECT_EQ(snapshot(), after) << differing(snapshot(), after).join(' ').toStdString();
    EXPECT_TRUE(keptAs(JournalFile(dir)).isEmpty());
}

// A record whose name differs in case on disk ("288862.MXY") is the record: read, and rewritten
// under its own name by an operation, which never makes a second file beside it.
TEST_F(RecordOperations, ARecordNamedInAnotherCaseIsRewrittenInPlace)
{
    seed();
    QFile::rename(FavouritesFile(dir), dir.path + "/288862.MXY");
    QFile::rename(FavouritesReviewFile(dir), dir.path + "/288872.Mxy");
    EXPECT_EQ(readFavourites(dir, site).listLine(), "01010102");
    setExercise({ "0101", "0305" }, { 2, 2 }, 0);
    {
        Operation op(dir, site);
        ASSERT_TRUE(addFlaggedFavourites(dir, exercise, site));
        ASSERT_TRUE(op.commit(site));
    }
    EXPECT_EQ(text(dir.path + "/288862.MXY"), "010101020305\r\n");
    EXPECT_EQ(text(dir.path + "/288872.Mxy"), "TFF\r\n");
    EXPECT_FALSE(QFileInfo::exists(FavouritesFile(dir)));
    EXPECT_FALSE(QFileInfo::exists(FavouritesReviewFile(dir)));
}

// The learner's notices name a record by its kind with its folder and file in brackets, each
// once (a paper's wrong-question record carries its file name in its kind's place too), and a
// file of no kind by its folder and file alone.
TEST(RecordNotices, NameEachRecordByItsKindAndFileOnce)
{
    const struct {
        const char* file;
        QString found; // its line in the notice of records found damaged
        QString unreadable; // its name in the notice of unreadable records
    } cases[] = {
        { "288862.mxy", QStringLiteral("收藏夹（ksdata\\288862.mxy，文件过大）"),
            QStringLiteral("收藏夹（ksdata\\288862.mxy）") },
        { "182420.mxy", QStringLiteral("试卷的错题记录（ksdata\\182420.mxy，文件过大）"),
            QStringLiteral("试卷的错题记录（ksdata\\182420.mxy）") },
        { "notes.txt", QStringLiteral("ksdata\\notes.txt（文件过大）"),
            QStringLiteral("ksdata\\notes.txt") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromLatin1(c.file);
        const QStringList found = foundMessage(
            { io::Found { file, QStringLiteral("ksdata"), QStringLiteral("文件过大") } })
                                      .split(QStringLiteral("\r\n"));
        ASSERT_EQ(found.size(), 2);
        EXPECT_EQ(found[1], c.found);
        EXPECT_TRUE(
            unreadableMessage({ QStringLiteral("/x/ksdata/") + file }, QStringLiteral("停止"))
                .startsWith(c.unreadable + QStringLiteral("无法读取")))
            << unreadableMessage({ QStringLiteral("/x/ksdata/") + file }, QStringLiteral("停止"))
                   .toStdString();
    }
}

} // namespace
