/*
 * Pins down how Event behaves: handlers run in the order they were subscribed, every subscription
 * counts on its own, and a raise works with the handlers it found when it began. The fixture holds
 * one Sender and one log shared by the listeners; each handler appends its listener's name and a
 * short word, so comparing the log with a list of strings checks both who ran and in what order.
 * Some handlers change the subscriptions or raise again while a raise is under way, which is how
 * the tests reach the re-entrant cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"

namespace twintilt {
namespace {

struct Args {
    int value = 0;
};

struct Sender : Object {
    Event<Args> OnSomething;
};

struct Listener {
    std::vector<std::string>* log = nullptr;
    std::string name;
    Event<Args>* event = nullptr;
    // Must be set before UnsubscribeOther or SubscribeOther runs, as Make leaves it null.
    Listener* other = nullptr;

    // Logs "-" for a null record, so listener "a" writes "a1" for Args{1} and "a-" for none.
    void Record(Object* /*sender*/, const Args* args) {
        log->push_back(name + (args ? std::to_string(args->value) : "-"));
    }
    void Second(Object* /*sender*/, const Args* /*args*/) { log->push_back(name + "second"); }
    void UnsubscribeOther(Object* /*sender*/, const Args* /*args*/) {
        log->push_back(name + "unsub");
        event->Unsubscribe<&Listener::Record>(other);
    }
    void SubscribeOther(Object* /*sender*/, const Args* /*args*/) {
        log->push_back(name + "sub");
        event->Subscribe<&Listener::Record>(other);
    }
    void UnsubscribeSelf(Object* /*sender*/, const Args* /*args*/) {
        log->push_back(name + "self");
        event->Unsubscribe<&Listener::UnsubscribeSelf>(this);
    }
    // Leaves the event before raising it again; still subscribed, it would be called by its own
    // nested raise and recurse without end. The value 7 would show up in the log if the nested
    // raise reached a Record handler.
    void Reraise(Object* sender, const Args* /*args*/) {
        log->push_back(name + "reraise");
        event->Unsubscribe<&Listener::Reraise>(this);
        const Args inner{7};
        event->Raise(sender, &inner);
    }
};

