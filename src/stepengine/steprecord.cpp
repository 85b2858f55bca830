/*
 * Decodes the fixed-position step records of a step file and the codes inside them. StepRecord
 * reads fields by 1-based position, and short lines give empty text and zeros. An ActionCode
 * becomes a StepAction in three readings: the exact kind from actionKindOf, the prefix family from
 * familyOf, and a clamped number from readInt16. Per-kind fields are then filled from fixed
 * tables. Further helpers decode descriptors, panel, pointer, tab and back codes, and also name a
 * set's files and judge whether the question list and step file hold the questions a launch asks
 * for.
 */
#include "stepengine/steprecord.h"

#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stepengine {

namespace {
    // "0".."9" only: a full-width or other script's digit in a record is no number either.
    int16_t digit(QChar c)
    {
        // Any character outside ASCII "0".."9" reads as 0, the same as "0" itself, so callers
        // cannot tell a blank from a zero.
        return c >= u'0' && c <= u'9' ? static_cast<int16_t>(c.unicode() - u'0') : 0;
    }
    // The digit at `index` (from 0), 0 past the end: a record may be cut inside its code.
    int16_t characterDigit(const QString& s, qsizetype index)
    {
        // Indexes from 0, unlike StepRecord::at, which counts from 1.
        return index < s.size() ? digit(s[index]) : int16_t { 0 };
    }
}

// A NaN reading, for example text with no number, gives 0. A reading that plat::toInt16 rejects is
// clamped by its sign, so 40000 gives 32767 and -40000 gives -32768.
int16_t readInt16(const QString& field)
{
    const double v = plat::val(field);
    if (std::isnan(v))
        return 0;
    const auto r = plat::toInt16(v);
    if (r.ok())
        return r.value();
    return v < 0 ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int16_t>::max();
}

// The whole-code table is tried first, so "8888" and "9999" never reach the range tests below.
// After that, only four-character codes whose last three characters are digits have a kind.
ActionKind actionKindOf(const QString& code)
{
    struct Exact {
        QString code;
        ActionKind kind;
    };
    const Exact exact[] = {
        { QStringLiteral("0001"), ActionKind::LeftClick },
        { QStringLiteral("0002"), ActionKind::DoubleClick },
        { QStringLiteral("0003"), ActionKind::RightClick },
        { QStringLiteral("0004"), ActionKind::Click },
        { QStringLiteral("0030"), ActionKind::Hover },
        { QStringLiteral("7000"), ActionKind::HotspotPath },
        { kTimedStep, ActionKind::Timed },
        { kEndOfQuestion, ActionKind::EndOfQuestion },
    };
    for (const Exact& e : exact)
        if (code == e.code)
            return e.kind;
    if (code.size() != 4)
        return ActionKind::Unknown;
    const QString tail = code.mid(1);
    const bool digits = tail.size() == 3
        && std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isDigit(); });
    // "K" and "L" codes are tested before the first-character digit check below excludes them.
    if (code[0] == u'K' && digits)
        return ActionKind::Location;
    if (code[0] == u'L' && digits)
        return ActionKind::List;
    if (!digits || !code[0].isDigit())
        return ActionKind::Unknown;
    // "0029" fails here and matches no later range either, so its kind is Unknown, while familyOf
    // still makes it Text.
    if (code.startsWith(QLatin1String("002")) && code[3] <= u'8')
        return ActionKind::Text;
    if (code.startsWith(QLatin1String("004")))
        return ActionKind::RubberBand;
    if (code.startsWith(QLatin1String("005")))
        return ActionKind::DragArea;
    // Both sides are four characters long, so string order is numeric order here.
    if (code >= QLatin1String("8001") && code <= QLatin1String("8009"))
        return ActionKind::DragHandle;
    const int n = code.toInt();
    // The context-menu range is tested before the key range, so "6000" is ContextMenu and never
    // Key.
    if (isContextMenuStep(n))
        return ActionKind::ContextMenu;
    if (n >= 6001 && n <= 6999)
        return ActionKind::Key;
    if (n >= 9000 && n <= 9998)
        return ActionKind::ButtonClick;
    return ActionKind::Unknown;
}

