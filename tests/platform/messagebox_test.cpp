// The standard message box keeps its place: a maximise or full screen a window manager gives it
// is undone to where it stood last in its own size, a place the manager gave it while it was
// still taken for minimised included.

#include "platform/services.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Runs `atBox` inside the box's own modal loop once the box is shown, then closes the box.
void atTheBox(std::function<void(QMessageBox&)> atBox, int tries = 200)
{
    QTimer::singleShot(10, [atBox = std::move(atBox), tries]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            atBox(*box);
            box->reject();
        } else if (tries > 1) {
            atTheBox(std::move(atBox), tries - 1);
        }
    });
}

// Lets the box handle what it was told, the undoing of a grown state included.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Back from a minimise, openbox moved the box while Qt still took it for minimised, so the move
// itself was not noted; a full screen after it was undone to the place from before the
// minimise. The place is noted again as the state changes back. The manager's words of its
// states come as the platform tells them (overrideWindowState), its move as a move.
TEST(MessageBoxPlace, AGrownStateIsUndoneToThePlaceTheBoxCameBackTo)
{
    auto boxes
        = plat::makeRealServices(testsupport::outputDir() + "/messagebox-test.ini").messageBoxes;
    std::optional<QRect> before, cameBackTo, after;
    Qt::WindowStates state {};
    atTheBox([&](QMessageBox& box) {
        settle();
        before = box.geometry();
        box.overrideWindowState(Qt::WindowMinimized);
        // The manager puts it back elsewhere, and only then tells the restore.
        box.move(before->topLeft() + QPoint(37, 23));
        cameBackTo = box.geometry();
        box.overrideWindowState(Qt::WindowNoState);
        settle();
        box.overrideWindowState(Qt::WindowFullScreen);
        settle();
        after = box.geometry();
        state = box.windowState();
    });
    boxes->open({ .text = QStringLiteral("？"), .title = QStringLiteral("随机试卷") });
    ASSERT_TRUE(after) << "no box";
    ASSERT_NE(*cameBackTo, *before);
    EXPECT_EQ(*after, *cameBackTo) << "not back where it came back to";
    EXPECT_EQ(state, Qt::WindowNoState);
}

} // namespace
