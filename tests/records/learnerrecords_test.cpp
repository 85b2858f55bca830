/*
 * Exercises the learner's record files kept in one folder. These are the favourites list and the
 * wrong book, each a line of four-digit ids with a parallel review line holding one character per
 * id, plus per-paper wrong-question lists, the exam history of three-line rows, per-unit progress
 * lines and the input-method option. Most tests arrange files through the fixture's put helpers,
 * build an exercise with setExercise from ids, per-question states and a study mode, and call one
 * record function with the fixture's site. They then compare the exact bytes on disk with text and
 * check the collected reports. Several tests force failures through io fault hooks, a lowered
 * file-size limit or oversized sparse files, to show that a failed save keeps the old files and
 * reports under its tag.
 */
#include "records/learnerrecords.h"

#include "recordstest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace records;
using recordstest::RecordsTest;

// Fixed clock handed to the functions that stamp a time, so written history can be compared as
// text; the history checks below show it written as 2026-12-10 09:30:05.
const QDateTime kNow(QDate(2026, 12, 10), QTime(9, 30, 5));

// Empty subclass that only names this suite; dir, exercise, site, reports, reporter, tmp and the
// file helpers all come from RecordsTest.
class LearnerRecords : public RecordsTest { };

// A first scoring creates the records folder and every file it writes.
TEST_F(LearnerRecords, FirstScoringCreatesTheRecordsFolderAndItsFiles)
{
    // The folder must not exist yet, so the expectations below show that the calls create it
    // rather than reuse one.
    ASSERT_FALSE(QFileInfo::exists(dir.path));
    QStringList ids;
    // As these cases use the states, 1 marks visited, 2 flagged and 4 done, added together; every
    // question starts as 5.
    std::vector<int16_t> states(40, 5); // visited and done
    for (int q = 1; q <= 40; ++q)
        ids << QString::number(q);
    states[1] = 3; // question 2 flagged, not done
    states[4] = 7; // question 5 flagged and done
    states[9] = 1; // question 10 not done
    // Question q has id q, so question 2 appears in the lists as 0002 once padded to four digits.
    setExercise(ids, states, 0);

    // Favourites take the flagged questions: 2 (state 3) and 5 (state 7).
    EXPECT_TRUE(addFlaggedFavourites(dir, exercise, site));
    // Paper 3's wrong list takes the questions not done: 2 (state 3) and 10 (state 1); question 5
    // is done despite its flag, so it is left out.
    EXPECT_TRUE(writePaperWrong(dir, 3, exercise, recordstest::paperIdLine(0), site));
    EXPECT_TRUE(addUndoneToWrongBook(dir, exercise, recordstest::paperIdLine(0), site));
    // Row 3 of the history receives the start time and score 95; every other row must come out
    // with its defaults.
    EXPECT_TRUE(recordScoring(dir, 3, "2026-12-10 09:00:00", 95, kNow, site));

    // Ids are zero-padded and concatenated without separators, each line ended by CR LF, and every
    // added id gets one F in the review line.
    EXPECT_EQ(text(FavouritesFile(dir)), "00020005\r\n");
    EXPECT_EQ(text(FavouritesReviewFile(dir)), "FF\r\n");
    EXPECT_EQ(text(PaperWrongFile(dir, 3)), "00020010\r\n");
    // The same wrong list is also expected under this fixed name in the records folder.
    EXPECT_EQ(text(dir.path + "/182403.mxy"), "00020010\r\n");
    // The wrong book receives the same not-done questions, 2 and 10, with an F for each.
    EXPECT_EQ(text(WrongBookFile(dir)), "00020010\r\n");
    EXPECT_EQ(text(WrongBookReviewFile(dir)), "FF\r\n");
    const QStringList history = text(ExamHistoryFile(dir)).split("\r\n");
    // Exactly rows 0 to 30: 93 lines, each ended by CR LF (no empty line after them).
    ASSERT_EQ(history.size(), 94);
    for (int n = 1; n <= 93; ++n) {
        if (n >= 10 && n <= 12)
            continue;
        EXPECT_EQ(history[n - 1], ExamHistory::defaultLine(n)) << n;
    }
    EXPECT_EQ(history.mid(9, 3), QStringList({ "2026-12-10 09:00:00", "95", "E" }));
    // Nothing is reported when every file is written fresh.
    EXPECT_TRUE(reports.empty());
}

