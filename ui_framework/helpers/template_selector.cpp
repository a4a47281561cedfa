/*
 * Linear lookups over the template list, by root name or by position.
 */
#include "ui_framework/helpers/template_selector.hpp"

#include <algorithm>

std::shared_ptr<eng::TemplateAsset> TemplateSelector::GetTemplateByName(std::string_view codeName) const {
    for (const auto& t : templates)
        if (t && t->Root() && t->Root()->Name() == codeName) return t;
    return nullptr;
}

std::shared_ptr<eng::TemplateAsset> TemplateSelector::GetTemplateByIndex(int index) const {
    if (templates.empty()) return nullptr;
    // With 3 templates, index 7 gives entry 2 and index -1 gives entry 0.
    return templates[static_cast<size_t>(std::clamp(index, 0, Count() - 1))];
}
