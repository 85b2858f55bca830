/*
 * Pure rules of the home screen, computed from the module settings and plain strings: unit sizes
 * and captions, question ids, the automatic unit choice and which links may open. None of the code
 * here touches a window or a file.
 */
#include "home/homerules.h"

#include "core/appstate.h"
#include "platform/text.h"

#include <QUrl>

#include <algorithm>

namespace home {

namespace {
    // A character that encodes to more than one byte in code page 936 takes two display columns;
    // any other character takes one.
    int columnsOf(QChar c) { return plat::encodeGbk(QString(c)).size() > 1 ? 2 : 1; }
}

int unitSize(const core::AppState& st, int unit)
{
    // Both bounds are checked, so a UnitCount larger than the number of settings rows still gives
    // 0 instead of indexing past the rows. A non-numeric column 2 also gives 0.
    if (unit < 0 || unit >= st.UnitCount || unit >= static_cast<int>(st.ModuleSettings.size()))
        return 0;
    return st.ModuleSettings[static_cast<size_t>(unit)][2].toInt();
}

bool isModuleQuestion(const core::AppState& st, const QString& id)
{
    bool unitRead = false, questionRead = false;
    const int unit = id.left(2).toInt(&unitRead);
    const int question = id.mid(2).toInt(&questionRead);
    // The length check also rejects ids such as "01012", whose parts would otherwise parse. A unit
    // outside the module has size 0, so no question of it passes the range.
    return id.size() == 4 && unitRead && questionRead && question >= 1
        && question <= unitSize(st, unit);
}

QString unitCaption(int unit, const QString& name)
{
    const QString text = QString::number(unit + 1) + QStringLiteral(".") + name + QString(71, u' ');
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        count += columnsOf(text[i]);
        // Example: "1.数学" takes 6 columns, and the spaces after it bring the count to 24. The next
        // space is then appended, giving 25 columns. If a two-byte character steps the count from
        // 23 to 25, the caption ends with that character. At exactly 24, a following two-byte
        // character is replaced by a space.
        if (count < 24)
            continue;
        QString caption = text.left(i + 1);
        if (count == 24) {
            const QChar next = i + 1 < text.size() ? text[i + 1] : QChar(u' ');
            caption += columnsOf(next) == 1 ? next : QChar(u' ');
        }
        return caption;
    }
    return text; // not reached: the spaces always bring the count to 24
}

int autoChosenUnitButton(const QList<UnitTotals>& units)
{
    const int count = std::min<int>(static_cast<int>(units.size()), kMaxUnitButtons);
    for (int u = 0; u < count; ++u) {
        const UnitTotals& t = units[u];
        // The empty check comes first, so there is no division by zero. A unit with exactly a
        // fifth unlearned (2 of 10) is not chosen.
        if (t.total == 0 || static_cast<double>(t.unlearned) / t.total > 0.2)
            return cmd::FirstUnit + u;
    }
    return count == 0 ? cmd::AllUnits : cmd::FirstUnit + count - 1;
}

QString questionIdText(int unit, int question)
{
    return plat::twoDigits(unit) + plat::twoDigits(question);
}

QString buttonFaceName(int button) { return QStringLiteral("l200") + plat::twoDigits(button); }

QString unitIdString(int unit, const QString& progressLine, QChar flag)
{
    QString ids;
    // Questions stop at 99, the most that two id digits can hold. For example, "TFT" with flag 'T'
    // yields the ids of questions 1 and 3.
    for (int q = 1; q <= progressLine.size() && q <= 99; ++q)
        if (progressLine[q - 1] == flag)
            ids += questionIdText(unit, q);
    return ids;
}

bool isOpenableLink(const QString& link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // The scheme is compared case-insensitively, and a host is required, so a link such as
    // "http:foo" is refused.
    return (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        && !url.host().isEmpty();
}

int linkEntryOfLabel(int labelIndex)
{
    switch (labelIndex) {
    case 1:
    case 17:
        return 1;
    case 18:
        return 2;
    case 3:
    case 20:
        return 3;
    case 19:
        return 4;
    default:
        return 0;
    }
}

QString builtInLink(int entry)
{
    switch (entry) {
    case 1:
        return QStringLiteral("https://ksxt.example.org/");
    case 2:
        return QStringLiteral("https://ksxt.example.org/guide/");
    case 3:
        return QStringLiteral("https://ksxt.example.org/service/");
    case 4:
        return QStringLiteral("https://ksxt.example.org/service/2/");
    default:
        return QString();
    }
}

} // namespace home
