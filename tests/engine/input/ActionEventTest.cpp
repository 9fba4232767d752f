/*
 * Tests the list of handlers behind an input action's notifications: removal by identity, and
 * changes made while a notification is running.
 */
#include "engine/input/ActionEvent.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

TEST(ActionEventTest, RemovesByIdentityTheLatestHandlerAddedUnderIt) {
    ActionEvent event;
    std::string calls;
    const int owner = 0;
    event.add(HandlerId{&owner, 0}, [&](const CallbackContext&) { calls += "a"; });
    event.add(HandlerId{&owner, 1}, [&](const CallbackContext&) { calls += "b"; });
    event.add(HandlerId{&owner, 0}, [&](const CallbackContext&) { calls += "c"; });
    const HandlerId own = event.add([&](const CallbackContext&) { calls += "d"; });
    // Handlers added without an id get a fresh one each time. This empty handler stays registered
    // but adds nothing to the string.
    EXPECT_NE(own, event.add([](const CallbackContext&) {}));
    EXPECT_EQ(event.count(HandlerId{&owner, 0}), 2u);

    // Two handlers share this id and the later one, "c", goes, so "a" still runs first.
    EXPECT_TRUE(event.remove(HandlerId{&owner, 0}));
    EXPECT_TRUE(event.remove(own));
    EXPECT_FALSE(event.remove(HandlerId{&owner, 7}));
    event.invoke({});
    EXPECT_EQ(calls, "ab");
}

TEST(ActionEventTest, ChangesMadeByHandlersCountFromTheNextNotification) {
    ActionEvent event;
    int later = 0;
    // Declared ahead of the handler, which captures it by reference and reads it only once add has
    // filled it in.
    HandlerId self;
    self = event.add([&](const CallbackContext&) {
        // The handler goes on using its captures after removing itself, so the event has to keep
        // the running callable alive until it returns.
        event.remove(self);
        event.add([&](const CallbackContext&) { ++later; });
    });
    event.invoke({});
    EXPECT_EQ(later, 0);
    event.invoke({});
    EXPECT_EQ(later, 1);
    EXPECT_EQ(event.size(), 1u);
}

} // namespace
} // namespace tw
