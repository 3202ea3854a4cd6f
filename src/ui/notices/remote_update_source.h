#pragma once

#include "ui/pages/settings/appearance_state.h"

namespace orvane {

class AppContext;

// The settings page's update check over the root application's remote configuration and its update dialog;
// inert while the root application has not set up its remote features.
class RemoteUpdateSource final : public settings::UpdateSource {
public:
    explicit RemoteUpdateSource(AppContext& context) : m_context(context) {}

    QCoro::Task<> refresh() override;
    std::optional<Offer> offer() const override;
    void openUpdateDialog(const UpdateInfo& update) override;

private:
    AppContext& m_context;
};

} // namespace orvane
