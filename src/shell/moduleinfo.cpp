/*
 * Builds the product table that the rest of the program reads from AppState, and the module values
 * and unit names taken from it. readInfo starts from the defaults and lays ver.txt over entries 1
 * onward. It takes the module values and unit names before the vendor file, found under the new
 * SkinPath, is laid over from entry 0. It then trims every entry, builds the title and records a
 * first run. verContentsOf and skinPathInVer repeat the ver.txt step on a local table without
 * reporting, so they give what readInfo would derive. overlayLines is the one decoding step all of
 * these share.
 */
#include "shell/moduleinfo.h"

#include "core/errorreport.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text.h"
#include "records/recordfiles.h"
#include "records/recordio.h"
#include "shell/numerictext.h"

#include <QList>
#include <QStringList>

namespace shell {

namespace {

    // The table's last index: a line whose entry would pass 40 is counted as a failure and not
    // stored.
    constexpr int kLastEntry = 40;
    // With kFirstUnitNameLine 4, unit 0's name is entry 5 and unit 20's is entry 25.
    constexpr int kFirstUnitNameEntry = kFirstUnitNameLine + 1; // ver.txt's line n is entry n

    // Decodes the lines of an encoded file into ProductInfo, line n into entry n - offset; lines
    // past the table are skipped. What cannot be decoded, and each line skipped, is a failure.
    QList<plat::Error> overlayLines(std::array<QString, 41>& info, const QString& path,
        const QStringList& lines, int entryOfFirstLine)
    {
        QList<plat::Error> failures;
        int entry = entryOfFirstLine;
        for (const QString& line : lines) {
            if (entry > kLastEntry) {
                failures.append({ plat::err::SubscriptOutOfRange,
                    QStringLiteral("%1: line %2 lies past the product table")
                        .arg(path)
                        .arg(entry - entryOfFirstLine + 1) });
            } else {
                DecodedText decoded = decodeNumericText(line);
                for (plat::Error& failure : decoded.failures)
                    failures.append(std::move(failure));
                // The entry takes the decoded text even when decoding also reported failures.
                info[static_cast<size_t>(entry)] = std::move(decoded.text);
            }
            ++entry;
        }
        return failures;
    }

    // The same for a file; one that cannot be read changes nothing. Failures are reported.
    void overlayEncodedFile(core::AppState& state, const core::ErrorSite& site, const QString& path,
        int entryOfFirstLine)
    {
        // 41 entries of encoded text: a file past the records' limit is no product table.
        const auto lines = plat::readLines(plat::resolvePath(path), records::kMaxRecordBytes);
        // A read failure is reported here, and every entry keeps what it held.
        if (!site.check(lines))
            return;
        for (const plat::Error& failure :
            overlayLines(state.ProductInfo, path, lines.value(), entryOfFirstLine))
            site.fail(failure);
    }

