#pragma once
// The templates of the common popups: "UI/Popups/" + the class name of the toast, the confirm
// dialog, the network and ad wait popups, the rating prompt and the terms popup, each with the
// widgets its code and its button handlers use. The app and the tests call the registration.

/// Registers the six common popup templates (replacing earlier registrations of the same paths).
void RegisterCommonPopupTemplates();
