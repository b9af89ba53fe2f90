/*
 * Runs a table of nested levels through makesRoom, each row asking whether a place can gain 100
 * pixels of height, and compares the answer with the expected one.
 */
#include "platform/host/ContainerRoom.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace kestrelon::test {
namespace {

constexpr int unbounded = QWIDGETSIZE_MAX;

// From the place of a card, 100 pixels high, up to its window.
TEST(Room, IsSparedByContentOrGrownForWithinEachMaximum) {
    struct Case {
        const char* name;
        QList<RoomLevel> levels;
        bool makesRoom;
    };
    // Read the first three numbers of a level as height, height in use and maximum. The fixed bar
    // spares 21 - 17 = 4 and then 26 - 22 = 4 pixels and is already at its maximum of 26, so 92 of
    // the 100 find no place; the 260 spare pixels outside the bar don't help.
    const Case cases[]{
        {"a column with room to spare", {{300, 150, unbounded}, {400, 200, unbounded}}, true},
        {"each level spares a part", {{200, 160, unbounded}, {400, 340, unbounded}}, true},
        {"a window that grows", {{200, 200, unbounded}, {400, 400, unbounded}}, true},
        {"a maximised window", {{200, 200, unbounded}, {400, 400, 400}}, false},
        {"a bar of fixed height", {{21, 17, unbounded}, {26, 22, 26}, {460, 200, unbounded}}, false},
        {"a bar just tall enough", {{21, 17, unbounded}, {26, 22, 126}, {460, 200, unbounded}}, true},
        {"scrolled content", {{200, 200, unbounded, true}, {100, 100, 100}}, true},
        {"scrolled content of fixed height", {{200, 200, 250, true}, {100, 100, unbounded}}, false},
        {"no levels", {}, false},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(makesRoom(example.levels, 100), example.makesRoom);
    }
}

} // namespace
} // namespace kestrelon::test
