#pragma once
// Scripted answers of a fake: per key, a queue of one-shot outcomes and a default used once
// the queue is empty. Not locked; the owning fake guards it with its own mutex.

#include <deque>
#include <map>

namespace eng::sdk::detail {

template <class Key, class Outcome>
class OutcomeScript {
public:
    explicit OutcomeScript(Outcome fallback = {}) : fallback_(std::move(fallback)) {}

    /// The next call for `key` answers with `outcome`.
    void Queue(const Key& key, Outcome outcome) { queues_[key].push_back(std::move(outcome)); }
    /// What calls for `key` answer once its queue is empty.
    void SetDefault(const Key& key, Outcome outcome) { defaults_[key] = std::move(outcome); }
    /// Takes the answer of one call for `key`.
    Outcome Next(const Key& key) {
        auto& q = queues_[key];
        if (!q.empty()) {
            Outcome o = std::move(q.front());
            q.pop_front();
            return o;
        }
        auto it = defaults_.find(key);
        return it != defaults_.end() ? it->second : fallback_;
    }

private:
    Outcome fallback_;
    std::map<Key, std::deque<Outcome>> queues_;
    std::map<Key, Outcome> defaults_;
};

}  // namespace eng::sdk::detail
