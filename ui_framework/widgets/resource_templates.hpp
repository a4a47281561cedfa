#pragma once
// The templates of the resource bar, the reward flight and the reward popups, all registered by
// RegisterResourceTemplates:
//   "UI/Common/ResourceBar"               the bar (a sorting canvas over its parent), made once
//                                         into the scene under the UI layer
//   "UI/Common/SpawnResourceController"   the reward-flight controller, made once the same way
//   "UI/Common/FlyGold", "UI/Common/FlyTheLuc", "UI/Common/FlyStoryTicket"
//                                         the flying icons (saved inactive), which the
//                                         controller's template loads
//   "UI/Popups/PopupNhanThuongChung", "UI/Popups/PopupDisplayReward"
//                                         the common reward popup and the reward display

void RegisterResourceTemplates();