namespace {
    // The typing steps, by the code's last digit ("0020".."0028").
    constexpr TextEntry kTextEntries[] = {
        /* 0020 */ { TextEntry::Box::Text1, true, false, false, false, false, false, false, false },
        /* 0021 */ { TextEntry::Box::Text2, true, true, false, false, false, false, false, false },
        /* 0022 */ { TextEntry::Box::Text1, false, false, true, true, false, false, true, false },
        /* 0023 */ { TextEntry::Box::Text1, false, false, false, false, false, true, false, false },
        /* 0024 */ { TextEntry::Box::Text1, false, false, true, false, false, false, false, false },
        /* 0025 */ { TextEntry::Box::Text1, true, true, false, false, false, false, false, false },
        /* 0026 */ { TextEntry::Box::Text1, false, false, false, true, false, false, true, false },
        /* 0027 */ { TextEntry::Box::Text3, true, false, false, false, false, false, false, false },
        /* 0028 */ { TextEntry::Box::Text1, false, false, true, true, true, false, false, true },
    };

    // The drag handles by the code's last digit ("8001".."8009"); 8005 has none.
    constexpr std::optional<HandleMove> kHandleMoves[] = {
        /* 8001 */ HandleMove { -1, 0 },
        /* 8002 */ HandleMove { +1, 0 },
        /* 8003 */ HandleMove { 0, -1 },
        /* 8004 */ HandleMove { 0, +1 },
        /* 8005 */ std::nullopt,
        /* 8006 */ HandleMove { -1, +1 },
        /* 8007 */ HandleMove { +1, +1 },
        /* 8008 */ HandleMove { -1, -1 },
        /* 8009 */ HandleMove { +1, -1 },
    };

    // The exact kinds are kept as they are. Every other code, even one of kind Unknown such as
    // "3A00", is classed by its leading characters, and the first matching prefix wins.
    ActionKind familyOf(const QString& code, ActionKind kind)
    {
        switch (kind) {
        case ActionKind::LeftClick:
        case ActionKind::DoubleClick:
        case ActionKind::RightClick:
        case ActionKind::Click:
        case ActionKind::Hover:
        case ActionKind::HotspotPath:
        case ActionKind::Timed:
        case ActionKind::EndOfQuestion:
            return kind;
        default:
            break;
        }
        struct Prefix {
            const char* first;
            ActionKind family;
        };
        static constexpr Prefix prefixes[] = {
            { "002", ActionKind::Text },
            { "004", ActionKind::RubberBand },
            { "005", ActionKind::DragArea },
            { "800", ActionKind::DragHandle },
            { "3", ActionKind::ContextMenu },
            { "4", ActionKind::ContextMenu },
            { "5", ActionKind::ContextMenu },
            { "6", ActionKind::Key },
            { "9", ActionKind::ButtonClick },
            { "K", ActionKind::Location },
            { "L", ActionKind::List },
        };
        for (const Prefix& p : prefixes)
            if (code.startsWith(QLatin1String(p.first)))
                return p.family;
        return ActionKind::Unknown;
    }
}

