/*
 * Draws a random paper's question ids. Each source wraps one shared QRandomGenerator, so copies of
 * the returned function advance a single sequence. drawRandomPaper first checks that the bank
 * holds enough questions, then draws a unit and a question until it has kPaperQuestions distinct
 * ids or the draw bound is reached.
 */
#include "home/randompaper.h"

#include "core/appstate.h"
#include "home/homerules.h"
#include "platform/clock.h"

#include <QRandomGenerator>

#include <algorithm>
#include <memory>

namespace home {

UniformSource clockSeededSource(const plat::Clock& clock)
{
    // The seed is the local time in milliseconds, cut to 32 bits.
    return seededSource(static_cast<quint32>(clock.localNow().toMSecsSinceEpoch()));
}

UniformSource seededSource(quint32 seed)
{
    auto gen = std::make_shared<QRandomGenerator>(seed);
    return [gen] { return gen->generateDouble(); };
}

namespace {
    // Int(Rnd x 1000): the draw's three-digit number.
    int draw1000(const UniformSource& rnd)
    {
        const double r = rnd();
        // The clamp keeps the value in 0..999 even if the source returns 1.0 or a number outside
        // [0, 1).
        return std::clamp(static_cast<int>(r * 1000), 0, 999);
    }
}

RandomDraw drawRandomPaper(const QList<int>& unitSizes, const UniformSource& rnd)
{
    RandomDraw result;
    const int units = static_cast<int>(unitSizes.size());
    int total = 0;
    for (const int n : unitSizes)
        total += std::clamp(n, 0, 99);
    if (units == 0 || total < core::kPaperQuestions) {
        result.problem
            = QStringLiteral("题库中的题目不足%1道，无法生成随机试卷。").arg(core::kPaperQuestions);
        return result;
    }
    // With at least 40 questions a fair source finishes in a few hundred draws; the bound only
    // stops a broken source from hanging the program.
    constexpr int kMaxDraws = 200000;
    QString seen = QStringLiteral("aa");
    QString ids;
    int draws = 0;
    for (int k = 1; k <= core::kPaperQuestions; ++k) {
        for (;;) {
            if (++draws > kMaxDraws) {
                result.problem = QStringLiteral("无法生成随机试卷，请重试。");
                return result;
            }
            // Both numbers are drawn before the empty-unit test, so a skipped unit still uses two
            // values of the source. With 3 units, a draw of 500 gives unit 500 % 3 = 2.
            const int u = draw1000(rnd) % units;
            const int n = std::clamp(unitSizes[u], 0, 99);
            const int pick = draw1000(rnd);
            if (n == 0)
                continue;
            // pick 537 in a unit of 20 questions gives question 537 % 20 + 1 = 18.
            const int q = pick % n + 1;
            const QString id = questionIdText(u, q);
            if (seen.contains(id))
                continue;
            // The '_' separators keep a match in seen from spanning the end of one id and the
            // start of the next.
            seen += QLatin1Char('_') + id;
            ids += id;
            break;
        }
    }
    result.ok = true;
    result.ids = ids;
    return result;
}

} // namespace home