TEST_F(LearnerRecords, AddingFlaggedQuestionsKeepsOneReviewCharacterPerId)
{
    // Fifty ids, 101 to 150, all in state 2 (flagged, not done), for the case that adds more than
    // forty in one call.
    QStringList fifty;
    std::vector<int16_t> flaggedFifty(50, 2);
    for (int q = 1; q <= 50; ++q)
        fifty << QString::number(100 + q);
    // oldLines holds the list line and then the review line; when empty, neither file exists
    // before the call.
    const struct {
        const char* name;
        QStringList oldLines; // list, review; empty: no files
        QStringList ids;
        std::vector<int16_t> states;
        QString list;
        QString review;
    } cases[] = {
        { "flagged in question order", {}, { "312", "7", "105" }, { 2, 6, 3 }, "031200070105",
            "FFF" },
        { "unflagged and done are not added", { "0102", "T" }, { "7", "105", "106" }, { 0, 4, 5 },
            "0102", "T" },
        { "present ids are not added again", { "01050007", "TF" }, { "7", "105", "312" },
            { 2, 2, 2 }, "010500070312", "TFF" },
        { "short review line padded", { "01050007", "" }, { "312" }, { 2 }, "010500070312", "FFF" },
        { "long review line cut", { "0105", "TTTT" }, { "312" }, { 2 }, "01050312", "TF" },
        { "more than forty at once", {}, fifty, flaggedFifty, QString(), QString(50, 'F') },
    };
    // Both files are removed first, so each case starts only from its own oldLines and not from
    // the previous case's result.
    for (const auto& c : cases) {
        QFile::remove(FavouritesFile(dir));
        QFile::remove(FavouritesReviewFile(dir));
        if (!c.oldLines.isEmpty()) {
            put(FavouritesFile(dir), { c.oldLines[0] });
            put(FavouritesReviewFile(dir), { c.oldLines[1] });
        }
        // Mode 20 is used throughout; in each case only ids whose state includes the flag value 2
        // are added, in question order, skipping any already present.
        setExercise(c.ids, c.states, 20);
        // For "long review line cut", TTTT is first cut to the single id 0105 as T, then 0312 adds
        // F, giving TF; for "short review line padded", the empty line becomes FF before 0312 adds
        // F.
        EXPECT_TRUE(addFlaggedFavourites(dir, exercise, site)) << c.name;
        const ReviewedList back = readFavourites(dir, site);
        // The fifty-id case has no expected list, so only its review line and the count check
        // apply.
        if (!c.list.isEmpty()) {
            EXPECT_EQ(back.listLine(), c.list) << c.name;
        }
        // After every add the list holds exactly one review character per id, whether the old
        // review line was short, long or absent.
        EXPECT_EQ(back.count(), back.review.size()) << c.name;
        EXPECT_EQ(text(FavouritesReviewFile(dir)), c.review + "\r\n") << c.name;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(LearnerRecords, ListsStopAtFiveHundredIdsAndSkipIdsThatAreNotIds)
{
    // Ids 0000 to 0499 make a list already at its 500-id limit.
    QString full;
    for (int i = 0; i < 500; ++i)
        full += QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    put(FavouritesFile(dir), { full });
    put(FavouritesReviewFile(dir), { QString(500, 'T') });
    // 9001 and 9002 are well-formed but no longer fit; 12345 has five digits and is refused as not
    // an id.
    setExercise({ "9001", "12345", "9002" }, { 2, 2, 2 });

    EXPECT_TRUE(addFlaggedFavourites(dir, exercise, site));
    EXPECT_EQ(text(FavouritesFile(dir)), full + "\r\n");
    EXPECT_EQ(text(FavouritesReviewFile(dir)), QString(500, 'T') + "\r\n");
    // 12345 is reported, never cut into 2345; 9001 and 9002 are refused by the full list.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(reports[0].description.contains("9001"));
    EXPECT_TRUE(reports[1].description.contains("12345"));
    // All three refusals go out under the same tag as the other favourites writes.
    EXPECT_EQ(tags(), QStringList({ "clickbotn", "clickbotn", "clickbotn" }));
}

TEST_F(LearnerRecords, RemovingUnflaggedQuestionsTakesTheirOwnReviewCharacters)
{
    const struct {
        const char* name;
        QString list;
        QString review;
        QStringList ids;
        std::vector<int16_t> states;
        QString newList;
        QString newReview;
    } cases[] = {
        { "middle id", "010203100007", "TFT", { "310" }, { 1 }, "01020007", "TT" },
        { "first and last", "010203100007", "TFF", { "102", "7" }, { 4, 0 }, "0310", "F" },
        { "flagged stay", "010203100007", "TFT", { "310", "102" }, { 3, 6 }, "010203100007",
            "TFT" },
        // 0203 and 1000 occur in the plain concatenation across two ids: nothing is removed.
        { "straddling match", "010203100007", "TFT", { "203", "1000" }, { 0, 0 }, "010203100007",
            "TFT" },
        { "duplicates all go", "0102031001020007", "TFFT", { "102" }, { 0 }, "03100007", "FT" },
        { "short review line", "010203100007", "T", { "310" }, { 0 }, "01020007", "TF" },
    };
    // With mode 9, ids whose state lacks the flag value 2 are removed, each taking the review
    // character at its own index; states 3 and 6 keep theirs.
    for (const auto& c : cases) {
        put(FavouritesFile(dir), { c.list });
        put(FavouritesReviewFile(dir), { c.review });
        // For "duplicates all go", 0102 sits at indexes 0 and 2 of TFFT; both leave with their T
        // and F, leaving 0310 0007 with FT.
        setExercise(c.ids, c.states, 9);
        // Matching is done on whole four-character ids, which is why the straddling ids 0203 and
        // 1000 find nothing.
        EXPECT_TRUE(removeUnflaggedFavourites(dir, exercise, site)) << c.name;
        EXPECT_EQ(text(FavouritesFile(dir)), c.newList + "\r\n") << c.name;
        // For "short review line", T is padded to TFF before 0310 at index 2 is removed, giving
        // TF.
        EXPECT_EQ(text(FavouritesReviewFile(dir)), c.newReview + "\r\n") << c.name;
    }
}

// A practice of the whole list holds its ids in order; one of the unreviewed group the ids at
// the unreviewed characters ("T" is reviewed, anything else is not).
TEST_F(LearnerRecords, MarkingReviewedFollowsTheStudyMode)
{
    // The list is always 0101 0102 0103 0104 here; the cases vary the review line, the exercise
    // and the mode.
    const struct {
        const char* name;
        int mode;
        QString review; // of the list 0101 0102 0103 0104
        QStringList ids; // the exercise
        std::vector<int16_t> states;
        QString marked;
    } cases[] = {
        { "all: question i is id i", 9, "FFFF", { "0101", "0102", "0103", "0104" }, { 4, 0, 6, 1 },
            "TFTF" },
        { "all: a reviewed id stays reviewed", 9, "TTFF", { "0101", "0102", "0103", "0104" },
            { 0, 0, 0, 5 }, "TTFT" },
        { "unreviewed: the k-th F", 10, "TFTF", { "0102", "0104" }, { 0, 4 }, "TFTT" },
        { "unreviewed: first of three", 10, "FTFF", { "0101", "0103", "0104" }, { 7, 0, 0 },
            "TTFF" },
        { "unreviewed: other characters are unreviewed too", 10, "TXTF", { "0102", "0104" },
            { 0, 4 }, "TXTT" },
        { "unreviewed: short line padded", 10, "T", { "0102", "0103", "0104" }, { 0, 0, 4 },
            "TFFT" },
        // The set builder skipped 0102 (its files are missing): question 2 is 0103.
        { "a skipped question", 10, "FFFF", { "0101", "0103", "0104" }, { 0, 4, 0 }, "FFTF" },
        { "reviewed group changes nothing", 11, "TFTF", { "0101", "0103" }, { 4, 4 }, "TFTF" },
        { "no done question changes nothing", 9, "FFFF", { "0101", "0102", "0103", "0104" },
            { 1, 3, 2, 0 }, "FFFF" },
        { "unit practice changes nothing", 20, "FFFF", { "0101", "0102", "0103", "0104" },
            { 4, 4, 4, 4 }, "FFFF" },
    };
    // In modes 9 and 10 a done question (states 4 to 7) sets its id's character to T; modes 11 and
    // 20 leave the line as it was.
    for (const auto& c : cases) {
        put(FavouritesFile(dir), { "0101010201030104" });
        put(FavouritesReviewFile(dir), { c.review });
        // In "a skipped question" question 2 carries 0103 and is done, so index 2 becomes T
        // although the first unreviewed index is 0.
        setExercise(c.ids, c.states, c.mode);
        EXPECT_TRUE(markFavouritesReviewed(dir, exercise, site)) << c.name;
        // For "short line padded", T grows to TFFF before 0104, done, sets the last character:
        // TFFT.
        EXPECT_EQ(readFavourites(dir, site).review, c.marked) << c.name;
    }
}

TEST_F(LearnerRecords, TheWrongBookIsMarkedInItsOwnModes)
{
    // Favourites and wrong book hold the same ids, so a mark that landed in the wrong file would
    // show.
    put(WrongBookFile(dir), { "010101020103" });
    put(WrongBookReviewFile(dir), { "FTF" });
    put(FavouritesFile(dir), { "010101020103" });
    put(FavouritesReviewFile(dir), { "FFF" });
    // Mode 13 with 0103 done marks the wrong book's third character; the favourites call in this
    // mode changes nothing.
    setExercise({ "0101", "0103" }, { 0, 4 }, 13);
    EXPECT_TRUE(markFavouritesReviewed(dir, exercise, site));
    EXPECT_TRUE(markWrongBookReviewed(dir, exercise, site));
    EXPECT_EQ(text(WrongBookReviewFile(dir)), "FTT\r\n");
    EXPECT_EQ(text(FavouritesReviewFile(dir)), "FFF\r\n");

    // Mode 12 maps question i to list id i: question 1 (0101) is done and its F becomes T, the
    // rest are already T.
    setExercise({ "0101", "0102", "0103" }, { 4, 0, 0 }, 12);
    EXPECT_TRUE(markWrongBookReviewed(dir, exercise, site));
    EXPECT_EQ(text(WrongBookReviewFile(dir)), "TTT\r\n");
}

TEST_F(LearnerRecords, ClearingAGroupKeepsTheOthersWithTheirReviewCharacters)
{
    const struct {
        const char* name;
        QString list;
        QString review;
        ReviewGroups cleared;
        QString newList; // "<missing>": not written
        QString newReview;
    } cases[] = {
        { "unreviewed", "010101020305", "FTT", UnreviewedGroup, "01020305", "TT" },
        { "reviewed", "010101020305", "FTT", ReviewedGroup, "0101", "F" },
        { "all", "010101020305", "FTT", BothGroups, "", "" },
        // Ids without a review character are unreviewed: a clear of the reviewed keeps them.
        { "reviewed, short review line", "010101020305", "T", ReviewedGroup, "01020305", "FF" },
        { "unreviewed, short review line", "010101020305", "T", UnreviewedGroup, "0101", "T" },
    };
    // In 010101020305 with FTT, 0101 is unreviewed and 0102 and 0305 are reviewed, so each group's
    // clear keeps the other group with its characters.
    for (const auto& c : cases) {
        put(WrongBookFile(dir), { c.list });
        put(WrongBookReviewFile(dir), { c.review });
        // Cleared reports whether anything changed, how the save went and the kept list a caller
        // can display.
        const Cleared cleared = clearWrongBook(dir, c.cleared, site);
        ASSERT_TRUE(cleared.changed && cleared.saved.ok) << c.name;
        // The kept list is checked as well as the files, since a caller reads it instead of
        // reloading from disk.
        EXPECT_EQ(cleared.kept.listLine(), c.newList) << c.name;
        EXPECT_EQ(text(WrongBookFile(dir)), c.newList + "\r\n") << c.name;
        EXPECT_EQ(text(WrongBookReviewFile(dir)), c.newReview + "\r\n") << c.name;
    }

    // An empty list, or no group, leaves both files untouched.
    put(FavouritesFile(dir), { "" });
    // An empty list with a stray review line TTF: nothing is cleared, so neither file is rewritten
    // and the review line stays as it was.
    put(FavouritesReviewFile(dir), { "TTF" });
    Cleared cleared = clearFavourites(dir, BothGroups, site);
    EXPECT_TRUE(cleared.saved.ok && !cleared.changed);
    EXPECT_EQ(text(FavouritesReviewFile(dir)), "TTF\r\n");
    put(FavouritesFile(dir), { "0101" });
    // NoGroup clears nothing, so a non-empty list is also left untouched and changed stays false.
    cleared = clearFavourites(dir, NoGroup, site);
    EXPECT_TRUE(cleared.saved.ok && !cleared.changed);
    EXPECT_EQ(text(FavouritesFile(dir)), "0101\r\n");
}

// A clear that cannot be saved says so and why, and changes neither file: the panel is not told
// that the list is empty.
TEST_F(LearnerRecords, AClearThatCannotBeSavedSaysWhy)
{
    // Every path the save touches is refused with the chosen failure, covering both a full folder
    // and one that cannot be written.
    for (const io::Failure why : { io::Failure::FolderFull, io::Failure::FolderNotWritable }) {
        for (const bool wrongBook : { false, true }) {
            SCOPED_TRACE(wrongBook ? "wrong book" : "favourites");
            const QString list = wrongBook ? WrongBookFile(dir) : FavouritesFile(dir);
            const QString review = wrongBook ? WrongBookReviewFile(dir) : FavouritesReviewFile(dir);
            put(list, { "01010102" });
            put(review, { "TF" });
            reports.clear();
            // The hook applies to any path; it is reset right after the clear so the file reads
            // and puts below work normally.
            io::setFaultHook([why](const QString&) { return why; });
            const Cleared cleared = wrongBook ? clearWrongBook(dir, BothGroups, site)
                                              : clearFavourites(dir, BothGroups, site);
            io::setFaultHook({});
            EXPECT_FALSE(cleared.saved.ok);
            EXPECT_FALSE(cleared.changed);
            EXPECT_EQ(cleared.saved.why, why);
            // Left::Old tells the caller that the files on disk are still those from before the
            // clear.
            EXPECT_EQ(cleared.saved.left, Left::Old);
            EXPECT_EQ(text(list), "01010102\r\n");
            EXPECT_EQ(text(review), "TF\r\n");
            EXPECT_FALSE(reports.empty());
        }
    }
}

// Which ids a clear of one group removes is read from the review line: when it, or the list, is
// there without being a readable record (unreadable, a link, a folder, oversized), the clear is
// refused and says why; nothing is removed on a guess and nothing is set aside.
TEST_F(LearnerRecords, AClearThatCannotReadItsFilesRemovesNothing)
{
    // A file outside the records folder that the link plant points at; the check after the loop
    // shows nothing is written through the link.
    const QString target = tmp.path() + QStringLiteral("/elsewhere.txt");
    const struct {
        const char* name;
        std::function<void(const QString&)> plant;
    } plants[] = {
        { "unreadable",
            [&](const QString& file) {
                put(file, { "TF" });
                // Refuses reads only of files with the planted file's name, so the other file of
                // the pair stays readable.
                io::setReadFaultHook([file](const QString& path) {
                    return QFileInfo(path).fileName() == QFileInfo(file).fileName();
                });
            } },
        { "link",
            [&](const QString& file) {
                putRaw(target, "TT\r\n");
                // The link takes the planted file's name and points at the outside file, which
                // holds a well-formed review line.
                ASSERT_TRUE(QFile::link(target, file));
            } },
        { "folder", [&](const QString& file) { ASSERT_TRUE(QDir().mkpath(file + "/inside")); } },
        { "oversized",
            [&](const QString& file) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                // One byte over the record limit, created sparse so no disk space is used.
                ASSERT_TRUE(f.resize(kMaxRecordBytes + 1)); // sparse
            } },
    };
    for (const bool wrongBook : { false, true }) {
        const QString list = wrongBook ? WrongBookFile(dir) : FavouritesFile(dir);
        const QString review = wrongBook ? WrongBookReviewFile(dir) : FavouritesReviewFile(dir);
        // Each file of the pair is planted in turn while the other keeps its normal contents.
        for (const QString& planted : { review, list }) {
            for (const auto& p : plants) {
                for (const ReviewGroups group : { UnreviewedGroup, ReviewedGroup }) {
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3, group %4")
                                     .arg(wrongBook ? "wrong book" : "favourites",
                                         QFileInfo(planted).fileName(), p.name)
                                     .arg(group)
                                     .toStdString());
                    // Every combination starts from a fresh folder, so a link, folder or oversized
                    // file from the previous plant cannot linger.
                    QDir(dir.path).removeRecursively();
                    QDir().mkpath(dir.path);
                    put(list, { "01010102" });
                    put(review, { "TF" });
                    // The normal file is removed first, since a link or a folder cannot be created
                    // over an existing file.
                    QFile::remove(planted);
                    p.plant(planted);
                    const QString other = planted == list ? review : list;
                    // Snapshots of the other file's bytes and the planted file's kind and size,
                    // compared after the clear to show neither was touched.
                    const QByteArray otherBytes = testsupport::readFile(other);
                    const QFileInfo before(planted);
                    reports.clear();

                    const Cleared cleared = wrongBook ? clearWrongBook(dir, group, site)
                                                      : clearFavourites(dir, group, site);
                    // Only the unreadable plant installs a read hook; clearing it here keeps it
                    // from refusing reads in the next combination.
                    io::setReadFaultHook({});
                    EXPECT_FALSE(cleared.saved.ok);
                    EXPECT_FALSE(cleared.changed);
                    EXPECT_EQ(cleared.saved.why, io::Failure::Unreadable);
                    EXPECT_EQ(cleared.saved.left, Left::Old);
                    EXPECT_EQ(testsupport::readFile(other), otherBytes);
                    const QFileInfo after(planted);
                    EXPECT_EQ(after.isSymLink(), before.isSymLink());
                    EXPECT_EQ(after.isDir(), before.isDir());
                    EXPECT_EQ(after.size(), before.size());
                    // Nothing is kept under another name and nothing set aside: a refused clear
                    // does not move an unreadable file out of the way.
                    EXPECT_TRUE(keptAs(planted).isEmpty());
                    EXPECT_TRUE(io::takeSetAside(reporter).isEmpty());
                    EXPECT_FALSE(reports.empty());
                    // The message is built as the panel would build it, and must name the failure
                    // as unreadable rather than a disk problem.
                    const QString message
                        = notSavedMessage(QStringLiteral("收藏夹的清空"), cleared.saved);
                    EXPECT_TRUE(message.contains(QStringLiteral("无法读取")))
                        << message.toStdString();
                    EXPECT_FALSE(message.contains(QStringLiteral("磁盘"))) << message.toStdString();
                }
            }
        }
    }
    // The link's target still holds exactly what was put there.
    EXPECT_EQ(testsupport::readFile(target), QByteArray("TT\r\n"));
}

