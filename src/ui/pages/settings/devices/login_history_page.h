#pragma once

#include "ui/pages/settings/devices/devices_context.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace orvane {

class BusySpinner;
class LoginHistoryModel;
class VirtualRowList;

// The body of the "Login History" page: the signed-in user's sign-ins, newest first, 50 at a time, with
// "Load More" at the end while the last page was full. A page that arrives is appended to the model, so the
// list keeps its scroll position; a theme or language switch redraws the tiles in place.
class LoginHistoryView final : public QWidget {
    Q_OBJECT
public:
    explicit LoginHistoryView(DevicesContext context, QWidget* parent = nullptr);

    const QList<QJsonObject>& records() const;
    bool isLoading() const { return m_loading; }
    bool hasMore() const { return m_more; }
    QPushButton* loadMoreButton() const; // null while none is offered
    LoginHistoryModel& model() const { return *m_model; }
    QScrollArea* scrollArea() const { return m_scroll; }

    QCoro::Task<> loadHistory();
    void loadMore();
    void showRecords(QList<QJsonObject> records, bool more); // rows given without asking (screenshots)

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    QWidget* buildTile(const QJsonObject& record);
    void renderTexts();

    DevicesContext m_context;
    LoginHistoryModel* m_model;
    bool m_loading = true;
    bool m_more = true;
    BusySpinner* m_firstLoad;
    QLabel* m_none;
    QScrollArea* m_scroll;
    VirtualRowList* m_rows;
    QWidget* m_footer;
    QPushButton* m_loadMore;
    BusySpinner* m_moreSpinner;
};

} // namespace orvane
