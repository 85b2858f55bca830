// The bank change's journal: what it may name. The change itself, and a journal or staging
// folder prepared by someone else, are tried through whole updates in tests/shell/updater_test.cpp.

#include "records/bankchange.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

namespace {

const records::UpdateFolders kFolders { QStringLiteral("/opt/ksxt"), QStringLiteral("tx") };

QByteArray journalOf(const QByteArray& lines) { return "ksxt bank change 1\n" + lines + "end\n"; }

// A journal names only a staged file of the update's own pattern and a file an update writes
// outside the records folder: the files of the data folder, examdata and the program folder a
// list may name, the bank version file, the program's file waiting beside it, uprun.dll. Once a
// journal could replace the program, server.ini, the data or the records folder, the lock or a
// learner record, and a "\" or a missing target passed. Encoding refuses what decoding refuses.
TEST(BankJournal, NamesOnlyTheUpdatesOwnStagedFilesAndWhatAnUpdateWrites)
{
    const std::pair<const char*, bool> targets[] = {
        { "tx/288820.mxy", true },
        { "TX/L30001.MXY", true },
        { "tx/288895.mxy", true }, // the bank version file
        { "examdata/010100.mxy", true },
        { "sMenu.sys", true },
        { "ver.txt", true },
        { "uprun.dll", true },
        { "ksxt.exe_bak", true },
        { "tx/题库说明.txt", true },
        { "ksxt", false }, // the program
        { "server.ini", false },
        { "SERVER.INI", false },
        { "tx", false },
        { "txcl", false },
        { "ksdata", false },
        { "ksdata/instance.lock", false },
        { "ksdata/288862.mxy", false },
        { "KSDATA/170100.mxy", false },
        { "ksdata/evil/pwn.txt", false },
        { "ksdata/update.stage/change.ksj", false },
        { "tx/.ksxt-saving.288820.mxy.AbC123", false },
        { "examdata/010100.mxy.damaged-20260101-1200", false },
        { "evil/pwn.txt", false },
        { "tx/sub/288820.mxy", false },
        { "../outside.txt", false },
        { "tx/../server.ini", false },
        { "tx\\..\\..\\outside.txt", false },
        { "..\\outside.txt", false },
        { "/etc/passwd.txt", false },
        { "tx/", false },
        { "./ver.txt", false },
        { "", false },
    };
    for (const auto& [target, allowed] : targets) {
        SCOPED_TRACE(target);
        const QString t = QString::fromUtf8(target);
        const auto decoded = records::decodeBankJournal(
            journalOf("move 00001.new " + QByteArray(target) + "\n"), kFolders);
        EXPECT_EQ(decoded.has_value(), allowed);
        if (allowed) {
            EXPECT_EQ(*decoded, (QList<records::BankMove> { { "00001.new", t } }));
        }
        EXPECT_EQ(
            records::encodeBankJournal({ { "00001.new", t } }, kFolders).has_value(), allowed);
    }
}

TEST(BankJournal, NamesOnlyStagedFilesOfTheUpdatesPatternAndWholeLines)
{
    const std::pair<const char*, bool> lines[] = {
        { "move 00001.new ver.txt\n", true },
        { "move 10002.new tx/288820.mxy\nmove 10003.new tx/288870.mxy\n", true },
        { "move 00001.new\n", false }, // no target
        { "move 00001.new \n", false },
        { "move 1.new ver.txt\n", false },
        { "move x00001.new ver.txt\n", false },
        { "move 00001.new.bak ver.txt\n", false },
        { "move 00001.newx ver.txt\n", false },
        { "move 0000a.new ver.txt\n", false },
        { "move ../00001.new ver.txt\n", false },
        { "move change.ksj ver.txt\n", false },
        { "copy 00001.new ver.txt\n", false },
        { "move 00001.new ver.txt\nmove 00002.new server.ini\n", false },
    };
    for (const auto& [body, whole] : lines) {
        SCOPED_TRACE(body);
        EXPECT_EQ(records::decodeBankJournal(journalOf(body), kFolders).has_value(), whole);
    }
    EXPECT_FALSE(records::decodeBankJournal("move 00001.new ver.txt\nend\n", kFolders));
    EXPECT_FALSE(
        records::decodeBankJournal(journalOf("move 00001.new ver.txt\n").chopped(1), kFolders));
    EXPECT_FALSE(records::encodeBankJournal({ { "1.new", "ver.txt" } }, kFolders));
}

// The data folder is the one the run's SkinPath names right under the program folder: no other
// folder of the program folder takes its place, and the records folder never does.
TEST(BankJournal, TheDataFolderIsTheOneTheModuleNames)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        { "/opt/ksxt/tx/", "tx/288820.mxy", true },
        { "/opt/ksxt/tx/", "pstx/288820.mxy", false },
        { "/opt/ksxt/pstx/", "pstx/288820.mxy", true },
        { "/opt/ksxt/pstx/", "tx/288820.mxy", false },
        { "/opt/ksxt/ksdata/", "ksdata/288862.mxy", false },
        { "/opt/other/tx/", "tx/288820.mxy", false },
        { "", "tx/288820.mxy", false },
        { "", "ver.txt", true },
    };
    for (const auto& [skin, target, allowed] : cases) {
        SCOPED_TRACE(std::string(skin) + " " + target);
        const auto folders = records::UpdateFolders::of(QStringLiteral("/opt/ksxt"), skin);
        EXPECT_EQ(records::decodeBankJournal(
                      journalOf("move 00001.new " + QByteArray(target) + "\n"), folders)
                      .has_value(),
            allowed);
    }
}

} // namespace