TEST_F(LearnerRecords, APapersWrongQuestions)
{
    QStringList ids;
    // All forty questions done (state 4), so the paper has no wrong questions.
    std::vector<int16_t> states(40, 4);
    for (int q = 1; q <= 40; ++q)
        ids << QString::number(q);

    // All done: an empty line, written all the same.
    setExercise(ids, states, 0);
    // With nothing wrong the file is still written, holding only CR LF.
    EXPECT_TRUE(writePaperWrong(dir, 7, exercise, recordstest::paperIdLine(0), site));
    EXPECT_EQ(text(PaperWrongFile(dir, 7)), "\r\n");
    EXPECT_TRUE(readPaperWrong(dir, 7, site).isEmpty());

    // A short paper line gives nothing for its missing questions.
    states[0] = 0;
    states[38] = 1;
    setExercise(ids, states, 0);
    // The id line cut to 150 characters covers only questions 1 to 37, so question 39 gets nothing
    // and only 0001 is written.
    EXPECT_TRUE(writePaperWrong(dir, 7, exercise, recordstest::paperIdLine(0).left(150), site));
    EXPECT_EQ(text(PaperWrongFile(dir, 7)), "0001\r\n");
    EXPECT_TRUE(writePaperWrong(dir, 7, exercise, recordstest::paperIdLine(0), site));
    EXPECT_EQ(readPaperWrong(dir, 7, site), QStringList({ "0001", "0039" }));

    // Narrowing after the practice of three wrong questions, 1 and 3 done: only 2 stays.
    put(PaperWrongFile(dir, 7), { "010102020303" });
    // Mode 2 narrows the paper's list to ids still not done: 0101 (state 4) and 0303 (state 5) are
    // dropped, 0202 (state 1) stays.
    setExercise({ "101", "202", "303" }, { 4, 1, 5 }, 2);
    EXPECT_TRUE(narrowPaperWrong(dir, 7, exercise, site));
    EXPECT_EQ(text(PaperWrongFile(dir, 7)), "0202\r\n");
    // Nothing done: nothing written.
    setExercise({ "202" }, { 1 }, 2);
    // With no question done the list is not rewritten, and 0202 remains.
    EXPECT_TRUE(narrowPaperWrong(dir, 7, exercise, site));
    EXPECT_EQ(text(PaperWrongFile(dir, 7)), "0202\r\n");
    EXPECT_TRUE(reports.empty());
}

