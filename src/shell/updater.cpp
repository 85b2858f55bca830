#include "shell/updater.h"

#include "core/errorreport.h"
#include "core/exercisemodes.h"
#include "menus/menufile.h"
#include "platform/controls.h"
#include "platform/paths.h"
#include "platform/picture.h"
#include "platform/services.h"
#include "platform/status.h"
#include "platform/text.h"
#include "records/homefiles.h"
#include "records/recordfiles.h"
#include "records/recordio.h"
#include "shell/htmlfetch.h"
#include "shell/moduleinfo.h"
#include "stepengine/answers.h"
#include "stepengine/steprecord.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace shell {

namespace {

    const QString kTag = QStringLiteral("tkup");
    const QString kLoadTag
        = QStringLiteral("upload"); // the window's load, which fetches the advert
    // What each damage is called, in the run log and for the learner ("%1" the line).
    struct DamageText {
        ListDamage damage;
        const char* log;
        const char16_t* learner;
    };
    constexpr DamageText kDamageTexts[] = {
        { ListDamage::NotText, "bytes that are not text", u"第%1行含有不是文字的字节" },
        { ListDamage::TooManyLines, "more lines than a list may have", u"共%1行，行数过多" },
        { ListDamage::NotAVersion, "no version stamp", u"第%1行不是版本号" },
        { ListDamage::FileName, "a name that leaves its folder", u"第%1行的文件名不合规" },
        { ListDamage::OwnedName, "a file the program keeps for itself",
            u"第%1行的文件是本程序自用的文件，不能由更新写入" },
    };

    const DamageText& textOf(ListDamage damage)
    {
        for (const DamageText& t : kDamageTexts)
            if (t.damage == damage)
                return t;
        Q_UNREACHABLE();
    }

    // The local folder parts of the records folder and the interface pictures.
    const QString kRecordsPart = QStringLiteral("ksdata/");
    const QString kExamDataPart = QStringLiteral("examdata/");

    // The local folder part a file line's first character names.
    std::optional<QString> folderOfCode(QChar code, const QString& dataFolder)
    {
        switch (code.unicode()) {
        case u'D':
            return dataFolder + QLatin1Char('/');
        case u'K':
            return kRecordsPart;
        case u'E':
            return kExamDataPart;
        case u'M':
            return QString();
        default:
            return std::nullopt;
        }
    }

    UpdateListReading damaged(ListDamage damage, qsizetype line)
    {
        return { {}, UpdateListFault { damage, int(line) } };
    }

} // namespace

QString serverBankVersion(const QString& reply)
{
    const QStringList lines = plat::splitLines(reply);
    const QString first = lines.isEmpty() ? QString() : plat::trimSpaces(lines.first());
    // Compared as text, unpadded: a year alone is a prefix of every stamp of that year and so
    // never newer than one of them.
    if (!first.startsWith(QStringLiteral("20")))
        return {};
    return first.left(12);
}

bool isNewerVersion(const QString& server, const QString& installed)
{
    return QString::compare(server, installed, Qt::CaseSensitive) > 0;
}

UpdateCheck judgeUpdateReply(const QString& reply, const QString& installed)
{
    const QString server = serverBankVersion(reply);
    if (server.isEmpty())
        return UpdateCheck::Failed;
    return isNewerVersion(server, installed) ? UpdateCheck::Newer : UpdateCheck::UpToDate;
}

QString UpdateListEntry::localName() const
{
    return name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".mxy");
}

QString UpdateListEntry::serverName() const
{
    const QString stem = name.contains(QLatin1Char('.')) ? name.left(name.size() - 4) : name;
    return stem + QStringLiteral(".rar");
}

bool isListedFileName(const QString& name)
{
    const UpdateListEntry entry { {}, {}, name };
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(u'/') && !name.contains(u'\\') && plat::isTextLine(name)
        && QFile::encodeName(entry.localName()).size() <= kMaxListedNameBytes;
}

