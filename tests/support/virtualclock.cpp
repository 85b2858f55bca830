/*
 * Drives plat timers on a fake clock. Each VirtualTimer keeps an Entry in a list it shares with
 * the clock. Time moves only in advance() or runUntilIdle(), which fire due entries in order of
 * due time and then of arming. holdToTheLimit() stops one millisecond short of a limit and queues
 * the last millisecond on the event loop.
 */
#include "support/virtualclock.h"

#include <algorithm>

namespace testsupport {

struct VirtualClock::Entry {
    std::function<void()> fire;
    bool armed = false;
    // Each firing adds it to due, so an armed timer repeats until stopped.
    int interval = 0;
    qint64 due = 0;
    quint64 serial = 0; // order of arming, breaks ties between equal due times
};

class VirtualTimer : public plat::TimerBackend {
public:
    VirtualTimer(VirtualClock& clock, std::function<void()> fire)
        : clock_(clock)
        , list_(clock.entries_)
    {
        entry_.fire = std::move(fire);
        list_->push_back(&entry_);
    }
    ~VirtualTimer() override
    {
        auto& v = *list_;
        v.erase(std::remove(v.begin(), v.end(), &entry_), v.end());
    }
    void start(int intervalMs) override
    {
        // An interval of 0 or less disarms; start restarts from now, so at 1000 a start(250) is
        // due at 1250.
        entry_.armed = intervalMs > 0;
        entry_.interval = intervalMs;
        entry_.due = clock_.now_ + intervalMs;
        entry_.serial = clock_.nextSerial_++;
    }
    void stop() override { entry_.armed = false; }

private:
    VirtualClock& clock_;
    std::shared_ptr<std::vector<VirtualClock::Entry*>> list_;
    VirtualClock::Entry entry_;
};

VirtualClock::VirtualClock()
    : entries_(std::make_shared<std::vector<Entry*>>())
{
}

VirtualClock::~VirtualClock() = default;

std::unique_ptr<plat::TimerBackend> VirtualClock::createTimer(std::function<void()> fire)
{
    return std::make_unique<VirtualTimer>(*this, std::move(fire));
}

void VirtualClock::advance(qint64 ms)
{
    // The end is fixed at the start, so a timer armed by a handler still fires here if it falls
    // due by then.
    const qint64 end = now_ + ms;
    for (;;) {
        Entry* next = nullptr;
        // Rescanned every round, because a handler may add, remove or re-arm timers.
        for (Entry* e : *entries_) {
            if (!e->armed || e->due > end)
                continue;
            if (!next || e->due < next->due || (e->due == next->due && e->serial < next->serial))
                next = e;
        }
        if (!next)
            break;
        // Time jumps to the due time, so a handler sees now equal to its due time.
        now_ = next->due;
        // Re-arm before firing, so a handler that stops its own timer wins.
        next->due += next->interval;
        // A fresh serial puts it behind others due at the same time; a 100 ms timer advanced 250
        // from 0 fires at 100 and 200, and time ends at 250.
        next->serial = nextSerial_++;
        auto fire = next->fire; // the handler may destroy the timer
        fire();
    }
    // A handler's own wait may have moved time past `end` (a network wait held to its limit
    // while the tick that began it runs): time never goes back.
    now_ = std::max(now_, end);
}

qint64 VirtualClock::runUntilIdle(qint64 limitMs)
{
    const qint64 start = now_;
    // Armed timers repeat, so a periodic one keeps this going until limitMs; the result is the
    // time that passed.
    while (armedCount() > 0 && now_ - start < limitMs) {
        qint64 nextDue = -1;
        for (Entry* e : *entries_)
            if (e->armed && (nextDue < 0 || e->due < nextDue))
                nextDue = e->due;
        // Goes to the earliest due time, capped at the limit: from 0 with a limit of 1000 and a
        // timer due at 300, it advances 300.
        advance(std::min(nextDue, start + limitMs) - now_);
    }
    return now_ - start;
}

std::optional<qint64> VirtualClock::nextDueMs() const
{
    std::optional<qint64> next;
    for (const Entry* e : *entries_)
        if (e->armed && (!next || e->due < *next))
            next = e->due;
    return next;
}

int VirtualClock::armedCount() const
{
    return int(
        std::count_if(entries_->begin(), entries_->end(), [](Entry* e) { return e->armed; }));
}

bool holdToTheLimit(
    VirtualClock& clock, qint64 limitMs, QObject& context, std::function<void()> letThrough)
{
    clock.advance(limitMs - 1);
    // True when a timer falls due exactly at the limit: with a limit of 5000, time stops at 4999
    // and a timer due at 5000 gives true.
    const bool dueAtTheLimit = clock.nextDueMs() == clock.nowMs() + 1;
    // The last millisecond runs on a later pass of the loop, and letThrough on the pass after
    // that, so code waiting in the loop sees the limit before anything gets through.
    QMetaObject::invokeMethod(
        &context,
        [&clock, &context, through = std::move(letThrough)] {
            clock.advance(1);
            QMetaObject::invokeMethod(&context, through, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return dueAtTheLimit;
}

} // namespace testsupport