TEST_F(LearnerRecords, RandomPapersShiftTheirWrongQuestions)
{
    // Leaves paper files 20 to 20+count-1, each holding 00 followed by its own number, and no
    // other file in 20 to 30.
    const auto seed = [&](int count) {
        for (int p = 20; p <= 30; ++p)
            QFile::remove(PaperWrongFile(dir, p));
        for (int p = 20; p < 20 + count; ++p)
            put(PaperWrongFile(dir, p), { QStringLiteral("00%1").arg(p) });
    };
    // A missing file reads back as <missing> through the fixture's text, which the expectations
    // rely on.
    const auto contents = [&](int from, int to) {
        QStringList t;
        for (int p = from; p <= to; ++p)
            t << text(PaperWrongFile(dir, p)).trimmed();
        return t;
    };

    seed(0);
    // With no random papers, the new paper 20 gets an empty list and nothing else is created.
    EXPECT_TRUE(shiftPaperWrongForNewRandomPaper(dir, 0, site));
    EXPECT_EQ(contents(20, 21), QStringList({ "", "<missing>" }));

    seed(3);
    // Each existing list moves up one number and paper 20 starts empty: 21 to 23 hold the old 20
    // to 22.
    EXPECT_TRUE(shiftPaperWrongForNewRandomPaper(dir, 3, site));
    EXPECT_EQ(contents(20, 24), QStringList({ "", "0020", "0021", "0022", "<missing>" }));

    seed(10);
    // Ten papers still shift: paper 30 takes the old 29, so the range reaches 30.
    EXPECT_TRUE(shiftPaperWrongForNewRandomPaper(dir, 10, site));
    EXPECT_EQ(contents(29, 30), QStringList({ "0028", "0029" }));

    // A missing source leaves its destination without a list instead of another paper's.
    seed(3);
    QFile::remove(PaperWrongFile(dir, 21));
    // With 21 gone, its destination 22 ends without a file rather than keeping the old 22's list.
    EXPECT_TRUE(shiftPaperWrongForNewRandomPaper(dir, 3, site));
    EXPECT_EQ(contents(21, 23), QStringList({ "0020", "<missing>", "0022" }));

    // Deleting paper 21 of 4: 22 and 23 move down and 23, no longer listed, has no file.
    seed(4);
    // Papers above 21 move down one number and the last of the four, 23, loses its file.
    EXPECT_TRUE(shiftPaperWrongForDeletedRandomPaper(dir, 21, 4, site));
    EXPECT_EQ(contents(20, 23), QStringList({ "0020", "0022", "0023", "<missing>" }));
    seed(4);
    QFile::remove(PaperWrongFile(dir, 23));
    // Deleting 22 while 23 is missing leaves 22 without a file, which reads as an empty list.
    EXPECT_TRUE(shiftPaperWrongForDeletedRandomPaper(dir, 22, 4, site));
    EXPECT_EQ(contents(22, 22), QStringList({ "<missing>" }));
    EXPECT_TRUE(readPaperWrong(dir, 22, site).isEmpty());
    EXPECT_TRUE(reports.empty());

    // A paper that is not among the random papers moves nothing.
    seed(2);
    // A count of 2 covers papers 20 and 21 only, so 23 is refused with one report and nothing
    // moves.
    EXPECT_FALSE(shiftPaperWrongForDeletedRandomPaper(dir, 23, 2, site));
    EXPECT_EQ(contents(20, 22), QStringList({ "0020", "0021", "<missing>" }));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(LearnerRecords, AScoringKeepsTheBestScore)
{
    const struct {
        const char* name;
        const char* storedBest; // nullptr: no history file
        const char* start;
        double score;
        const char* time;
        const char* best;
    } cases[] = {
        { "first scoring", nullptr, "2026-12-01 08:00:00", 82.5, "2026-12-01 08:00:00", "82.5" },
        { "higher", "80", "2026-12-01 08:00:00", 100, "2026-12-01 08:00:00", "100" },
        { "equal", "82.5", "2026-12-01 08:00:00", 82.5, "2026-12-01 08:00:00", "82.5" },
        { "lower", "90", "2026-12-01 08:00:00", 2.5, "2026-12-01 08:00:00", "90" },
        { "stored best not a number", "abc", "2026-12-01 08:00:00", 2.5, "2026-12-01 08:00:00",
            "2.5" },
        { "stored best not a number, score 0", "abc", "2026-12-01 08:00:00", 0,
            "2026-12-01 08:00:00", "abc" },
        { "answers viewed", "50", "-1", 100, "2026-12-10 09:30:05", "50" },
    };
    for (const auto& c : cases) {
        QFile::remove(ExamHistoryFile(dir));
        if (c.storedBest)
            put(ExamHistoryFile(dir), { "x", "0", "E", "t", c.storedBest, "E" });
        // Only a higher score replaces the best, and a best that is not a number loses to 2.5 but
        // not to 0; a start of -1 records the clock's time and leaves the best alone.
        EXPECT_TRUE(recordScoring(dir, 1, c.start, c.score, kNow, site)) << c.name;
        const ExamHistory h = readExamHistory(dir, site);
        EXPECT_EQ(h.lastTime(1), QString::fromUtf8(c.time)) << c.name;
        EXPECT_EQ(h.bestScore(1), QString::fromUtf8(c.best)) << c.name;
        // Row 1's third line keeps the E it was given.
        EXPECT_EQ(h.line(6), "E") << c.name;
    }
    // Row 31 is past the last row, 30, so the scoring fails and reports once.
    EXPECT_FALSE(recordScoring(dir, 31, "2026-12-01 08:00:00", 10, kNow, site));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(LearnerRecords, HistoryReadsDefaultsAndAtMostAHundredLines)
{
    ExamHistory h = readExamHistory(dir, site);
    EXPECT_EQ(h.line(1), "您还未考试！");
    EXPECT_EQ(h.line(2), "0");
    EXPECT_EQ(h.line(3), "E");
    EXPECT_EQ(h.line(100), "您还未考试！");
    // Row 40 is past the table, so its time reads empty rather than a default.
    EXPECT_EQ(h.lastTime(40), ""); // past the table
    // Lines are numbered from 1; a write through line(0) goes nowhere and it keeps reading empty.
    h.line(0) = "lost";
    EXPECT_EQ(h.line(0), "");

    QStringList lines;
    for (int n = 1; n <= 120; ++n)
        lines << QString::number(n);
    put(ExamHistoryFile(dir), lines.mid(0, 4));
    h = readExamHistory(dir, site);
    EXPECT_EQ(h.line(4), "4");
    EXPECT_EQ(h.line(5), "0");
    put(ExamHistoryFile(dir), lines);
    h = readExamHistory(dir, site);
    EXPECT_EQ(h.line(100), "100");
    EXPECT_TRUE(reports.empty());
}

TEST_F(LearnerRecords, RandomPaperRowsMoveInTheHistory)
{
    // Thirty rows whose time and best score carry the row number, so moved rows can be recognised.
    QStringList lines;
    for (int row = 0; row < 30; ++row)
        lines << QStringLiteral("time%1").arg(row) << QString::number(row) << "E";
    put(ExamHistoryFile(dir), lines);
    // The new random paper takes row 20, stamped with kNow and best 0; the old rows 20 to 28 move
    // to 21 to 29, the old row 29 is dropped and row 19 stays.
    EXPECT_TRUE(historyForNewRandomPaper(dir, kNow, site));
    ExamHistory h = readExamHistory(dir, site);
    EXPECT_EQ(h.lastTime(19), "time19");
    EXPECT_EQ(h.lastTime(20), "2026-12-10 09:30:05");
    EXPECT_EQ(h.bestScore(20), "0");
    EXPECT_EQ(h.lastTime(21), "time20");
    EXPECT_EQ(h.bestScore(29), "28"); // old row 29 dropped
    // Only 30 rows were read, so 30 are written: 90 lines plus the empty string after the last CR
    // LF.
    EXPECT_EQ(text(ExamHistoryFile(dir)).split("\r\n").size(), 92); // 90 lines and an empty one

    put(ExamHistoryFile(dir), lines);
    // Deleting paper 21 of four random papers (rows 20 to 23): rows 22 and 23 move down to 21 and
    // 22.
    EXPECT_TRUE(historyForDeletedRandomPaper(dir, 21, 4, site));
    h = readExamHistory(dir, site);
    EXPECT_EQ(h.bestScore(20), "20");
    EXPECT_EQ(h.bestScore(21), "22");
    EXPECT_EQ(h.bestScore(22), "23");
    EXPECT_EQ(h.bestScore(23), "23"); // the last random row keeps its contents
    EXPECT_EQ(h.bestScore(24), "24");
    EXPECT_TRUE(reports.empty());
}

TEST_F(LearnerRecords, UnitProgressFitsEachLineToItsUnit)
{
    const struct {
        const char* name;
        QStringList old;
        std::optional<QList<int>> sizes;
        QStringList fitted; // lines 0.. (the rest empty)
    } cases[] = {
        { "first run", {}, QList<int> { 3, 2 }, { "FFF", "FF" } },
        { "padded and cut", { "TT", "TFTFT", "T" }, QList<int> { 4, 3, 0 }, { "TTFF", "TFT", "" } },
        { "a unit of fifty reaches its size at once", { "T" }, QList<int> { 50 },
            { "T" + QString(49, 'F') } },
    };
    // Each line is padded with F or cut to its unit's size; in "padded and cut", TT becomes TTFF,
    // TFTFT becomes TFT and T becomes empty for size 0.
    for (const auto& c : cases) {
        QFile::remove(UnitProgressFile(dir));
        if (!c.old.isEmpty())
            put(UnitProgressFile(dir), c.old);
        const QStringList lines = refreshUnitProgress(dir, c.sizes, site);
        // Twenty-five lines are returned whatever the file held, with lines past the given sizes
        // empty.
        ASSERT_EQ(lines.size(), 25) << c.name;
        QStringList expected = c.fitted;
        while (expected.size() < 25)
            expected << QString();
        EXPECT_EQ(lines, expected) << c.name;
        // The file holds those 25 lines and one empty line, each ended by CR LF.
        EXPECT_EQ(
            text(UnitProgressFile(dir)), (expected + QStringList { "" }).join("\r\n") + "\r\n")
            << c.name;
    }

    // Thirty lines: the first 25, fitted, then an empty line.
    QStringList thirty;
    for (int u = 0; u < 30; ++u)
        thirty << "TF";
    // Thirty lines of TF: only the first 25 are kept, so index 24 is the last TF and an empty line
    // follows it.
    put(UnitProgressFile(dir), thirty);
    refreshUnitProgress(dir, QList<int>(30, 2), site);
    EXPECT_EQ(text(UnitProgressFile(dir)).split("\r\n").mid(24, 2), QStringList({ "TF", "" }));

    // Without unit sizes the learner's progress is left alone.
    put(UnitProgressFile(dir), { "TTT", "TF" });
    // Without sizes the lines are read and returned, and the file is not rewritten.
    const QStringList kept = refreshUnitProgress(dir, std::nullopt, site);
    EXPECT_EQ(kept.mid(0, 2), QStringList({ "TTT", "TF" }));
    EXPECT_EQ(text(UnitProgressFile(dir)), "TTT\r\nTF\r\n");
    EXPECT_TRUE(reports.empty());
}

TEST_F(LearnerRecords, UnitPracticeWritesItsUnitsLine)
{
    // Whole unit 2 with five questions, 1 and 4 done.
    put(UnitProgressFile(dir), { "TT", "FFF", "TTTTT", "F" });
    // Mode 20 with SetNo 2 rewrites the third line from the states 5, 1, 0, 7, 3 as TFFTF,
    // replacing TTTTT; a unit count of 4 writes four lines plus the empty one.
    setExercise({ "201", "202", "203", "204", "205" }, { 5, 1, 0, 7, 3 }, 20);
    exercise.SetNo = 2;
    EXPECT_TRUE(recordUnitPractice(dir, exercise, 4, site));
    EXPECT_EQ(text(UnitProgressFile(dir)), "TT\r\nFFF\r\nTFFTF\r\nF\r\n\r\n");

    // Unlearned questions of unit 1: done questions 0102 and 0105 mark their own characters,
    // the short line filled up with "F" first.
    setExercise({ "102", "103", "105" }, { 4, 0, 4 }, 6);
    // RecordNo 1 selects the second line, FFF, padded to FFFFF; 102 and 105 are done and set
    // characters 2 and 5.
    exercise.RecordNo = 1;
    EXPECT_TRUE(recordUnlearnedDone(dir, exercise, 4, site));
    EXPECT_EQ(text(UnitProgressFile(dir)).split("\r\n")[1], "FTFFT");

    // Nothing done: nothing written.
    const QString before = text(UnitProgressFile(dir));
    // State 3 is flagged but not done, so the file stays byte for byte as before.
    setExercise({ "102" }, { 3 }, 6);
    exercise.RecordNo = 1;
    EXPECT_TRUE(recordUnlearnedDone(dir, exercise, 4, site));
    EXPECT_EQ(text(UnitProgressFile(dir)), before);

    // An unknown unit count never shortens the file.
    setExercise({ "1", "2" }, { 4, 4 }, 20);
    // With a unit count of 0 the file keeps its four lines rather than being cut to fit.
    exercise.SetNo = 0;
    EXPECT_TRUE(recordUnitPractice(dir, exercise, 0, site));
    EXPECT_EQ(text(UnitProgressFile(dir)).split("\r\n").mid(0, 4),
        QStringList({ "TT", "FTFFT", "TFFTF", "F" }));
    EXPECT_TRUE(reports.empty());
}

// The home refresh takes any number but 0 as on; the option dialog shows its box set only for
// exactly "1".
TEST_F(LearnerRecords, TheInputMethodOptionIsReadAsANumberAndAsTheDialogsBox)
{
    const struct {
        const char* line; // nullptr: no file
        bool on;
        bool checked;
    } cases[] = { { "1", true, true }, { " 1", true, false }, { "1 ", true, false },
        { "2", true, false }, { "0", false, false }, { "x", false, false }, { "", false, false },
        { nullptr, false, false } };
    for (const auto& c : cases) {
        QFile::remove(ImeOptionFile(dir));
        if (c.line)
            put(ImeOptionFile(dir), { c.line });
        // Leading or trailing spaces still read as on but not as checked; x and an empty line read
        // as off, like a missing file.
        const ImeOption read = readImeOption(dir, site);
        EXPECT_EQ(read.on, c.on) << (c.line ? c.line : "missing");
        EXPECT_EQ(read.checked, c.checked) << (c.line ? c.line : "missing");
    }
    // The option is written as 1 or 0, ended by CR LF.
    EXPECT_TRUE(writeImeOption(dir, true, site));
    EXPECT_EQ(text(ImeOptionFile(dir)), "1\r\n");
    EXPECT_TRUE(writeImeOption(dir, false, site));
    EXPECT_EQ(text(ImeOptionFile(dir)), "0\r\n");
}

// A rewrite that cannot complete (a full disk) is reported under the caller's tag and leaves
// the old files whole.
TEST_F(LearnerRecords, AFailedRewriteIsReportedAndKeepsTheOldFile)
{
    // 400 ids make a 1600-character list line, beyond the 1024-byte limit set below.
    QString longList;
    for (int i = 0; i < 400; ++i)
        longList += QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    put(FavouritesFile(dir), { longList });
    put(FavouritesReviewFile(dir), { "T" });
    // Adding 9999 would rewrite both the list and its review line.
    setExercise({ "9999" }, { 2 });

    struct rlimit saved { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so exceeding the limit makes the write fail with an error instead of
    // killing the process.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1024; // the list no longer fits; its review line does
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = addFlaggedFavourites(dir, exercise, site);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(text(FavouritesFile(dir)), longList + "\r\n");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].tag, "clickbotn");
    // The failure is reported once, under the tag and as a file-I/O error.
    EXPECT_EQ(reports[0].number, plat::err::FileIo);
    // The list and its review line change together: the review line is not written either.
    EXPECT_EQ(text(FavouritesReviewFile(dir)), "T\r\n");
    // Read back, the untouched one-character review line is padded to the 400 ids.
    const ReviewedList back = readFavourites(dir, site);
    EXPECT_EQ(back.count(), 400);
    EXPECT_EQ(back.review, "T" + QString(399, 'F'));
}

// A record file that is there but cannot be read (here: larger than any data file may be) is
// kept whole under another name before a rewrite starts the record again from nothing.
TEST_F(LearnerRecords, AFileThatCannotBeReadIsKeptWholeBeforeARewrite)
{
    // One exercise serves every case: 0101 flagged and done (6), 0102 not done (1), with set and
    // record number 1.
    setExercise({ "0101", "0102" }, { 6, 1 }, 20);
    exercise.SetNo = 1;
    exercise.RecordNo = 1;
    const struct {
        const char* name;
        QString file;
        std::function<bool()> rewrite;
    } cases[] = {
        { "favourites", FavouritesFile(dir),
            [&] { return addFlaggedFavourites(dir, exercise, site); } },
        { "review line", FavouritesReviewFile(dir),
            [&] { return removeUnflaggedFavourites(dir, exercise, site); } },
        { "wrong book", WrongBookFile(dir),
            [&] { return addUndoneToWrongBook(dir, exercise, "01010102", site); } },
        { "history", ExamHistoryFile(dir),
            [&] { return recordScoring(dir, 1, "2026-12-10 09:00:00", 50, kNow, site); } },
        { "unit progress", UnitProgressFile(dir),
            [&] { return recordUnitPractice(dir, exercise, 5, site); } },
        { "paper wrong questions", PaperWrongFile(dir, 1),
            [&] {
                // The narrowing needs mode 2, set here just before it runs; the hand-in case that
                // follows keeps that mode.
                exercise.StudyMode = 2;
                return narrowPaperWrong(dir, 1, exercise, site);
            } },
        // Written at a hand-in without being read first.
        { "paper wrong questions at a hand-in", PaperWrongFile(dir, 2),
            [&] { return writePaperWrong(dir, 2, exercise, "01010102", site); } },
    };
    // One byte over the data-file limit, which no record read accepts.
    const qint64 huge = plat::kMaxDataFileBytes + 1;
    for (const auto& c : cases) {
        QDir().mkpath(dir.path);
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(huge)); // sparse: no disk space taken
        f.close();
        reports.clear();
        (void)io::takeSetAside(reporter);
        // The save succeeds, starting the record from nothing once the unreadable file has been
        // moved aside.
        EXPECT_TRUE(c.rewrite()) << c.name;
        const QString kept = keptAs(c.file);
        ASSERT_FALSE(kept.isEmpty()) << c.name;
        ASSERT_TRUE(QFileInfo(kept).isFile()) << c.name;
        EXPECT_EQ(QFileInfo(kept).size(), huge) << c.name;
        // The new file is small, so it was written fresh rather than built on the huge one.
        EXPECT_LT(QFileInfo(c.file).size(), 1000) << c.name;
        EXPECT_FALSE(reports.empty()) << c.name;
        EXPECT_EQ(io::takeSetAside(reporter).size(), 1) << c.name;
        // The folder is removed so the next case plants into an empty one.
        QDir(dir.path).removeRecursively();
    }
    // Unit progress that cannot be read is set aside too, and the units keep their sizes.
    QDir().mkpath(dir.path);
    QFile f(UnitProgressFile(dir));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(huge));
    f.close();
    // The unreadable progress counts as nothing, so the single unit of size 3 comes back as FFF.
    EXPECT_EQ(refreshUnitProgress(dir, QList<int> { 3 }, site).value(0), "FFF");
    EXPECT_EQ(QFileInfo(keptAs(UnitProgressFile(dir))).size(), huge);
    EXPECT_EQ(io::takeSetAside(reporter).size(), 1);
}

