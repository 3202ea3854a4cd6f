#include "ui/kit/overlay.h"

#include "ui/kit/held_disabled.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_colors.h"
#include "ui/style/theme_roles.h"

#include <QCoroSignal>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr int kMargin = 24;
constexpr int kHandleHeight = 20;
constexpr const char* kClosesOverlays = "closesOverlays";
constexpr const char* kStaysUsable = "staysUsableOverOverlays";
constexpr const char* kSystemDialogs = "openSystemDialogs"; // on a window: how many dialogs of the system block it
constexpr const char* kDialogTitle = "namesItsDialog";

// The widgets marked to stay usable, so that what holds one is found without walking every widget of the window.
std::vector<QPointer<QWidget>>& usableWidgets()
{
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

bool holdsUsable(const QWidget& widget)
{
    std::erase_if(usableWidgets(), [](const QPointer<QWidget>& w) { return w.isNull(); });
    return std::any_of(usableWidgets().begin(), usableWidgets().end(),
                       [&](const QPointer<QWidget>& w) { return widget.isAncestorOf(w); });
}

// Disables a widget of the window, or gives it back. Behind an overlay a usable widget is spared, and a widget
// that holds usable ones stays enabled while its other widgets are disabled; a dialog of the system disables all.
void keepFromActing(QWidget& widget, bool blocked, bool wholeWindow)
{
    if (widget.isWindow())
        return;
    const bool spared = !wholeWindow && widget.property(kStaysUsable).toBool();
    const bool holder = !wholeWindow && !spared && holdsUsable(widget);
    holdDisabled(widget, HeldFor::Overlay, blocked && !spared && !holder);
    if (holder || (!blocked && holdsUsable(widget))) {
        for (QObject* child : widget.children()) {
            if (auto* w = qobject_cast<QWidget*>(child))
                keepFromActing(*w, blocked, wholeWindow);
        }
    }
}

// The part of the window an overlay covers: all of it but a main window's menu widget, the title bar the
// application draws in place of the system's.
QRect coveredArea(const QWidget& window)
{
    QRect area = window.rect();
    if (const auto* main = qobject_cast<const QMainWindow*>(&window)) {
        if (const QWidget* bar = main->menuWidget(); bar && bar->isVisibleTo(&window))
            area.setTop(bar->geometry().bottom() + 1);
    }
    return area;
}

// The card under the content; a draggable sheet's card draws its handle in the strip above the content.
class OverlayCard final : public QWidget {
public:
    OverlayCard(bool handle, QWidget* parent) : QWidget(parent), m_handle(handle) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_handle)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeColors::of(AppStyle::isDark(*this)).outline);
        painter.drawRoundedRect(QRectF(width() / 2.0 - 16, 8, 32, 4), 2, 2);
    }

private:
    bool m_handle;
};

// The label that shows a dialog's title, if it has one.
const QLabel* dialogTitle(const QWidget& content)
{
    const QList<QLabel*> labels = content.findChildren<QLabel*>();
    const auto title = std::find_if(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->property(kDialogTitle).toBool();
    });
    return title != labels.end() ? *title : nullptr;
}

// What a dialog is called: its title line, else what its content is called.
QString dialogName(const QWidget& content)
{
    const QLabel* title = dialogTitle(content);
    return title ? title->text() : content.accessibleName();
}

// Whether a control stands on the line of the dialog's title, as its close button does.
bool onTitleLine(const QWidget& control, const QLabel* title, const QWidget& card)
{
    if (!title || !title->isVisibleTo(&card))
        return false;
    const QRect line(title->mapTo(&card, QPoint(0, 0)), title->size());
    const QRect place(control.mapTo(&card, QPoint(0, 0)), control.size());
    return place.top() <= line.bottom() && place.bottom() >= line.top();
}

// The card is what a screen reader announces as the dialog, named by its content's title.
class OverlayCardAccessible final : public QAccessibleWidget {
public:
    explicit OverlayCardAccessible(QWidget* card) : QAccessibleWidget(card, QAccessible::Dialog) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            if (const Overlay* overlay = qobject_cast<const Overlay*>(widget()->parent()); overlay && overlay->content())
                return dialogName(*overlay->content());
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = true;
        return state;
    }
};

QAccessibleInterface* overlayCardFactory(const QString&, QObject* object)
{
    auto* card = qobject_cast<QWidget*>(object);
    if (card && card->objectName() == u"overlayCard"_s && qobject_cast<Overlay*>(card->parent()))
        return new OverlayCardAccessible(card);
    return nullptr;
}

