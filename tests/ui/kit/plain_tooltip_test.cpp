#include "ui/kit/elided_label.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/plain_tooltip.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// What the tooltip that `control` shows on a hover reads: its label's text, or, where the label takes it for rich
// text (as Qt's automatic text format does), the text that its markup renders.
QString shownTooltip(QWidget& control)
{
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), control.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&control, &hover);
    QString shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* tip = qobject_cast<QLabel*>(top);
        if (!tip || tip->objectName() != u"qtooltip_label"_s || !tip->isVisible())
            continue;
        shown = tip->text();
        if (tip->textFormat() == Qt::RichText || (tip->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown))) {
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
    }
    QToolTip::hideText();
    return shown;
}

// A tooltip shows its text as written, to the eye and to a screen reader (as the control's description): an "&"
// alone, text that looks like markup, several lines.
TEST(PlainTooltip, ShowsItsTextAsWrittenToTheEyeAndToReaders)
{
    struct Case {
        const char* name;
        QString text;
        std::function<QWidget*(const QString&, QWidget*)> make;
    };
    const auto iconButton = [](const QString& text, QWidget* p) { return new IconButton(IconName::Delete, 20, text, p); };
    const auto wholeTitle = [](const QString& text, QWidget* p) {
        auto* label = new ElidedLabel(text, p);
        label->setWholeTextTooltip(true);
        return label;
    };
    const auto anyWidget = [](const QString& text, QWidget* p) {
        auto* widget = new QWidget(p);
        widget->setToolTip(plainTooltip(text));
        return widget;
    };
    const Case cases[] = {
        {"an icon button's ampersand", u"Logout & Clear Data"_s, iconButton},
        {"an icon button's markup", u"Plan <b>Q3</b> & more"_s, iconButton},
        {"a title's ampersand", u"Q&A notes"_s, wholeTitle},
        {"a widget's text of two lines", u"R&D\nsecond line"_s, anyWidget},
        {"a widget's escape", u"x &amp; y"_s, anyWidget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(300, 100);
        QWidget* control = c.make(c.text, &window);
        control->resize(200, 30);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(shownTooltip(*control), c.text);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description), c.text);
    }
    EXPECT_EQ(plainTooltip(QString()), QString()); // no tooltip at all
}

} // namespace
} // namespace orvane
