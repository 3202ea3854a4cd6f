#include "ui/pages/settings/account/account_switch_prompt.h"

#include "cloud/backend/backend_client.h"
#include "cloud/sync/sync_service.h"
#include "ui/components/standard_date_time_picker.h"
#include "ui/context/app_context.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/overlay.h"
#include "ui/kit/url_opener.h"
#include "ui/pages/settings/account/account_state.h"
#include "ui/pages/settings/account/account_texts.h"
#include "ui/pages/settings/account/logout_dialog.h"
#include "ui/pages/settings/data/data_management_section.h"

#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

SubPage* makeExportDataPage(DatabaseWorker& store, const Clock& clock, const PageOpener& openPage)
{
    auto* section =
        new DataManagementSection({store, clock, standardDateTimePicker(), DesktopUrlOpener::instance(), {}, openPage});
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(section);
    layout->addStretch();
    auto* page = new SubPage(t(text::account::kExportData), body);
    page->setObjectName(u"exportPage"_s);
    return page;
}

QCoro::Task<bool> confirmAccountSwitch(QPointer<QWidget> context, AppContext* app)
{
    while (context) {
        QPointer<SyncService> sync = app->syncService();
        // Counting only: a sync now would run under the new account's session.
        auto check = [sync]() { return AccountState::checkLocalData(sync, false); };
        auto* dialog = new LogoutDialog(check, LogoutDialog::Purpose::AccountSwitch);
        if (BackendClient* client = app->backendClient())
            bindToAccount(*dialog, app->store(), client->auth()); // the new session's end answers it: keep the data
        const Overlay::Options options{.dismissible = false, .maxWidth = 520};
        const QVariant answer = co_await Overlay::show(context, dialog, options);
        if (!context)
            co_return false;
        if (answer.toString() == LogoutDialog::kLogout)
            co_return true;
        if (answer.toString() != LogoutDialog::kExport)
            co_return false;
        SubPage* page = makeExportDataPage(app->store(), app->clock(), {});
        Overlay* sheet = Overlay::open(context, page, {.kind = Overlay::Kind::Sheet, .maxWidth = 1200, .minHeight = 0.9});
        QObject::connect(page, &SubPage::backRequested, sheet, [sheet] { sheet->finish(); });
        co_await sheet->result();
    }
    co_return false;
}

} // namespace orvane
