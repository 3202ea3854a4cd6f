#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace orvane {

class NoticeController;
class UrlOpener;
struct Notice;

// The strip of announcement, tip and maintenance notices at the top of the home page, one full-width item per
// notice in list order. Shows nothing while loading, on error, or without such notices. An item with an action
// address opens it (https only) when clicked; a dismissible one has a close button.
class NoticeBanner final : public QWidget {
    Q_OBJECT
public:
    NoticeBanner(NoticeController& notices, UrlOpener& opener, QWidget* parent = nullptr);

    int itemCount() const;
    // Shows these notices (those of the banner's kinds); the controller's changes call it.
    void showNotices(const QList<Notice>& notices);

private:
    void render();
    QWidget* makeItem(const Notice& notice);

    NoticeController& m_notices;
    UrlOpener& m_opener;
    QVBoxLayout* m_layout;
};

} // namespace orvane
