// Every question of the sample module demonstrated from its first step to its end on the
// virtual clock: the pointer reaches each target, the menus and drop-downs open, the answers
// are typed, and the run hands the exercise back to the panel without a stall.

#include "demorun.h"

#include "platform/text.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>

namespace {

namespace fd = stepengine::field;
using testsupport::Aims;
using testsupport::Arrival;
using testsupport::StepSeen;

QPointF centre(const QRectF& r) { return r.center(); }

// What a step's pointer must reach, arrival by arrival: the timer that puts the ring down and
// the point it aims at, by the kind of step.
struct Aim {
    const char* timer;
    QPointF (*point)(const Aims&, const StepSeen&);
};

QPointF label1(const Aims& a, const StepSeen&) { return centre(a.label1); }
QPointF label4(const Aims& a, const StepSeen&) { return centre(a.label4); }
QPointF text1(const Aims& a, const StepSeen&)
{
    return { a.text1.left() + 300, a.text1.center().y() };
}
QPointF image5(const Aims& a, const StepSeen&) { return centre(a.image5); }
QPointF hotspot(const Aims& a, const StepSeen&) { return centre(a.hotspot); }
QPointF item1(const Aims& a, const StepSeen&) { return centre(a.item1); }
QPointF item2(const Aims& a, const StepSeen&) { return centre(a.item2); }
QPointF menuEntry(const Aims& a, const StepSeen&) { return centre(a.menuTarget); }
QPointF subEntry(const Aims& a, const StepSeen&) { return centre(a.subTarget); }
QPointF listBox(const Aims& a, const StepSeen&) { return centre(a.lstLA); }
QPointF locationBox(const Aims& a, const StepSeen&)
{
    return { a.picList.center().x(), a.picList.top() + 165 };
}
QPointF locationRow(const Aims& a, const StepSeen& s)
{
    const int row = s.code.right(2).toInt();
    return { a.picList.center().x(), a.picList.top() + 255 * (row + 1) };
}
// The tab to click: character 133 of the record, a digit or "A" to "D" for 10 to 13.
int tabToClick(const QString& line)
{
    const QChar c = line.at(fd::TabCode.pos + 2);
    return c.isDigit() ? c.digitValue() : c.unicode() - u'A' + 10;
}
QPointF tab(const Aims& a, const StepSeen& s) { return centre(a.tabs.at(tabToClick(s.line))); }

bool isTabStep(const QString& line)
{
    const QString t = plat::mid(line, fd::TabCode.pos, 5);
    return t.startsWith(u'X') && t.at(2) != t.at(3);
}

// The questions walked, by unit: every question of the sample module.
constexpr int kQuestionsOfUnit[] = { 18, 20, 21, 16, 16 };

// A step of the sample module by its place.
struct StepAt {
    int unit = 0, question = 0, step = 0;
    bool operator==(const StepAt&) const = default;
};

// What the demonstration types at each typing step of the sample module: the value the question
// asks for, as the first of the step's accepted answers spells it.
struct Typed {
    StepAt at;
    const char16_t* text;
};
const Typed kTyped[] = { { { 0, 1, 2 }, u"800" }, { { 0, 2, 2 }, u"海报" },
    { { 0, 3, 2 }, u"春天" }, { { 0, 4, 2 }, u"360" }, { { 0, 5, 2 }, u"300" },
    { { 0, 6, 2 }, u"20" }, { { 0, 7, 2 }, u"15" }, { { 0, 14, 2 }, u"360" },
    { { 0, 17, 2 }, u"360" }, { { 1, 5, 2 }, u"50" }, { { 1, 6, 2 }, u"5 px" },
    { { 1, 7, 2 }, u"ff0000" }, { { 1, 12, 2 }, u"80" }, { { 1, 18, 2 }, u"5" },
    { { 2, 2, 2 }, u"山景" }, { { 2, 4, 2 }, u"天空" }, { { 2, 6, 2 }, u"50%" },
    { { 2, 7, 2 }, u"天空" }, { { 3, 4, 2 }, u"30" }, { { 3, 5, 2 }, u"40" },
    { { 3, 6, 2 }, u"-100" }, { { 3, 7, 2 }, u"20" }, { { 3, 8, 2 }, u"180" },
    { { 3, 10, 2 }, u"-100" }, { { 3, 11, 2 }, u"风景备份" }, { { 3, 13, 2 }, u"-100" },
    { { 4, 3, 1 }, u"3.0" }, { { 4, 4, 1 }, u"3.0" }, { { 4, 5, 3 }, u"春天" },
    { { 4, 7, 3 }, u"素材" }, { { 4, 8, 3 }, u"夏日" }, { { 4, 13, 2 }, u"3.0" } };

// The context-menu steps of the sample module: whether the entry clicked opens a submenu
// (entry positions 1, 3, 5, 7 and 8) or is an item of the menu itself (2, 4, 6 and 9).
struct MenuStep {
    StepAt at;
    const char* code;
    bool submenu;
};
const MenuStep kMenuSteps[] = { { { 0, 17, 1 }, "5128", false }, { { 1, 15, 1 }, "4163", false },
    { { 2, 13, 1 }, "3123", false }, { { 2, 14, 1 }, "5124", false },
    { { 2, 20, 1 }, "4211", true }, { { 4, 15, 1 }, "5260", false },
    { { 4, 16, 1 }, "5173", true } };

bool isContextMenuStep(const QString& code)
{
    return code.startsWith(u'3') || code.startsWith(u'4') || code.startsWith(u'5');
}

const MenuStep* menuStepAt(const StepAt& at)
{
    for (const MenuStep& m : kMenuSteps)
        if (m.at == at)
            return &m;
    return nullptr;
}

// The arrivals a step must show, in order.
std::vector<Aim> aimsOf(const StepSeen& s, const StepAt& at)
{
    const QString& c = s.code;
    if (isTabStep(s.line))
        return { { "Timer2", tab }, { "Timer2", label1 } };
    if (c == QStringLiteral("7000")) {
        const stepengine::StepRecord r(s.line);
        auto h = r.descriptor(fd::Descriptor3);
        if (h.kind != u'H')
            h = r.descriptor(fd::Descriptor1);
        if (h.kind != u'H')
            h = r.descriptor(fd::Descriptor2);
        std::vector<Aim> a { { "Timer2", hotspot } };
        if (h.item != 0)
            a.push_back({ "Timer6", item1 });
        if (h.subItem != 0)
            a.push_back({ "Timer7", item2 });
        return a;
    }
    if (c.startsWith(u'6') || c == stepengine::kTimedStep)
        return {};
    if (c.startsWith(QLatin1String("004")) || c.startsWith(QLatin1String("005")))
        return { { "Timer2", label4 }, { "Timer2", label1 } };
    if (c == QStringLiteral("0022") || c == QStringLiteral("0026"))
        return { { "Timer2", text1 }, { "Timer2", label1 } };
    if (c.startsWith(QLatin1String("002")))
        return { { "Timer2", text1 } };
    if (c.startsWith(QLatin1String("800")))
        return { { "Timer2", image5 } };
    if (c.startsWith(u'K'))
        return { { "Timer2", locationBox }, { "Timer2", locationRow } };
    if (c.startsWith(u'L'))
        return { { "Timer2", listBox } };
    if (isContextMenuStep(c)) {
        const MenuStep* m = menuStepAt(at);
        if (!m || !m->submenu)
            return { { "Timer2", label1 }, { "TimerRM", menuEntry } };
        // A cascade entry opens its submenu without a ring; the item in it gets one.
        return { { "Timer2", label1 }, { "TimerRS", subEntry } };
    }
    return { { "Timer2", label1 } }; // clicks, hovers and buttons
}

struct Question {
    int unit = 0;
    int question = 0;
};
void PrintTo(const Question& q, std::ostream* os)
{
    *os << "unit " << q.unit << " question " << q.question;
}

// A fixed list, so that a run without the sample module fails each of them, filtered or not.
std::vector<Question> everyQuestion()
{
    std::vector<Question> all;
    for (int unit = 0; unit < int(std::size(kQuestionsOfUnit)); ++unit)
        for (int q = 1; q <= kQuestionsOfUnit[unit]; ++q)
            all.push_back({ unit, q });
    return all;
}

QString questionList(int unit)
{
    return testsupport::sampleDataDir()
        + stepengine::questionFileName(testsupport::kUnitStudyMode, unit) + QStringLiteral(".mxy");
}

// The list walked is the module's: each unit has the questions walked and no unit follows.
TEST(SampleDemonstrationWalk, CoversEveryQuestionOfTheModule)
{
    ASSERT_SAMPLE_MODULE();
    for (int unit = 0; unit < int(std::size(kQuestionsOfUnit)); ++unit) {
        const auto lines = plat::readLines(questionList(unit));
        ASSERT_TRUE(lines.ok()) << "unit " << unit;
        EXPECT_EQ(lines.value().size(), kQuestionsOfUnit[unit]) << "unit " << unit;
    }
    EXPECT_FALSE(QFileInfo::exists(questionList(int(std::size(kQuestionsOfUnit)))));
}

class SampleDemonstration : public testing::TestWithParam<Question> { };

TEST_P(SampleDemonstration, RunsFromTheFirstStepToTheEnd)
{
    ASSERT_SAMPLE_MODULE();
    const Question q = GetParam();
    testsupport::DemoRun run(q.unit, q.question);
    QTemporaryDir logDir;
    run.st.LogPath = logDir.filePath(QStringLiteral("run.txt"));
    run.start();
    ASSERT_TRUE(run.yan.isLoaded());
    EXPECT_FALSE(run.yan.ui().ImgLogo.caption().isEmpty()); // the question as its note
    EXPECT_FALSE(run.main.visible());
    EXPECT_FALSE(run.sys.form<exercise::FrmTm>().visible());
    ASSERT_TRUE(run.runToEnd(120000)) << "the demonstration stalled at step " << run.yan.DemoStep
                                      << " " << run.st.StepLine.left(11).toStdString();
    EXPECT_EQ(run.st.DemoActive, 0);
    EXPECT_TRUE(run.main.visible());
    EXPECT_TRUE(run.sys.form<exercise::FrmTm>().visible());
    EXPECT_FALSE(QFileInfo::exists(run.st.LogPath))
        << plat::readLines(run.st.LogPath).value().join(u'\n').toStdString();
    EXPECT_TRUE(run.reports.isEmpty()) << run.reports.join(u'\n').toStdString();
    ASSERT_FALSE(run.steps.empty());
    EXPECT_EQ(run.steps.back().code, stepengine::kEndOfQuestion) << "ended before the last step";

    std::vector<StepAt> typedSteps, menuSteps;
    for (const StepSeen& s : run.steps) {
        const StepAt at { q.unit, q.question, s.step };
        SCOPED_TRACE(s.line.left(11).toStdString());
        // Its prompt is read whole: no part of it is cut off at the window's edge.
        EXPECT_FALSE(s.hintPastTheWindow) << "hint label past the window's edge";
        const std::vector<Aim> aims = aimsOf(s, at);
        if (s.code == stepengine::kEndOfQuestion)
            continue;
        ASSERT_EQ(s.arrivals.size(), aims.size());
        for (size_t i = 0; i < aims.size(); ++i) {
            const Arrival& a = s.arrivals[i];
            EXPECT_EQ(a.timer, QString::fromLatin1(aims[i].timer));
            const QPointF want = aims[i].point(a.aims, s);
            const double off = std::hypot(a.at.x() - want.x(), a.at.y() - want.y());
            // A tick moves the pointer a glide step (a fifteenth of the leg) on its major axis,
            // rounded: the last move shows the step. The pointer has arrived within 1.2 steps on
            // both axes, or 1.5 steps, or 120 twips at this scale.
            const double lastMove = std::hypot(a.at.x() - a.from.x(), a.at.y() - a.from.y());
            EXPECT_LE(
                off, std::max(1.2 * std::sqrt(2.0) * (lastMove + 0.5), 120 * run.st.ScaleX) + 1)
                << "arrival " << i << " at (" << a.at.x() << ", " << a.at.y() << "), target ("
                << want.x() << ", " << want.y() << ")";
        }
        const QString c = s.code;
        if (isContextMenuStep(c)) {
            menuSteps.push_back(at);
            const MenuStep* m = menuStepAt(at);
            ASSERT_NE(m, nullptr) << "a context-menu step with no row in the table";
            EXPECT_EQ(c, QLatin1String(m->code));
            EXPECT_TRUE(s.contextMenu);
            EXPECT_EQ(s.submenu, m->submenu);
        }
        if (c == QStringLiteral("7000") && aims.size() > 1) {
            EXPECT_TRUE(s.dropDown);
        }
        if (c.startsWith(QLatin1String("002")) && c != QStringLiteral("0023")) {
            typedSteps.push_back(at);
            const auto row = std::find_if(
                std::begin(kTyped), std::end(kTyped), [&](const Typed& t) { return t.at == at; });
            ASSERT_NE(row, std::end(kTyped)) << "a typing step with no row in the table";
            EXPECT_EQ(s.typed.toStdString(), QString::fromUtf16(row->text).toStdString());
        }
    }
    // Every row of the tables for this question was met.
    for (const Typed& t : kTyped) {
        if (t.at.unit == q.unit && t.at.question == q.question) {
            EXPECT_NE(std::find(typedSteps.begin(), typedSteps.end(), t.at), typedSteps.end())
                << "typing step " << t.at.step << " not demonstrated";
        }
    }
    for (const MenuStep& m : kMenuSteps) {
        if (m.at.unit == q.unit && m.at.question == q.question) {
            EXPECT_NE(std::find(menuSteps.begin(), menuSteps.end(), m.at), menuSteps.end())
                << "context-menu step " << m.at.step << " not demonstrated";
        }
    }
}

TEST(SampleDemonstrationEnd, ThePracticeResumesAtItsOwnStep)
{
    // "新建一个名称为“海报”的图像文档。", left at its second step before the demonstration.
    testsupport::DemoRun run(0, 2, 2);
    ASSERT_EQ(run.st.CurrentStep, 2);
    const QString practiceLine = run.st.StepLine;
    run.start();
    ASSERT_TRUE(run.runToEnd(60000));
    EXPECT_TRUE(stepengine::StepRecord(run.st.StepLine).isEndOfQuestion()); // the demonstration's
    run.driver.advance(200); // the panel's reload timer, then the practice window's load
    EXPECT_EQ(run.st.CurrentStep, 2);
    EXPECT_EQ(run.st.ResumeStep(2), 2);
    EXPECT_EQ(run.st.StepLine.toStdString(), practiceLine.toStdString());
    EXPECT_EQ(run.st.PanelMode, 2);
    EXPECT_TRUE(run.main.visible());
}

std::string nameOf(const testing::TestParamInfo<Question>& info)
{
    return "Unit" + std::to_string(info.param.unit) + "Question"
        + std::to_string(info.param.question);
}

INSTANTIATE_TEST_SUITE_P(
    EveryQuestion, SampleDemonstration, testing::ValuesIn(everyQuestion()), nameOf);

} // namespace
