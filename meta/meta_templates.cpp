#include "meta/meta_templates.hpp"

void RegisterMetaTemplates() {}
