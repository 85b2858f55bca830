// The step file's names and lines, and the reading of step record fields.

#include "core/appstate.h"
#include "stepengine/steprecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <tuple>

using namespace stepengine;

TEST(StepFiles, NamesFollowStudyModePlusSetNo)
{
    struct Case {
        int studyMode, setNo;
        const char *stepFile, *questionFile;
    };
    const Case cases[] = {
        { 0, 0, "288800", "288850" },
        { 7, 0, "288807", "288857" },
        { 19, 0, "288819", "288869" },
        { 20, 0, "288820", "288870" },
        { 12, 7, "288819", "288869" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.studyMode << "+" << c.setNo);
        EXPECT_EQ(stepFileName(c.studyMode, c.setNo), QLatin1String(c.stepFile));
        EXPECT_EQ(questionFileName(c.studyMode, c.setNo), QLatin1String(c.questionFile));
    }
    EXPECT_EQ(stepLineNumber(41, 3), 43); // question 3 starting on line 41, step 3
}

// A step file is whole records up to its last, which ends its question; what is cut short, or
// is a file of another kind, is not one.
TEST(StepFiles, AStepFileIsWholeRecordsEndingItsQuestion)
{
    // A record of 212 characters with its action code at characters 8-11.
    const auto record = [](const char* actionCode) {
        QString r(212, u'0');
        r.replace(7, 4, QLatin1String(actionCode));
        return r;
    };
    const QString step = record("0001");
    const QString end = record("9999");
    const struct {
        const char* name;
        QStringList lines;
        bool stepFile;
    } cases[] = {
        { "two questions", { step, end, step, step, end }, true },
        { "blank lines after the last record", { step, end, "", "  " }, true },
        { "a record longer than its fields", { step, end + "  " }, true },
        { "cut after a step", { step, end, step }, false },
        { "cut inside a record", { step, end.left(211) }, false },
        { "a blank line inside", { step, "", end }, false },
        { "a byte that is not text",
            { step, QString(end).replace(20, 1, QChar::ReplacementCharacter) }, false },
        { "a question list", { "0101 03新建文件", "0102 02打开文件" }, false },
        { "nothing", {}, false },
        { "blank lines only", { "", "" }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isStepFile(c.lines), c.stepFile);
    }
}

