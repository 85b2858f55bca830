/*
 * Tests shell::readInfo, which fills the product table (ProductInfo), the module values and the
 * unit names from ver.txt and the vendor file in the data folder, and writes two first-run
 * settings when the marker file reads as a first run. Each case builds a program folder under one
 * temporary directory through ReadInfoTest, writes the files it needs, runs readInfo once and
 * checks the state, the fake settings and the reports caught by the error sink. Table-driven tests
 * call startCase before each case, so no file, report or setting of one case reaches the next.
 */
#include "shell/moduleinfo.h"

#include "platform/services.h"
#include "platform/text.h"
#include "printers.h"
#include "records/recordfiles.h"
#include "records/recordio.h"
#include "support/fakeservices.h"
#include "support/numericencoding.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Every product file here goes through the same numeric encoding the program reads; the marker
// file alone is written as raw bytes.
QByteArray encodeFile(const QStringList& lines) { return testsupport::encodeNumericFile(lines); }

// The product table's defaults that the program's readers depend on; the other entries (the
// vendor's addresses, names and numbers) are the implementer's.
struct Default {
    int entry;
    const char16_t* value;
};
// Entries not listed here are never compared, so a test that needs the table untouched checks only
// these twelve.
constexpr Default kFixedDefaults[]
    = { { 0, u"Mirtvale" }, { 8, u"Mirtvo1" }, { 9, u"全国专业技术人员计算机应用能力考试练习系统" },
          { 12, u"mirt" }, { 15, u"mirt" }, { 26, u"2015" }, { 29, u"&H666666" }, { 30, u"240" },
          { 31, u"5040" }, { 32, u"7440" }, { 33, u"9930" }, { 34, u"2" } };

// What the error sink reports: only the tag and the number are kept, and the two text arguments
// are dropped.
struct Report {
    QString tag;
    int number = 0;
};

// A program folder in a temporary directory, with the data folder "pstx".
class ReadInfoTest : public ::testing::Test {
protected:
    // The constructor prepares the default case, so a test of one case needs no startCase call.
    ReadInfoTest() { startCase(caseName); }

    // Each case of a table gets a program folder of its own.
    void startCase(const QString& name)
    {
        caseName = name;
        QDir(dir.path()).mkpath(name);
        // State is reset whole before its hooks are set, so no value of the previous case survives
        // into this one.
        state = {};
        // A fixed clock, so that whatever readInfo derives from the time is the same on every run.
        state.localNow = [] { return QDateTime(QDate(2026, 12, 10), QTime(9, 30)); };
        state.errorSink = [this](QString tag, int number, QString, QString) {
            reports.push_back({ tag, number });
        };
        // Reports and settings are cleared together, so each case of a table counts only its own
        // reports and writes.
        reports.clear();
        settings = {};
    }
    // Each case's folder is named after the case, so the cases of one table sit side by side in
    // the same temporary directory.
    QString programDir() const { return dir.path() + "/" + caseName; }
    QString dataFile(const QString& name) const { return programDir() + "/pstx/" + name; }

    // ver.txt: module name, display name, data folder, module number, then `units` unit names.
    void writeVer(const QString& moduleNo, int units = 21)
    {
        QStringList lines { QStringLiteral("图像处理"), QStringLiteral(" 图像处理 Ps 模块 "),
            QStringLiteral("pstx"), moduleNo };
        for (int u = 0; u < units; ++u)
            lines << QStringLiteral("第%1单元 ").arg(u);
        // ver.txt lives in the program folder itself, not in the data folder its third line names.
        writeFile(programDir() + "/ver.txt", encodeFile(lines));
    }

    // The last argument is the program's name; it reaches the ProName setting padded with 36
    // asterisks.
    void run() { shell::readInfo(state, settings, programDir(), QStringLiteral("ksxt")); }

    QTemporaryDir dir {};
    QString caseName { QStringLiteral("program") };
    core::AppState state {};
    testsupport::FakeSettings settings {};
    std::vector<Report> reports {};
};

