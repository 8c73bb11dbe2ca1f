// VantorTool::CreateLinkStyle: a text shown as a link, with a line of style characters drawn over
// it as wide as the text (the rating prompt's underlined address).
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/LDebug.h"
#include "framework/VantorTool.h"

namespace VantorFramework::VantorTool {

void VantorTool::CreateLinkStyle(ui::Text* target, const std::string& contents, const std::string& style, bool alignByGeometry) {
    if (!target) return;
    // A copy of the label hung below it carries the line, in the label's own look.
    Node& targetNode = target->GetNode();
    Node* node = targetNode.GetScene().CreateNode(targetNode.Name() + "(Clone)", &targetNode);
    auto* rect = node->AddComponent<ui::RectTransform>();
    auto* copy = node->AddComponent<ui::Text>();
    copy->SetFont(target->Font());
    copy->SetFontSize(target->FontSize());
    copy->SetColor(target->GetColor());
    copy->SetAlignment(target->Alignment());
    copy->SetWrap(target->Wrap());
    copy->SetLineSpacing(target->LineSpacing());
    copy->SetSupportRichText(target->SupportRichText());
    copy->SetOutline(target->GetOutline());
    copy->SetRaycastTarget(target->RaycastTarget());
    copy->SetAlignByGeometry(alignByGeometry);

    target->SetText(contents);

    node->SetLocalPosition(Vector3::Zero());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    rect->SetAnchoredPosition({0, 0});

    copy->SetText(style);
    float w1 = copy->PreferredWidth();
    LDebug::Log(fmt::format("{}", w1));
    float w2 = target->PreferredWidth();
    LDebug::Log(fmt::format("{}", w2));
    // Rounded half to even; a style with no width draws no line (and no label draws an endless one).
    int n = w1 > 0 ? Mathf::RoundToInt(std::min(w2 / w1, 100000.0f)) : 0;
    LDebug::Log(fmt::format("{}", n));

    std::string line = style;
    for (int i = 0; i < n; ++i) line += style;
    copy->SetText(line);
    node->SetLocalScale(Vector3::One());
}

}  // namespace VantorFramework::VantorTool
