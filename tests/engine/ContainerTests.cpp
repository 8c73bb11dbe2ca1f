// SlotMap's stable slot order and Event's subscription rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/SlotMap.h"

namespace {
// Replays short scripts of operations on a SlotMap and compares the order of the keys left over,
// then checks lookups, failures and the Event class directly. Apply turns a list of Op into the
// Keys() of a fresh map, so a table row needs no more than a script and the expected order. The
// values it stores do not reach the result, and a clear ignores its key.
struct Op {
    char kind;  // 'a' add, 'r' remove, 's' set, 'c' clear
    int key;
};

std::vector<int> Apply(const std::vector<Op>& ops) {
    SlotMap<int, int> map;
    for (Op op : ops) {
        switch (op.kind) {
            case 'a': map.Add(op.key, op.key * 10); break;
            case 'r': map.Remove(op.key); break;
            case 's': map.Set(op.key, op.key * 100); break;
            case 'c': map.Clear(); break;
        }
    }
    return map.Keys();
}
}  // namespace

TEST(SlotMap, EnumerationFollowsSlotOrderAfterRemovalsAndInsertions) {
    struct Case {
        const char* name;
        std::vector<Op> ops;
        std::vector<int> order;
    };
    // In the third row the slots hold 1, 2, 3, 4; removing 1 and then 3 frees slots 0 and 2. The
    // last one freed is taken first, so 8 goes to slot 2 and 9 to slot 0, giving 9, 2, 8, 4.
    const std::vector<Case> cases = {
        {"insertion order", {{'a', 5}, {'a', 1}, {'a', 9}}, {5, 1, 9}},
        {"a new entry takes the vacated slot", {{'a', 5}, {'a', 1}, {'a', 9}, {'r', 1}, {'a', 7}}, {5, 7, 9}},
        {"the most recently vacated slot first", {{'a', 1}, {'a', 2}, {'a', 3}, {'a', 4}, {'r', 1}, {'r', 3}, {'a', 8}, {'a', 9}}, {9, 2, 8, 4}},
        {"then new slots at the end", {{'a', 1}, {'a', 2}, {'r', 1}, {'a', 3}, {'a', 4}}, {3, 2, 4}},
        {"removing the last entry keeps its slot for reuse", {{'a', 1}, {'a', 2}, {'r', 2}, {'a', 3}}, {1, 3}},
        {"re-adding a removed key takes the newest free slot", {{'a', 1}, {'a', 2}, {'a', 3}, {'r', 1}, {'r', 2}, {'a', 1}}, {1, 3}},
        {"setting an existing key keeps its slot", {{'a', 1}, {'a', 2}, {'s', 1}}, {1, 2}},
        {"setting a new key adds it", {{'a', 1}, {'r', 1}, {'a', 2}, {'s', 3}}, {2, 3}},
        {"clear starts over", {{'a', 1}, {'a', 2}, {'r', 1}, {'c', 0}, {'a', 3}, {'a', 4}}, {3, 4}},
        {"removing a missing key changes nothing", {{'a', 1}, {'r', 7}, {'a', 2}}, {1, 2}},
    };
    for (auto& c : cases) EXPECT_EQ(Apply(c.ops), c.order) << c.name;
}

TEST(SlotMap, LookupsAndErrors) {
    SlotMap<std::string, int> map;
    map.Add("a", 1);
    EXPECT_THROW(map.Add("a", 2), std::invalid_argument);
    EXPECT_THROW(map.At("b"), std::out_of_range);
    EXPECT_EQ(map.Find("b"), nullptr);
    // Indexing a missing key adds it with the value 0, so the result is 5.
    map["b"] += 5;
    EXPECT_EQ(map.At("b"), 5);
    EXPECT_EQ(map.Count(), 2u);
    EXPECT_TRUE(map.Remove("a"));
    EXPECT_FALSE(map.Remove("a"));
    EXPECT_FALSE(map.Contains("a"));
    // Iteration must step over the slot that removing "a" left vacant.
    int sum = 0;
    for (auto& [k, v] : map) sum += v;
    EXPECT_EQ(sum, 5);
}

TEST(Event, HandlersRunInSubscriptionOrderAndMayUnsubscribeWhileRaised) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference; the token assigned later
    // is what that handler sees when the event is raised.
    EventToken second = 0;
    EventToken first = e.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Unsubscribe(first);
        e.Unsubscribe(second);  // still called this time: the raise works on a copy
    });
    second = e.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    e.Raise(1);
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    EXPECT_FALSE(e.HasSubscribers());
    e.Unsubscribe(12345);  // unknown token: nothing happens
}