TEST_F(ReadInfoTest, ModuleValuesComeFromVerTxt)
{
    writeVer(QStringLiteral("5"));
    // A one-line vendor file replaces entry 0 alone; every later entry keeps what ver.txt gave it.
    writeFile(dataFile("288901.mxy"), encodeFile({ QStringLiteral("Acme") }));
    run();

    EXPECT_EQ(state.ModuleName, QStringLiteral("图像处理"));
    EXPECT_EQ(state.ModuleShortName, QStringLiteral("图像处理 Ps 模块"));
    EXPECT_EQ(state.SkinPath, programDir() + "/pstx/");
    EXPECT_EQ(state.ModuleNo, 5);
    EXPECT_EQ(state.ProductInfo[2], QStringLiteral("图像处理 Ps 模块")); // trimmed too
    // 21 unit lines fill units 0 to 20; unit 21 has no line and stays empty.
    for (int u = 0; u <= 20; ++u)
        EXPECT_EQ(state.ModuleSettings[u][1], QStringLiteral("第%1单元").arg(u)) << u;
    EXPECT_EQ(state.ModuleSettings[21][1], QString());
    // ver.txt's unit lines fill entries 5..25, entry 9 (the title's second part) included.
    EXPECT_EQ(state.AppTitle, QStringLiteral("Acme第4单元——图像处理模块"));
    // No marker file is written in this case, so its absence is the one report.
    EXPECT_TRUE(reports.size() == 1 && reports[0].tag == QStringLiteral("readInfo"))
        << "only the missing first-run marker is reported";
}

TEST_F(ReadInfoTest, ShortVerTxtLeavesUnitNamesFromTheTableAsItStands)
{
    // With no unit lines, entries 5 to 25 keep whatever the table held there, default or empty.
    writeVer(QStringLiteral("5"), 0);
    run();
    // Unit u is named by entry u + 5, whatever it holds.
    for (int u = 0; u <= 20; ++u)
        EXPECT_EQ(state.ModuleSettings[u][1], state.ProductInfo[u + 5]) << u;
    // Of the fixed defaults, entries 8, 9, 12 and 15 fall within 5 to 25, so units 3, 4, 7 and 10
    // must carry those values.
    for (const Default& d : kFixedDefaults) {
        if (d.entry >= 5 && d.entry <= 25) {
            EXPECT_EQ(state.ModuleSettings[d.entry - 5][1], QString::fromUtf16(d.value)) << d.entry;
        }
    }
}

