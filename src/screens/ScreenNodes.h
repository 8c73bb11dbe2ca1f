// The widgets a screen cannot do without, found by name when the screen is created: a missing one
// fails at once with a message naming the screen's template and the node, instead of a screen
// that silently does nothing. Searches follow NodeUtil (a direct child first, then each child's
// subtree in order).
#pragma once

#include <string>

#include "engine/Node.h"

class ScreenNodes {
public:
    /// The node `name` below `parent`; throws std::runtime_error
    /// "<screen root>: no node '<name>' below '<parent>'" when there is none.
    static Node& Require(const Node& parent, const std::string& name);
    /// Its component T; throws naming the node and the component when it is missing.
    template <class T>
    static T& Require(const Node& parent, const std::string& name, const char* component) {
        Node& node = Require(parent, name);
        T* found = node.GetComponent<T>();
        if (!found) Missing(parent, name, component);
        return *found;
    }

    /// The direct child `name` of `parent` (where a deeper node of the same name must not be
    /// taken); throws like Require.
    static Node& RequireChild(const Node& parent, const std::string& name);

private:
    [[noreturn]] static void Missing(const Node& parent, const std::string& name, const char* component);
};
