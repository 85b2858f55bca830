/*
 * Copies questions out of the unit files into a slot. buildSlot reads each unit's question and
 * step files at most once, caching them by unit number, and for each accepted id appends the
 * question line and its run of step lines byte for byte. firstStepLines rebuilds the same running
 * step-line table from a question file's text.
 */
#include "home/questionset.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "stepengine/steprecord.h"

#include <QFile>
#include <QHash>

namespace home {

QList<int> firstStepLines(const QStringList& questionLines)
{
    // Each question adds its step count to the previous entry: step counts 3 and 2 give {1, 4, 6}.
    QList<int> table { 1 };
    for (const QString& line : questionLines) {
        if (plat::trimSpaces(line).isEmpty() || table.size() >= kMaxSetQuestions)
            break;
        table.append(table.last() + stepengine::stepCountOfQuestionLine(line));
    }
    return table;
}

namespace {
    // A unit's two files, read once per build.
    struct UnitFiles {
        bool readable = false;
        QList<QByteArray> questions;
        QList<int> firstLines; // firstLines[q - 1]: step line of question q's first step
        QList<int> stepCounts;
        QList<QByteArray> steps;
    };

    bool readBytes(const QString& path, QByteArray& out)
    {
        QFile f(plat::resolvePath(path));
        // The size is checked before opening, so a file over the limit counts as unreadable, just
        // like one that fails to open.
        if (f.size() > plat::kMaxDataFileBytes || !f.open(QIODevice::ReadOnly))
            return false;
        out = f.readAll();
        return true;
    }

    // If either file cannot be read, u comes back with readable false and empty lists. Otherwise
    // firstLines is the same running sum as firstStepLines, but with no blank-line stop and no
    // question limit.
    UnitFiles readUnit(const QString& dataDir, int unit)
    {
        UnitFiles u;
        QByteArray questions;
        QByteArray steps;
        if (!readBytes(dataDir + QStringLiteral("2888%1.mxy").arg(70 + unit), questions)
            || !readBytes(dataDir + QStringLiteral("2888%1.mxy").arg(20 + unit), steps))
            return u;
        u.readable = true;
        u.questions = stepengine::byteLines(questions);
        u.steps = stepengine::byteLines(steps);
        int first = 1;
        for (const QByteArray& line : u.questions) {
            const int count = stepengine::stepCountOfQuestionLine(plat::decodeGbk(line));
            u.firstLines.append(first);
            u.stepCounts.append(count);
            first += count;
        }
        return u;
    }

    bool isDigits(const QString& s)
    {
        for (const QChar c : s)
            if (c < u'0' || c > u'9')
                return false;
        // An empty text is not accepted as digits.
        return !s.isEmpty();
    }
}

BuiltSlot buildSlot(const QString& dataDir, const QString& ids)
{
    BuiltSlot slot;
    QHash<int, UnitFiles> units;
    const qsizetype whole = ids.size() / 4;
    for (qsizetype i = 0; i < whole; ++i) {
        const QString id = ids.mid(i * 4, 4);
        auto reject = [&](const QString& why) { slot.rejected << id + QStringLiteral(": ") + why; };
        // Ids past the limit are still walked, so each one appears in rejected.
        if (slot.ids.size() >= kMaxSetQuestions) {
            reject(QStringLiteral("more than %1 questions").arg(kMaxSetQuestions));
            continue;
        }
        if (!isDigits(id)) {
            reject(QStringLiteral("not a question id"));
            continue;
        }
        // "0713" gives unit 7 and question 13. isDigits rules out a negative unit, and two digits
        // cap the question at 99.
        const int unit = id.left(2).toInt();
        const int question = id.mid(2).toInt();
        if (unit > 19 || question < 1) {
            reject(QStringLiteral("no such unit or question"));
            continue;
        }
        auto it = units.find(unit);
        // A failed read is cached too, so the remaining ids of an unreadable unit are rejected
        // without reading its files again.
        if (it == units.end())
            it = units.insert(unit, readUnit(dataDir, unit));
        const UnitFiles& u = *it;
        if (!u.readable) {
            reject(QStringLiteral("the unit's files cannot be read"));
            continue;
        }
        if (question > u.questions.size()
            || plat::trimSpaces(plat::decodeGbk(u.questions[question - 1])).isEmpty()) {
            reject(QStringLiteral("the unit has no such question"));
            continue;
        }
        const int first = u.firstLines[question - 1];
        const int count = u.stepCounts[question - 1];
        // A question whose step run is empty or reaches past the last step line is rejected, so
        // stepFile never takes a partial run.
        if (count < 1 || first + count - 1 > u.steps.size()) {
            reject(QStringLiteral("the question's step lines are missing"));
            continue;
        }
        slot.questionFile += u.questions[question - 1] + "\r\n";
        for (int line = first; line < first + count; ++line)
            slot.stepFile += u.steps[line - 1] + "\r\n";
        slot.ids << id;
    }
    // A tail shorter than an id, such as the "0" of "07130", is reported once after all whole ids.
    if (ids.size() % 4 != 0)
        slot.rejected << ids.mid(whole * 4) + QStringLiteral(": not a whole question id");
    return slot;
}

} // namespace home
