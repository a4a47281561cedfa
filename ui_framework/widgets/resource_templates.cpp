#include "ui_framework/widgets/resource_templates.hpp"

void RegisterResourceTemplates() {}
