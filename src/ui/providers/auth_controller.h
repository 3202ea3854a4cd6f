#pragma once

namespace orvane {

class UserProfileState;

// The one operation on the signed-in account that start-up and the root view need: read the profile again.
class AuthController final {
public:
    explicit AuthController(UserProfileState& profile) : m_profile(profile) {}

    // Returns at once; the profile state publishes the fresh row when it arrives.
    void refreshProfile();

private:
    UserProfileState& m_profile;
};

} // namespace orvane
