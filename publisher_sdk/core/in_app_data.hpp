#pragma once
// One currency's purchase totals, as the data pool stores them. Amounts are doubles written as
// JSON numbers (the SDK keeps no exact decimal type).

#include <cstdint>
#include <string>

#include "engine/json/json_record.hpp"

namespace Vesmar::VesmarCore {

struct InAppData {
    int32_t count = 0;
    std::string isoCurrencyCode;
    double max = 0;
    double total = 0;

    /// Zero totals without a currency.
    InAppData() = default;
    /// The given totals.
    InAppData(double total_, double max_, int32_t count_, std::string isoCurrencyCode_)
        : count(count_), isoCurrencyCode(std::move(isoCurrencyCode_)), max(max_), total(total_) {}

    /// Adds one purchase of `amount`.
    void Update(double amount) {
        total += amount;
        if (amount > max) max = amount;
        count += 1;
    }

    ZG_JSON_FIELDS(InAppData, count, isoCurrencyCode, max, total)
};

}  // namespace Vesmar::VesmarCore
