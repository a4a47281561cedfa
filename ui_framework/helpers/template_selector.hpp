#pragma once
// TemplateSelector: a settings asset holding object templates, looked up by name or by index
// (the seats' emojis, the offer icons). Lookups on a missing entry give none.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"

class TemplateSelector : public eng::Asset {
public:
    /// The templates of the asset.
    std::vector<std::shared_ptr<eng::TemplateAsset>> templates;

    /// The number of templates.
    int Count() const noexcept { return static_cast<int>(templates.size()); }

    /// The first template whose root object is named exactly `codeName`, or none.
    std::shared_ptr<eng::TemplateAsset> GetTemplateByName(std::string_view codeName) const;
    /// The T on the root of the first template named `codeName`, or null.
    template <class T>
    T* GetTemplateByName(std::string_view codeName) const {
        std::shared_ptr<eng::TemplateAsset> found = GetTemplateByName(codeName);
        return found && found->Root() ? found->Root()->GetComponent<T>() : nullptr;
    }
    /// The template at `index`, the last one for an index past the end (the first one for a
    /// negative index), or none when there are no templates.
    std::shared_ptr<eng::TemplateAsset> GetTemplateByIndex(int index) const;
};
