/*
 * Forwards the meta registration to ScreenHome::RegisterTemplates, its one call.
 */
#include "meta/meta_templates.hpp"

#include "play/flow/screen_home.hpp"

void RegisterMetaTemplates() { ScreenHome::RegisterTemplates(); }
