// The sample module's validator on hint labels moved where the practice window would hide
// them (under the chrome panels and the drop-downs, which it stacks over the label), where
// they would hide what the step needs (its target, a field) or run past the window's edge,
// and on steps of a type that belongs to another editor.

#include "samplegen/chrome.h"
#include "samplegen/drawing.h"
#include "samplegen/module.h"
#include "samplegen/questions.h"
#include "samplegen/steprecord.h"

#include "platform/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using samplegen::ModuleFiles;

const ModuleFiles& sampleModule()
{
    static const ModuleFiles module = samplegen::buildModule();
    return module;
}

// The module with the hint of the first unit's first step ("文件→新建", a menu step whose
// path opens the 文件 drop-down) put at `place`, in window pixels.
ModuleFiles withFirstHintAt(QPoint place)
{
    ModuleFiles m = sampleModule();
    QByteArray& file = m.files.at(m.dataFolder + QStringLiteral("/288820.mxy"));
    QStringList lines = plat::decodeGbk(file).split(QStringLiteral("\r\n"));
    samplegen::StepRecord first(lines[0]);
    first.hint(place, first.number(samplegen::fields::HintLine));
    lines[0] = first.text();
    file = plat::encodeGbk(lines.join(QStringLiteral("\r\n")));
    return m;
}

// The module with the record of question `question`'s step `step` of unit file `unit` (from 0)
// changed by `change`.
ModuleFiles withStep(
    int unit, int question, int step, const std::function<void(samplegen::StepRecord&)>& change)
{
    ModuleFiles m = sampleModule();
    const QString data = m.dataFolder + QStringLiteral("/");
    const QStringList questions
        = plat::decodeGbk(m.files.at(data + QStringLiteral("28887%1.mxy").arg(unit)))
              .split(QStringLiteral("\r\n"));
    int line = step - 1;
    for (int q = 0; q < question - 1; ++q)
        line += questions[q].mid(4, 2).toInt();
    QByteArray& file = m.files.at(data + QStringLiteral("28882%1.mxy").arg(unit));
    QStringList lines = plat::decodeGbk(file).split(QStringLiteral("\r\n"));
    samplegen::StepRecord r(lines[line]);
    change(r);
    lines[line] = r.text();
    file = plat::encodeGbk(lines.join(QStringLiteral("\r\n")));
    return m;
}

