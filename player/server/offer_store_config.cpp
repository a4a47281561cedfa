/*
 * Picks an offer's display name from its own texts or from the localisation table.
 */
#include "player/server/offer_store_config.hpp"

#include "engine/core/format.hpp"
#include "player/localisation/localization.hpp"

namespace Zembra::Networks::Data {

std::string OfferStoreConfig::GetName(const std::string& languague, const std::string& packageName) const {
    if (Names.empty()) return Localization::Get(eng::Format("Offer_{0}_name", packageName));
    auto it = Names.find(languague);
    // The empty check above is what makes begin() valid to dereference here.
    return it != Names.end() ? it->second : Names.begin()->second;
}

}  // namespace Zembra::Networks::Data
