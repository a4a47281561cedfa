/*
 * The page's Init is a single NOT_YET_BUILT call naming itself.
 */
#include "meta/story/story_panel.hpp"

#include "engine/core/log.hpp"

void StoryPanel::Init() { NOT_YET_BUILT("StoryPanel::Init"); }
