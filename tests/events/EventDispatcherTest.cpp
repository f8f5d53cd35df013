// Delivery rules of the event dispatcher: order, snapshot per dispatch, re-entrancy, failures,
// unregistration by handler and by target, exact static type, and clearing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "events/EventDispatcher.h"
#include "events/InputEvents.h"

namespace Nuvik::EventsService {
namespace {

// Pins down the static EventDispatcher with small events of its own: handlers are registered per
// event type, Raise calls them in order, and many tests record the calls in a shared log and
// compare it whole. The registry outlives a single test, so the fixture empties it before and
// after each one; handlers hold references to locals and to the fixture, which would otherwise
// dangle. Several tests rest on one rule: a dispatch works through the list as it stood when it
// began, and changes made by a handler count from the next raise.
struct PingEvent : IEvent {
    int value = 0;
};
struct PongEvent : IEvent {};

// A base command and a command derived from it, to check that delivery never looks at base classes.
struct TestCommand : IEvent {};
struct TestMoveCommand : TestCommand {};

// Handlers take the event by mutable reference and may write to it, so a const event type does not
// qualify. A type without the IEvent base and the handler interface itself are refused as well.
static_assert(RaisableEvent<PingEvent>);
static_assert(!RaisableEvent<const PingEvent>);
static_assert(!RaisableEvent<int>);
static_assert(!RaisableEvent<IEventHandler<PingEvent>>);

// A listener component in the way the game's parts register: member functions bound to this.
struct Listener {
    explicit Listener(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void HandlePingEvent(PingEvent& evt) { log.push_back(name + ":" + std::to_string(evt.value)); }
    void HandlePing() { log.push_back(name); }
    void HandlePingConst(const PingEvent& evt) const {
        // The extra "c" marks the const form: a listener named "c" logs "cc7" for value 7.
        log.push_back(name + "c" + std::to_string(evt.value));
    }

    // A reference to the fixture's log, so several listeners write into one sequence and their
    // order can be compared. The log must outlive the listener.
    std::vector<std::string>& log;
    std::string name;
};

// A handler object of the caller's own, registered through the handler overload.
struct CountingHandler : IEventHandler<PingEvent> {
    void Handle(PingEvent&) override { ++calls; }
    // The handler is its own target: its own address matches, and null does not.
    bool IsTarget(const void* obj) const override { return obj == this; }
    int calls = 0;
};

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { EventDispatcher::RemoveAllHandlers(); }
    void TearDown() override { EventDispatcher::RemoveAllHandlers(); }

    // Registers a handler that appends name to the log.
    EventDispatcher::HandlerPtr<PingEvent> Logging(const void* target, std::string name) {
        // The target serves only as an identity, so tests may pass the address of a plain int, or
        // null. The name is copied into the callback, but this is captured as a pointer, so the
        // handler must not outlive the fixture.
        return EventDispatcher::RegisterEventHandler<PingEvent>(target,
                                                                [this, name] { log.push_back(name); });
    }