class EventTest : public ::testing::Test {
protected:
    // The listener only points at the fixture's log and event. Tests subscribe the address of
    // their own variable, so that variable has to stay in place while the event may still call it.
    Listener Make(const std::string& name) {
        Listener listener;
        listener.log = &log;
        listener.name = name;
        listener.event = &sender.OnSomething;
        return listener;
    }
    Sender sender;
    std::vector<std::string> log;
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderAndDuplicatesRunTwice) {
    Listener a = Make("a");
    Listener b = Make("b");
    sender.OnSomething.Subscribe<&Listener::Record>(&a);
    sender.OnSomething.Subscribe<&Listener::Record>(&b);
    sender.OnSomething.Subscribe<&Listener::Record>(&a);
    const Args args{1};
    sender.OnSomething.Raise(&sender, &args);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST_F(EventTest, NullRecordReachesHandlersAndSenderIsPassed) {
    struct Probe : Object {
        Object* seen = nullptr;
        // Starts as a non-null pointer that is never dereferenced, so finding null afterwards
        // proves that Handle ran and was given null.
        const Args* args = reinterpret_cast<const Args*>(1);
        void Handle(Object* s, const Args* a) {
            seen = s;
            args = a;
        }
    } probe;
    sender.OnSomething.Subscribe<&Probe::Handle>(&probe);
    sender.OnSomething.Raise(&sender, nullptr);
    EXPECT_EQ(probe.seen, &sender);
    EXPECT_EQ(probe.args, nullptr);
    EXPECT_NE(dynamic_cast<Sender*>(probe.seen), nullptr);
}

TEST_F(EventTest, UnsubscribeRemovesOneMatchingSubscriptionAndIgnoresStrangers) {
    Listener a = Make("a");
    Listener b = Make("b");
    sender.OnSomething.Subscribe<&Listener::Record>(&a);
    sender.OnSomething.Subscribe<&Listener::Second>(&a);
    sender.OnSomething.Subscribe<&Listener::Record>(&a);
    sender.OnSomething.Unsubscribe<&Listener::Record>(&b);  // another receiver: not a match
    sender.OnSomething.Unsubscribe<&Listener::Record>(&a);  // removes the most recent one
    EXPECT_EQ(sender.OnSomething.CountSubscriptions<&Listener::Record>(&a), 1);
    sender.OnSomething.Raise(&sender, nullptr);
    // The order shows which Record went: had the first been removed instead of the last, "asecond"
    // would come before "a-".
    EXPECT_EQ(log, (std::vector<std::string>{"a-", "asecond"}));
    sender.OnSomething.Unsubscribe<&Listener::Record>(&a);
    // No Record of a is left by now, so this call must change nothing; the count of 1 below is
    // Second.
    sender.OnSomething.Unsubscribe<&Listener::Record>(&a);
    EXPECT_EQ(sender.OnSomething.HandlerCount(), 1u);
}

TEST_F(EventTest, ChangesMadeDuringARaiseApplyToTheNextRaise) {
    Listener a = Make("a");
    Listener b = Make("b");
    Listener c = Make("c");
    a.other = &b;
    c.other = &b;
    sender.OnSomething.Subscribe<&Listener::UnsubscribeOther>(&a);  // removes b, which still runs now
    sender.OnSomething.Subscribe<&Listener::Record>(&b);
    sender.OnSomething.Raise(&sender, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"aunsub", "b-"}));

    log.clear();
    sender.OnSomething.Raise(&sender, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"aunsub"}));

    log.clear();
    // Drops a's handler as well, which would otherwise take b out again during the next raise.
    sender.OnSomething.Clear();
    sender.OnSomething.Subscribe<&Listener::SubscribeOther>(&c);  // adds b, which waits for the next raise
    sender.OnSomething.Raise(&sender, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"csub"}));
    log.clear();
    // Without this, c would add b once more during the raise and "csub" would be logged too.
    sender.OnSomething.Unsubscribe<&Listener::SubscribeOther>(&c);
    sender.OnSomething.Raise(&sender, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b-"}));
}

TEST_F(EventTest, HandlerMayRemoveItselfAndRaiseAgainFromInside) {
    Listener a = Make("a");
    Listener b = Make("b");
    sender.OnSomething.Subscribe<&Listener::UnsubscribeSelf>(&a);
    sender.OnSomething.Subscribe<&Listener::Reraise>(&b);
    sender.OnSomething.Raise(&sender, nullptr);
    // The nested raise sees neither handler: both removed themselves before it began.
    EXPECT_EQ(log, (std::vector<std::string>{"aself", "breraise"}));
    EXPECT_FALSE(sender.OnSomething.HasHandlers());
}

TEST_F(EventTest, MoreHandlersThanTheInlineBufferStillRunInOrder) {
    std::vector<Listener> listeners;
    listeners.reserve(Event<Args>::kInlineHandlers + 4);
    for (std::size_t i = 0; i < Event<Args>::kInlineHandlers + 4; ++i)
        listeners.push_back(Make(std::to_string(i) + ":"));
    // Addresses are taken only once the vector is complete, since a push_back that reallocates
    // would move the listeners away from the pointers subscribed here.
    for (Listener& listener : listeners) sender.OnSomething.Subscribe<&Listener::Record>(&listener);
    const Args args{5};
    sender.OnSomething.Raise(&sender, &args);
    // Stops the test on a wrong count, because front and back on an empty log are undefined.
    ASSERT_EQ(log.size(), listeners.size());
    EXPECT_EQ(log.front(), "0:5");
    EXPECT_EQ(log.back(), std::to_string(listeners.size() - 1) + ":5");
}

}  // namespace
}  // namespace twintilt
