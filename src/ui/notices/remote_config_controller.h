#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace orvane {

class BackendClient;
class RemoteConfigService;

// The application's remote configuration. It needs the backend client: until that exists there is no value;
// the first load() or refresh() after it exists builds the service (cached values at once), and fetches.
// The same service stays the value for the run; `changed` follows every fetch.
class RemoteConfigController final : public QObject {
    Q_OBJECT
public:
    using ClientSource = std::function<BackendClient*()>;

    // folder: where the cache lives; empty means the per-user data folder.
    explicit RemoteConfigController(ClientSource client, QString folder = {}, QObject* parent = nullptr);
    ~RemoteConfigController() override;

    RemoteConfigService* service() const { return m_service.get(); }

    // Builds the service when the client exists and there is none yet, publishing the cached values, and
    // starts a fetch without waiting.
    void load();
    // Builds when needed, then fetches and waits; does nothing without a client.
    QCoro::Task<> refresh();

signals:
    void changed();

private:
    bool ensureService();

    ClientSource m_client;
    QString m_folder;
    std::unique_ptr<RemoteConfigService> m_service;
};

} // namespace orvane