    void RaisePing(int value = 0) {
        // The event is local, so anything a handler writes to it is lost on return. A test that
        // needs the result raises an event of its own.
        PingEvent evt;
        evt.value = value;
        EventDispatcher::Raise(evt);
    }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(EventDispatcherTest, RaiseWithNoListDoesNothing) {
    RaisePing();
    EventDispatcher::Raise(PongEvent{});
    // Raising must not create a list as a side effect.
    EXPECT_FALSE(EventDispatcher::HasHandlerList<PingEvent>());
    EXPECT_EQ(EventDispatcher::HandlerCount<PingEvent>(), 0u);
}

TEST_F(EventDispatcherTest, EveryRegistrationFormIsCalledInRegistrationOrder) {
    Listener a(log, "a"), b(log, "b"), c(log, "c");
    auto counting = std::make_shared<CountingHandler>();
    EventDispatcher::RegisterEventHandler<PingEvent>(&a, &Listener::HandlePingEvent);
    EventDispatcher::RegisterEventHandler<PingEvent>(&b, &Listener::HandlePing);
    EventDispatcher::RegisterEventHandler<PingEvent>(&c, &Listener::HandlePingConst);
    EventDispatcher::RegisterEventHandler<PingEvent>(
        nullptr, [this](PingEvent& e) { log.push_back("lambda:" + std::to_string(e.value)); });
    // This handler writes nothing to the log, so the test proves that it is called once but not
    // its place in the order.
    EventDispatcher::RegisterEventHandler<PingEvent>(counting);

    RaisePing(7);
    EXPECT_EQ(log, (Log{"a:7", "b", "cc7", "lambda:7"}));
    EXPECT_EQ(counting->calls, 1);
}

TEST_F(EventDispatcherTest, HandlerRegisteredDuringDispatchRunsFromTheNextRaise) {
    int late = 0;
    EventDispatcher::RegisterEventHandler<PingEvent>(this, [&] {
        log.push_back("first");
        EventDispatcher::RegisterEventHandler<PingEvent>(nullptr, [&] { ++late; });
    });
    RaisePing();
    EXPECT_EQ(late, 0);
    RaisePing();
    EXPECT_EQ(late, 1);  // the first handler added another one meanwhile
    // The outer handler plus one added by each of the two raises: 1 + 2 = 3. The one added in the
    // second raise has not run yet.
    EXPECT_EQ(EventDispatcher::HandlerCount<PingEvent>(), 3u);
}

TEST_F(EventDispatcherTest, HandlerUnregisteredDuringDispatchIsStillCalledInThatDispatch) {
    int byTarget = 0, byHandler = 0;
    const int targetKey = 0;
    // Declared ahead of the first handler, which captures it by reference, and filled in below. It
    // must be set before the first raise, or the handler would unregister a null pointer.
    EventDispatcher::HandlerPtr<PingEvent> second;
    EventDispatcher::RegisterEventHandler<PingEvent>(this, [&] {
        EventDispatcher::UnregisterEventHandler<PingEvent>(&targetKey);
        EventDispatcher::UnregisterEventHandler<PingEvent>(second);
    });
    EventDispatcher::RegisterEventHandler<PingEvent>(&targetKey, [&] { ++byTarget; });
    second = EventDispatcher::RegisterEventHandler<PingEvent>(nullptr, [&] { ++byHandler; });

    RaisePing();
    EXPECT_EQ(byTarget, 1);
    EXPECT_EQ(byHandler, 1);
    // The first handler runs again and asks to remove what is already gone, which must do nothing;
    // the counts stay at 1.
    RaisePing();
    EXPECT_EQ(byTarget, 1);
    EXPECT_EQ(byHandler, 1);
}

TEST_F(EventDispatcherTest, NestedRaiseOfTheSameTypeDeliversToTheCurrentList) {
    EventDispatcher::RegisterEventHandler<PingEvent>(this, [&](PingEvent& e) {
        log.push_back("outer" + std::to_string(e.value));
        // Only value 0 raises again, which keeps the recursion to one level. The inner raise
        // starts after "added" was registered, so it reaches both handlers, while the outer
        // dispatch still has a list of one and ends without calling it.
        if (e.value == 0) {
            Logging(nullptr, "added");
            RaisePing(1);
        }
    });
    RaisePing(0);
    EXPECT_EQ(log, (Log{"outer0", "outer1", "added"}));
}

TEST_F(EventDispatcherTest, ObjectWithTwoHandlersUnregistersByTargetTwice) {
    // Two separate objects, because only their addresses tell the targets apart; the equal values
    // do not matter.
    const int owner = 0, other = 0;
    Logging(&owner, "o1");
    Logging(&other, "x");
    Logging(&owner, "o2");

    EventDispatcher::UnregisterEventHandler<PingEvent>(&owner);
    RaisePing();
    EXPECT_EQ(log, (Log{"x", "o2"}));  // only the first handler bound to owner went

    EventDispatcher::UnregisterEventHandler<PingEvent>(&owner);
    EventDispatcher::UnregisterEventHandler<PingEvent>(&other);
    log.clear();
    RaisePing();
    EXPECT_TRUE(log.empty());
    // A list emptied by unregistration stays in the registry.
    EXPECT_TRUE(EventDispatcher::HasHandlerList<PingEvent>());
    EXPECT_EQ(EventDispatcher::HandlerCount<PingEvent>(), 0u);
}

TEST_F(EventDispatcherTest, HandlerRegisteredTwiceIsCalledTwiceAndUnregisteredOnceAtATime) {
    auto counting = std::make_shared<CountingHandler>();
    EventDispatcher::RegisterEventHandler<PingEvent>(counting);
    EventDispatcher::RegisterEventHandler<PingEvent>(counting);
    RaisePing();
    EXPECT_EQ(counting->calls, 2);

    // Takes out one of the two equal entries, so the next raise adds a single call: 2 + 1 = 3.
    EventDispatcher::UnregisterEventHandler<PingEvent>(counting);
    RaisePing();
    EXPECT_EQ(counting->calls, 3);
}

TEST_F(EventDispatcherTest, UnregisteringWhatIsNotRegisteredDoesNothing) {
    const int stranger = 0;
    auto counting = std::make_shared<CountingHandler>();
    EventDispatcher::UnregisterEventHandler<PingEvent>(&stranger);
    EventDispatcher::UnregisterEventHandler<PingEvent>(counting);
    // Unregistering a null handler is accepted quietly, whereas registering one throws.
    EventDispatcher::UnregisterEventHandler<PingEvent>(EventDispatcher::HandlerPtr<PingEvent>{});
    // None of the three calls may leave an empty list behind for a type that never had a handler.
    EXPECT_FALSE(EventDispatcher::HasHandlerList<PingEvent>());

    Logging(this, "kept");
    EventDispatcher::UnregisterEventHandler<PingEvent>(&stranger);
    EventDispatcher::UnregisterEventHandler<PongEvent>(this);  // same target, other type
    RaisePing();
    EXPECT_EQ(log, (Log{"kept"}));
}

TEST_F(EventDispatcherTest, ThrowingHandlerEndsTheDispatchAndLeavesTheRegistryAsItWas) {
    // Captured by reference, so the same registered handler can be made to succeed later without
    // touching the registry.
    bool fail = true;
    Logging(nullptr, "before");
    EventDispatcher::RegisterEventHandler<PingEvent>(nullptr, [&] {
        if (fail) throw std::runtime_error("handler failed");
    });
    Logging(nullptr, "after");

    // The exception passes through Raise to the raiser, so the handlers after the failing one are
    // not reached.
    EXPECT_THROW(RaisePing(), std::runtime_error);
    EXPECT_EQ(log, (Log{"before"}));
    // The handler that threw stays registered too.
    EXPECT_EQ(EventDispatcher::HandlerCount<PingEvent>(), 3u);

    fail = false;
    log.clear();
    RaisePing();
    EXPECT_EQ(log, (Log{"before", "after"}));
}

TEST_F(EventDispatcherTest, DeliveryIsByExactStaticType) {
    int baseCalls = 0, derivedCalls = 0;
    EventDispatcher::RegisterEventHandler<TestCommand>(nullptr, [&] { ++baseCalls; });
    EventDispatcher::RegisterEventHandler<TestMoveCommand>(nullptr, [&] { ++derivedCalls; });

    TestMoveCommand move;
    EventDispatcher::Raise(move);  // static type TestMoveCommand
    EXPECT_EQ(baseCalls, 0);
    EXPECT_EQ(derivedCalls, 1);

    // The type is deduced from the reference, so the same object that reached the derived handler
    // above now reaches the base one.
    TestCommand& asBase = move;
    EventDispatcher::Raise(asBase);  // static type TestCommand, whatever the object really is
    // Naming the type explicitly has the same effect on a temporary of the derived type.
    EventDispatcher::Raise<TestCommand>(TestMoveCommand{});
    EXPECT_EQ(baseCalls, 2);
    EXPECT_EQ(derivedCalls, 1);
}

TEST_F(EventDispatcherTest, RemoveAllHandlersOfOneTypeKeepsTheOthers) {
    int pongs = 0;
    Logging(nullptr, "ping");
    EventDispatcher::RegisterEventHandler<PongEvent>(nullptr, [&] { ++pongs; });

    EventDispatcher::RemoveAllHandlers<PingEvent>();
    RaisePing();
    EventDispatcher::Raise(PongEvent{});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(EventDispatcher::HasHandlerList<PingEvent>());
    EXPECT_EQ(pongs, 1);

    EventDispatcher::RemoveAllHandlers();
    EventDispatcher::Raise(PongEvent{});
    EXPECT_EQ(pongs, 1);
    EXPECT_FALSE(EventDispatcher::HasHandlerList<PongEvent>());
}

TEST_F(EventDispatcherTest, ClearingDuringADispatchLetsThatDispatchFinish) {
    // The handler removes its own list, and itself, while it is running. The dispatch must
    // therefore keep the list and its callbacks alive until it ends.
    EventDispatcher::RegisterEventHandler<PingEvent>(nullptr, [] { EventDispatcher::RemoveAllHandlers(); });
    Logging(nullptr, "second");
    RaisePing();
    EXPECT_EQ(log, (Log{"second"}));
    log.clear();
    RaisePing();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatcherTest, ChangesDuringADispatchNeverReachTheListItWalks) {
    // The second handler takes out the first and adds a fourth. Edited in place, the walked list would
    // shift the third into the second's slot (skipping it) and bring the fourth within reach.
    const auto first = Logging(nullptr, "first");
    EventDispatcher::RegisterEventHandler<PingEvent>(nullptr, [&] {
        log.push_back("second");
        EventDispatcher::UnregisterEventHandler<PingEvent>(first);
        Logging(nullptr, "fourth");
    });
    Logging(nullptr, "third");

    RaisePing();
    EXPECT_EQ(log, (Log{"first", "second", "third"}));
    log.clear();
    RaisePing();
    // "fourth" was appended at the end, behind "third". This raise adds another "fourth", which
    // would first run in a later one, and its request to remove "first" again finds nothing.
    EXPECT_EQ(log, (Log{"second", "third", "fourth"}));
}

// Registered for only from a destructor that runs while the whole registry is being emptied.
struct FirstSeenWhileClearingEvent : IEvent {};

TEST_F(EventDispatcherTest, HandlerDestroyedWhileEmptyingTheRegistryMayRegisterANewType) {
    struct RegistersWhenDestroyed {
        explicit RegistersWhenDestroyed(bool& ran) : ran(ran) {}
        ~RegistersWhenDestroyed() {
            // Calls back into the dispatcher while it is being emptied, with a type that has no
            // list yet, so the registry gains an entry in the middle of the clearing.
            EventDispatcher::RegisterEventHandler<FirstSeenWhileClearingEvent>(nullptr, [] {});
            ran = true;
        }
        bool& ran;
    };
    bool ran = false;
    auto guard = std::make_shared<RegistersWhenDestroyed>(ran);
    // The callback holds a copy of the shared pointer, so destroying the handler destroys the
    // guard and runs the destructor above.
    EventDispatcher::RegisterEventHandler<PingEvent>(nullptr, [guard] {});
    guard.reset();  // the registered handler is now its only owner

    EventDispatcher::RemoveAllHandlers();
    EXPECT_TRUE(ran);
    // The type met during the clearing is cleared with the rest: the registry ends empty.
    EXPECT_FALSE(EventDispatcher::HasHandlerList<FirstSeenWhileClearingEvent>());
    EXPECT_FALSE(EventDispatcher::HasHandlerList<PingEvent>());
}

TEST_F(EventDispatcherTest, HandlerWritesAResultTheRaiserReads) {
    EventDispatcher::RegisterEventHandler<ColumnSelectedEvent>(
        this, [](ColumnSelectedEvent& e) { e.SetIsColumnSelected(e.columnId == 2); });
    // The handler selects only column 2, so the same handler must answer yes to the first event
    // and no to the second. Named objects are needed here, since the answers are read from them
    // after the raise.
    ColumnSelectedEvent chosen(2), empty(5);
    EventDispatcher::Raise(chosen);
    EventDispatcher::Raise(empty);
    EXPECT_TRUE(chosen.IsColumnSelected());
    EXPECT_FALSE(empty.IsColumnSelected());
}

TEST_F(EventDispatcherTest, RefusesNullHandlersEmptyCallbacksAndNullOwners) {
    // A typed null pointer, so that the member function overload is the one called. A null target
    // is fine for a plain callback, but a member function needs an object to run on.
    Listener* nobody = nullptr;
    EXPECT_THROW(EventDispatcher::RegisterEventHandler<PingEvent>(EventDispatcher::HandlerPtr<PingEvent>{}),
                 std::invalid_argument);
    // The empty callbacks are spelled out as std::function types to reach both forms, the one
    // without an argument and the one taking the event.
    EXPECT_THROW(EventDispatcher::RegisterEventHandler<PingEvent>(this, std::function<void()>{}),
                 std::invalid_argument);
    EXPECT_THROW(EventDispatcher::RegisterEventHandler<PingEvent>(this, std::function<void(PingEvent&)>{}),
                 std::invalid_argument);
    EXPECT_THROW(EventDispatcher::RegisterEventHandler<PingEvent>(nobody, &Listener::HandlePing),
                 std::invalid_argument);
    // Each refusal comes before anything is stored, so a failed registration leaves no handler
    // behind.
    EXPECT_EQ(EventDispatcher::HandlerCount<PingEvent>(), 0u);
}

// Needs no fixture, because the handlers are built directly and never enter the registry.
TEST(EventHandlers, IsTargetComparesTheBoundObject) {
    const int owner = 0, other = 0;
    SimpleHandler<PingEvent> simple(&owner, [] {});
    GenericHandler<PingEvent> generic(nullptr, [](PingEvent&) {});
    EXPECT_TRUE(simple.IsTarget(&owner));
    EXPECT_FALSE(simple.IsTarget(&other));
    EXPECT_FALSE(simple.IsTarget(nullptr));
    // Null is compared like any other target: a handler bound to null matches null and nothing
    // else.
    EXPECT_TRUE(generic.IsTarget(nullptr));
    EXPECT_FALSE(generic.IsTarget(&owner));
}

}  // namespace
}  // namespace Nuvik::EventsService
