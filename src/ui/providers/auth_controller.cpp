#include "ui/providers/auth_controller.h"

#include "ui/providers/user_profile_state.h"

namespace orvane {

void AuthController::refreshProfile()
{
    m_profile.invalidate();
}

} // namespace orvane