TEST_F(ReadInfoTest, VendorFileOverlaysLinesByIndexButNotTheModuleValues)
{
    struct Case {
        int vendorLines;
        // Each vendor line past entry 40 adds one SubscriptOutOfRange report, so 43 lines give
        // two.
        int reportsForVendor; // lines past entry 40
    };
    // 41 lines fill entries 0 to 40 exactly, 10 overlay entries 0 to 9 only, and 43 overrun the
    // table by two.
    for (const Case c : { Case { 41, 0 }, Case { 10, 0 }, Case { 43, 2 } }) {
        SCOPED_TRACE(c.vendorLines);
        startCase(QString::number(c.vendorLines));
        // ver.txt line i becomes entry i + 1: its four module lines fill entries 1 to 4, and ver5
        // to ver40 fill entries 5 to 40.
        QStringList ver { QStringLiteral("图像处理"), QStringLiteral("Ps"), QStringLiteral("pstx"),
            QStringLiteral("7") };
        for (int k = 5; k <= 40; ++k)
            ver << QStringLiteral("ver%1").arg(k);
        writeFile(programDir() + "/ver.txt", encodeFile(ver));
        QStringList vendor;
        for (int n = 1; n <= c.vendorLines; ++n)
            vendor << QStringLiteral(" 厂商%1 ").arg(n - 1);
        writeFile(dataFile("288901.mxy"), encodeFile(vendor));
        // A marker reading 1 keeps the first-run step from writing or reporting, so only the
        // overrun is reported.
        writeFile(dataFile("288892.mxy"), "1\r\n");
        run();

        // Entry k is the vendor's when the vendor file has a line for it, and ver.txt's otherwise.
        for (int k = 0; k <= 40; ++k) {
            const QString expected = k < c.vendorLines ? QStringLiteral("厂商%1").arg(k)
                                                       : QStringLiteral("ver%1").arg(k);
            EXPECT_EQ(state.ProductInfo[k], expected) << "entry " << k;
        }
        // The module name, data folder, number and unit names stay as ver.txt gave them, even
        // where the vendor file overwrote the same entries.
        EXPECT_EQ(state.ModuleName, QStringLiteral("图像处理"));
        EXPECT_EQ(state.SkinPath, programDir() + "/pstx/");
        EXPECT_EQ(state.ModuleNo, 7);
        EXPECT_EQ(state.ModuleSettings[0][1], QStringLiteral("ver5"));
        // The title joins entries 0 and 9 after the overlay, and every case has at least ten
        // vendor lines, so both parts come from the vendor file.
        EXPECT_EQ(state.AppTitle, QStringLiteral("厂商0厂商9——图像处理模块"));
        EXPECT_EQ(int(reports.size()), c.reportsForVendor);
        for (const Report& r : reports)
            EXPECT_EQ(r.number, plat::err::SubscriptOutOfRange);
    }
}

TEST_F(ReadInfoTest, MissingOrUnreadableFilesChangeNoEntry)
{
    struct Case {
        const char* name;
        bool verIsFolder; // an unreadable ver.txt; otherwise it is missing
    };
    for (const Case c : { Case { "missing", false }, Case { "unreadable", true } }) {
        SCOPED_TRACE(c.name);
        startCase(c.name);
        if (c.verIsFolder) {
            // A folder at ver.txt's name exists but cannot be read as a file.
            ASSERT_TRUE(QDir(programDir()).mkpath("ver.txt"));
        }
        run();
        // Neither product file was read, so every fixed default survives as it stands.
        for (const Default& d : kFixedDefaults)
            EXPECT_EQ(state.ProductInfo[d.entry], QString::fromUtf16(d.value)) << d.entry;
        // With no ver.txt read, the module number is left at 0.
        EXPECT_EQ(state.ModuleNo, 0);
        // The module values come from the defaults, as ver.txt would have given them.
        EXPECT_EQ(state.ModuleName, state.ProductInfo[1]);
        EXPECT_EQ(state.ModuleShortName, state.ProductInfo[2]);
        // The title joins default entries 0 and 9 with the module name, as it does when ver.txt is
        // read.
        EXPECT_EQ(state.AppTitle,
            QStringLiteral("Mirtvale全国专业技术人员计算机应用能力考试练习系统——")
                + state.ProductInfo[1] + QStringLiteral("模块"));
        EXPECT_EQ(reports.size(), 3u) << "ver.txt, the vendor file and the marker: one each";
        for (const Report& r : reports)
            EXPECT_EQ(r.tag, QStringLiteral("readInfo"));
        // With no marker file, no first-run setting is written.
        EXPECT_TRUE(settings.values.empty());
    }
}

TEST_F(ReadInfoTest, UnreadableVendorFileKeepsTheVerTxtEntries)
{
    writeVer(QStringLiteral("5"));
    // A folder at the vendor file's name makes it unreadable: entry 0 keeps its default while
    // ver.txt's entries 1 and 5 stand.
    ASSERT_TRUE(QDir(programDir()).mkpath("pstx/288901.mxy"));
    writeFile(dataFile("288892.mxy"), "1\r\n");
    run();
    EXPECT_EQ(state.ProductInfo[0], QStringLiteral("Mirtvale"));
    EXPECT_EQ(state.ProductInfo[1], QStringLiteral("图像处理"));
    EXPECT_EQ(state.ProductInfo[5], QStringLiteral("第0单元"));
    // The vendor file's failure is the only report, since the marker reading 1 adds none.
    ASSERT_EQ(reports.size(), 1u);
}