bool isUpdateStamp(const QString& stamp)
{
    if (stamp.size() != 12
        || !std::all_of(stamp.begin(), stamp.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    // Date and time apart: a local time that a clock change skips is still a stamp.
    return QDate::fromString(stamp.left(8), QStringLiteral("yyyyMMdd")).isValid()
        && QTime::fromString(stamp.mid(8), QStringLiteral("HHmm")).isValid();
}

UpdateListReading readUpdateList(const QStringList& lines, const QString& dataFolder,
    const std::function<bool(const QString& relativePath)>& isOwned)
{
    if (lines.size() > kMaxUpdateListLines)
        return damaged(ListDamage::TooManyLines, lines.size());
    if (lines.isEmpty())
        return damaged(ListDamage::NotAVersion, 1);
    UpdateListReading reading;
    QString folder; // the program folder until a line names another
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (!plat::isTextLine(lines.at(n)))
            return damaged(ListDamage::NotText, n + 1);
        const QString line = plat::trimSpaces(lines.at(n));
        if (n == 0) {
            // The version the check compared; what follows it is not read.
            if (!isUpdateStamp(serverBankVersion(line)))
                return damaged(ListDamage::NotAVersion, 1);
            continue;
        }
        if (line.startsWith(QStringLiteral("20")) || line.size() <= 18)
            continue;
        if (const std::optional<QString> named = folderOfCode(line.front(), dataFolder))
            folder = *named;
        UpdateListEntry entry { folder, line.mid(1, 12), line.mid(13) };
        if (!isListedFileName(entry.name))
            return damaged(ListDamage::FileName, n + 1);
        if (isOwned && isOwned(entry.folderPart + entry.localName()))
            return damaged(ListDamage::OwnedName, n + 1);
        reading.entries.push_back(std::move(entry));
    }
    return reading;
}

QString damagedListText(const UpdateListFault& fault)
{
    return QStringLiteral("更新列表已损坏（%1），未下载任何文件，题库保持原样。请稍后再试。")
        .arg(QString::fromUtf16(textOf(fault.damage).learner).arg(fault.line));
}

QString updateResultText(const UpdateOutcome& outcome)
{
    QString text = QStringLiteral("已更新%1/%2文件。请重新打开软件！")
                       .arg(outcome.successful)
                       .arg(outcome.attempted);
    if (!outcome.refused.isEmpty())
        text += QStringLiteral("\r\n\r\n以下文件收到的内容不完整、过大或不是该类文件，未替换，"
                               "原文件保留，下次更新时重新下载：\r\n")
            + outcome.refused.join(QStringLiteral("\r\n"));
    if (!outcome.failed.isEmpty())
        text += QStringLiteral(
                    "\r\n\r\n以下文件未能完整下载，未替换，原文件保留，下次更新时重新下载：\r\n")
            + outcome.failed.join(QStringLiteral("\r\n"));
    if (!outcome.blocked.isEmpty())
        text
            += QStringLiteral("\r\n\r\n以下文件的名称已被文件夹、链接或其他不是普通文件的项目占用，"
                              "未下载，原样保留：\r\n")
            + outcome.blocked.join(QStringLiteral("\r\n"));
    if (outcome.outOfTime)
        text += QStringLiteral("\r\n\r\n更新已到时限，未下载完的文件留待下次更新。");
    if (!outcome.heldBack.isEmpty())
        text += QStringLiteral("\r\n\r\n以下文件要与上面未替换的步骤文件一起使用，也未替换，"
                               "原文件保留，下次更新时重新下载：\r\n")
            + outcome.heldBack.join(QStringLiteral("\r\n"));
    if (outcome.folderLost)
        text += QStringLiteral("\r\n\r\n本程序运行期间，记录文件夹（ksdata）被删除或替换了，"
                               "更新已停止，以下文件没有写入，原文件保留：\r\n")
            + outcome.notWritten.join(QStringLiteral("\r\n"));
    return text;
}

QString notFetchedText(const plat::HttpOutcome& outcome)
{
    using Ending = plat::HttpOutcome::Ending;
    using Fault = plat::HttpOutcome::Fault;
    switch (outcome.ending) {
    case Ending::NoReply:
    case Ending::TimedOut:
        if (!outcome.connected)
            return QStringLiteral("未能连接服务器");
        return outcome.ending == Ending::NoReply
            ? QStringLiteral("服务器未答复")
            : QStringLiteral("下载超时，已收到%1字节").arg(outcome.received);
    case Ending::Redirect:
        return outcome.location.isEmpty()
            ? QStringLiteral("服务器转向未指明的地址，未跟随")
            : QStringLiteral("服务器转向%1，未跟随").arg(outcome.location);
    case Ending::Status:
        return outcome.status == 304
            ? QStringLiteral("服务器答复未修改（304），未发送文件")
            : QStringLiteral("服务器答复%1，未发送整个文件").arg(outcome.status);
    case Ending::NotHttp:
        return QStringLiteral("服务器的答复不是HTTP答复");
    case Ending::NotStored:
        return QStringLiteral("文件无法写入");
    case Ending::NotAccepted:
        return QStringLiteral("收到的内容不是该类文件");
    case Ending::BadReply:
        switch (outcome.fault) {
        case Fault::Unreadable:
            return QStringLiteral("服务器的答复格式有误，无法读取");
        case Fault::Coded:
            return QStringLiteral("服务器发来的内容是压缩过的，不能直接使用");
        case Fault::NoStatedEnd:
            return QStringLiteral("服务器未说明文件的长度，无法确认文件完整");
        case Fault::Cut:
            return QStringLiteral("文件没有下载完整，只收到%1字节").arg(outcome.received);
        case Fault::TooLarge:
            return QStringLiteral("文件超过了允许的大小");
        case Fault::Empty:
            return QStringLiteral("服务器发来的文件是空的");
        case Fault::None:
            break;
        }
        return QStringLiteral("收到的内容不完整、过大或不是该类文件");
    case Ending::Whole:
        break;
    }
    return QStringLiteral("未能连接服务器或服务器未答复");
}

QString updatingText(const QDateTime& latestEnd)
{
    return QStringLiteral("正在更新，最迟%1结束。")
        .arg(latestEnd.toString(QStringLiteral("HH:mm:ss")));
}

bool isProgramFile(const QString& localName, const QString& programName)
{
    QString own = programName + QStringLiteral(".exe");
    own.replace(QStringLiteral(".exe.exe"), QStringLiteral(".exe"), Qt::CaseInsensitive);
    return localName.compare(own, Qt::CaseInsensitive) == 0;
}

bool needsDownload(const QString& localStamp, const QString& serverStamp)
{
    return QString::compare(localStamp, serverStamp, Qt::CaseSensitive) < 0;
}

QString localFileStamp(const QString& path)
{
    const QFileInfo info(plat::resolvePath(path));
    if (!info.isFile())
        return kMissingFileStamp;
    return info.lastModified().toLocalTime().toString(QStringLiteral("yyyyMMddHHmm"));
}

QString dataFolderName(const QString& skinPath, const QString& programDir)
{
    QString name = plat::toNativeSeparators(skinPath);
    const QString dir = plat::toNativeSeparators(programDir);
    if (name.startsWith(dir))
        name.remove(0, dir.size());
    name.remove(QLatin1Char('/'));
    return name;
}

namespace {
    // What a downloaded file is, by its folder and name, for the check it must pass before it
    // replaces its local copy: each is read by the reader the program reads it with.
    enum class FileKind {
        StepFile, // the steps of a unit or a set: step records
        QuestionList, // a unit's or a set's questions, as the launch reads them
        AnswerFile, // the answer texts, as the exercises read them
        ModuleNumber, // the module-number file: this module's number
        Text, // the data folder's other small files (the paper file, the vendor's entries)
        HelpPage, // a help page, as the help panel shows it
        Picture, // a step, skin or interface picture, a cursor: it decodes
        LearnerRecord, // readable as the record it replaces
        Advert, // the home screen's advert, as the home window reads it
        MenuFile, // sMenu.sys, as the context menus read it
        ModuleValues, // ver.txt: the module's own values
        Other, // no reader of the program's own: the whole reply is all that is checked
    };
    struct Kind {
        FileKind kind = FileKind::Other;
        int unit = -1; // a unit's question list: its unit; -1 for a set's
    };

    bool sameName(const QString& a, const QString& b)
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }

    // Pictures are read by their content; these names say what they are whatever the folder.
    bool hasPictureSuffix(const QString& name)
    {
        const QString suffix = QFileInfo(name).suffix();
        for (const char* picture : { "bmp", "gif", "jpg", "jpeg", "png", "ico", "cur" })
            if (sameName(suffix, QLatin1String(picture)))
                return true;
        return false;
    }

    // A file of the module data folder, named `stem` & ".mxy".
    Kind kindInDataFolder(const QString& stem, const records::DataDir& data)
    {
        const auto stemOf = [](const QString& path) { return QFileInfo(path).completeBaseName(); };
        if (sameName(stem, stepengine::kAnswerFileName))
            return { FileKind::AnswerFile };
        if (sameName(stem, stemOf(records::ModuleNumberFile(data))))
            return { FileKind::ModuleNumber };
        for (const QString& small : { records::PaperFile(data), records::FirstRunMarkerFile(data),
                 records::ProductInfoFile(data) })
            if (sameName(stem, stemOf(small)))
                return { FileKind::Text };
        for (int n = 0; n < records::kHelpPages; ++n)
            if (sameName(stem, stemOf(records::HelpPageFile(data, n))))
                return { FileKind::HelpPage };
        const int wholeUnit = core::codeOf(core::StudyMode::WholeUnit);
        for (int n = 0; n < 50; ++n) {
            // Only a unit's own pair is launched as it stands: every other slot is built anew
            // from the units' files before its exercise starts.
            const int unit
                = n >= wholeUnit && n < wholeUnit + records::kMaxUnits ? n - wholeUnit : -1;
            if (sameName(stem, stepengine::stepFileName(n, 0)))
                return { FileKind::StepFile, unit };
            if (sameName(stem, stepengine::questionFileName(n, 0)))
                return { FileKind::QuestionList, unit };
        }
        return { FileKind::Picture }; // every other file there is a picture of a step or the skin
    }

    plat::Status refuse(const QString& why)
    {
        return plat::Status::failure(plat::err::TypeMismatch, why);
    }

    QStringList linesOf(const QByteArray& body) { return plat::splitLines(plat::decodeGbk(body)); }

    // A check that takes what the program's own reader `usable` takes, and refuses the rest
    // saying `why`.
    template <typename Usable>
    std::function<plat::Status(const QByteArray&)> acceptWhen(Usable usable, const QString& why)
    {
        return [usable = std::move(usable), why](
                   const QByteArray& body) { return usable(body) ? plat::Status() : refuse(why); };
    }

    plat::Status textLines(const QByteArray& body)
    {
        if (plat::isAllTextLines(linesOf(body)))
            return {};
        return refuse(QStringLiteral("not text in the code page"));
    }

    // The first menu a step file's lines open that the menu file's lines give no choice for.
    std::optional<menus::StepMenu> unansweredMenu(
        const QStringList& menuLines, const QStringList& stepLines)
    {
        for (const QString& line : stepLines)
            if (const auto opened = menus::menuOpenedBy(stepengine::StepRecord(line));
                opened && !menus::menuFileAnswers(menuLines, *opened))
                return opened;
        return std::nullopt;
    }

    plat::Status refuseMenu(const menus::StepMenu& missing)
    {
        return refuse(QStringLiteral("no choice in sMenu.sys for menu code %1 that a unit's step "
                                     "opens (menu %2%3)")
                          .arg(missing.judged)
                          .arg(missing.familyDigit)
                          .arg(missing.menuDigit));
    }

    // What the checks compare with: the installed module, as the files fetched before in the
    // same update leave it.
    struct Installed {
        int16_t moduleNo = 0;
        ModuleValues values {};
        // A unit's question count as the home screen reads it from the paper file now (an
        // earlier file of the same list may have replaced it); 1 when it does not say.
        std::function<int(int unit)> unitSize {};
        // The number of units the paper file declares now.
        std::function<int()> unitCount {};
        // The other file of a unit's pair as its launch will read it: the question list held
        // back for its step file in this update, else the one on disk; nothing when there is
        // none to read.
        std::function<std::optional<QByteArray>(int unit)> questionList {};
        std::function<std::optional<QByteArray>(int unit)> stepFile {};
        // Asks `holds` of the lines of each unit step file on disk, one file at a time (each
        // may be as large as a data file), until one does not hold; whether all did.
        std::function<bool(const std::function<bool(const QStringList&)>& holds)> unitStepFiles {};
        // sMenu.sys's lines as the unit step files will open their menus from it: the installed
        // one, or nothing when one comes in this update (it is judged against them) or none is
        // there.
        std::function<std::optional<QStringList>()> menuFile {};
    };

    // What a file of `kind` at `localPath` must be to replace its local copy: within its kind's
    // size and readable as its kind.
    plat::DownloadCheck checkOf(
        const Kind& kind, const QString& localPath, const Installed& installed)
    {
        plat::DownloadCheck check { records::maxBytesOf(localPath), {} };
        switch (kind.kind) {
        case FileKind::StepFile: {
            // A unit's steps are launched against its question list: every step line the list
            // names must be there, as the launch asks.
            const std::optional<QByteArray> list
                = kind.unit >= 0 ? installed.questionList(kind.unit) : std::nullopt;
            const int needed = kind.unit >= 0 ? installed.unitSize(kind.unit) : 0;
            const std::optional<QStringList> menu
                = kind.unit >= 0 ? installed.menuFile() : std::nullopt;
            check.accept = [list, needed, menu](const QByteArray& body) {
                if (!stepengine::isStepFile(linesOf(body)))
                    return refuse(QStringLiteral("not a whole step file"));
                // Its context menus open from the menu file it will be used with.
                if (const auto missing = menu ? unansweredMenu(*menu, linesOf(body)) : std::nullopt)
                    return refuseMenu(*missing);
                if (!list)
                    return plat::Status();
                const stepengine::SetFilesHeld held
                    = stepengine::setFilesHeld(linesOf(*list), body, needed);
                if (!held.stepsHeld())
                    return refuse(QStringLiteral("%1 of the %2 step lines its question list names")
                                      .arg(held.stepFileLines)
                                      .arg(held.scan.stepLines));
                return plat::Status();
            };
            break;
        }
        case FileKind::QuestionList: {
            const int needed = kind.unit >= 0 ? installed.unitSize(kind.unit) : 1;
            const std::optional<QByteArray> steps
                = kind.unit >= 0 ? installed.stepFile(kind.unit) : std::nullopt;
            check.accept = [needed, steps](const QByteArray& body) {
                const QStringList lines = linesOf(body);
                if (!plat::isAllTextLines(lines) || !plat::endsAtLineEnd(body))
                    return refuse(QStringLiteral("not whole lines of text"));
                const stepengine::SetFilesHeld held
                    = stepengine::setFilesHeld(lines, steps.value_or(QByteArray()), needed);
                if (!held.questionsHeld())
                    return refuse(QStringLiteral("%1 of the %2 questions the unit has")
                                      .arg(held.scan.questions)
                                      .arg(needed));
                if (steps && !held.stepsHeld())
                    return refuse(QStringLiteral("names %1 step lines, its step file holds %2")
                                      .arg(held.scan.stepLines)
                                      .arg(held.stepFileLines));
                return plat::Status();
            };
            break;
        }
        case FileKind::AnswerFile:
            check.accept = acceptWhen(
                &stepengine::isAnswerFile, QStringLiteral("not whole lines of answer text"));
            break;
        case FileKind::ModuleNumber:
            check.accept = [moduleNo = installed.moduleNo](const QByteArray& body) {
                const QStringList lines = linesOf(body);
                if (plat::isAllTextLines(lines) && records::isModuleNumberOf(lines, moduleNo))
                    return plat::Status();
                return refuse(QStringLiteral("not the number of module %1").arg(moduleNo));
            };
            break;
        case FileKind::Text:
            check.accept = textLines;
            break;
        case FileKind::HelpPage:
            check.accept
                = acceptWhen(&plat::HtmlView::isWholePage, QStringLiteral("not a whole page"));
            break;
        case FileKind::Picture:
            check.accept = [](const QByteArray& body) {
                const plat::Result<plat::Picture> picture = plat::decodePicture(body);
                if (picture.ok())
                    return plat::Status();
                return refuse(
                    QStringLiteral("not a picture that decodes: ") + picture.error().description);
            };
            break;
        case FileKind::LearnerRecord:
            check.accept = acceptWhen(
                [localPath](
                    const QByteArray& body) { return !records::io::isDamaged(localPath, body); },
                QStringLiteral("not readable as the learner record it would replace"));
            break;
        case FileKind::Advert:
            check.accept = acceptWhen(
                [](const QByteArray& body) { return records::isAdvert(linesOf(body)); },
                QStringLiteral("not an advert"));
            break;
        case FileKind::MenuFile:
            check.accept = [stepFiles = installed.unitStepFiles](const QByteArray& body) {
                if (!menus::isMenuFile(body))
                    return refuse(QStringLiteral("not whole CR LF lines of menu text"));
                const QStringList menuLines = linesOf(body);
                std::optional<menus::StepMenu> missing;
                stepFiles([&](const QStringList& steps) {
                    missing = unansweredMenu(menuLines, steps);
                    return !missing;
                });
                return missing ? refuseMenu(*missing) : plat::Status();
            };
            break;
        case FileKind::ModuleValues:
            check.accept = [own = installed.values, units = installed.unitCount](
                               const QByteArray& body) {
                const QStringList lines = linesOf(body);
                const std::optional<VerContents> ver
                    = plat::isAllTextLines(lines) ? verContentsOf(lines) : std::nullopt;
                if (!ver || ver->values.number != own.number || ver->values.name != own.name
                    || !sameName(ver->values.dataFolder, own.dataFolder)
                    || ver->values.shortName.isEmpty())
                    return refuse(QStringLiteral("not the values of module %1 (%2, folder %3)")
                                      .arg(own.number.value_or(0))
                                      .arg(own.name, own.dataFolder));
                // The home window names every unit the paper file declares by its line (a
                // line the file lacks would leave a default that is no name).
                const int count = std::min(units(), kUnitNameCount);
                for (int unit = 0; unit < count; ++unit)
                    if (lines.size() <= kFirstUnitNameLine + unit
                        || ver->unitNames[static_cast<size_t>(unit)].isEmpty())
                        return refuse(
                            QStringLiteral("no name for unit %1 of %2").arg(unit + 1).arg(count));
                return plat::Status();
            };
            break;
        case FileKind::Other:
            break;
        }
        return check;
    }

    // The kind of a listed file at `localPath`, in the records folder `recordsDir` or the module
    // data folder `data` ("tx/" under the program folder: `dataFolderPart`) or elsewhere.
    Kind kindOf(const UpdateListEntry& entry, const QString& localPath,
        const records::RecordsDir& recordsDir, const QString& dataFolderPart,
        const records::DataDir& data)
    {
        const QString name = entry.localName();
        if (entry.folderPart == kRecordsPart) {
            if (sameName(localPath, records::AdvertFile(recordsDir)))
                return { FileKind::Advert };
            return { records::io::isLearnerRecord(localPath) ? FileKind::LearnerRecord
                                                             : FileKind::Other };
        }
        if (entry.folderPart.isEmpty() && sameName(name, menus::kMenuFileName))
            return { FileKind::MenuFile };
        if (entry.folderPart.isEmpty() && sameName(name, kVerFileName))
            return { FileKind::ModuleValues };
        if (hasPictureSuffix(name))
            return { FileKind::Picture };
        if (!name.endsWith(QStringLiteral(".mxy"), Qt::CaseInsensitive))
            return { FileKind::Other };
        if (entry.folderPart == dataFolderPart)
            return kindInDataFolder(QFileInfo(name).completeBaseName(), data);
        return { entry.folderPart == kExamDataPart ? FileKind::Picture : FileKind::Other };
    }
}

