#pragma once

// Module and product information: the product table, the module values derived from ver.txt
// and the vendor file, and the first-run settings of an installation.

#include "core/appstate.h"
#include "platform/status.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace plat {
class Settings;
}

namespace shell {

// ProductInfo as it stands before any file is read.
std::array<QString, 41> defaultProductInfo();

// readInfo: fills ProductInfo (defaults, then "ver.txt" of the program folder, then
// "288901.mxy" of the module data folder, then every entry trimmed), ModuleName,
// ModuleShortName, SkinPath (programDir + "/" + data folder name + "/"), ModuleNo, the unit names
// ModuleSettings(u, 1) and AppTitle. On the first run of an installation (the marker
// "288892.mxy" of the data folder holds exactly "0") it writes the program's folder and name to
// the settings and then marks the run as done.
//
// `programName` is the program file's name without extension. Failures are reported under the
// tag "readInfo" and the reading goes on; a missing or unreadable file changes no entry.
void readInfo(core::AppState& state, plat::Settings& settings, const QString& programDir,
    const QString& programName);

// The file of the module values, in the program folder.
inline const QString kVerFileName = QStringLiteral("ver.txt");

// The module values ver.txt gives readInfo: the module's name (entry 1), short name (2), data
// folder (3) and number (4), trimmed; no number when entry 4 is not one.
struct ModuleValues {
    std::optional<int16_t> number {};
    QString name {};
    QString shortName {};
    QString dataFolder {};
};
ModuleValues moduleValuesOf(const std::array<QString, 41>& productInfo);
// Units 0..20 have names, ModuleSettings(u, 1): entries 5..25, from ver.txt alone, trimmed.
inline constexpr int kUnitNameCount = 21;
inline constexpr int kFirstUnitNameLine = 4; // ver.txt's line of unit 0's name, from 0
QString unitNameOf(const std::array<QString, 41>& productInfo, int unit);
// What ver.txt gives the program, its lines laid over the defaults as readInfo lays them: the
// module values and the unit names. Nothing when a line cannot be decoded or lies past the
// product table.
struct VerContents {
    ModuleValues values {};
    std::array<QString, kUnitNameCount> unitNames {};
};
std::optional<VerContents> verContentsOf(const QStringList& lines);
// SkinPath for the module values: the program folder & "/" & the data folder & "/".
QString skinPathOf(const QString& programDir, const ModuleValues& values);
// SkinPath as ver.txt gives it now, read without a word: readInfo reports what it cannot read.
QString skinPathInVer(const QString& programDir);

// SetRegValue: writes one text value of the current user's settings under `keyPath`, the
// stand-in for the registry writer. The returned status is the write's.
plat::Status SetRegValue(plat::Settings& settings, const QString& keyPath, const QString& valueName,
    const QString& value);

} // namespace shell