TEST_F(ReadInfoTest, ModuleNumberNamesTheFirstRunValues)
{
    struct Case {
        QString entry4;
        int16_t moduleNo;
        QString nn;
        bool reported;
    };
    // The setting names end in the module number's last two digits, zero-padded: 5 gives 05 and
    // 123 gives 23; 40000 is past int16_t's 32767, so it is reported as Overflow and the suffix
    // comes from 0.
    const Case cases[] = {
        { QStringLiteral("5"), 5, QStringLiteral("05"), false },
        { QStringLiteral("12"), 12, QStringLiteral("12"), false },
        { QStringLiteral("123"), 123, QStringLiteral("23"), false },
        { QStringLiteral("40000"), 0, QStringLiteral("00"), true }, // leaves ModuleNo at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry4.toStdString());
        startCase(c.entry4);
        writeVer(c.entry4, 0);
        // The settings key is entry 15 as the vendor file leaves it.
        QStringList vendor;
        for (int k = 0; k <= 15; ++k)
            vendor << (k == 15 ? QStringLiteral(" acme ") : QStringLiteral("v"));
        writeFile(dataFile("288901.mxy"), encodeFile(vendor));
        // A marker of 0 means a first run, so both values are written.
        writeFile(dataFile("288892.mxy"), "0\r\n");
        run();
        EXPECT_EQ(state.ModuleNo, c.moduleNo);
        const QString key = QStringLiteral("Software\\acme");
        // ProPath is the program folder followed by 72 asterisks, and ProName the program name
        // followed by 36.
        EXPECT_EQ(settings.value(key, "ProPath" + c.nn), programDir() + QString(72, '*'));
        EXPECT_EQ(settings.value(key, "ProName" + c.nn), QStringLiteral("ksxt") + QString(36, '*'));
        // Exactly these two values are written and nothing else.
        EXPECT_EQ(settings.values.size(), 2u);
        ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(reports[0].number, plat::err::Overflow);
        }
    }
}

TEST_F(ReadInfoTest, FirstRunMarkerIsSetOnlyAfterBothValuesAreWritten)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> marker; // nullopt: no marker file
        int failAfter; // FakeSettings: writes that succeed before the rest fail
        int valuesWritten;
        std::optional<QByteArray> markerAfter;
        int reports;
    };
    // Only a marker holding 0, with or without a line end, counts as a first run: both values are
    // then written and the marker becomes 1 with CRLF. A trailing space, a 1 or an empty file
    // change nothing.
    const Case cases[] = {
        { "0", QByteArray("0\r\n"), -1, 2, QByteArray("1\r\n"), 0 },
        { "0 without line end", QByteArray("0"), -1, 2, QByteArray("1\r\n"), 0 },
        { "0 and a space", QByteArray("0 \r\n"), -1, 0, QByteArray("0 \r\n"), 0 },
        { "1", QByteArray("1\r\n"), -1, 0, QByteArray("1\r\n"), 0 },
        { "empty", QByteArray(), -1, 0, QByteArray(), 0 },
        { "missing", std::nullopt, -1, 0, std::nullopt, 1 },
        { "second write fails", QByteArray("0\r\n"), 1, 1, QByteArray("0\r\n"), 1 },
        { "both writes fail", QByteArray("0\r\n"), 0, 0, QByteArray("0\r\n"), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(c.name);
        // failAfter -1 lets every write succeed, 1 fails the second and 0 fails both; the marker
        // then keeps its 0, with one report per failed write.
        settings.failAfter = c.failAfter;
        writeVer(QStringLiteral("5"));
        writeFile(dataFile("288901.mxy"), encodeFile({ QStringLiteral("Mirtvale") }));
        if (c.marker)
            writeFile(dataFile("288892.mxy"), *c.marker);
        run();
        EXPECT_EQ(int(settings.values.size()), c.valuesWritten);
        // The marker exists afterwards exactly when it existed before, so readInfo never creates
        // one.
        EXPECT_EQ(QFile::exists(dataFile("288892.mxy")), c.markerAfter.has_value());
        if (c.markerAfter) {
            EXPECT_EQ(readFile(dataFile("288892.mxy")), *c.markerAfter);
        }
        EXPECT_EQ(int(reports.size()), c.reports);
    }
}

