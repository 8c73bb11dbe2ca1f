/*
 * Searches a node tree by name, depth first, and re-parents nodes with a reset local placement.
 */
#include "framework/NodeUtil.h"

Node* NodeUtil::FindTheChildNode(const Node* goParent, const std::string& chiildName) {
    if (!goParent) return nullptr;
    if (Node* direct = goParent->FindChild(chiildName)) return direct;
    // A deep match under the first child beats a shallower one under the second, though not a
    // direct child.
    for (std::size_t i = 0; i < goParent->ChildCount(); ++i)
        if (Node* found = FindTheChildNode(goParent->GetChild(i), chiildName)) return found;
    return nullptr;
}

void NodeUtil::AddChildNodeToParentNode(Node* parents, Node* child) {
    if (!child) return;
    child->SetParent(parents, false);
    child->SetLocalPosition(Vector3::Zero());
    child->SetLocalScale(Vector3::One());
    child->SetLocalRotation(0);
}
