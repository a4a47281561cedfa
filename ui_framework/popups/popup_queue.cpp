/*
 * Keeps a list of popup kinds without duplicates and a parameter map keyed by kind name; it shows
 * no popup itself.
 */
#include "ui_framework/popups/popup_queue.hpp"

#include <algorithm>

eng::Handle<PopupQueue> PopupQueue::instance;

const char* PopupQueue::Name(PopupTypeName kind) {
    switch (kind) {
        case PopupTypeName::JoinRushRacing: return "JoinRushRacing";
        case PopupTypeName::RushRacing: return "RushRacing";
        case PopupTypeName::DisplayHardMode: return "DisplayHardMode";
        case PopupTypeName::MoreTime: return "MoreTime";
    }
    return "";
}

void PopupQueue::Awake() {
    // A queue that wakes after the earlier one was destroyed takes its place.
    if (instance.IsAbsent()) instance = this;
}

void PopupQueue::AddPopup(PopupTypeName kind, const std::string& param) {
    if (std::find(popups.begin(), popups.end(), kind) == popups.end()) popups.push_back(kind);
    if (!param.empty()) params[Name(kind)] = param;
}

void PopupQueue::ClosePopupInQueue(PopupTypeName kind) {
    (void)kind;  // the first entry after sorting goes, whichever kind was named
    if (popups.empty()) return;
    // The order is that of the enum values: MoreTime (3) and RushRacing (1) sort to RushRacing,
    // MoreTime, so RushRacing is removed.
    std::sort(popups.begin(), popups.end());
    popups.erase(popups.begin());
}

void PopupQueue::ShowPopupInQueue(PopupTypeName kind) { (void)kind; }
