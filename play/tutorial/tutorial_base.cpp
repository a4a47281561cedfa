/*
 * Shows and hides an overlay through its node's active flag alone, keeping no other state.
 */
#include "play/tutorial/tutorial_base.hpp"

void TutorialBase::Begin() { GetNode()->SetActive(true); }

void TutorialBase::Complete() { GetNode()->SetActive(false); }
