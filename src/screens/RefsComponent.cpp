/*
 * Splits a component's template values in two: "refs" is parsed here, the rest goes to
 * OnConfigure.
 */
#include "screens/RefsComponent.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"

void RefsComponent::Configure(const nlohmann::json& values) {
    // Works on a copy because "refs" must be erased, or the field check in OnConfigure would
    // refuse it.
    nlohmann::json own = values;
    if (auto it = own.find("refs"); it != own.end()) {
        _refs.Parse(*it);
        own.erase(it);
    }
    OnConfigure(own);
}

void RefsComponent::OnConfigure(const nlohmann::json& values) { TemplateValues::CheckFields(values, {}); }

void RefsComponent::ThrowMissing(const std::string& key) const {
    throw std::runtime_error(GetNode().Name() + ": reference '" + key + "' names a node without the widget it needs");
}
