#pragma once

#include "core/records/app_limit_notice.h"
#include "ui/style/icons.h"

#include <QColor>
#include <QDialog>

class QLabel;
class QPushButton;

namespace orvane {

// Tells the user that a daily limit or an allowed-hours rule applies to what is in front. It stays until
// "Got it": Escape and the window's close button leave it open.
class AppLimitAlertDialog final : public QDialog {
    Q_OBJECT
public:
    struct Icon {
        IconName name;
        QColor color;
    };

    AppLimitAlertDialog(AppLimitNotice notice, QString targetName, QWidget* parent = nullptr);

    // Opens an application-modal alert without blocking, the parent's window blocked for screen readers too; it
    // deletes itself when closed.
    static AppLimitAlertDialog* showFor(const AppLimitNotice& notice, QWidget* parent);

    static Icon iconFor(const AppLimitNotice& notice);
    static QString buildTitle(const AppLimitNotice& notice);
    static QString buildMessage(const AppLimitNotice& notice, const QString& targetName);

public slots:
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    AppLimitNotice m_notice;
    QString m_targetName;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_gotIt;
};

} // namespace orvane
