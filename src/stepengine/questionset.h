#pragma once

// Question sets: a string of question ids becomes a numbered pair of step and question files
// (a question slot) copied from the units' own files, and the first-step table of a slot's
// question file tells where each question's steps begin. The launch builds its slots so, and the
// bank check asks the same of a fixed paper's ids, so what it takes is what the start builds.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace stepengine {

// Most questions one set holds (the per-question tables have 500 entries).
inline constexpr int kMaxSetQuestions = 500;

// The first-step table of a question file's lines: entry 0 is 1 (question 1 starts on step line
// 1) and entry q the line after question q's steps. The scan stops at the first blank line and
// after 499 questions, so the table has at most 500 entries.
QList<int> firstStepLines(const QStringList& questionLines);

// The step lines (from 1, in order) the practice of a set's first `count` questions reads: each
// question's steps from its line in the first-step table through its step count, as the launch
// fills the table and the loader bounds a question's steps. Lines after them (padding, a blank
// last line, lines no question names) are never read.
QList<int> stepLinesOfSet(const QStringList& questionLines, int count);

// An id a build skipped.
struct SkippedId {
    QString id; // as written; a tail shorter than an id too
    QString why;
    // The unit file (its name without folder and ".mxy") that lacks what the id names: the
    // unit's question file, or its step file for missing step lines; empty when the id names
    // no unit or question a file could hold.
    QString lacking {};
    QString said() const { return id + QStringLiteral(": ") + why; }
};

// Where a built question's step lines stand in its unit's step file.
struct StepSpan {
    int unit = 0;
    int firstLine = 1; // counted from 1
    int count = 0;
};

// A built slot, before it is written.
struct BuiltSlot {
    QByteArray questionFile; // one line per question, CR LF after each
    QByteArray stepFile; // the step lines of those questions in the same order
    QStringList ids; // the ids built, in order (4-digit texts)
    QList<StepSpan> from; // of each built id, in order
    QList<SkippedId> rejected; // every id that was skipped
};

// The bytes of a unit file by its name without folder and ".mxy" ("288870"); nothing when it
// is not there or cannot be read.
using UnitFileReader = std::function<std::optional<QByteArray>(const QString& name)>;

// Builds a slot from `ids` (4-digit ids one after the other) out of the unit files `read`
// gives: for every whole id whose unit is 0..19, whose question is 1..99 and whose question line
// and every step line exist, the question's line and its step lines, byte for byte. Other ids
// are skipped and listed in `rejected`, a tail shorter than an id too; at most 500 questions are
// built.
BuiltSlot buildSlot(const QString& ids, const UnitFileReader& read);
// The same out of the data folder `dataDir` (ending in a separator) on disk.
BuiltSlot buildSlot(const QString& dataDir, const QString& ids);

} // namespace stepengine