BankUpdater::BankUpdater(core::AppState& state, plat::Http& http, QString programDir,
    QString programName, QString baseUrl, UpdateLimits limits)
    : state(state)
    , http(http)
    , programDir(std::move(programDir))
    , programName(std::move(programName))
    , baseUrl(std::move(baseUrl))
    , limits(limits)
{
}

QString BankUpdater::programPath(const QString& relative) const
{
    return plat::toNativeSeparators(programDir + QLatin1Char('/') + relative);
}

QString BankUpdater::fileBase() const
{
    return baseUrl + QStringLiteral("/up/plmrx/") + state.ModuleName + QLatin1Char('/');
}

QString BankUpdater::listUrl() const
{
    return fileBase() + dataFolderName(state.SkinPath, programDir) + QStringLiteral("/288895.txt");
}

QString BankUpdater::advertUrl() const
{
    return baseUrl + QStringLiteral("/up/ad/") + state.ProductInfo[12]
        + QStringLiteral("/170100.rar");
}

QString BankUpdater::listCopyPath() const
{
    return records::UpdateListCopyFile(records::RecordsDir::in(programDir));
}

QString BankUpdater::bankVersionPath() const
{
    return records::BankVersionFile(records::DataDir { state.SkinPath });
}

QString BankUpdater::runFilePath() const { return programPath(QStringLiteral("uprun.dll")); }

