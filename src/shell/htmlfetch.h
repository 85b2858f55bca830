#pragma once

// HTTP text fetch with a time limit, keeping the interface live while it waits.

#include "core/appstate.h"

#include <QString>

#include <cstdint>

namespace plat {
class Http;
}

namespace shell {

// What getHtmlStr returns when the time limit passes. Callers recognise it by its first five
// characters "error".
inline const QString kHtmlTimeoutText = QStringLiteral("error-timeout，网络状况不好，请重试！");

// getHtmlStr(url, limit): a GET of `url`. Returns the body decoded from GBK without leading
// and trailing spaces (line ends and tabs stay); kHtmlTimeoutText when no reply came within
// `timeoutMs` milliseconds (the system's callers give whole seconds: 1 s, 2 s), which is not
// reported but written to the run log with the limit that passed; the empty text after a failure
// (network error or a non-2xx status), which is reported under the tag "getHtmlStr". Window
// events and timers keep running during the wait.
QString getHtmlStr(core::AppState& state, plat::Http& http, const QString& url, int timeoutMs);

} // namespace shell
