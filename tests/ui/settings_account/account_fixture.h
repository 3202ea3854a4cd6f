#pragma once

#include "cloud/backend/backend_client.h"
#include "cloud/backend_fake_secret_store.h"
#include "cloud/backend_task_runner.h"
#include "support/standin/standin_server.h"
#include "support/test_app_context.h"
#include "ui/pages/settings/account/account_deletion_dialog.h"
#include "ui/pages/settings/account/sub_page.h"
#include "ui/providers/user_profile_state.h"
#include "ui/section_window_test.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace orvane::test {

// Besides the window: a stand-in backend with a client pointed at it, an app context holding both and the
// profile state.
class AccountViewTest : public SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        server = std::make_unique<StandinServer>();
        client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                                 clock(), worker().dataGeneration());
        runTask(client->initialize());
        app = std::make_unique<TestAppContext>(clock(), worker(), dataPath());
        app->context().setBackendClient(client.get());
        profile = std::make_unique<UserProfileState>(*client);
        app->context().setUserProfile(profile.get());
    }
    void TearDown() override
    {
        closeOverlays();
        QCoreApplication::processEvents();
        delete section;
        profile.reset();
        app.reset();
        client.reset();
        server.reset();
        QCoreApplication::processEvents();
        StoreTest::TearDown();
    }

    // Creates a confirmed user with a profile row and signs the client in; returns the user id.
    QString signIn(const QJsonObject& profileRow = {{"username", "ann"}, {"full_name", "Ann Lee"}},
                   const QString& email = u"ann@example.com"_s)
    {
        const QString id = server->createUser(email, u"correct horse"_s);
        QJsonObject row = profileRow;
        row.insert(u"id"_s, id);
        server->insertRow(u"profiles"_s, row);
        runTask(client->auth().signInWithPassword(email, u"correct horse"_s));
        EXPECT_TRUE(QTest::qWaitFor([&] { return profile->state().hasValue() && *profile->state().value(); }, 30000));
        return id;
    }

    // Through the section's "Account & Privacy" page: the deletion dialog at its confirmation step, DELETE typed.
    AccountDeletionDialog* openDeletionConfirmation()
    {
        child(u"accountPrivacy"_s, section)->click();
        auto* page = overlayContent<SubPage>();
        if (!page)
            return nullptr;
        child(u"deleteAccount"_s, page)->click();
        auto* dialog = overlayContent<AccountDeletionDialog>();
        if (!dialog)
            return nullptr;
        child(u"next"_s, dialog)->click();
        dialog->confirmField()->setText(u"DELETE"_s);
        return dialog;
    }

    bool overlayOpen()
    {
        for (Overlay* overlay : window.findChildren<Overlay*>()) {
            if (!overlay->isFinished()) {
                lastOpenOverlay = overlay->content() ? std::string(overlay->content()->metaObject()->className()) + " " + overlay->content()->objectName().toStdString() : std::string("none");
                return true;
            }
        }
        return false;
    }

    QList<QJsonObject> rowsOf(const QString& table, const QString& userId) const
    {
        QList<QJsonObject> owned;
        for (const QJsonObject& row : server->rows(table)) {
            if (row.value(u"user_id"_s).toString() == userId || row.value(u"id"_s).toString() == userId)
                owned.append(row);
        }
        return owned;
    }

    std::unique_ptr<StandinServer> server;
    FakeSecretStore secrets;
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<TestAppContext> app;
    std::unique_ptr<UserProfileState> profile;
    QWidget* section = nullptr; // deleted before the context
    std::string lastOpenOverlay;
};

} // namespace orvane::test