// The widgets of `root` that Tab stops at, in the order of the focus chain. A scrolled area whose content has stops
// of its own is none: a screen reader would meet an unnamed frame between the fields.
QList<QWidget*> tabStops(QWidget& root)
{
    QList<QWidget*> stops;
    for (QWidget* w = root.nextInFocusChain(); w && w != &root; w = w->nextInFocusChain()) {
        if (root.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&root) && w->isEnabled())
            stops.append(w);
    }
    const QList<QWidget*> all = stops;
    stops.removeIf([&all](const QWidget* stop) {
        return qobject_cast<const QScrollArea*>(stop)
            && std::any_of(all.begin(), all.end(), [stop](const QWidget* w) { return stop->isAncestorOf(w); });
    });
    return stops;
}

// Where the keys go in a window that had no focused control: its first control as it reads, past the title bar the
// application draws (a system's title bar takes no keys) and the closing overlay; the window itself where it has none.
QWidget* firstControlOf(QWidget& window, const QWidget& closing)
{
    const auto* main = qobject_cast<const QMainWindow*>(&window);
    const QWidget* titleBar = main ? main->menuWidget() : nullptr;
    QList<QWidget*> stops = tabStops(window);
    stops.removeIf([&closing](const QWidget* stop) { return closing.isAncestorOf(stop); });
    const auto first = std::find_if(stops.begin(), stops.end(), [titleBar](const QWidget* stop) {
        return !titleBar || !titleBar->isAncestorOf(stop);
    });
    return first != stops.end() ? *first : stops.value(0, &window);
}

} // namespace

