/*
 * Looks up nodes by name and turns a failed search into an exception whose text starts with the
 * name of the screen's root, so the faulty template can be told from the message.
 */
#include "screens/ScreenNodes.h"

#include <stdexcept>

#include "framework/NodeUtil.h"

namespace {
/// The screen's root: the node of the template the search started in.
const Node& ScreenRoot(const Node& node) {
    // Climbs until the parent's name starts with "Canvas_Root" or there is no parent. Under
    // Canvas_Root, a screen A holding a panel B gives A for both.
    const Node* n = &node;
    while (n->Parent() && n->Parent()->Name().rfind("Canvas_Root", 0) != 0) n = n->Parent();
    return *n;
}
}  // namespace

Node& ScreenNodes::Require(const Node& parent, const std::string& name) {
    Node* found = NodeUtil::FindTheChildNode(&parent, name);
    if (!found) throw std::runtime_error(ScreenRoot(parent).Name() + ": no node '" + name + "' below '" + parent.Name() + "'");
    return *found;
}

void ScreenNodes::Missing(const Node& parent, const std::string& name, const char* component) {
    throw std::runtime_error(ScreenRoot(parent).Name() + ": node '" + name + "' below '" + parent.Name() + "' has no " + component);
}

Node& ScreenNodes::RequireChild(const Node& parent, const std::string& name) {
    // Looks at direct children only; among equal names the first wins.
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (parent.GetChild(i)->Name() == name) return *parent.GetChild(i);
    throw std::runtime_error(ScreenRoot(parent).Name() + ": no node '" + name + "' directly below '" + parent.Name() + "'");
}
