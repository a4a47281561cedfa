#pragma once
// Multicast (sender, arguments) events of the SDK that any thread may subscribe to.
//
// Adding and removing swap a new handler list in under a short lock; raising takes the list as
// it is at that moment and calls its handlers outside the lock, in the order they were added, so
// a handler may subscribe or unsubscribe. Unlike eng::Event, an exception from a handler is not
// caught here: it leaves Invoke, and the handlers after it are not called this time. Every
// raiser in the SDK decides what that means (the host drops it for the frame; the start-up
// routine treats it as a failed start).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Vesmar::VesmarCore {

/// Arguments of an SDK event; every event of the SDK is raised with empty ones.
struct VEventArgs {
    /// The shared empty arguments.
    static const VEventArgs& Empty() {
        static const VEventArgs empty;
        return empty;
    }
};

using VEventHandler = std::function<void(const void* sender, const VEventArgs& args)>;

class VEvent {
public:
    using Token = uint64_t;

    /// Adds `handler`; returns the token that removes it (0 for an empty handler, not added).
    Token Add(VEventHandler handler) {
        if (!handler) return 0;
        auto fn = std::make_shared<const VEventHandler>(std::move(handler));
        std::lock_guard lock(mutex_);
        const Token token = next_++;
        auto list = std::make_shared<List>(list_ ? *list_ : List{});
        list->emplace_back(token, std::move(fn));
        list_ = std::move(list);
        return token;
    }

    /// Removes the handler of `token`; false when there is none.
    bool Remove(Token token) {
        std::lock_guard lock(mutex_);
        if (!list_) return false;
        auto list = std::make_shared<List>(*list_);
        const auto before = list->size();
        std::erase_if(*list, [token](const Entry& e) { return e.first == token; });
        if (list->size() == before) return false;
        list_ = std::move(list);
        return true;
    }

    /// Removes every handler.
    void Clear() {
        std::lock_guard lock(mutex_);
        list_.reset();
    }

    /// Number of handlers.
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return list_ ? list_->size() : 0;
    }

    /// Calls the handlers in order; an exception from one leaves this call (see the header).
    void Invoke(const void* sender, const VEventArgs& args) const {
        std::shared_ptr<const List> list;
        {
            std::lock_guard lock(mutex_);
            list = list_;
        }
        if (!list) return;
        for (const auto& entry : *list) (*entry.second)(sender, args);
    }

private:
    using Entry = std::pair<Token, std::shared_ptr<const VEventHandler>>;
    using List = std::vector<Entry>;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;
    Token next_ = 1;
};

/// One handler that a service keeps on an event at most once (attach and detach are idempotent).
class VSubscription {
public:
    /// Adds `handler` to `event` unless this subscription is already attached.
    void Attach(VEvent& event, VEventHandler handler) {
        std::lock_guard lock(mutex_);
        if (token_ != 0) return;
        event_ = &event;
        token_ = event.Add(std::move(handler));
    }
    /// Removes the handler again.
    void Detach() {
        std::lock_guard lock(mutex_);
        if (token_ != 0 && event_) event_->Remove(token_);
        token_ = 0;
        event_ = nullptr;
    }

private:
    std::mutex mutex_;
    VEvent* event_ = nullptr;
    VEvent::Token token_ = 0;
};

}  // namespace Vesmar::VesmarCore
