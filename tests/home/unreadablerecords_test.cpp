// The home commands that read a learner record before they start an exercise, with that record
// there but unreadable: each names the record, never claims an empty list, and starts nothing.

#include "home/paperpanel.h"
#include "home/unitmodule.h"

#include <gtest/gtest.h>

namespace {

using testsupport::UnitModule;
using testsupport::UnreadableRecord;

TEST(UnreadableRecords, ACommandNamesTheRecordAndStartsNothing)
{
    // Every list holds questions, so an empty-list notice would be untrue. With only a review
    // line unreadable, every id reads as unreviewed: the practice of that group would start.
    const struct {
        const char* record;
        QList<int> clicks; // home commands; -1: the paper card's 错题复习 link of paper 3
        const char* title;
    } cases[] = {
        { "288862", { 4, 18, 22 }, "收藏题目练习" },
        { "288872", { 4, 18, 22 }, "收藏题目练习" },
        { "288863", { 4, 19, 24 }, "错题复习" },
        { "288873", { 4, 19, 24 }, "错题复习" },
        { "182403", { 5, -1 }, "错题复习" },
    };
    for (const auto& c : cases) {
        const QString record = QString::fromUtf8(c.record);
        SCOPED_TRACE(c.record);
        UnitModule m({ 3, 2 }, { "TFT", "FF" });
        for (const char* list : { "288862", "288863", "182403" })
            m.writeRecord(list, "000100020101\r\n");
        for (const char* review : { "288872", "288873" })
            m.writeRecord(review, "TFF\r\n");
        const QByteArray before = m.record(record);
        const UnreadableRecord unreadable(record);

        m.home().show();
        const QString file = QStringLiteral("ksdata\\") + record + QStringLiteral(".mxy");
        ASSERT_EQ(m.systemBoxes().shown.size(), 1u);
        EXPECT_TRUE(m.systemBoxes().shown[0].text.contains(file))
            << m.systemBoxes().shown[0].text.toStdString();

        QString title, prompt;
        m.answerBox(true, &title, &prompt);
        for (int i : c.clicks) {
            if (i >= 0) {
                m.click(i);
                continue;
            }
            home::PaperPanelUi* panel = home::paperPanel(*m.app.sys);
            ASSERT_NE(panel, nullptr);
            m.app.driver->click(panel->LblShiJuanCCC[3]);
        }
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_TRUE(prompt.contains(file + QStringLiteral("）无法读取"))) << prompt.toStdString();
        EXPECT_FALSE(prompt.contains(QStringLiteral("没有"))) << prompt.toStdString();
        EXPECT_TRUE(m.home().visible());
        EXPECT_FALSE(m.app.sys->form<exercise::FrmTm>().isLoaded());
        EXPECT_FALSE(m.app.sys->form<workspace::FrmMain>().isLoaded());
        EXPECT_EQ(m.record(record), before);
        EXPECT_EQ(m.systemBoxes().shown.size(), 1u) << "said once a run";
    }
}

} // namespace