Overlay::Overlay(QWidget* window, QWidget* content, Options options)
    : QWidget(window), m_content(content),
      m_card(new OverlayCard(options.kind == Kind::Sheet && options.draggable, this)), m_done(new detail::OverlayDone), m_options(options)
{
    static const bool accessible = [] {
        QAccessible::installFactory(overlayCardFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(u"overlay"_s);
    setFocusPolicy(Qt::StrongFocus);
    m_card->setObjectName(u"overlayCard"_s);
    m_card->setAttribute(Qt::WA_StyledBackground, true);
    const bool sheet = options.kind == Kind::Sheet;
    m_card->setProperty("sheet", sheet);
    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(0, sheet && options.draggable ? kHandleHeight : 0, 0, 0);
    layout->addWidget(content);
    window->installEventFilter(this);
    content->installEventFilter(this); // content that changes its size (a dialog's states) is placed again
    setGeometry(coveredArea(*window));
    place();
}

Overlay::~Overlay()
{
    if (m_finished)
        return;
    m_finished = true;
    complete(QVariant());
    // Deleted on its own, the overlay gives back what it disabled; deleted with its window (which has already
    // taken it off its list of children), there is nothing to give back.
    if (QWidget* window = parentWidget(); window && window->children().contains(this))
        blockBehindTopmost(*window);
}

void Overlay::complete(const QVariant& value)
{
    emit finished(value);
    if (m_done) {
        emit m_done->done(value);
        // The waiter resumes through a queued call on m_done; a deletion queued behind it keeps that call from
        // being dropped (QTest::qWait and friends run pending deletions before other events).
        detail::OverlayDone* done = m_done.data();
        QMetaObject::invokeMethod(done, [done] { done->deleteLater(); }, Qt::QueuedConnection);
    }
}

Overlay* Overlay::open(QWidget* context, QWidget* content, Options options)
{
    QWidget* window = context->window();
    auto* overlay = new Overlay(window, content, options);
    overlay->m_returnFocus = openerOf(*context);
    overlay->followOwner(context);
    overlay->QWidget::show();
    overlay->raise();
    // The keys go in before what lies behind is disabled: disabling the control that has them would first pass them
    // on to another control of the window, which a screen reader would announce.
    overlay->focusFirst();
    blockBehindTopmost(*window);
    return overlay;
}

QCoro::Task<QVariant> Overlay::show(QWidget* context, QWidget* content, Options options)
{
    Overlay* overlay = open(context, content, options);
    co_return co_await overlay->result();
}

QCoro::Task<QVariant> Overlay::result()
{
    if (m_finished || !m_done)
        co_return QVariant();
    co_return co_await qCoro(m_done.data(), &detail::OverlayDone::done);
}

Overlay* Overlay::containing(const QWidget* widget)
{
    for (QObject* node = widget ? widget->parent() : nullptr; node; node = node->parent()) {
        if (auto* overlay = qobject_cast<Overlay*>(node))
            return overlay;
    }
    return nullptr;
}

void Overlay::focusFirst()
{
    // The content's own choice: a field it handed the keys to (a focus proxy), or one it gave the focus as it was
    // built; else the first field or button of its body, never the card itself, which readers meet as an unnamed
    // frame, nor the close button beside its title (Return there would close it). Where the body has none yet (it
    // makes its fields a turn later), the keys wait on the first control, or the overlay, until it does.
    QWidget* own = m_content->focusProxy() ? m_content : m_content->focusWidget();
    const QList<QWidget*> stops = tabStops(*m_card);
    QWidget* chosen = nullptr;
    if (own && own != m_waitingFocus && (own == m_content || stops.contains(own))) {
        chosen = own;
    } else {
        const QLabel* title = dialogTitle(*m_content);
        const auto body = std::find_if(stops.begin(), stops.end(), [&](const QWidget* stop) {
            return !onTitleLine(*stop, title, *m_card);
        });
        chosen = body != stops.end() ? *body : nullptr;
    }
    m_waitingFocus = chosen ? nullptr : stops.value(0, this);
    (chosen ? chosen : m_waitingFocus.data())->setFocus(Qt::OtherFocusReason);
}

QWidget* Overlay::openerOf(QWidget& context)
{
    // What opened the overlay is where the keys go on when it closes: what had the focus inside the area that opened
    // it, else that control itself where it takes the focus (a clicked tool button keeps none), else what had the
    // focus; none where nothing had (the window's first control takes it then).
    QWidget* window = context.window();
    QWidget* focus = window->focusWidget();
    if (focus && context.isAncestorOf(focus))
        return focus;
    if (&context != window && (context.focusPolicy() & Qt::TabFocus))
        return &context;
    return focus;
}

void Overlay::finish(QVariant value)
{
    if (m_finished)
        return;
    m_finished = true;
    // The keys go back before the overlay hides: hiding the control that has them would first pass them on to
    // another control of the closing card, which a screen reader would announce.
    if (QWidget* window = parentWidget()) {
        blockBehindTopmost(*window);
        const QWidget* focus = window->focusWidget();
        const bool focusHere = !focus || focus == this || isAncestorOf(focus);
        const auto takesKeys = [window](const QWidget* w) { return w && w != window && w->isEnabled() && w->isVisible(); };
        QWidget* opener = takesKeys(m_returnFocus) ? m_returnFocus.data() : firstControlOf(*window, *this);
        if (focusHere)
            opener->setFocus(Qt::OtherFocusReason);
    }
    hide();
    complete(value);
    deleteLater();
}

void Overlay::closeWith(QWidget& area)
{
    area.setProperty(kClosesOverlays, true);
}

void Overlay::nameByTitle(QLabel& title)
{
    title.setProperty(kDialogTitle, true);
}

void Overlay::staysUsable(QWidget& widget)
{
    widget.setProperty(kStaysUsable, true);
    usableWidgets().emplace_back(&widget);
}

void Overlay::handOverOpener(const QWidget& previous, QWidget& made)
{
    for (QObject* child : previous.window()->children())
        if (auto* overlay = qobject_cast<Overlay*>(child); overlay && overlay->m_returnFocus == &previous)
            overlay->m_returnFocus = &made;
}

void Overlay::followOwner(QWidget* context)
{
    for (QWidget* area = context; area && area != parentWidget(); area = area->parentWidget()) {
        if (qobject_cast<Overlay*>(area) || area->property(kClosesOverlays).toBool()) {
            m_owner = area;
            area->installEventFilter(this);
            connect(area, &QObject::destroyed, this, [this] { finish(); });
            return;
        }
    }
}

void Overlay::blockBehindTopmost(QWidget& window)
{
    const bool wholeWindow = window.property(kSystemDialogs).toInt() > 0;
    // Children are listed bottom to top (raise() moves a widget to the end).
    const QObjectList children = window.children();
    qsizetype top = -1;
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (auto* overlay = qobject_cast<Overlay*>(children[i]); overlay && !overlay->m_finished)
            top = i;
    }
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (auto* widget = qobject_cast<QWidget*>(children[i]))
            keepFromActing(*widget, wholeWindow || i < top, wholeWindow);
    }
}

