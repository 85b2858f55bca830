#pragma once

#include "steprecord.h"

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <vector>

namespace samplegen {

struct Question {
    QString text;
    std::vector<StepRecord> steps;
};

struct Unit {
    QString name;
    std::vector<Question> questions;
};

// Lines of the answer text file; equal texts share one line. A line's text starts at its
// character 4, so each line carries its own three-digit number in front.
class AnswerTable {
public:
    int line(const QString& text);
    int count() const { return static_cast<int>(texts_.size()); }
    QStringList fileLines() const;
    QString text(int line) const { return texts_.value(line - 1); }

private:
    QStringList texts_;
    QHash<QString, int> lines_;
};

std::vector<Unit> buildUnits(AnswerTable& answers);

// The hint label as the practice window (or the demonstration) shows it for a step of type
// `code` whose hint line holds `hint`: a text step wraps the hint in its prompt, and the label
// sizes itself to the caption in bold 11-point 宋体. The rectangle is in window pixels.
QString hintCaption(const QString& code, const QString& hint, bool demonstration = false);
QRect hintLabelRect(const QString& caption, QPoint place);
// The size of a label that holds the step's hint in both windows: the larger of the two, since
// their prompts differ for some step types. Hints are placed and checked with it.
QSize hintLabelSize(const QString& code, const QString& hint);
// The same for the record `r`; a tab step that waits for a tab first shows the windows' tab
// prompt in the label, so the label is large enough for that too.
QSize hintLabelSize(const StepRecord& r, const QString& hint);
// Where a hint label may stand: the window less a margin on every side.
QRect hintRoom();

// Something the hint label of a step must leave free, in window pixels.
struct HintObstacle {
    QRect rect;
    const char* what; // for the validator's message
};

// The push buttons and fields, in window pixels, of the dialogs on screen at `steps[at]`: the
// pictures its image groups show, with those an earlier step of the question shows and it keeps.
std::vector<HintObstacle> dialogControlsShown(const std::vector<StepRecord>& steps, size_t at);

// What the hint label of a step must leave free: the chrome panels (menu bar, options bar,
// toolbox), the drop-downs the step's path opens and the question panel, which all stand over
// the label, every area the step itself needs (target area, second area, entry field, back
// button), and the fields and foot buttons of the layers panel and the `shown` controls of the
// dialogs on screen, which the label would hide. The label must also lie in `hintRoom()`. The
// generator places every hint by this rule and the validator checks it by the same.
std::vector<HintObstacle> hintObstacles(
    const StepRecord& r, const std::vector<HintObstacle>& shown = {});
// Empty when the label at `label` lies in the hint room and clear of every obstacle of `r`,
// else how it fails ("runs past the window's edge", "runs into the target area").
QString hintPlaceFault(
    const StepRecord& r, const QRect& label, const std::vector<HintObstacle>& shown = {});

} // namespace samplegen
