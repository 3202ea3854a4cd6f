#include "ui/text/user_error_text.h"

#include "cloud/backend/backend_error.h"
#include "core/error_text.h"
#include "ui/text/bi.h"

namespace orvane {

QString userErrorText(const std::exception& error)
{
    if (dynamic_cast<const AccountHeldError*>(&error))
        return t(Bi{u"Not logged in", u"未登录"});
    return errorText(error);
}

} // namespace orvane
