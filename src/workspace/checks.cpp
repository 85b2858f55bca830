#include "workspace/checks.h"

#include "platform/text.h"
#include "stepengine/answers.h"
#include "stepengine/steprecord.h"

namespace workspace::checks {

Release judgeRelease(int stepCode, QChar next, int button, int shift)
{
    using stepengine::ActionKind;
    const stepengine::StepAction a = stepengine::StepAction::ofNumber(stepCode);
    switch (a.kind) {
    case ActionKind::ButtonClick:
        return button == a.button && shift == a.modifiers ? Release::Advance : Release::Nothing;
    case ActionKind::EndOfQuestion:
        return Release::Nothing; // it stands among the button clicks, with no button of its own
    case ActionKind::RightClick:
        return button == 2 ? Release::Advance : Release::Nothing;
    case ActionKind::ContextMenu:
        return button == 2 ? Release::ContextMenu : Release::Nothing;
    case ActionKind::LeftClick:
        return button == 1 && shift == 0 ? Release::Advance : Release::Nothing;
    case ActionKind::DoubleClick:
        return Release::Nothing; // a double-click step waits for the double-click
    case ActionKind::Text:
        if (a.text.byClick)
            return button == 1 ? Release::ConfirmAnswer : Release::Nothing;
        break;
    default:
        break;
    }
    // A step judged elsewhere still jumps when its target area names a step.
    return next != u'0' ? Release::Advance : Release::Nothing;
}

bool liveMatch(const QString& typed, const QString& answer, bool keepCase)
{
    return stepengine::matchesAnswer(typed, answer, keepCase);
}

bool enterMatch(const QString& typed, const QString& answer)
{
    return stepengine::matchesAnswer(stepengine::printableAscii(typed), answer)
        || stepengine::matchesAnswer(typed, answer);
}

bool wholeMatch(const QString& typed, const QString& answer, bool keepCase)
{
    return stepengine::normalised(typed, keepCase) == stepengine::normalised(answer, keepCase);
}

bool selectionMatch(const QString& selected, const QString& answer)
{
    return selected.toLower() == stepengine::normalised(answer);
}

std::optional<int> framedHotspot(const QString& descriptor)
{
    const QString digits = plat::mid(descriptor, 2, 2);
    const QString second = plat::mid(descriptor, 2, 1);
    int n = static_cast<int>(plat::val(digits));
    // A letter before the digit: the digit alone names the hotspot, unless the letter says the
    // number is of another kind ("S", and "Z" for the numbers from 100).
    if (n <= 0 && second != QStringLiteral("S"))
        n = static_cast<int>(plat::val(plat::mid(descriptor, 3, 1)));
    if (second == QStringLiteral("Z"))
        n = 100 + static_cast<int>(plat::val(plat::mid(descriptor, 3, 1)));
    if (n < 1 || n > stepengine::kLastHotspot)
        return std::nullopt;
    return n;
}

} // namespace workspace::checks
