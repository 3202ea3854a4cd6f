#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace orvane {

class AppContext;
class BusySpinner;

// The body of the "Login History" page: the signed-in user's sign-ins, newest first, 50 at a time, with
// "Load More" at the end while the last page was full.
class LoginHistoryView final : public QWidget {
    Q_OBJECT
public:
    explicit LoginHistoryView(AppContext& context, QWidget* parent = nullptr);

    const QList<QJsonObject>& records() const { return m_records; }
    bool isLoading() const { return m_loading; }
    bool hasMore() const { return m_more; }
    QPushButton* loadMoreButton() const { return m_loadMore; } // null while none is offered

    QCoro::Task<> loadHistory();
    void loadMore();
    void showRecords(QList<QJsonObject> records, bool more); // rows given without asking (screenshots)

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    QWidget* buildTile(const QJsonObject& record);

    AppContext& m_context;
    QList<QJsonObject> m_records;
    bool m_loading = true;
    bool m_more = true;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    QPushButton* m_loadMore = nullptr;
};

} // namespace orvane
