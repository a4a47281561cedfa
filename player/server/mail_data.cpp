#include "player/server/mail_data.hpp"

#include "engine/core/wall_clock.hpp"

namespace Zembra::Networks::Data {

MailData::MailData() : sendTime(eng::WallClock::UtcNow()) {}

}  // namespace Zembra::Networks::Data
