#pragma once
// The screen templates "UI/Screens/<ScreenType name>". Until a screen's own class is built its
// template is a plain full-page ScreenBase; a screen that registers its own template keeps it.

/// Registers a plain template for every screen type that has none yet.
void RegisterScreenTemplates();
