/*
 * Reads and rewrites the home screen's small data files line by line through the io layer, turning
 * their text into counts, unit sizes, paper id lines, a module-number check, an advert and help
 * titles. Counts taken from files pass through clampedCount, which reports values over the limit
 * and floors negatives at 0. The random-paper file is kept newest first: writeNewRandomPaper
 * pushes a line onto the top, and deleteRandomPaper takes one out and adds a blank line at the
 * end. Both use the same blank-line rule as randomPaperCount. Lines past a file's end read as
 * empty through lineN, never as another line.
 */
#include "records/homefiles.h"

#include "core/errorreport.h"
#include "platform/text.h"
#include "records/recordio.h"

#include <algorithm>

namespace records {

namespace {

    // The numeric value of a field rounded into 16 bits; a value outside reads as 0.
    int16_t value16(const QString& field) { return plat::valInt16(field).valueOr(0); }

    // A value over `most` is reported and replaced by `most`; a negative value becomes 0 without a
    // report. For example, 25 with most 20 gives 20 and a report, and -3 gives 0.
    int16_t clampedCount(int16_t value, int16_t most, const QString& file, const char* what,
        const core::ErrorSite& site)
    {
        if (value > most) {
            io::reportRefused(file,
                QStringLiteral("%1 %2 is more than the %3 the program holds")
                    .arg(QLatin1String(what))
                    .arg(value)
                    .arg(most),
                site);
            return most;
        }
        return std::max<int16_t>(value, 0);
    }

    // Line n of a file: the lines are read from the start until line n; a file that ends
    // before it gives nothing rather than its last line.
    QString lineN(const std::optional<QStringList>& lines, int n)
    {
        // n is 1-based. A failed read (nullopt), an n of 0 or below, or a file shorter than n all
        // give an empty string.
        if (!lines || n < 1 || n > lines->size())
            return {};
        return lines->at(n - 1);
    }

    // The entries of the random-paper file as the count rule reads them: at most 15 lines.
    inline constexpr int kRandomLinesRead = 15;

