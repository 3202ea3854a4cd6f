#pragma once

#include "cloud/backend/backend_client.h"
#include "cloud/backend_fake_secret_store.h"
#include "cloud/backend_task_runner.h"
#include "support/standin/standin_server.h"
#include "support/store_test.h"
#include "support/test_app_context.h"
#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/language_guard.h"
#include "ui/providers/user_profile_state.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace orvane::test {

// A store, a stand-in backend with a client pointed at it, an app context holding both and the profile state,
// and a shown window for the sections with the transient messages it showed.
class AccountViewTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        server = std::make_unique<StandinServer>();
        client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                                 clock());
        runTask(client->initialize());
        app = std::make_unique<TestAppContext>(clock(), store(), dataPath());
        app->context().setBackendClient(client.get());
        profile = std::make_unique<UserProfileState>(*client);
        app->context().setUserProfile(profile.get());
        window.resize(900, 700);
        window.show();
        QObject::connect(&SnackBar::of(&window), &SnackBar::messageShown, &window,
                         [this](const QString& text) { messages.append(text); });
    }
    void TearDown() override
    {
        for (Overlay* overlay : window.findChildren<Overlay*>())
            overlay->finish();
        waitForSpawnedTasks();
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return profile->state().hasValue() && *profile->state().value(); }, 3000));
        return id;
    }

    template <typename T = QAbstractButton>
    T* child(const QString& name, QObject* parent = nullptr)
    {
        T* found = (parent ? parent : &window)->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // The open overlay's content, once there.
    template <typename T>
    T* overlayContent()
    {
        T* found = nullptr;
        static_cast<void>(QTest::qWaitFor([&] {
            for (Overlay* overlay : window.findChildren<Overlay*>()) {
                if (!overlay->isFinished() && (found = qobject_cast<T*>(overlay->content())))
                    return true;
            }
            return false;
        }, 2000));
        EXPECT_NE(found, nullptr);
        return found;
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

    QString takeMessage()
    {
        static_cast<void>(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 3000));
        if (messages.isEmpty())
            return {};
        SnackBar::of(&window).dismiss();
        return messages.takeFirst();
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

    LanguageGuard english{Language::English};
    std::unique_ptr<StandinServer> server;
    FakeSecretStore secrets;
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<TestAppContext> app;
    std::unique_ptr<UserProfileState> profile;
    QWidget window;
    QWidget* section = nullptr; // deleted before the context
    QStringList messages;
    std::string lastOpenOverlay;
};

} // namespace orvane::test
