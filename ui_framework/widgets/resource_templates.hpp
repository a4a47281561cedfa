#pragma once
// The templates of the resource bar, the reward flight and the reward popups:
// "UI/Common/ResourceBar" and "UI/Common/SpawnResourceController" are made once into the scene.

void RegisterResourceTemplates();
