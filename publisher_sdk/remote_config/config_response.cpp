/*
 * Picks the running test's values out of a configuration reply and converts the reply to and from
 * JSON. Writing adds the three derived values to the members, while reading takes the members
 * alone, so a stored reply gets its derived values computed again from them.
 */
#include "publisher_sdk/remote_config/config_response.hpp"

namespace Vesmar::VesmarCore {

ConfigResponse::ValueMap ConfigResponse::TestingConfigs() const {
    ValueMap testing;
    if (!configs) return testing;
    // A test key without a configuration value is skipped: keys b, a, x over a=1, b=2 give b=2,
    // a=1.
    for (const auto& name : AbTestingField()) {
        auto it = configs->find(name);
        if (it != configs->end()) testing.insert_or_assign(name, it->second);
    }
    return testing;
}

}  // namespace Vesmar::VesmarCore

void eng::JsonTraits<Vesmar::VesmarCore::ConfigResponse>::Write(Json& out, const Vesmar::VesmarCore::ConfigResponse& value,
                                                                JsonWriteContext& ctx) {
    out = Json::object();
    json_detail::WriteMembers(out, value, ctx);
    JsonWriteValue(out["AbTestingField"], value.AbTestingField(), ctx);
    JsonWriteValue(out["CampaignMeta"], value.CampaignMeta(), ctx);
    JsonWriteValue(out["Configs"], value.Configs(), ctx);
}

bool eng::JsonTraits<Vesmar::VesmarCore::ConfigResponse>::Read(const Json& in, Vesmar::VesmarCore::ConfigResponse& value,
                                                               JsonReadContext& ctx) {
    if (!in.is_object()) {
        json_detail::KindProblem(ctx, "an object", in);
        return false;
    }
    return json_detail::ReadMembers(in, value, ctx);
}
