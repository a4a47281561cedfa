#include "play/flow/screen_play.hpp"

#include "engine/core/log.hpp"

eng::Handle<ScreenPlay> ScreenPlay::ScreenPlayInstance;

void ScreenPlay::LoadClues(const ClueConfig& config) {
    (void)config;
    NOT_YET_BUILT("ScreenPlay::LoadClues");
}

void ScreenPlay::SetZoomDef() { NOT_YET_BUILT("ScreenPlay::SetZoomDef"); }
