// Finding a screen's widgets by name: a direct child is preferred to anything deeper, at every
// level; otherwise each child's whole subtree is searched in child order, the first hit winning.
// Also the re-parenting helper that resets a node's local placement.
#pragma once

#include <string>

#include "engine/Node.h"

class NodeUtil {
public:
    /// The node named `chiildName` below `goParent` (inactive ones included), or nullptr; a null
    /// parent finds nothing.
    static Node* FindTheChildNode(const Node* goParent, const std::string& chiildName);

    /// The component T on the node FindTheChildNode finds, or nullptr.
    template <class T>
    static T* GetTheChildNodeComponetScripts(const Node* goParent, const std::string& childName) {
        Node* found = FindTheChildNode(goParent, childName);
        return found ? found->GetComponent<T>() : nullptr;
    }

    /// Moves `child` under `parents` keeping its local values, then zeroes its local position and
    /// rotation and makes its local scale one.
    static void AddChildNodeToParentNode(Node* parents, Node* child);
};
