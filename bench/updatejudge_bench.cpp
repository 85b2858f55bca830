// The update of 500 files of the sample module, from the list to the written change, with many of
// its files refused by the judgement: every file of the data folder is listed as newer, and one
// picture in five comes as bytes that do not load, which the steps that show it cannot take.
// The transfer is a table in memory and takes no kind check but the list's, so those pictures
// reach the judgement of the bank they would leave; what is timed is the judgement and the
// staging and writing around it.

#include "core/appstate.h"
#include "platform/services.h"
#include "platform/text.h"
#include "shell/updater.h"
#include "support/virtualclock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

const QString kSample = QStringLiteral(KSXT_PROGRAM_DIR);
constexpr int kListed = 500;

// Replies from a table, whole at once; only the list's check is asked.
class TableHttp : public plat::Http {
public:
    std::map<QString, QByteArray> files {}; // by the URL's path
    plat::Result<plat::HttpReply> get(const QUrl& url, int) override
    {
        const auto it = files.find(url.path());
        if (it == files.end())
            return plat::Error { plat::err::Network, QStringLiteral("no such file") };
        return plat::HttpReply { 200, it->second };
    }
    plat::Status download(const QUrl& url, const QString& path, int timeoutMs,
        const plat::DownloadCheck& check, plat::HttpOutcome* outcome) override
    {
        const plat::Result<plat::HttpReply> reply = get(url, timeoutMs);
        if (outcome)
            outcome->ending = reply.ok() ? plat::HttpOutcome::Ending::Whole
                                         : plat::HttpOutcome::Ending::NoReply;
        if (!reply.ok())
            return reply.status();
        if (url.path().endsWith(QStringLiteral(".txt")) && check.accept)
            if (plat::Status taken = check.accept(reply.value().body); !taken)
                return taken;
        return plat::writeFileAtomically(path, reply.value().body);
    }
    void send(const QUrl&, int) override { }
};

// The sample module's program folder, copied, and the server's table: the list and every file.
struct Update {
    QTemporaryDir dir {};
    TableHttp http {};
    int refused = 0;
    QString error {};
    explicit Update()
    {
        const QString txcl = kSample + QStringLiteral("/txcl");
        QStringList names = QDir(txcl).entryList(QDir::Files, QDir::Name);
        if (names.size() < kListed) {
            error = QStringLiteral("fewer than %1 files in %2").arg(kListed).arg(txcl);
            return;
        }
        QDirIterator all(kSample, QDir::Files, QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QString from = all.next();
            const QString to = dir.path() + from.mid(kSample.size());
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(from, to);
            QFile(to).setFileTime(
                QDateTime(QDate(2015, 6, 1), QTime(8, 0)), QFileDevice::FileModificationTime);
        }
        QByteArray list = "209901011200\r\n";
        const QString base = QStringLiteral("/up/plmrx/sample/txcl/");
        for (int n = 0; n < kListed; ++n) {
            const QString name = names.at(n);
            QByteArray body = plat::readBytes(txcl + QLatin1Char('/') + name).valueOr({});
            if (n % 5 == 4 && !name.startsWith(QStringLiteral("2888"))) {
                body = "not a picture";
                ++refused;
            }
            list += "D209901011200" + QFileInfo(name).completeBaseName().toLatin1() + "\r\n";
            http.files[base + QFileInfo(name).completeBaseName() + QStringLiteral(".rar")] = body;
        }
        http.files[base + QStringLiteral("288895.txt")] = list;
    }
};

void BM_UpdateOf500FilesManyRefused(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto update = std::make_unique<Update>();
        if (!update->error.isEmpty()) {
            state.SkipWithError(update->error.toStdString().c_str());
            return;
        }
        core::AppState st;
        st.ModuleName = QStringLiteral("sample");
        st.SkinPath = update->dir.path() + QStringLiteral("/txcl/");
        st.errorSink = [](QString, int, QString, QString) {};
        shell::BankUpdater updater(st, update->http, update->dir.path(), QStringLiteral("ksxt"),
            QStringLiteral("http://server"), {});
        testsupport::VirtualClock clock;
        state.ResumeTiming();
        if (!updater.fetchListCopy().written) {
            state.SkipWithError("the list was not taken");
            return;
        }
        const shell::UpdateOutcome outcome = updater.applyList(clock, clock.nowMs() + 3600000);
        state.PauseTiming();
        state.counters["taken"] = outcome.successful;
        state.counters["refused"] = double(outcome.refused.size() + outcome.heldBack.size());
        update.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateOf500FilesManyRefused)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
