#pragma once

// The virtual clock of the tests and benchmarks: timers tick only when the test moves time on.

#include "platform/clock.h"

#include <QDateTime>
#include <QObject>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

// Deterministic time for tests. advance(ms) moves time forward and fires every tick that falls
// due on the way, in order of due time; ticks due at the same moment fire in the order in which
// their timers were armed. A tick handler may arm, stop or advance nothing else: time only
// moves when the test says so; when the test moves it on from inside a tick (a wait that the
// tick began), the tick's own advance ends there, never earlier. The local date and time move
// with it, from a fixed start that a test may set (a date just before midnight, a leap day).
class VirtualClock : public plat::Clock {
public:
    VirtualClock();
    ~VirtualClock() override;
    qint64 nowMs() const override { return now_; }
    QDateTime localNow() const override { return localStart_.addMSecs(now_); }
    void setLocalNow(const QDateTime& t) { localStart_ = t.addMSecs(-now_); }
    std::unique_ptr<plat::TimerBackend> createTimer(std::function<void()> fire) override;

    void advance(qint64 ms);
    // Runs time forward until no timer is armed or `limitMs` has passed; returns the time used.
    qint64 runUntilIdle(qint64 limitMs);
    int armedCount() const;
    // When the next armed timer falls due; nothing when none is armed.
    std::optional<qint64> nextDueMs() const;

private:
    struct Entry;
    friend class VirtualTimer;
    qint64 now_ = 0;
    QDateTime localStart_ { QDate(2024, 3, 5), QTime(9, 30) };
    quint64 nextSerial_ = 0;
    std::shared_ptr<std::vector<Entry*>> entries_;
};

// Holds a network wait that is under way to the last millisecond of its time limit on `clock`,
// for a test of that limit: moves the clock on to one millisecond short of `limitMs` from now and
// tells whether a timer then falls due one millisecond later, at the limit (the wait's own,
// still to pass); then, on a later pass of the wait's event loop, moves the clock on to the
// limit. Should the wait go on past it, `letThrough`, on a pass after that, ends it (answers the
// request), so a limit that does not hold fails its test instead of hanging it. What is still
// queued when `context` goes is dropped.
bool holdToTheLimit(
    VirtualClock& clock, qint64 limitMs, QObject& context, std::function<void()> letThrough);

} // namespace testsupport