    bool isBlank(const QString& line) { return plat::trimSpaces(line).isEmpty(); }

} // namespace

// ---- PaperFile ----

PaperCounts paperCountsOf(const QString& line1)
{
    const QString line = plat::trimSpaces(line1);
    // Positions are 1-based, as the header's rule states: trimmed "1011" gives "10" and "11". Only
    // the floor at 0 is applied here; the clamp to the maximum is left to readPaperCounts.
    return { std::max<int16_t>(value16(plat::left(line, 2)), 0),
        std::max<int16_t>(value16(plat::mid(line, 3, 2)), 0) };
}

QList<int> unitSizesOf(const QString& line2)
{
    QList<int> sizes;
    // p steps 1, 3, 5 and so on, so "01020" gives sizes 1, 2 and 0 (the lone last "0"). The loop
    // stops at 26 sizes even if the line goes on.
    for (int p = 1; p <= line2.size() && sizes.size() < kMaxUnitSizes; p += 2)
        sizes.append(std::max<int>(value16(plat::mid(line2, p, 2)), 0));
    return sizes;
}

PaperCounts readPaperCounts(const DataDir& dir, const core::ErrorSite& site)
{
    const QString file = PaperFile(dir);
    const PaperCounts read
        = paperCountsOf(lineN(io::readLines(file, site, 1, io::Missing::Reported), 1));
    PaperCounts counts;
    counts.fixedPaperCount
        = clampedCount(read.fixedPaperCount, kMaxFixedPapers, file, "fixed papers", site);
    counts.unitCount = clampedCount(read.unitCount, kMaxUnits, file, "units", site);
    return counts;
}

std::optional<QList<int>> readUnitSizes(const DataDir& dir, const core::ErrorSite& site)
{
    const std::optional<QStringList> lines = io::readLines(PaperFile(dir), site, 2);
    // An empty second line also gives nullopt, so no caller fits progress to an empty list of
    // sizes.
    if (!lines || lines->size() < 2 || lines->at(1).isEmpty())
        return std::nullopt;
    return unitSizesOf(lines->at(1));
}

QString readFixedPaper(const DataDir& dir, int paper, const core::ErrorSite& site)
{
    if (paper < 0 || paper >= kMaxFixedPapers)
        return {};
    return lineN(io::readLines(PaperFile(dir), site, paper + 3, io::Missing::Reported), paper + 3);
}

// ---- RandomPaperFile ----

int16_t randomPaperCount(const RecordsDir& dir, const core::ErrorSite& site)
{
    const QString file = RandomPaperFile(dir);
    const QStringList lines = io::linesOrNone(file, site, kRandomLinesRead);
    int16_t count = 0;
    // Counting stops at the first blank line, so entries after a gap are not counted. Up to 15
    // lines can count; anything over 10 is reported and clamped.
    while (count < lines.size() && !isBlank(lines.at(count)))
        ++count;
    return clampedCount(count, kMaxRandomPapers, file, "random papers", site);
}

QString readRandomPaper(const RecordsDir& dir, int paper, const core::ErrorSite& site)
{
    const int n = randomPaperIndex(paper);
    if (!isRandomPaperOf(paper, kMaxRandomPapers))
        return {};
    return lineN(io::readLines(RandomPaperFile(dir), site, n), n);
}

bool writeNewRandomPaper(const RecordsDir& dir, const QString& idLine, const core::ErrorSite& site)
{
    const QString file = RandomPaperFile(dir);
    // Only the first 9 old lines are kept. Nothing is written when the existing file cannot be
    // read.
    const std::optional<QStringList> old = io::linesToRewrite(file, site, kMaxRandomPapers - 1);
    if (!old)
        return false;
    QStringList lines { idLine };
    // Missing old lines become empty lines, so the result is always exactly 10 lines.
    for (int k = 0; k < kMaxRandomPapers - 1; ++k)
        lines.append(k < old->size() ? old->at(k) : QString());
    return io::write(file, lines, site);
}

bool deleteRandomPaper(
    const RecordsDir& dir, int paper, int randomCount, const core::ErrorSite& site)
{
    const QString file = RandomPaperFile(dir);
    // The caller's count is clamped to 0..10 before the paper is checked against it.
    const int count = std::clamp(randomCount, 0, static_cast<int>(kMaxRandomPapers));
    const int n = randomPaperIndex(paper);
    if (!isRandomPaperOf(paper, count)) {
        io::reportRefused(
            file, QStringLiteral("no random paper %1 among %2").arg(paper).arg(count), site);
        return false;
    }
    // The entries up to the first blank line, as the count rule sees them.
    const std::optional<QStringList> old = io::linesToRewrite(file, site, kRandomLinesRead);
    if (!old)
        return false;
    QStringList entries;
    for (const QString& line : *old) {
        if (isBlank(line))
            break;
        entries.append(line);
    }
    // The entries are padded and then cut to `count`. For example, deleting paper 22 among 4
    // removes entry 3 (n = 3), leaving 3 entries plus one empty line.
    while (entries.size() < count)
        entries.append(QString());
    entries = entries.mid(0, count);
    entries.removeAt(n - 1);
    entries.append(QString());
    return io::write(file, entries, site);
}

// ---- ModuleNumberFile ----

bool moduleNumberMatches(const DataDir& dir, int16_t moduleNo, const core::ErrorSite& site)
{
    const std::optional<QStringList> lines
        = io::readLines(ModuleNumberFile(dir), site, 1, io::Missing::Reported);
    return isModuleNumberOf(lines.value_or(QStringList()), moduleNo);
}

bool isModuleNumberOf(const QStringList& lines, int16_t moduleNo)
{
    return plat::val(lines.value(0)) == static_cast<double>(moduleNo);
}

// ---- BankVersionFile ----

QString readBankVersionLine(const DataDir& dir, const core::ErrorSite& site)
{
    return lineN(io::readLines(BankVersionFile(dir), site, 1, io::Missing::Reported), 1);
}

// ---- AdvertFile ----

Advert readAdvert(const RecordsDir& dir, const core::ErrorSite& site)
{
    const std::optional<QStringList> lines = io::readLines(AdvertFile(dir), site, kAdvertLines);
    std::optional<plat::Error> colourFailure;
    // A colour failure does not stop the read: text and link are still returned, and the failure
    // goes to the site afterwards.
    Advert advert = advertOf(lines.value_or(QStringList()), &colourFailure);
    if (colourFailure)
        site.fail(*colourFailure);
    return advert;
}

Advert advertOf(const QStringList& lines, std::optional<plat::Error>* colourFailure)
{
    Advert advert;
    advert.text = plat::trimSpaces(lines.value(0)).replace(u'◎', QStringLiteral("\r\n"));
    const plat::Result<int32_t> colour = plat::toInt32(plat::val(lines.value(1)));
    if (colour)
        advert.colour = colour.value();
    else if (colourFailure)
        *colourFailure = colour.error();
    advert.link = lines.value(2);
    return advert;
}

bool isAdvert(const QStringList& lines)
{
    std::optional<plat::Error> colourFailure;
    (void)advertOf(lines, &colourFailure);
    // advertOf is called only for its colour check; the advert it builds is discarded.
    return lines.size() <= kAdvertLines && plat::isAllTextLines(lines) && !colourFailure;
}

// ---- HelpPageFile ----

QString helpTopicTitle(int n)
{
    static const char16_t* const titles[kHelpPages]
        = { u"软件介绍", u"备考指南", u"考试大纲", u"答题技巧", u"常见问题" };
    // An n outside 0..4 gives an empty title rather than indexing past the array.
    return n >= 0 && n < kHelpPages ? QString::fromUtf16(titles[n]) : QString();
}

} // namespace records