// What the validator says of the module: empty when it passes.
std::string validatorVerdict(const ModuleFiles& m)
{
    try {
        samplegen::validateModule(m);
        return {};
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

TEST(SampleValidator, RejectsAHintThatTheChromeOrAnOpenDropDownHides)
{
    const QRect dropDown = samplegen::dropDownOnScreen(1);
    const struct {
        QPoint place;
        const char* fault; // "" where the place is clear
    } cases[] = {
        { { 360, 35 }, "the hint label runs into the menu bar" },
        { { 235, 6 }, "the hint label runs into the menu bar" },
        { { 360, 70 }, "the hint label runs into the options bar" },
        { { 41, 121 }, "the hint label runs into the toolbox" }, // beside a tool, two columns
        { { 10, 520 }, "the hint label runs into the toolbox" }, // one column reaches lower
        { dropDown.center(), "the hint label runs into the open drop-down" },
        { { dropDown.right() + 8, 94 }, "" },
    };
    ASSERT_EQ(validatorVerdict(sampleModule()), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place.x() << "," << c.place.y());
        const std::string verdict = validatorVerdict(withFirstHintAt(c.place));
        if (*c.fault == '\0')
            EXPECT_EQ(verdict, "");
        else
            EXPECT_NE(verdict.find(c.fault), std::string::npos) << verdict;
    }
}

// The labels the sample showed over what they explain: "输入 360 …" over the height field of the
// image size dialog, hints over its unit fields, "输入 天空 并按回车键" over the 背景 layer's
// name and flush with the window's right edge, where its last glyph was cut. Each place is
// refused by name; a tab step's label is as wide as the tab prompt it shows first.
TEST(SampleValidator, RejectsAHintOverWhatItsStepNeedsOrPastTheWindowsEdge)
{
    using samplegen::hintLabelSize;
    const samplegen::DialogSpec& imageSize = samplegen::dialogSpec(QStringLiteral("dg0002"));
    const QPoint dialog = imageSize.screenPos;
    const QRect layerName = samplegen::editorLayout().layerName[1]; // 背景 under 图层 1
    const int typedWidth = hintLabelSize(QStringLiteral("0024"), QStringLiteral("天空")).width();
    const int tabHintWidth
        = hintLabelSize(QStringLiteral("0001"), QStringLiteral("单击“确定”")).width();
    const struct {
        const char* what;
        int unit, question, step; // unit from 0
        const char* code;
        QPoint place;
        const char* fault;
    } cases[] = {
        // Unit 1 question 4: the width typed into 图像大小 (dg0002), confirmed by 确定.
        { "over its target", 0, 4, 2, "0022", imageSize.screenRect("ok").topLeft(),
            "the hint label runs into the target area" },
        { "over the height field", 0, 4, 2, "0022", imageSize.screenRect("pxHeight").topLeft(),
            "the hint label runs into the dialog field" },
        { "over a unit field", 0, 4, 2, "0022", dialog + QPoint(172, 138),
            "the hint label runs into the dialog field" },
        // Unit 3 question 4: 图层 1 renamed in the layers panel.
        { "over the 背景 layer's name", 2, 4, 2, "0024", layerName.topLeft() - QPoint(9, 0),
            "the hint label runs into the layers panel's field" },
        { "flush with the right edge", 2, 4, 2, "0024",
            { samplegen::kWindowWidth - typedWidth, 329 },
            "the hint label runs past the window's edge" },
        { "past the right edge", 2, 4, 2, "0024", { samplegen::kWindowWidth - 20, 329 },
            "the hint label runs past the window's edge" },
        // Unit 1 question 18: 确定 counts once the seventh tab shows; the label first asks for
        // it ("请选择第7个选项卡"), wider than the hint, so a place that holds only the hint
        // leaves the prompt past the edge.
        { "a tab prompt past the edge", 0, 18, 2, "0001",
            { samplegen::hintRoom().right() + 1 - tabHintWidth, 120 },
            "the hint label runs past the window's edge" },
    };
    ASSERT_EQ(validatorVerdict(sampleModule()), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string verdict
            = validatorVerdict(withStep(c.unit, c.question, c.step, [&](auto& r) {
                  ASSERT_EQ(r.get(samplegen::fields::ActionCode), QString::fromLatin1(c.code));
                  r.hint(c.place, r.number(samplegen::fields::HintLine));
              }));
        EXPECT_NE(verdict.find(c.fault), std::string::npos) << verdict;
    }
}

// Unit 2 question 12, "颜色容差为 80" typed in the image editor's 色彩范围 dialog, was a "0028"
// step: the cell entry of a spreadsheet, whose demonstration lays a white edit bar across the
// window and words a prompt that ran past its right edge.
TEST(SampleValidator, RejectsAStepTypeOfAnotherEditorsDialogs)
{
    const struct {
        const char* code;
        const char* fault; // "" where the step passes
    } cases[] = {
        { "0022", "" }, // typed, then Enter or a click on 确定: as the module has it
        { "0026", "" },
        { "0028", "is a spreadsheet's cell entry, a step of another editor's dialogs" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string verdict = validatorVerdict(withStep(1, 12, 2, [&](auto& r) {
            ASSERT_EQ(r.get(samplegen::fields::ActionCode), QStringLiteral("0022"));
            r.set(samplegen::fields::ActionCode, QString::fromLatin1(c.code));
        }));
        if (*c.fault == '\0')
            EXPECT_EQ(verdict, "");
        else
            EXPECT_NE(verdict.find(c.fault), std::string::npos) << verdict;
    }
}

} // namespace
