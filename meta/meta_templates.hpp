#pragma once
// The meta features' one registration: their templates and resource providers.

void RegisterMetaTemplates();
