#include "shell/htmlfetch.h"

#include "core/errorreport.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>

namespace shell {

QString getHtmlStr(core::AppState& state, plat::Http& http, const QString& url, int timeoutMs)
{
    const auto reply = http.get(QUrl(url), std::max(timeoutMs, 0));
    if (reply.ok())
        return plat::trimSpaces(plat::decodeGbk(reply.value().body));
    if (reply.error().number == plat::err::Timeout) {
        // A result, not a failure: nothing is reported, but the run log says why nothing came.
        core::appendRunLog(state, QStringLiteral("getHtmlStr: ") + reply.error().description,
            state.localNow ? state.localNow() : QDateTime());
        return kHtmlTimeoutText;
    }
    // An error page is not the text the caller asked for: the caller gets the empty text, which
    // the update run already treats as "no newer version".
    fail(state, QStringLiteral("getHtmlStr"), reply.error());
    return {};
}

} // namespace shell