QString BankUpdater::advertPath() const
{
    return records::AdvertFile(records::RecordsDir::in(programDir));
}

BankUpdater::Fetched BankUpdater::download(const QString& url, const QString& path, int timeoutMs,
    const core::ErrorSite& site, const plat::DownloadCheck& check, plat::Error* refusal,
    QString* notFetched) const
{
    using Ending = plat::HttpOutcome::Ending;
    // What has the name without being a plain file is kept aside whole, never written through.
    if (!records::io::freeName(path, site)) {
        if (!core::recordsFolderHeld(state))
            return Fetched::FolderLost;
        if (notFetched)
            *notFetched = notFetchedText({ Ending::NotStored });
        return Fetched::Failed;
    }
    // The lock is asked again just before the file replaces its copy: a folder lost while the
    // reply came may be another copy's now.
    plat::DownloadCheck held = check;
    held.accept = [this, accept = check.accept](const QByteArray& body) {
        if (const plat::Status lock = core::recordsFolderHeld(state); !lock)
            return lock;
        return accept ? accept(body) : plat::Status();
    };
    plat::HttpOutcome ended;
    const plat::Status got = http.download(QUrl(url), path, timeoutMs, held, &ended);
    if (got.ok())
        return Fetched::Arrived;
    if (!core::recordsFolderHeld(state)) {
        site.fail(got.error().number,
            path + QStringLiteral(": not written, the records folder was lost: ")
                + got.error().description);
        return Fetched::FolderLost;
    }
    // A reply that came and was not taken is a refusal; every other end is said with its
    // reason: no reply, a time limit, a status, a redirect, not HTTP, not written.
    if (ended.ending != Ending::BadReply && ended.ending != Ending::NotAccepted) {
        site.fail(got.error().number,
            path + QStringLiteral(": not fetched, the old file stays: ") + got.error().description);
        if (notFetched)
            *notFetched = notFetchedText(ended);
        return Fetched::Failed;
    }
    const plat::Error refused { got.error().number,
        path + QStringLiteral(": the download was refused, the old file stays: ")
            + got.error().description };
    if (refusal)
        *refusal = refused;
    else
        site.fail(refused);
    return Fetched::Refused;
}