    // First run of an installation: record where the program lives. The marker is set to "1"
    // only once both values are written, so a failed write is tried again on the next start.
    void recordFirstRun(core::AppState& state, const core::ErrorSite& site,
        plat::Settings& settings, const QString& programDir, const QString& programName)
    {
        const QString marker
            = plat::resolvePath(records::FirstRunMarkerFile(records::DataDir { state.SkinPath }));
        const auto lines = plat::readLines(marker, records::maxBytesOf(marker));
        if (!site.check(lines))
            return;
        // Only a first line of exactly "0" marks a first run; an empty marker or any other first
        // line means the run was recorded.
        if (lines.value().isEmpty() || lines.value().first() != QStringLiteral("0"))
            return;

        // The value names end in the module number's last two digits: ModuleNo 7 gives "ProPath07"
        // and "ProName07".
        const QString nn = plat::twoDigits(state.ModuleNo % 100);
        // readInfo calls this after trimming, so entry 15 is already trimmed here.
        const QString key = QStringLiteral("Software\\") + state.ProductInfo[15];
        const bool pathWritten = site.check(SetRegValue(settings, key,
            QStringLiteral("ProPath") + nn, programDir + QString(72, QLatin1Char('*'))));
        const bool nameWritten = site.check(SetRegValue(settings, key,
            QStringLiteral("ProName") + nn, programName + QString(36, QLatin1Char('*'))));
        // The marker is rewritten only after freeName accepts its name.
        if (pathWritten && nameWritten && records::io::freeName(marker, site))
            site.check(plat::writeLines(marker, { QStringLiteral("1") }));
    }

} // namespace

std::array<QString, 41> defaultProductInfo()
{
    std::array<QString, 41> info {};
    info[0] = QStringLiteral("Mirtvale");
    info[1] = QStringLiteral("http://www.example.com/");
    info[2] = QStringLiteral("http://www.example.com/");
    info[3] = QStringLiteral("http://www.example.com/service/");
    info[4] = QStringLiteral("http://www.example.com/service/");
    info[5] = QStringLiteral("http://www.example.com/");
    info[6] = QStringLiteral("http://www.example.com/");
    info[7] = QStringLiteral("Mirtvale");
    info[8] = QStringLiteral("Mirtvo1");
    info[9] = QStringLiteral("全国专业技术人员计算机应用能力考试练习系统");
    info[10] = QStringLiteral("000-00000000");
    info[11] = QStringLiteral("10000");
    info[12] = QStringLiteral("mirt");
    info[13] = QStringLiteral("http://www.example.com/download/");
    info[15] = QStringLiteral("mirt");
    info[16] = QStringLiteral("www.example.com");
    info[26] = QStringLiteral("2015");
    info[29] = QStringLiteral("&H666666");
    info[30] = QStringLiteral("240");
    info[31] = QStringLiteral("5040");
    info[32] = QStringLiteral("7440");
    info[33] = QStringLiteral("9930");
    info[34] = QStringLiteral("2");
    return info;
}

ModuleValues moduleValuesOf(const std::array<QString, 41>& info)
{
    ModuleValues values;
    // When entry 4 is not a 16-bit number, `number` stays empty; readInfo reports that case
    // itself.
    if (const auto number = plat::valInt16(info[4]))
        values.number = number.value();
    values.name = plat::trimSpaces(info[1]);
    values.shortName = plat::trimSpaces(info[2]);
    values.dataFolder = plat::trimSpaces(info[3]);
    return values;
}

QString unitNameOf(const std::array<QString, 41>& info, int unit)
{
    // No range check: callers pass units 0..20, which map to entries 5..25.
    return plat::trimSpaces(info[static_cast<size_t>(unit + kFirstUnitNameEntry)]);
}

std::optional<VerContents> verContentsOf(const QStringList& lines)
{
    std::array<QString, 41> info = defaultProductInfo();
    // Unlike readInfo, any failure at all yields nothing rather than a partial table.
    if (!overlayLines(info, kVerFileName, lines, 1).isEmpty())
        return std::nullopt;
    VerContents contents { moduleValuesOf(info), {} };
    for (int unit = 0; unit < kUnitNameCount; ++unit)
        contents.unitNames[static_cast<size_t>(unit)] = unitNameOf(info, unit);
    return contents;
}

QString skinPathOf(const QString& programDir, const ModuleValues& values)
{
    return programDir + QLatin1Char('/') + values.dataFolder + QLatin1Char('/');
}

QString skinPathInVer(const QString& programDir)
{
    std::array<QString, 41> info = defaultProductInfo();
    // An unreadable ver.txt leaves the defaults in place, so the result is the default data
    // folder's path.
    if (const auto lines
        = plat::readLines(plat::resolvePath(programDir + QLatin1Char('/') + kVerFileName),
            records::kMaxRecordBytes))
        (void)overlayLines(info, kVerFileName, lines.value(), 1);
    return skinPathOf(programDir, moduleValuesOf(info));
}

plat::Status SetRegValue(plat::Settings& settings, const QString& keyPath, const QString& valueName,
    const QString& value)
{
    return settings.setValue(keyPath, valueName, value);
}

void readInfo(core::AppState& state, plat::Settings& settings, const QString& programDir,
    const QString& programName)
{
    const core::ErrorSite site(state, QStringLiteral("readInfo"));
    auto& info = state.ProductInfo;

    // Starting again from the defaults keeps entries from an earlier read from surviving a shorter
    // file.
    info = defaultProductInfo();
    overlayEncodedFile(state, site, programDir + QLatin1Char('/') + kVerFileName, 1);

    // The module values come from ver.txt alone; the vendor file cannot change them.
    const ModuleValues values = moduleValuesOf(info);
    if (values.number)
        state.ModuleNo = *values.number;
    else
        site.check(plat::valInt16(info[4]));
    state.ModuleName = values.name;
    state.ModuleShortName = values.shortName;
    state.SkinPath = skinPathOf(programDir, values);
    for (int unit = 0; unit < kUnitNameCount; ++unit)
        state.ModuleSettings[unit][1] = unitNameOf(info, unit);

    // The vendor file is found through SkinPath, which must be set above first; its line n becomes
    // entry n.
    overlayEncodedFile(
        state, site, records::ProductInfoFile(records::DataDir { state.SkinPath }), 0);
    for (QString& entry : info)
        entry = plat::trimSpaces(entry);

    // With the default entries this is "Mirtvale" + entry 9 + "——" + ModuleName + "模块".
    state.AppTitle
        = info[0] + info[9] + QStringLiteral("——") + state.ModuleName + QStringLiteral("模块");

    // Runs last because it needs the trimmed entry 15 and the SkinPath of this read.
    recordFirstRun(state, site, settings, programDir, programName);
}

} // namespace shell