TEST(StepRecordFields, NumericReadingIsValRoundedHalfToEvenAndClamped)
{
    struct Case {
        const char* field;
        int16_t value;
    };
    const Case cases[] = {
        { "01200", 1200 },
        { " 1 2 ", 12 },
        { "1E3", 1000 },
        { "2.5", 2 },
        { "3.5", 4 },
        { "H0503", 0 },
        { "", 0 },
        { "40000", 32767 },
        { "-40000", -32768 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(readInt16(QString::fromLatin1(c.field)), c.value) << c.field;
}

TEST(StepRecordFields, ShortRecordReadsEmptyAndZero)
{
    const StepRecord r(QStringLiteral("001EEA79999sc0001000"));
    EXPECT_EQ(r.actionCode(), QStringLiteral("9999"));
    EXPECT_TRUE(r.isEndOfQuestion());
    EXPECT_EQ(r.text(field::PanelCode), QStringLiteral("A7"));
    EXPECT_EQ(r.text(field::Background), QStringLiteral("sc0001"));
    EXPECT_EQ(r.text(field::TargetArea), QString());
    EXPECT_EQ(r.number(field::Area2Height), 0);
    EXPECT_EQ(r.imageNext(6), QString());
    EXPECT_TRUE(r.at(300).isNull());
}

// Every field where the record layout puts it: its first character (from 1) and its length,
// written out here from the layout. The sample module is written through the same fields the
// readers use, so a field in the wrong place would pass every test that reads the sample.
TEST(StepRecordFields, EveryFieldAtItsPlaceInTheRecordLayout)
{
    struct Row {
        const char* name;
        Field field;
        int pos, len;
    };
    const Row rows[] = {
        { "StepNumber", field::StepNumber, 1, 3 },
        { "PressMarker", field::PressMarker, 4, 2 },
        { "PressMarkerAlt", field::PressMarkerAlt, 6, 2 },
        { "PanelCode", field::PanelCode, 6, 2 },
        { "ActionCode", field::ActionCode, 8, 4 },
        { "Background", field::Background, 12, 6 },
        { "TargetArea", field::TargetArea, 66, 20 },
        { "TargetLeft", field::TargetLeft, 66, 5 },
        { "TargetNext", field::TargetNext, 71, 1 },
        { "TargetTop", field::TargetTop, 72, 4 },
        { "TargetWidth", field::TargetWidth, 76, 5 },
        { "TargetHeight", field::TargetHeight, 81, 5 },
        { "TextBox", field::TextBox, 86, 20 },
        { "TextLeft", field::TextLeft, 86, 5 },
        { "TextGap", field::TextGap, 91, 1 },
        { "TextTop", field::TextTop, 92, 4 },
        { "TextWidth", field::TextWidth, 96, 5 },
        { "TextHeight", field::TextHeight, 101, 5 },
        { "Descriptor1", field::Descriptor1, 86, 10 },
        { "Descriptor2", field::Descriptor2, 96, 10 },
        { "MenuOfDescriptor", field::MenuOfDescriptor, 86, 5 },
        { "KeyField86", field::KeyField86, 86, 5 },
        { "KeyField91", field::KeyField91, 91, 5 },
        { "KeyField96", field::KeyField96, 96, 5 },
        { "CursorSpec", field::CursorSpec, 101, 5 },
        { "DropNext", field::DropNext, 102, 1 },
        { "PresetLine", field::PresetLine, 106, 3 },
        { "AnswerLine", field::AnswerLine, 109, 3 },
        { "HintPlace", field::HintPlace, 112, 10 },
        { "HintLeft", field::HintLeft, 112, 5 },
        { "HintTop", field::HintTop, 117, 5 },
        { "HintLine", field::HintLine, 122, 3 },
        { "Descriptor3", field::Descriptor3, 125, 10 },
        { "TextFormat", field::TextFormat, 125, 10 },
        { "BackCode", field::BackCode, 125, 5 },
        { "TabCode", field::TabCode, 130, 5 },
        { "DragTargetX", field::DragTargetX, 167, 5 },
        { "DragTargetY", field::DragTargetY, 172, 5 },
        { "Area2", field::Area2, 177, 20 },
        { "Area2Left", field::Area2Left, 177, 5 },
        { "Area2Next", field::Area2Next, 182, 1 },
        { "Area2Top", field::Area2Top, 183, 4 },
        { "Area2Width", field::Area2Width, 187, 5 },
        { "Area2Height", field::Area2Height, 192, 5 },
        { "Area2Size", field::Area2Size, 187, 10 },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.field.pos, r.pos) << r.name;
        EXPECT_EQ(r.field.len, r.len) << r.name;
    }

    // The picture groups of Image1..Image6: Left (5 characters), the step a click goes to (1),
    // Top (4) and the picture's name (6).
    struct Group {
        int left, next, top, name;
    };
    const Group groups[] = {
        { 18, 23, 24, 28 },
        { 34, 39, 40, 44 },
        { 50, 55, 56, 60 },
        { 135, 140, 141, 145 },
        { 151, 156, 157, 161 },
        { 197, 202, 203, 207 },
    };
    for (std::size_t i = 0; i < std::size(groups); ++i) {
        SCOPED_TRACE(testing::Message() << "Image" << i + 1);
        const ImageGroup& g = kImageGroups.at(i);
        const Group& want = groups[i];
        EXPECT_EQ(std::tuple(g.left.pos, g.left.len), std::tuple(want.left, 5)) << "Left";
        EXPECT_EQ(std::tuple(g.next.pos, g.next.len), std::tuple(want.next, 1)) << "next step";
        EXPECT_EQ(std::tuple(g.top.pos, g.top.len), std::tuple(want.top, 4)) << "Top";
        EXPECT_EQ(std::tuple(g.name.pos, g.name.len), std::tuple(want.name, 6)) << "picture";
    }
    EXPECT_EQ(kStepRecordLength, 212);
}

TEST(StepRecordCodes, ActionCodeTable)
{
    struct Case {
        const char* code;
        ActionKind kind;
    };
    const Case cases[] = {
        { "0001", ActionKind::LeftClick },
        { "0027", ActionKind::Text },
        { "0029", ActionKind::Unknown },
        { "0043", ActionKind::RubberBand },
        { "0051", ActionKind::DragArea },
        { "3121", ActionKind::ContextMenu },
        { "6000", ActionKind::ContextMenu },
        { "6265", ActionKind::Key },
        { "7000", ActionKind::HotspotPath },
        { "8003", ActionKind::DragHandle },
        { "8888", ActionKind::Timed },
        { "9201", ActionKind::ButtonClick },
        { "9999", ActionKind::EndOfQuestion },
        { "K105", ActionKind::Location },
        { "L012", ActionKind::List },
        { "k105", ActionKind::Unknown },
    };
    for (const Case& c : cases)
        EXPECT_EQ(actionKindOf(QString::fromLatin1(c.code)), c.kind) << c.code;
    EXPECT_EQ(readInt16(QStringLiteral("K105")), 0); // letter codes read as 0
}

// Each ActionCode read the three ways its readers read it: its kind compared whole, its family
// by the leading characters (how the demonstration and the loader's stages test it), and what
// it carries. The values are those of the table of codes.
TEST(StepActions, EveryCodeFamilyWithItsBoundaries)
{
    using K = ActionKind;
    struct Case {
        const char* code;
        K kind, family;
        int modifiers, button;
    };
    const Case cases[] = {
        { "0001", K::LeftClick, K::LeftClick, 0, 0 },
        { "0002", K::DoubleClick, K::DoubleClick, 0, 0 },
        { "0003", K::RightClick, K::RightClick, 0, 0 },
        { "0004", K::Click, K::Click, 0, 0 }, // not a rubber band: "004" stands at 9-11
        { "0030", K::Hover, K::Hover, 0, 0 },
        { "0020", K::Text, K::Text, 0, 0 },
        { "0028", K::Text, K::Text, 0, 0 },
        { "0029", K::Unknown, K::Text, 0, 0 }, // typed by the demonstration all the same
        { "002", K::Unknown, K::Text, 0, 0 }, // a record cut inside its code
        { "0040", K::RubberBand, K::RubberBand, 0, 0 },
        { "0047", K::RubberBand, K::RubberBand, 7, 0 },
        { "004x", K::Unknown, K::RubberBand, 0, 0 },
        { "0053", K::DragArea, K::DragArea, 3, 0 },
        { "2999", K::Unknown, K::Unknown, 0, 0 },
        { "3000", K::ContextMenu, K::ContextMenu, 0, 0 },
        { "5999", K::ContextMenu, K::ContextMenu, 0, 0 },
        { "6000", K::ContextMenu, K::Key, 0, 0 }, // a menu to the checks, a pause to the player
        { "6001", K::Key, K::Key, 0, 0 },
        { "6265", K::Key, K::Key, 2, 0 },
        { "6999", K::Key, K::Key, 9, 0 },
        { "7000", K::HotspotPath, K::HotspotPath, 0, 0 },
        { "7001", K::Unknown, K::Unknown, 0, 0 },
        { "8000", K::Unknown, K::DragHandle, 0, 0 },
        { "8001", K::DragHandle, K::DragHandle, 0, 0 },
        { "8009", K::DragHandle, K::DragHandle, 0, 0 },
        { "8010", K::Unknown, K::Unknown, 0, 0 },
        { "8888", K::Timed, K::Timed, 0, 0 },
        { "9000", K::ButtonClick, K::ButtonClick, 0, 0 },
        { "9201", K::ButtonClick, K::ButtonClick, 2, 1 },
        { "9998", K::ButtonClick, K::ButtonClick, 9, 98 },
        { "9999", K::EndOfQuestion, K::EndOfQuestion, 0, 0 }, // no click at all
        { "9abc", K::Unknown, K::ButtonClick, 0, 0 },
        { "K105", K::Location, K::Location, 0, 0 },
        { "L012", K::List, K::List, 0, 0 },
        { "Lab", K::Unknown, K::List, 0, 0 },
        { "k105", K::Unknown, K::Unknown, 0, 0 },
        { "l012", K::Unknown, K::Unknown, 0, 0 },
        { "0000", K::Unknown, K::Unknown, 0, 0 },
        { " 001", K::Unknown, K::Unknown, 0, 0 },
        { "1000", K::Unknown, K::Unknown, 0, 0 },
        { "", K::Unknown, K::Unknown, 0, 0 },
        { "\xB0\xB4\xC5\xA5", K::Unknown, K::Unknown, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StepAction a = StepAction::of(QString::fromLatin1(c.code));
        EXPECT_EQ(a.code, QString::fromLatin1(c.code));
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.family, c.family);
        EXPECT_EQ(a.modifiers, c.modifiers);
        EXPECT_EQ(a.button, c.button);
    }

    EXPECT_EQ(StepAction::of(QStringLiteral("3121")).menu.family, 3);
    EXPECT_EQ(StepAction::of(QStringLiteral("5124")).menu.family, 5);
    EXPECT_EQ(StepAction::of(QStringLiteral("6000")).menu.family, 0); // no menu to the player
    // The menu code's digits as the code writes them, character by character.
    const MenuCode menu = StepAction::of(QStringLiteral("4352")).menu;
    EXPECT_EQ(std::tuple(menu.family, menu.menu, menu.entry, menu.item), std::tuple(4, 3, 5, 2));
    const MenuCode odd = StepAction::of(QStringLiteral("31x5")).menu; // reads as the number 31
    EXPECT_EQ(std::tuple(odd.family, odd.menu, odd.entry, odd.item), std::tuple(3, 1, 0, 5));
    const MenuCode cut = StepAction::of(QStringLiteral("3")).menu;
    EXPECT_EQ(std::tuple(cut.family, cut.menu, cut.entry, cut.item), std::tuple(3, 0, 0, 0));
    const StepAction location = StepAction::of(QStringLiteral("K207"));
    EXPECT_EQ(location.presetRow, 2);
    EXPECT_EQ(location.row, 7);
    EXPECT_EQ(location.number, 0); // letter codes read as 0
    EXPECT_EQ(StepAction::of(QStringLiteral("L012")).listLine, QStringLiteral("012"));
    EXPECT_EQ(StepAction::of(QStringLiteral("9201")).number, 9201);
    EXPECT_EQ(StepAction::of(QStringLiteral("6265")).key, 65); // key 65 with Ctrl
    EXPECT_EQ(StepAction::of(QStringLiteral("9201")).key, 0);

    // Any code beginning "80" leaves no click areas, a handle step or not.
    for (const char* code : { "8001", "8005", "8000", "80x1" })
        EXPECT_TRUE(StepAction::of(QString::fromLatin1(code)).noClickAreas()) << code;
    for (const char* code : { "8888", "0800", "7000", "" })
        EXPECT_FALSE(StepAction::of(QString::fromLatin1(code)).noClickAreas()) << code;
}

// How each handle code moves its handle: only 8001..8009 are handle steps, and 8005's handle
// stays put. Both readings agree, as the drags read the number.
TEST(StepActions, DragHandleCodesGiveTheirDirection)
{
    struct Case {
        const char* code;
        std::optional<HandleMove> move;
    };
    const Case cases[] = {
        { "8000", std::nullopt },
        { "8001", HandleMove { -1, 0 } },
        { "8002", HandleMove { +1, 0 } },
        { "8003", HandleMove { 0, -1 } },
        { "8004", HandleMove { 0, +1 } },
        { "8005", std::nullopt },
        { "8006", HandleMove { -1, +1 } },
        { "8007", HandleMove { +1, +1 } },
        { "8008", HandleMove { -1, -1 } },
        { "8009", HandleMove { +1, -1 } },
        { "8010", std::nullopt },
        { "80x1", std::nullopt },
        { "0001", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(StepAction::of(code).handle, c.move);
        EXPECT_EQ(StepAction::ofNumber(readInt16(code)).handle, c.move);
    }
}

// The key check reads 6SKK from 6000 to 6999: "6000", a menu to the other checks, is key 0.
TEST(StepActions, KeyCodesRunFrom6000To6999)
{
    struct Case {
        const char* code;
        bool keyCode;
        int modifiers, key;
    };
    const Case cases[] = {
        { "5999", false, 0, 0 },
        { "6000", true, 0, 0 },
        { "6001", true, 0, 1 },
        { "6265", true, 2, 65 },
        { "6999", true, 9, 99 },
        { "7000", false, 0, 0 },
        { "6abc", false, 0, 0 }, // the Key family by its first character, but no number
        { "P600", false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StepAction a = StepAction::of(QString::fromLatin1(c.code));
        EXPECT_EQ(a.keyCode(), c.keyCode);
        EXPECT_EQ(a.modifiers, c.modifiers);
        EXPECT_EQ(a.key, c.key);
    }
    EXPECT_TRUE(StepAction::ofNumber(6000).keyCode());
    EXPECT_FALSE(StepAction::ofNumber(16000).keyCode());
}

// What each typing code asks of the field and what confirms it, one list per rule.
TEST(StepActions, TypingCodesTakeAndConfirmTheirText)
{
    struct Rule {
        const char* name;
        bool TextEntry::*flag;
        std::initializer_list<const char*> codes; // the codes that have the rule
    };
    const Rule rules[] = {
        { "live", &TextEntry::live, { "0020", "0021", "0025", "0027" } },
        { "keeps case", &TextEntry::keepCase, { "0021", "0025" } },
        { "Enter", &TextEntry::byEnter, { "0022", "0024", "0028" } },
        { "click", &TextEntry::byClick, { "0022", "0026", "0028" } },
        { "second area", &TextEntry::onSecondArea, { "0028" } },
        { "selects", &TextEntry::selects, { "0023" } },
        { "demonstration clicks", &TextEntry::demoClicks, { "0022", "0026" } },
        { "cell entry", &TextEntry::cellEntry, { "0028" } },
    };
    for (int last = 0; last <= 9; ++last) {
        const QString code = QStringLiteral("002") + QString::number(last);
        const TextEntry t = StepAction::of(code).text;
        for (const Rule& r : rules) {
            const bool listed = std::any_of(r.codes.begin(), r.codes.end(),
                [&](const char* c) { return code == QLatin1String(c); });
            EXPECT_EQ(t.*(r.flag), listed) << code.toStdString() << " " << r.name;
        }
        const TextEntry::Box box = last == 1 ? TextEntry::Box::Text2
            : last == 7                      ? TextEntry::Box::Text3
                                             : TextEntry::Box::Text1;
        EXPECT_EQ(t.box, box) << code.toStdString();
    }
    // Codes that are no typing step take nothing.
    const TextEntry none = StepAction::of(QStringLiteral("0001")).text;
    EXPECT_FALSE(none.live || none.byEnter || none.byClick || none.selects);
}

// The release on the target area reads the code as a number: the number stands for the code
// written with four digits, and one past the table names nothing.
TEST(StepActions, ANumericReadingNamesTheCodeWrittenWithFourDigits)
{
    using K = ActionKind;
    struct Case {
        int number;
        K kind;
        int modifiers, button;
    };
    const Case cases[] = {
        { 0, K::Unknown, 0, 0 }, // a letter code
        { 1, K::LeftClick, 0, 0 },
        { 3, K::RightClick, 0, 0 },
        { 22, K::Text, 0, 0 },
        { 43, K::RubberBand, 3, 0 },
        { 4312, K::ContextMenu, 0, 0 },
        { 9000, K::ButtonClick, 0, 0 },
        { 9301, K::ButtonClick, 3, 1 },
        { 9998, K::ButtonClick, 9, 98 },
        { 9999, K::EndOfQuestion, 0, 0 },
        { 10000, K::Unknown, 0, 0 },
        { -1, K::Unknown, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const StepAction a = StepAction::ofNumber(c.number);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.number, c.number);
        EXPECT_EQ(a.modifiers, c.modifiers);
        EXPECT_EQ(a.button, c.button);
    }
    EXPECT_TRUE(StepAction::ofNumber(26).text.byClick);
    EXPECT_EQ(StepAction::ofNumber(40000).number, 32767);
}

TEST(StepRecordCodes, DescriptorsPanelsAndMenuCodes)
{
    const ActionDescriptor h = ActionDescriptor::parse(QStringLiteral("H050300xx0"));
    EXPECT_EQ(h.kind, u'H');
    EXPECT_EQ(h.hotspot, 5);
    EXPECT_EQ(h.item, 3);
    EXPECT_EQ(h.subItem, 0);
    EXPECT_EQ(h.next, u'0');
    EXPECT_FALSE(h.clicksHotspotItself());
    EXPECT_TRUE(ActionDescriptor::parse(QStringLiteral("H4200000x5")).clicksHotspotItself());
    EXPECT_EQ(ActionDescriptor::parse(QStringLiteral("R3121")).menuCode, 3121);
    EXPECT_EQ(ActionDescriptor::parse(QStringLiteral("RA012")).menuCode, 6012);
    const ActionDescriptor d = ActionDescriptor::parse(QStringLiteral("D0312xab12"));
    EXPECT_EQ(d.pictureStem, QStringLiteral("ab12"));

    const PanelCode all = panelCodeOf(QStringLiteral("CB"));
    EXPECT_TRUE(all.any && all.menu && all.tool && all.toolbox);
    EXPECT_EQ(all.toolboxColumns, 2);
    const PanelCode tool = panelCodeOf(QStringLiteral("A6"));
    EXPECT_TRUE(!tool.menu && tool.tool && tool.toolbox);
    EXPECT_EQ(tool.toolboxColumns, 1);
    EXPECT_FALSE(panelCodeOf(QStringLiteral("Z7")).any);

    const MenuCode m = MenuCode::of(4352);
    EXPECT_EQ(m.family, 4);
    EXPECT_EQ(m.menu, 3);
    EXPECT_EQ(m.entry, 5);
    EXPECT_EQ(m.item, 2);
    EXPECT_TRUE(m.opensSubmenu());
}

TEST(StepRecordCodes, ContextMenuCodesAndTheirMenuDigit)
{
    struct Case {
        int code;
        bool fromDescriptor, fromAction, onOptionsBar;
        int menuNo;
    };
    const Case cases[] = {
        { 3000, true, true, false, 0 }, // the bar leaves out both ends of the range
        { 3001, true, true, true, 0 },
        { 3101, true, true, true, 1 },
        { 4312, true, true, true, 3 },
        { 5999, true, true, true, 9 },
        { 6000, true, true, false, 0 },
        { 6105, true, false, false, 1 }, // "RA105": a descriptor code beyond the action range
        { 6999, true, false, false, 9 },
        { 2999, false, false, false, 9 },
        { 7000, false, false, false, 0 },
        { 13000, false, false, false, 0 },
        { -3500, false, false, false, -5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(isContextMenuCode(c.code), c.fromDescriptor);
        EXPECT_EQ(isContextMenuStep(c.code), c.fromAction);
        EXPECT_EQ(opensContextMenuOnOptionsBar(c.code), c.onOptionsBar);
        EXPECT_EQ(MenuCode::of(c.code).menu, c.menuNo);
    }
}

TEST(StepRecordCodes, HotspotPanelsAndToolboxColumns)
{
    struct PanelCase {
        int hotspot;
        HotspotPanel panel;
    };
    const PanelCase panels[] = {
        { 0, HotspotPanel::MenuBar },
        { 20, HotspotPanel::MenuBar },
        { 21, HotspotPanel::OptionsBar },
        { 40, HotspotPanel::OptionsBar },
        { 41, HotspotPanel::Toolbox },
        { kLastHotspot, HotspotPanel::Toolbox },
    };
    for (const PanelCase& c : panels)
        EXPECT_EQ(panelOfHotspot(c.hotspot), c.panel) << c.hotspot;

    struct ColumnsCase {
        const char* line;
        bool twoColumns; // of the hotspot layout, from character 7 alone
        int shownColumns; // of the toolbox picture, when character 6 shows the panels
    };
    const ColumnsCase columns[] = {
        { "001EEA79999", false, 1 }, { "001EEA89999", true, 2 }, { "001EEAB9999", true, 2 },
        { "001EEAC9999", false, 1 },
        { "001EEZ99999", true, 1 }, // no panels shown, yet the hotspots take two columns
        { "001EEA", false, 1 }, // too short to name a form
    };
    for (const ColumnsCase& c : columns) {
        const QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(twoColumnToolboxOf(line), c.twoColumns) << c.line;
        EXPECT_EQ(
            panelCodeOf(StepRecord(line).text(field::PanelCode)).toolboxColumns, c.shownColumns)
            << c.line;
    }
}

TEST(StepRecordCodes, PointerCodes)
{
    using Kind = PointerCode::Kind;
    struct Case {
        const char* code;
        Kind kind, dragKind;
        int16_t standard;
        const char* cursorFile;
    };
    const Case cases[] = {
        { "S0003", Kind::Standard, Kind::Standard, 3, "ico03.CUR" },
        { "S00 5", Kind::Standard, Kind::Standard, 5, "ico 5.CUR" },
        { "M0012", Kind::Custom, Kind::Custom, 0, "ico12.CUR" },
        { "00000", Kind::Default, Kind::Custom, 0, "ico00.CUR" }, // a drag shows the file
        { "s0003", Kind::Default, Kind::Custom, 0, "ico03.CUR" },
        { "", Kind::Default, Kind::Custom, 0, "ico.CUR" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const PointerCode p = PointerCode::parse(QString::fromLatin1(c.code));
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.forDrag().kind, c.dragKind);
        EXPECT_EQ(p.standard, c.standard);
        EXPECT_EQ(p.cursorFile, QLatin1String(c.cursorFile));
    }
}

TEST(StepRecordCodes, NextStepCodeNamesSteps1To35)
{
    struct Case {
        const char* code;
        std::optional<int16_t> step;
    };
    const Case cases[] = {
        { "0", std::nullopt },
        { "7", 7 },
        { "A", 10 },
        { "Z", 35 },
        { "a", std::nullopt },
        { "#", std::nullopt },
        { "", std::nullopt },
        { "12", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepOfNextCode(QString::fromLatin1(c.code)), c.step) << c.code;
}

// BackCode (125-129) marks a back-button step by "Q"; TabCode (130-134) a tab step by "X", with
// the dialog's letter, the tab shown, the tab to click ("1".."9", "A".."D") and the host image.
TEST(StepRecordCodes, TabStepsAndBackSteps)
{
    struct Case {
        const char* back;
        const char* tab;
        bool tabStep;
        char dialog;
        int shown, toClick, hostImage;
        bool clicksATab;
        bool backStep;
    };
    const Case cases[] = {
        { "00000", "XA231", true, 'A', 2, 3, 1, true, false },
        { "Q0002", "XD221", true, 'D', 2, 2, 1, false, true }, // the tab to click is shown
        { "00000", "XNC15", true, 'N', 12, 1, 5, true, false },
        { "00000", "XB0E9", true, 'B', 0, 0, 9, false, false }, // neither names a tab
        { "00000", "XA2x\xB9", true, 'A', 2, 0, 0, true, false }, // no digit: no host image
        { "Q0000", "YA231", false, 0, 0, 0, 0, false, true },
        { "q0002", "xA231", false, 0, 0, 0, 0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.back << c.tab);
        const StepRecord r(QString(124, u'0') + QString::fromLatin1(c.back)
            + QString::fromLatin1(c.tab) + QString(78, u'0'));
        EXPECT_EQ(isBackStep(r), c.backStep);
        const std::optional<TabStep> tab = TabStep::of(r);
        ASSERT_EQ(tab.has_value(), c.tabStep);
        if (!tab)
            continue;
        EXPECT_EQ(tab->dialog, QLatin1Char(c.dialog));
        EXPECT_EQ(tab->shown, c.shown);
        EXPECT_EQ(tab->toClick, c.toClick);
        EXPECT_EQ(tab->hostImage, c.hostImage);
        EXPECT_EQ(tab->clicksATab(), c.clicksATab);
    }
}

TEST(StepRecordCodes, AQuestionsStepCountBoundsItsJumps)
{
    struct Case {
        int firstLine, nextFirstLine;
        const char* questionLine;
        int count;
    };
    const Case cases[] = {
        { 1, 6, "0001xx", 5 }, // the table wins
        { 41, 53, "000105", 12 }, { 1, 0, "000105", 5 }, // no next entry: the question line
        { 6, 6, "000212", 12 }, // an entry not past the first line says nothing
        { 6, 3, "0002 7", 7 }, { 1, 0, "0002\t7", 7 }, // blanks and tabs are ignored
        { 1, 0, "00013x", 3 }, // reading stops at the first other character
        { 1, 0, "0001x3", 0 }, { 1, 0, "0001", 0 },
        { 0, 5, "000104", 4 }, // no first line: the table cannot say
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            questionStepCount(c.firstLine, c.nextFirstLine, QLatin1String(c.questionLine)), c.count)
            << c.firstLine << " " << c.nextFirstLine << " " << c.questionLine;
}

TEST(PerQuestionTables, IndexOutsideOneTo500ReachesNoCell)
{
    core::PerQuestion<int16_t> table;
    table(1) = 11;
    table(500) = 12;
    table(0) = 99;
    table(501) = 99;
    EXPECT_EQ(table(0), 0);
    EXPECT_EQ(table(501), 0);
    EXPECT_EQ(table(1), 11);
    EXPECT_EQ(table(500), 12);
}