void Overlay::blockWholeWindow(QWidget& window, bool open)
{
    window.setProperty(kSystemDialogs, std::max(0, window.property(kSystemDialogs).toInt() + (open ? 1 : -1)));
    blockBehindTopmost(window);
}

void Overlay::dismiss()
{
    if (m_options.dismissible)
        finish();
}

QRect Overlay::cardGeometry() const
{
    return m_card->geometry();
}

QRect Overlay::handleRect() const
{
    const QRect card = m_card->geometry();
    return {card.left(), card.top(), card.width(), kHandleHeight};
}

void Overlay::place()
{
    const QRect area = rect();
    if (m_options.kind == Kind::Dialog) {
        // A dialog is as wide as its widest row needs (a row of buttons in a wider font), up to the window.
        const int width = qMin(qMax(m_options.maxWidth, m_content->minimumSizeHint().width()), area.width() - 2 * kMargin);
        const int wanted = m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
        const int height = qMin(qMax(wanted, m_content->minimumSizeHint().height()), area.height() - 2 * kMargin);
        const QPoint topLeft = m_options.corner ? *m_options.corner - pos()
                                                : QPoint((area.width() - width) / 2, (area.height() - height) / 2);
        m_card->setGeometry(QRect(topLeft, QSize(width, height)));
        return;
    }
    const int width = qMin(m_options.maxWidth > 0 ? m_options.maxWidth : area.width(), area.width());
    const int minHeight = qRound(area.height() * m_options.minHeight);
    const int maxHeight = qRound(area.height() * m_options.maxHeight);
    const int handle = m_options.draggable ? kHandleHeight : 0;
    const int preferred = m_sheetHeight >= 0 ? m_sheetHeight : m_content->sizeHint().height() + handle;
    const int height = std::clamp(preferred, std::min(minHeight, maxHeight), maxHeight);
    m_card->setGeometry((area.width() - width) / 2, area.height() - height, width, height);
}

bool Overlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(coveredArea(*parentWidget()));
        place();
    } else if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        place();
        if (m_waitingFocus && parentWidget()->focusWidget() == m_waitingFocus)
            focusFirst();
    } else if (watched == m_owner && event->type() == QEvent::Hide && m_owner->isHidden()) {
        finish(); // its page went (a hidden window leaves its pages shown, and its overlays open)
    }
    return QWidget::eventFilter(watched, event);
}

void Overlay::paintEvent(QPaintEvent*)
{
    if (m_options.scrim)
        QPainter(this).fillRect(rect(), themeColor(ColorRole::Scrim));
}

void Overlay::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_options.kind == Kind::Sheet && m_options.draggable && handleRect().contains(pos)) {
        m_dragStartY = pos.y();
        m_dragStartHeight = m_card->height();
        return;
    }
    if (!m_card->geometry().contains(pos))
        dismiss();
}

void Overlay::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragStartY)
        return;
    m_sheetHeight = m_dragStartHeight + (*m_dragStartY - qRound(event->position().y()));
    place();
    update();
}

void Overlay::mouseReleaseEvent(QMouseEvent*)
{
    m_dragStartY.reset();
}

void Overlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

Overlay* Overlay::topmost(QWidget& window)
{
    const QObjectList& children = window.children();
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        if (auto* overlay = qobject_cast<Overlay*>(children[i]); overlay && !overlay->m_finished)
            return overlay;
    }
    return nullptr;
}

bool Overlay::tabInTopmost(QWidget& window, bool next)
{
    Overlay* overlay = topmost(window);
    return overlay && overlay->focusNextPrevChild(next);
}

bool Overlay::focusNextPrevChild(bool next)
{
    QList<QWidget*> chain = tabStops(*m_card);
    // What shows above the overlays and stays usable (a transient message about this dialog) is answered from
    // the keyboard too: Tab reaches its buttons after the card's.
    const QObjectList& siblings = parentWidget()->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        auto* above = qobject_cast<QWidget*>(siblings[i]);
        if (above && !qobject_cast<Overlay*>(above) && above->property(kStaysUsable).toBool() && above->isVisible())
            chain += tabStops(*above);
    }
    if (chain.isEmpty()) {
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason); // the keys stay here, where Esc closes it
        return true;
    }
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    const qsizetype size = chain.size();
    const qsizetype target = at < 0 ? (next ? 0 : size - 1) : (at + (next ? 1 : size - 1)) % size;
    chain[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace orvane