TEST_F(LearnerRecords, AWriteIntoAReadOnlyFolderIsReportedAndKeepsTheOldFile)
{
    put(ImeOptionFile(dir), { "1" });
    // The folder refuses the write through the fault hook, which binds the superuser too...
    io::setFaultHook([](const QString&) { return io::Failure::FolderNotWritable; });
    // The write of 0 is refused and the stored 1 stays.
    EXPECT_FALSE(writeImeOption(dir, false, site));
    io::setFaultHook({});
    EXPECT_EQ(text(ImeOptionFile(dir)), "1\r\n");
    EXPECT_EQ(tags(), QStringList({ "clickbotn" }));

    // ...and through its permissions where they bind.
    if (::geteuid() != 0) {
        reports.clear();
        // Read and search only: the folder can be listed but no file can be created or renamed in
        // it.
        QFile::setPermissions(dir.path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool ok = writeImeOption(dir, false, site);
        QFile::setPermissions(
            dir.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(ok);
        EXPECT_EQ(text(ImeOptionFile(dir)), "1\r\n");
        EXPECT_EQ(tags(), QStringList({ "clickbotn" }));
    }
}

// The program dies (here: killed for exceeding its file-size limit) while the new history is
// being written, before the rename: the old file is still whole.
TEST_F(LearnerRecords, ARewriteKilledBeforeItsRenameLeavesTheOldFileWhole)
{
    // Forked without a new exec, so the child writes into this test's own folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Thirty-one full rows whose best score is the row number; the file is far larger than the
    // child's limit.
    QStringList lines;
    for (int row = 0; row < 31; ++row)
        lines << "2026-01-01 00:00:00" << QString::number(row) << "E";
    put(ExamHistoryFile(dir), lines);
    const QString old = text(ExamHistoryFile(dir));

    const auto killedWhileWriting = [&] {
        // A 16-byte limit, set only in the forked child, stops the new history long before it is
        // complete, and SIG_DFL lets SIGXFSZ kill the child.
        struct rlimit small {
            16, RLIM_INFINITY
        };
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        (void)recordScoring(dir, 2, "2026-12-10 10:00:00", 100, kNow, site);
        // Reached only if no signal arrived, which EXPECT_EXIT then counts as a failed
        // expectation.
        std::_Exit(0);
    };
    EXPECT_EXIT(killedWhileWriting(), ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(text(ExamHistoryFile(dir)), old);
    // Row 2 still holds its old best, 2, not the 100 the child tried to record.
    EXPECT_EQ(readExamHistory(dir, site).bestScore(2), "2");

    // What it left beside the records is the atomic save's own, and the next start removes it
    // (and only it).
    const auto files = [&] { return QDir(dir.path).entryList(QDir::Files | QDir::Hidden); };
    // The history plus one leftover file from the interrupted save.
    ASSERT_EQ(files().size(), 2) << files().join(' ').toStdString();
    // rollForward removes the leftover and leaves the history untouched.
    EXPECT_TRUE(rollForward(dir, site));
    EXPECT_EQ(files(), QStringList { "288892.mxy" });
    EXPECT_EQ(text(ExamHistoryFile(dir)), old);
}

} // namespace
