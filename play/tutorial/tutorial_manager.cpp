#include "play/tutorial/tutorial_manager.hpp"

#include "engine/core/log.hpp"

eng::Handle<TutorialManager> TutorialManager::Instance;

void TutorialManager::Complete_Tutorial1() { NOT_YET_BUILT("TutorialManager::Complete_Tutorial1"); }
void TutorialManager::Complete_Tutorial2() { NOT_YET_BUILT("TutorialManager::Complete_Tutorial2"); }