void BankUpdater::fetchAdvert()
{
    if (baseUrl.isEmpty())
        return;
    download(advertUrl(), advertPath(), limits.advertMs, core::ErrorSite(state, kLoadTag),
        checkOf({ FileKind::Advert }, advertPath(), {}));
}

UpdateCheck BankUpdater::check()
{
    if (baseUrl.isEmpty())
        return UpdateCheck::Failed;
    const QString reply = getHtmlStr(state, http, listUrl(), limits.listMs);
    return judgeUpdateReply(reply, state.BankVersion);
}

BankUpdater::ListFetch BankUpdater::fetchListCopy()
{
    // An old copy must not stand in for the list just checked: it would name the wrong files
    // and become the bank version. The list is held and read before its copy is written, so
    // a damaged one writes nothing.
    list.reset();
    const core::ErrorSite site(state, kTag);
    std::optional<FetchedList> arrived;
    std::optional<UpdateListFault> fault;
    const QString dataFolder = dataFolderName(state.SkinPath, programDir);
    const plat::DownloadCheck whole { records::maxBytesOf(listCopyPath()),
        [&](const QByteArray& body) {
            UpdateListReading reading = readUpdateList(
                plat::splitLines(plat::decodeGbk(body)), dataFolder, [this](const QString& file) {
                    return records::isOwnedFile(programPath(file),
                        records::RecordsDir::in(programDir), records::DataDir { state.SkinPath });
                });
            if ((fault = reading.fault))
                return plat::Status::failure(
                    plat::err::TypeMismatch, QStringLiteral("the update list is damaged"));
            arrived = FetchedList { body, std::move(reading.entries) };
            return plat::Status();
        } };
    plat::Error refusal;
    const Fetched fetched
        = download(listUrl(), listCopyPath(), limits.downloadMs, site, whole, &refusal);
    if (fault) {
        site.fail(plat::err::TypeMismatch,
            QStringLiteral("The update list is damaged (line %1: %2); nothing was fetched")
                .arg(fault->line)
                .arg(QLatin1String(textOf(fault->damage).log)));
        return { false, fault };
    }
    if (fetched == Fetched::Refused)
        site.fail(refusal);
    // A list that holds but was not written (its copy could not be replaced) is not believed.
    if (fetched != Fetched::Arrived)
        return {};
    list = std::move(arrived);
    return { true, std::nullopt };
}

