// A component that takes what it needs from its template's "refs" (nodes below it, sprites,
// templates) and, optionally, plain values of its own: the base of the list cells, whose widgets
// are wired in the cell template rather than looked up by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/References.h"

class RefsComponent : public Component {
public:
    /// Reads "refs"; every other field goes to OnConfigure.
    void Configure(const nlohmann::json& values) final;

protected:
    /// The component's own fields (none by default: any other field is refused).
    virtual void OnConfigure(const nlohmann::json& values);

    Node* RefNode(const std::string& key) const { return _refs.GetNode(GetNode(), key); }
    std::vector<Node*> RefNodes(const std::string& key) const { return _refs.GetNodes(GetNode(), key); }
    template <class T>
    T* RefComponent(const std::string& key) const {
        Node* node = RefNode(key);
        T* component = node->GetComponent<T>();
        if (!component) ThrowMissing(key);
        return component;
    }
    std::shared_ptr<const Sprite> RefSprite(const std::string& key) const { return _refs.GetSprite(key); }
    std::vector<std::shared_ptr<const Sprite>> RefSprites(const std::string& key) const { return _refs.GetSprites(key); }

private:
    [[noreturn]] void ThrowMissing(const std::string& key) const;

    ui::References _refs;
};
