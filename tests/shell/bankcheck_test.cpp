// The bank check on small banks of its own: each rule of what one file needs of another, the
// step lines a set never reads, the fixed papers' questions, and the picture cache the practice
// keeps while many pictures are checked.

#include "platform/picture.h"
#include "platform/text.h"
#include "shell/bankcheck.h"
#include "support/largepictures.h"
#include "support/numericencoding.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using testsupport::writeFile;

namespace {

// A step record: all zeros (the background "000000", nothing else shown) with its action code,
// and, when given, another background and a hint read from an answer-file line.
QByteArray record(const char* action, const char* background = "000000", int hintLine = 0)
{
    QByteArray r(212, '0');
    r.replace(7, 4, action);
    r.replace(11, 6, background);
    if (hintLine > 0) {
        r.replace(111, 10, "0010000100"); // a hint placed
        r.replace(121, 3, QByteArray::number(hintLine).rightJustified(3, '0'));
    }
    return r;
}

// sMenu.sys: context menu 31 (family 3, menu 1) has the entry "图层" with three items; the
// step code 3112 chooses its second.
QByteArray menuFile()
{
    QStringList lines(540, QStringLiteral("0"));
    lines[1] = QStringLiteral("图层");
    lines[2] = QStringLiteral("复制|粘贴|删除");
    return plat::encodeGbk(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A bank of two units of three questions: unit 1's questions take 1, 2 and 1 steps,
// unit 2's one each; every question ends with "9999" on the background; ver.txt names both
// units; the answer file has three lines; no fixed paper.
struct Bank {
    QTemporaryDir dir;
    QString data = dir.path() + QStringLiteral("/tx/");

    Bank()
    {
        QDir(dir.path()).mkpath(QStringLiteral("tx"));
        writeData("288891", "0002\r\n0303\r\n");
        writeData("288870", list({ 1, 2, 1 }));
        writeData(
            "288820", lines({ record("9999"), record("0001"), record("9999"), record("9999") }));
        writeData("288871", list({ 1, 1, 1 }));
        writeData("288821", lines({ record("9999"), record("9999"), record("9999") }));
        writeData("288890", "001a\r\n002b\r\n003c\r\n");
        writeData("000000", testsupport::flatPng(4, 3));
        writeFile(dir.path() + QStringLiteral("/sMenu.sys"), menuFile());
        ver({ QStringLiteral("第一单元"), QStringLiteral("第二单元") });
    }

    static QByteArray lines(const QList<QByteArray>& records)
    {
        QByteArray file;
        for (const QByteArray& r : records)
            file += r + "\r\n";
        return file;
    }
    // A question list whose questions take the given step counts.
    static QByteArray list(const QList<int>& steps)
    {
        QByteArray file;
        for (int q = 1; q <= steps.size(); ++q)
            file += QByteArray::number(q).rightJustified(4, '0')
                + QByteArray::number(steps[q - 1]).rightJustified(2, ' ')
                + plat::encodeGbk(QStringLiteral("题目")) + "\r\n";
        return file;
    }
    void ver(const QStringList& unitNames) const
    {
        writeFile(dir.path() + QStringLiteral("/ver.txt"),
            testsupport::encodeNumericFile(
                QStringList { QStringLiteral("图像处理"), QStringLiteral("图像处理"),
                    QStringLiteral("tx"), QStringLiteral("7") }
                + unitNames));
    }
    void writeData(const QString& name, const QByteArray& bytes) const
    {
        writeFile(data + name + QStringLiteral(".mxy"), bytes);
    }
    // Unit 2 of two questions, the first opening menu 31 (code 3112) before its end.
    void openAMenuInUnit2() const
    {
        writeData("288821", lines({ record("3112"), record("9999"), record("9999") }));
        writeData("288871", list({ 2, 1 }));
        writeData("288891", "0002\r\n0302\r\n");
    }

    std::vector<shell::BankFault> check(std::optional<int> unit = std::nullopt) const
    {
        return shell::checkBank(shell::BankView(dir.path(), QStringLiteral("tx")), unit);
    }
};

QString said(const std::vector<shell::BankFault>& faults)
{
    QStringList all;
    for (const shell::BankFault& f : faults)
        all << f.needer + QStringLiteral(" / ") + f.needed + QStringLiteral(": ") + f.why;
    return all.join(u'\n');
}

// Each need a file has of another is asked, and only it: a bank spoilt in one way has the one
// fault that names it. Each row was once a rule the check could drop with no test failing.
TEST(BankCheck, EachNeedOfOneFileOnAnotherIsAsked)
{
    const struct {
        const char* name;
        std::function<void(Bank&)> spoil;
        const char* fault; // the fault's reason; empty for none
        size_t count = 1; // the faults, each for a step file that reads the picture
    } cases[] = {
        { "a whole bank", {}, "" },
        { "unit 2's size field blank", [](Bank& b) { b.writeData("288891", "0002\r\n03  \r\n"); },
            "unit 2's size is not a number" },
        { "unit 2's size field missing", [](Bank& b) { b.writeData("288891", "0002\r\n03\r\n"); },
            "unit 2's size is not a number" },
        { "ver.txt naming unit 2 with an empty line",
            [](Bank& b) {
                b.ver({ QStringLiteral("第一单元"), QString() });
            },
            "ver.txt has no name for unit 2" },
        { "ver.txt without unit 2's line", [](Bank& b) { b.ver({ QStringLiteral("第一单元") }); },
            "ver.txt has no name for unit 2" },
        { "the last question's steps not ending with its end",
            [](Bank& b) {
                b.writeData("288820",
                    Bank::lines(
                        { record("9999"), record("0001"), record("9999"), record("0001") }));
            },
            "question 3's steps do not end with an end of question" },
        { "sMenu.sys missing under a step that opens a menu",
            [](Bank& b) {
                QFile::remove(b.dir.path() + QStringLiteral("/sMenu.sys"));
                b.openAMenuInUnit2();
            },
            "no choice in sMenu.sys for menu code 3112" },
        { "sMenu.sys a folder under a step that opens a menu",
            [](Bank& b) {
                QFile::remove(b.dir.path() + QStringLiteral("/sMenu.sys"));
                QDir(b.dir.path()).mkpath(QStringLiteral("sMenu.sys"));
                b.openAMenuInUnit2();
            },
            "no choice in sMenu.sys for menu code 3112" },
        { "an earlier step reading a greater answer line than the last one read",
            [](Bank& b) {
                b.writeData("288820",
                    Bank::lines({ record("9999", "000000", 5), record("0001", "000000", 2),
                        record("9999"), record("9999") }));
            },
            "reads answer line 5, the answer file has 3" },
        { "a step picture cut short",
            [](Bank& b) { b.writeData("000000", testsupport::flatPng(40, 30).left(30)); },
            "picture 000000 is missing or does not load", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bank b;
        if (c.spoil)
            c.spoil(b);
        const std::vector<shell::BankFault> faults = b.check();
        if (QString::fromUtf8(c.fault).isEmpty()) {
            EXPECT_EQ(said(faults).toStdString(), "");
            continue;
        }
        ASSERT_EQ(faults.size(), c.count) << said(faults).toStdString();
        for (const shell::BankFault& f : faults) {
            EXPECT_TRUE(f.why.contains(QString::fromUtf8(c.fault))) << f.why.toStdString();
            EXPECT_FALSE(f.said.isEmpty());
        }
    }
}

// The check reads a step file where a practice reads it: the lines its question list names.
// Lines after them (a blank last line, padding, the steps of a question past the unit's size,
// or more lines than the list names) are never read, and name pictures, menus and answer
// lines that are not there without a fault; the same lines within the named steps are faults.
TEST(BankCheck, OnlyTheStepLinesASetReadsAreChecked)
{
    const QByteArray unread = record("3112", "777777", 9); // no picture, menu or answer line
    const QByteArray whole = Bank::lines({ record("9999"), record("9999"), record("9999") });
    const struct {
        const char* name;
        QByteArray steps; // unit 2's step file; its list names three one-step questions
        QByteArray list;
        bool fault;
    } cases[] = {
        { "an empty last line", whole + "\r\n", {}, false },
        { "blank padding", whole + "   \r\n\r\n      \r\n", {}, false },
        { "a line past every question's steps", whole + unread + "\r\n", {}, false },
        { "a question past the unit's size", whole + unread + "\r\n" + record("9999") + "\r\n",
            Bank::list({ 1, 1, 1, 2 }), false },
        { "the same line as a question's step",
            Bank::lines({ record("9999"), unread, record("9999"), record("9999") }),
            Bank::list({ 1, 2, 1 }), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bank b;
        QFile::remove(b.dir.path() + QStringLiteral("/sMenu.sys"));
        b.writeData("288821", c.steps);
        if (!c.list.isEmpty())
            b.writeData("288871", c.list);
        const std::vector<shell::BankFault> faults = b.check(1);
        EXPECT_EQ(!faults.empty(), c.fault) << said(faults).toStdString();
        if (c.fault) {
            EXPECT_EQ(faults.size(), 3u) << said(faults).toStdString(); // menu, picture, answer
        }
    }
}

// A fixed paper starts when its ids build a whole paper of 40 questions out of the units' files,
// as its start builds it. A paper file that gives unit 2 ten questions and its list cut to ten
// agree, but a fixed paper naming the unit's questions 11 to 18 cannot start: the whole check
// and the paper's own start both say so, naming the unit's question list.
TEST(BankCheck, AFixedPaperNeedsEveryQuestionItNames)
{
    QByteArray steps; // 18 one-step questions
    for (int q = 1; q <= 18; ++q)
        steps += record("9999") + "\r\n";
    const auto ids = [](int from, int to, int times) {
        QByteArray line;
        for (int t = 0; t < times; ++t)
            for (int q = from; q <= to; ++q)
                line += "01" + QByteArray::number(q).rightJustified(2, '0');
        return line;
    };
    const struct {
        const char* name;
        int listed; // unit 2's questions in its list and in the paper file
        QByteArray paper; // the fixed paper's ids
        const char* lacking; // the file the fault names; empty when the paper starts
    } cases[] = {
        { "all 18 there", 18, ids(1, 18, 3), "" },
        { "the unit shrunk to ten", 10, ids(1, 18, 3), "tx/288871.mxy" },
        { "the unit shrunk to ten, the paper within it", 10, ids(1, 10, 4), "" },
        { "39 questions", 18, ids(1, 13, 3), "-" }, // "-": the paper file alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bank b;
        b.writeData("288891",
            "0102\r\n03" + QByteArray::number(c.listed).rightJustified(2, '0') + "\r\n" + c.paper
                + "\r\n");
        QList<int> ones(c.listed, 1);
        b.writeData("288871", Bank::list(ones));
        b.writeData("288821", steps.left(214 * c.listed));
        const std::vector<shell::BankFault> whole = b.check();
        const std::vector<shell::BankFault> start
            = shell::checkPaperStart(shell::BankView(b.dir.path(), QStringLiteral("tx")), 0);
        const QString lacking = QString::fromUtf8(c.lacking);
        if (lacking.isEmpty()) {
            EXPECT_EQ(said(whole).toStdString(), "");
            EXPECT_EQ(said(start).toStdString(), "");
            continue;
        }
        ASSERT_EQ(whole.size(), 1u) << said(whole).toStdString();
        ASSERT_EQ(start.size(), 1u) << said(start).toStdString();
        for (const shell::BankFault& f : { whole[0], start[0] }) {
            EXPECT_EQ(f.needer, QStringLiteral("tx/288891.mxy"));
            EXPECT_EQ(f.needed, lacking == QStringLiteral("-") ? QString() : lacking);
            EXPECT_FALSE(f.said.isEmpty());
        }
    }
}

// Checking a bank's pictures reads their headers and keeps the pictures the practice holds:
// once, every checked picture went into the cache at its decoded size and pushed out the
// picture about to be shown.
TEST(BankCheck, CheckingPicturesLeavesThePracticesPicturesCached)
{
    plat::clearPictureCache();
    Bank b;
    QByteArray steps;
    for (int q = 1; q <= 8; ++q) {
        const QByteArray name = "7000" + QByteArray::number(q).rightJustified(2, '0');
        b.writeData(
            QString::fromLatin1(name), testsupport::flatPng(1200, 1000)); // about 4.6 MiB decoded
        steps += record("9999", name.constData()) + "\r\n";
    }
    b.writeData("288891", "0001\r\n08\r\n");
    b.writeData("288870", Bank::list(QList<int>(8, 1)));
    b.writeData("288820", steps);
    const QString shown = b.data + QStringLiteral("000000.mxy");
    plat::Result<plat::Picture> before = plat::loadPicture(shown);
    ASSERT_TRUE(before.ok());
    (void)before.value().image(); // decoded, as a shown picture is

    EXPECT_EQ(said(b.check()).toStdString(), "");

    plat::Result<plat::Picture> after = plat::loadPicture(shown);
    ASSERT_TRUE(after.ok());
    EXPECT_TRUE(after.value().isDecoded());
    plat::clearPictureCache();
}

} // namespace
