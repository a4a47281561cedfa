/*
 * Stamps a newly built mail with the current TimeUtils time.
 */
#include "player/server/mail_data.hpp"

#include "ui_framework/helpers/time_utils.hpp"

namespace Zembra::Networks::Data {

MailData::MailData() : sendTime(TimeUtils::Now()) {}

}  // namespace Zembra::Networks::Data
