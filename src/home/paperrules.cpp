/*
 * Turns a paper row into what its card shows and where: lastSprintRow splits the fixed rows into a
 * sprint group and a mock group, paperTitle and cardTop both number a row within its own group
 * from that split, and paperListView marks which rows a list button shows. All functions are pure;
 * the caller supplies the counts and the stored texts.
 */
#include "home/paperrules.h"

#include "platform/text.h"

namespace home {

int lastSprintRow(int fixedPaperCount)
{
    // For example, 10 fixed papers give 3, so rows 0 to 3 are sprint papers and rows 4 to 9 are
    // mock papers. Counts below 4 or above 15 fall through to 7.
    if (fixedPaperCount >= 4 && fixedPaperCount <= 7)
        return 1;
    if (fixedPaperCount >= 8 && fixedPaperCount <= 11)
        return 3;
    if (fixedPaperCount >= 12 && fixedPaperCount <= 15)
        return 5;
    return 7;
}

namespace {
    QString numeral(int n)
    {
        static const QString digits = QStringLiteral("一二三四五六七八九十");
        return plat::mid(digits, n, 1);
    }
}

// Sprint row r passes r + 1 to numeral and mock row r passes r - lastSprint, so each group counts
// again from the same first numeral.
QString paperTitle(int row, int lastSprint)
{
    if (row >= records::kFirstRandomPaper)
        return QStringLiteral("随机试卷") + numeral(records::randomPaperIndex(row));
    if (row <= lastSprint)
        return QStringLiteral("冲刺试卷") + numeral(row + 1);
    return QStringLiteral("模拟试卷") + numeral(row - lastSprint);
}

// With lastSprint 3, mock row 6 gets inGroup 2 and top 120 + 1350 = 1470. lastSprintRow only
// returns odd rows, so mock groups start on an even row and cardLeft's row % 2 still gives the
// card's column within its group.
double cardTop(int row, int lastSprint)
{
    int inGroup = row;
    if (row >= records::kFirstRandomPaper)
        inGroup = records::randomPaperIndex(row) - 1;
    else if (row > lastSprint)
        inGroup = row - lastSprint - 1;
    return 120 + 1350 * (inGroup / 2);
}

double cardLeft(int row) { return 2880 + 4560 * (row % 2); }

QString lastExamCaption(const QString& historyTime)
{
    return QStringLiteral("最后考试时间：") + plat::left(historyTime, 16);
}

// Partial ids are dropped by the integer division: a trimmed line of 10 characters counts 2.
QString wrongCountCaption(const QString& wrongLine)
{
    return QStringLiteral("(") + QString::number(plat::trimSpaces(wrongLine).size() / 4)
        + QStringLiteral(")");
}

bool sprintPassed(const std::function<QString(int row)>& bestScore, int lastSprint)
{
    for (int r = 1; r <= lastSprint; ++r)
        if (plat::val(bestScore(r)) < kPassMark)
            return false;
    return true;
}

PaperListView paperListView(
    int listIndex, int lastSprint, int fixedPaperCount, int randomPaperCount)
{
    PaperListView v;
    // Any other index returns the default view, with every row, the random page and the notice
    // hidden.
    switch (listIndex) {
    case 28:
        for (int r = 0; r <= lastSprint && r < records::kFirstRandomPaper; ++r)
            v.rowShown[r] = true;
        v.face = QStringLiteral("l20047");
        break;
    case 29:
        for (int r = lastSprint + 1; r < fixedPaperCount && r < records::kFirstRandomPaper; ++r)
            v.rowShown[r] = true;
        v.face = QStringLiteral("l20048");
        break;
    case 30:
        v.randomPageShown = true;
        break;
    case 31:
        // Random paper n is mapped to its row by randomPaperNo; at most kMaxRandomPapers are shown
        // even when the count is higher.
        for (int n = 1; n <= randomPaperCount && n <= records::kMaxRandomPapers; ++n)
            v.rowShown[records::randomPaperNo(n)] = true;
        v.face = QStringLiteral("l20048");
        v.noRandomNoticeShown = randomPaperCount == 0;
        break;
    default:
        break;
    }
    return v;
}

} // namespace home