UpdateOutcome BankUpdater::applyList(const plat::Clock& clock, qint64 endMs)
{
    const auto msLeft = [&] { return endMs - clock.nowMs(); };
    const core::ErrorSite site(state, kTag);
    UpdateOutcome outcome;
    if (!list) {
        site.fail(plat::err::FileIo, QStringLiteral("No update list was fetched"));
        return outcome;
    }

    const records::DataDir data { state.SkinPath };
    const QString dataPart = dataFolderName(state.SkinPath, programDir) + QLatin1Char('/');
    const records::RecordsDir recordsDir = records::RecordsDir::in(programDir);
    const int wholeUnit = core::codeOf(core::StudyMode::WholeUnit);
    const auto dataFile = [&](const QString& stem) { return state.SkinPath + stem + ".mxy"; };
    const auto bytesOf = [](const QString& path) -> std::optional<QByteArray> {
        const plat::Result<QByteArray> bytes = plat::readBytes(plat::resolvePath(path));
        return bytes.ok() ? std::optional(bytes.value()) : std::nullopt;
    };
    // A unit's question list that came whole and fit, held back until its step file of the same
    // update arrives: the launch reads the two together, so they are taken together.
    struct HeldList {
        QByteArray bytes {};
        QString path {};
        QString shown {};
    };
    std::map<int, HeldList> heldLists;
    std::set<int> stepsComing; // units whose step file this update fetches
    bool menuComing = false; // whether it fetches sMenu.sys
    const Installed installed { state.ModuleNo,
        { state.ModuleNo, state.ModuleName, state.ModuleShortName,
            dataFolderName(state.SkinPath, programDir) },
        [&](int unit) {
            const std::optional<QList<int>> sizes = records::readUnitSizes(data, site);
            return sizes && unit < sizes->size() ? sizes->at(unit) : 1;
        },
        [&] { return int(records::readPaperCounts(data, site).unitCount); },
        [&](int unit) -> std::optional<QByteArray> {
            if (const auto held = heldLists.find(unit); held != heldLists.end())
                return held->second.bytes;
            return bytesOf(dataFile(stepengine::questionFileName(wholeUnit + unit, 0)));
        },
        [&](int unit) -> std::optional<QByteArray> {
            // One that comes in this update is judged against the list when it arrives.
            if (stepsComing.contains(unit))
                return std::nullopt;
            return bytesOf(dataFile(stepengine::stepFileName(wholeUnit + unit, 0)));
        },
        [&](const std::function<bool(const QStringList&)>& holds) {
            for (int unit = 0; unit < records::kMaxUnits; ++unit)
                if (const auto steps
                    = bytesOf(dataFile(stepengine::stepFileName(wholeUnit + unit, 0))))
                    if (!holds(linesOf(*steps)))
                        return false;
            return true;
        },
        [&]() -> std::optional<QStringList> {
            if (menuComing)
                return std::nullopt;
            const auto bytes = bytesOf(programPath(menus::kMenuFileName));
            return bytes ? std::optional(linesOf(*bytes)) : std::nullopt;
        } };

    // The files a file's check reads come first: the paper file (unit sizes and count), the
    // question lists, the step files they name, and sMenu.sys, which the step files open, last.
    struct Planned {
        const UpdateListEntry* entry = nullptr;
        Kind kind {};
    };
    const auto rank = [](FileKind k) {
        switch (k) {
        case FileKind::Text:
            return 0;
        case FileKind::QuestionList:
            return 1;
        case FileKind::StepFile:
            return 2;
        case FileKind::MenuFile:
            return 4;
        default:
            return 3;
        }
    };
    std::vector<Planned> plan;
    for (const UpdateListEntry& entry : list->entries) {
        const QString path = programPath(entry.folderPart + entry.localName());
        const Kind kind = kindOf(entry, path, recordsDir, dataPart, data);
        plan.push_back({ &entry, kind });
        if (!needsDownload(localFileStamp(path), entry.stamp))
            continue;
        if (kind.kind == FileKind::StepFile && kind.unit >= 0)
            stepsComing.insert(kind.unit);
        menuComing = menuComing || kind.kind == FileKind::MenuFile;
    }
    std::stable_sort(plan.begin(), plan.end(),
        [&](const Planned& a, const Planned& b) { return rank(a.kind.kind) < rank(b.kind.kind); });

    bool everyFileArrived = true;
    for (const Planned& planned : plan) {
        const UpdateListEntry& entry = *planned.entry;
        const Kind& kind = planned.kind;
        const QString localName = entry.localName();
        QString localPath = programPath(entry.folderPart + localName);
        if (!needsDownload(localFileStamp(localPath), entry.stamp))
            continue;
        const QString shown = QString(entry.folderPart + localName).replace(u'/', u'\\');
        // Nothing more can be written once the records folder is lost.
        if (outcome.folderLost) {
            outcome.notWritten << shown;
            continue;
        }
        if (msLeft() <= 0) {
            everyFileArrived = false;
            outcome.outOfTime = true;
            continue;
        }
        // The running program is never overwritten: its new file waits beside it for the
        // outside updater.
        const bool programFile = isProgramFile(localName, programName);
        if (programFile)
            localPath += QStringLiteral("_bak");

        // A folder, a link or a pipe with a listed name is not the program's file: it stays as
        // it is, and so does the bank version.
        if (const plat::Status plain = plat::plainFileOrNothingAt(plat::resolvePath(localPath));
            !plain) {
            site.fail(plain.error().number,
                plain.error().description + QStringLiteral("; not fetched, left as it is"));
            everyFileArrived = false;
            outcome.blocked << shown;
            continue;
        }

        const QString url = fileBase() + entry.folderPart + entry.serverName();
        const int timeoutMs = int(std::min<qint64>(std::numeric_limits<int>::max(), msLeft()));
        ++outcome.attempted;
        plat::DownloadCheck check = checkOf(kind, localPath, installed);
        const bool holdList = kind.kind == FileKind::QuestionList && kind.unit >= 0
            && stepsComing.contains(kind.unit);
        if (holdList)
            check.accept = [&, accept = check.accept](const QByteArray& body) {
                if (plat::Status fits = accept(body); !fits)
                    return fits;
                heldLists[kind.unit] = { body, localPath, shown };
                return refuse(QStringLiteral("held back for its step file"));
            };
        plat::Error refusal;
        QString why;
        const Fetched fetched = download(url, localPath, timeoutMs, site, check, &refusal, &why);
        if (holdList && heldLists.contains(kind.unit))
            continue; // taken with its step file, or not at all
        if (fetched == Fetched::Refused)
            site.fail(refusal);
        // A unit's step file brings the question list held for it, or leaves it.
        const auto held
            = kind.kind == FileKind::StepFile ? heldLists.find(kind.unit) : heldLists.end();
        if (fetched == Fetched::Arrived && held != heldLists.end()) {
            if (records::io::freeName(held->second.path, site)
                && site.check(plat::writeFileAtomically(held->second.path, held->second.bytes)))
                ++outcome.successful;
            else {
                everyFileArrived = false;
                outcome.folderLost = !core::recordsFolderHeld(state);
                if (outcome.folderLost)
                    outcome.notWritten << held->second.shown;
            }
        } else if (held != heldLists.end()) {
            outcome.heldBack << held->second.shown;
        }
        if (held != heldLists.end())
            heldLists.erase(held);
        if (fetched != Fetched::Arrived) {
            everyFileArrived = false;
            outcome.outOfTime = outcome.outOfTime || msLeft() <= 0;
            if (fetched == Fetched::Refused)
                outcome.refused << shown;
            else if (fetched == Fetched::FolderLost) {
                outcome.folderLost = true;
                outcome.notWritten << shown;
            } else
                outcome.failed << shown + QStringLiteral("（") + why + QStringLiteral("）");
            continue;
        }
        ++outcome.successful;
        if (programFile)
            outcome.programFileFetched = records::io::freeName(runFilePath(), site)
                && site.check(plat::writeLines(runFilePath(), { localPath }));
    }
    // Lists whose step file never came (the time limit, a lost folder) stay as they were.
    for (const auto& [unit, held] : heldLists) {
        everyFileArrived = false;
        (outcome.folderLost ? outcome.notWritten : outcome.heldBack) << held.shown;
    }

    if (!everyFileArrived)
        return outcome;
    outcome.bankVersionReplaced = records::io::freeName(bankVersionPath(), site)
        && site.check(plat::writeFileAtomically(bankVersionPath(), list->bytes));
    return outcome;
}

} // namespace shell
