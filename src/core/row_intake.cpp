#include "core/row_intake.h"

#include "core/app_log_service.h"

using namespace Qt::StringLiterals;

namespace orvane {

void RowIntake::Stamp::ensureOpen(const QString& what) const
{
    if (isOpen())
        return;
    AppLogService::logSystem(u"Refused rows of an ended session or a held account"_s, {{u"work"_s, what}});
    throw RowsRefusedError();
}

} // namespace orvane
