#pragma once
// The play subsystem's one registration: the level asset provider and its templates.

void RegisterPlayTemplates();