// The marker is written only as a plain file: a link there (to a file holding "0", which reads
// as a first run) keeps its target's bytes and is renamed aside whole, reported and listed for
// the learner; the marker then is a file of its own.
TEST_F(ReadInfoTest, ALinkAtTheMarkerIsKeptAsideNeverWrittenThrough)
{
    writeVer(QStringLiteral("5"));
    writeFile(dataFile("288901.mxy"), encodeFile({ QStringLiteral("Mirtvale") }));
    const QString target = dir.path() + "/elsewhere.txt";
    writeFile(target, "0\r\n");
    // The marker is a symbolic link to a file outside the data folder that holds 0.
    ASSERT_TRUE(QFile::link(target, dataFile("288892.mxy")));
    run();
    EXPECT_EQ(settings.values.size(), 2u);
    // The link's target keeps its bytes, because the 1 went into a new plain file at the marker's
    // name.
    EXPECT_EQ(readFile(target), "0\r\n");
    EXPECT_FALSE(QFileInfo(dataFile("288892.mxy")).isSymLink());
    EXPECT_EQ(readFile(dataFile("288892.mxy")), "1\r\n");
    const QStringList kept
        = QDir(programDir() + "/pstx")
              .entryList({ "288892.mxy.damaged-*" }, QDir::AllEntries | QDir::System);
    ASSERT_EQ(kept.size(), 1);
    // The entry set aside is still the link, pointing at the same target.
    EXPECT_EQ(QFileInfo(programDir() + "/pstx/" + kept[0]).symLinkTarget(), target);
    // The setting aside is the one report.
    EXPECT_EQ(reports.size(), 1u);
    // takeSetAside hands over what was set aside for the learner: copy names the renamed entry,
    // and folder names the data folder.
    const QList<records::io::SetAside> told = records::io::takeSetAside(state);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].copy, kept[0]);
    EXPECT_EQ(told[0].folder, "pstx");
}

// ver.txt and the vendor file hold the 41 entries of the product table: within the limit they
// are read, one byte past it they change nothing and are reported.
TEST_F(ReadInfoTest, TheProductFilesAreReadWithinTheirLimit)
{
    // kMaxRecordBytes is the limit: the first pass is exactly at it, the second one byte past it.
    for (const qint64 size : { records::kMaxRecordBytes, records::kMaxRecordBytes + 1 }) {
        const bool over = size > records::kMaxRecordBytes;
        SCOPED_TRACE(over ? "one byte past" : "at the limit");
        startCase(over ? "over" : "at");
        writeVer(QStringLiteral("5"));
        // Groups of spaces are padding: the entry is the same whatever the size.
        QByteArray vendor = encodeFile({ QStringLiteral("Vendor") }).trimmed();
        // size - vendor.size() - 2 spaces plus the 2 bytes of CRLF make the file exactly size
        // bytes long.
        vendor += QByteArray(size - vendor.size() - 2, ' ') + "\r\n";
        ASSERT_EQ(vendor.size(), size);
        writeFile(dataFile("288901.mxy"), vendor);
        writeFile(dataFile("288892.mxy"), "1\r\n");
        run();
        // Past the limit the vendor file changes nothing, so entry 0 keeps its default and the
        // refusal is reported.
        EXPECT_EQ(
            state.ProductInfo[0], over ? QStringLiteral("Mirtvale") : QStringLiteral("Vendor"));
        EXPECT_EQ(reports.empty(), !over);
    }
}

} // namespace