// The family decides which code-specific fields are read, while the kind decides the typing,
// button and handle fields. The two differ, for example, for "6000", which is family Key and kind
// ContextMenu.
StepAction StepAction::of(const QString& code)
{
    StepAction a;
    a.code = code;
    a.number = readInt16(code);
    a.kind = actionKindOf(code);
    a.family = familyOf(code, a.kind);
    switch (a.family) {
    case ActionKind::RubberBand:
    case ActionKind::DragArea:
        // The code's 4th character is record character 11, so "0043" gives modifiers 3.
        a.modifiers = readInt16(plat::mid(code, 4, 1));
        break;
    case ActionKind::ContextMenu:
        // Each FMGI part is read from its own character. "3412" gives family 3, menu 4, entry 1
        // and item 2.
        a.menu = { digit(code[0]), characterDigit(code, 1), characterDigit(code, 2),
            characterDigit(code, 3) };
        break;
    case ActionKind::List:
        a.listLine = code.mid(1);
        break;
    default:
        break;
    }
    // The location picker reads its rows from any code it is shown with.
    a.presetRow = readInt16(plat::mid(code, 2, 1));
    a.row = readInt16(plat::mid(code, 3, 2));
    // S is the hundreds digit. 9104 gives modifiers 1 and button 4, and 6205 gives modifiers 2 and
    // key 5.
    if (a.kind == ActionKind::ButtonClick || a.keyCode())
        a.modifiers = a.number % 1000 / 100;
    if (a.kind == ActionKind::ButtonClick)
        a.button = a.number % 100;
    if (a.keyCode())
        a.key = a.number % 100;
    if (a.kind == ActionKind::Text)
        a.text = kTextEntries[digit(code[3])];
    if (a.kind == ActionKind::DragHandle)
        a.handle = kHandleMoves[digit(code[3]) - 1];
    return a;
}

// For 0..9999 the number is written as four digits and decoded as a code, so 22 becomes "0022" and
// kind Text. Any other number keeps only a clamped number, with an empty code and kind Unknown, so
// 40000 gives 32767.
StepAction StepAction::ofNumber(int number)
{
    constexpr int kLastCode = 9999;
    if (number >= 0 && number <= kLastCode)
        return of(QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')));
    StepAction a;
    a.number = static_cast<int16_t>(std::clamp<int>(
        number, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    return a;
}

// Positions count from 1 within the ten characters. "H0305..." gives hotspot 3 and item 5. "RA123"
// gives menuCode 6123, and "R3412" gives 3412.
ActionDescriptor ActionDescriptor::parse(const QString& text)
{
    ActionDescriptor d;
    if (text.isEmpty())
        return d;
    d.kind = text[0];
    d.itemsText = plat::mid(text, 4, 4);
    if (d.kind == u'H' || d.kind == u'D') {
        d.hotspot = readInt16(plat::mid(text, 2, 2));
        d.item = readInt16(plat::mid(text, 4, 2));
    }
    if (d.kind == u'H') {
        d.subItem = readInt16(plat::mid(text, 6, 2));
        const QString next = plat::mid(text, 10, 1);
        // A descriptor shorter than ten characters leaves a null QChar here, not the default "0".
        d.next = next.isEmpty() ? QChar() : next[0];
    }
    if (d.kind == u'D')
        d.pictureStem = plat::mid(text, 7, 4);
    if (d.kind == u'R') {
        d.contextFamily6 = plat::mid(text, 2, 1) == QStringLiteral("A");
        d.menuCode = d.contextFamily6 ? 6000 + readInt16(plat::mid(text, 3, 3))
                                      : readInt16(plat::mid(text, 2, 4));
    }
    return d;
}

// Only "A".."E" as the first character show panels. After that the second character picks one row.
// A character that no row lists, such as "0" or "C", leaves `any` true with every panel off and
// one column.
PanelCode panelCodeOf(const QString& code)
{
    struct Row {
        char digit;
        bool menu, tool, toolbox;
    };
    static constexpr Row rows[] = {
        { '1', true, false, false },
        { '2', false, true, false },
        { '3', true, true, false },
        { '4', false, false, true },
        { '5', true, false, true },
        { '6', false, true, true },
        { '7', true, true, true },
        { '8', false, false, true },
        { '9', true, false, true },
        { 'A', false, true, true },
        { 'B', true, true, true },
    };
    PanelCode p;
    if (code.size() < 2 || code[0] < u'A' || code[0] > u'E')
        return p;
    p.any = true;
    for (const Row& r : rows)
        if (code[1] == QLatin1Char(r.digit)) {
            p.menu = r.menu;
            p.tool = r.tool;
            p.toolbox = r.toolbox;
            // Rows "4" and "8" (and "5"/"9", "6"/"A", "7"/"B") show the same panels and differ
            // only in the column count.
            p.toolboxColumns = twoColumnToolbox(code[1]) ? 2 : 1;
        }
    return p;
}

bool twoColumnToolbox(QChar d) { return d == u'8' || d == u'9' || d == u'A' || d == u'B'; }

bool twoColumnToolboxOf(const QString& stepLine)
{
    // PanelCode's second character is record character 7.
    return twoColumnToolbox(StepRecord(stepLine).at(field::PanelCode.pos + 1));
}

// The bounds are tested from the highest down, so 41 and above is the toolbox, 21..40 the options
// bar and anything lower the menu bar.
HotspotPanel panelOfHotspot(int hotspot)
{
    if (hotspot >= kFirstToolboxHotspot)
        return HotspotPanel::Toolbox;
    if (hotspot >= kFirstOptionsHotspot)
        return HotspotPanel::OptionsBar;
    return HotspotPanel::MenuBar;
}

// The cursor file name is built from characters 4-5 whatever the kind. Any first character other
// than "S" or "M" leaves the default pointer.
PointerCode PointerCode::parse(const QString& code)
{
    PointerCode p;
    const QString number = plat::mid(code, 4, 2);
    p.cursorFile = QStringLiteral("ico") + number + QStringLiteral(".CUR");
    if (code.startsWith(u'S')) {
        p.kind = Kind::Standard;
        p.standard = readInt16(number);
    } else if (code.startsWith(u'M')) {
        p.kind = Kind::Custom;
    }
    return p;
}

PointerCode PointerCode::forDrag() const
{
    // Only the default is replaced, so a standard pointer stays standard during a drag.
    PointerCode p = *this;
    if (p.kind == Kind::Default)
        p.kind = Kind::Custom;
    return p;
}

namespace {
    constexpr int kFirstContextMenuCode = 3000;
    constexpr int kLastContextMenuCode = 6000;
}

bool isContextMenuStep(int actionCode)
{
    // Both ends are included here, unlike in opensContextMenuOnOptionsBar below, which excludes
    // 3000 and 6000.
    return actionCode >= kFirstContextMenuCode && actionCode <= kLastContextMenuCode;
}

bool isContextMenuCode(int menuCode)
{
    // For example, 6123 is family 6 and accepted, while 2999 is family 2 and rejected.
    const int family = menuCode / 1000; // not MenuCode::of: 13000 is no family-3 code
    return family >= 3 && family <= 6;
}

bool opensContextMenuOnOptionsBar(int actionCode)
{
    return actionCode > kFirstContextMenuCode && actionCode < kLastContextMenuCode;
}

MenuCode MenuCode::of(int code)
{
    // Each part is a single decimal digit: 3412 gives {3, 4, 1, 2}, and 13412 gives the same,
    // since the ten-thousands digit is dropped.
    return { code / 1000 % 10, code / 100 % 10, code / 10 % 10, code % 10 };
}

QString StepRecord::text(Field f) const { return plat::mid(line_, f.pos, f.len); }

QChar StepRecord::at(int pos) const
{
    // A position below 1 or past the end gives a null QChar, which matches no letter or digit
    // test.
    return pos >= 1 && pos <= line_.size() ? line_[pos - 1] : QChar();
}

QString StepRecord::imageNext(int image) const
{
    // Image 1 maps to kImageGroups[0], and an image outside 1..6 gives empty text.
    if (image < 1 || image > static_cast<int>(kImageGroups.size()))
        return {};
    return text(kImageGroups[image - 1].next);
}

// "C" gives 12. "0", a lowercase letter and a null QChar all give 0.
int16_t tabNumber(QChar c)
{
    if (c >= u'1' && c <= u'9')
        return digit(c);
    if (c >= u'A' && c <= u'D')
        return static_cast<int16_t>(c.unicode() - u'A' + 10);
    return 0;
}

// Record characters 131-134 hold the dialog letter, the tab shown, the tab to click and the host
// picture. A record cut short reads 0 for the missing ones.
std::optional<TabStep> TabStep::of(const StepRecord& r)
{
    const int at = field::TabCode.pos;
    if (r.at(at) != u'X')
        return std::nullopt;
    return TabStep { .dialog = r.at(at + 1),
        .shown = tabNumber(r.at(at + 2)),
        .toClick = tabNumber(r.at(at + 3)),
        .hostImage = digit(r.at(at + 4)) };
}

bool isBackStep(const StepRecord& r) { return r.at(field::BackCode.pos) == u'Q'; }

// With studyMode 10 and setNo 3 the number is 13; the question file below adds 50 and uses 63.
QString stepFileName(int studyMode, int setNo)
{
    return QStringLiteral("2888") + plat::twoDigits(studyMode + setNo);
}

QString questionFileName(int studyMode, int setNo)
{
    return QStringLiteral("2888") + plat::twoDigits(studyMode + setNo + 50);
}

int stepLineNumber(int firstLine, int step) { return firstLine + step - 1; }

std::optional<QString> stepRecordAt(const QStringList& stepLines, int line)
{
    if (line < 1 || line > stepLines.size())
        return std::nullopt;
    return stepLines.at(line - 1);
}

// Trailing blank lines are dropped first, so a file of only blank lines is no step file. A blank
// line between records fails the length test.
bool isStepFile(const QStringList& lines)
{
    qsizetype end = lines.size();
    while (end > 0 && plat::trimSpaces(lines.at(end - 1)).isEmpty())
        --end;
    if (end == 0)
        return false;
    for (qsizetype n = 0; n < end; ++n)
        if (lines.at(n).size() < kStepRecordLength || !plat::isTextLine(lines.at(n)))
            return false;
    return plat::mid(lines.at(end - 1), field::ActionCode.pos, field::ActionCode.len)
        == kEndOfQuestion;
}

int stepCountOfQuestionLine(const QString& questionLine)
{
    int count = 0;
    // Only the question line's characters 5-6 are read. " 7" gives 7, "1x" gives 1 and "x1" gives
    // 0.
    for (const QChar c : plat::mid(questionLine, 5, 2)) {
        if (c == u' ' || c == u'\t')
            continue;
        if (c < u'0' || c > u'9')
            break;
        count = count * 10 + (c.unicode() - u'0');
    }
    return count;
}

// The scan stops at the first blank line or once `most` questions are counted, so a `most` of 0 or
// less counts none.
QuestionScan scanQuestionList(const QStringList& lines, int most)
{
    QuestionScan scan;
    for (const QString& line : lines) {
        if (plat::trimSpaces(line).isEmpty() || scan.questions >= most)
            break;
        ++scan.questions;
        scan.stepLines += stepCountOfQuestionLine(line);
    }
    return scan;
}

// "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "", "b". A final line end adds no empty
// line.
QList<QByteArray> byteLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        // A CR directly followed by LF is one line end, not two.
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

SetFilesHeld setFilesHeld(const QStringList& questionLines, const QByteArray& stepFile, int count)
{
    return { count, scanQuestionList(questionLines, count), byteLines(stepFile).size() };
}

// With firstLine 10 and nextFirstLine 15 the count is 5. A nextFirstLine of 0, or one not past
// firstLine, falls back to the question line's characters 5-6.
int questionStepCount(int firstLine, int nextFirstLine, const QString& questionLine)
{
    if (firstLine >= 1 && nextFirstLine > firstLine)
        return nextFirstLine - firstLine;
    return stepCountOfQuestionLine(questionLine);
}

// "B" gives 11 and "Z" gives 35. "0", lowercase letters and codes longer than one character give
// nothing.
std::optional<int16_t> stepOfNextCode(const QString& code)
{
    if (code.size() != 1)
        return std::nullopt;
    const QChar c = code[0];
    if (c >= u'1' && c <= u'9')
        return static_cast<int16_t>(c.unicode() - u'0');
    if (c >= u'A' && c <= u'Z')
        return static_cast<int16_t>(c.unicode() - u'A' + 10);
    return std::nullopt;
}

} // namespace stepengine
