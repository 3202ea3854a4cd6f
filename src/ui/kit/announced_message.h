#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace orvane {

// A message that shows in place while the keys stay where they are (an error under a form, a bar over the page,
// a transient message): a screen reader says it as it appears, and again each time its text changes while it shows.
// Qt tells a reader of a label only that its name changed, which readers leave unsaid away from the keys; a message
// is told as a notification that shows, which they say at once. A text that shows with what takes the keys (a
// dialog's notice) stays a plain label: the reader reads it with them.
//
//     announceMessage(*m_error);                       // once, as it is made
//     setAnnouncedText(*m_error, m_flow->error());     // told where it changes while shown
//     m_error->setVisible(!m_flow->error().isEmpty()); // told as it appears
void announceMessage(QLabel& message);
bool isAnnouncedMessage(const QWidget& widget);

// Sets the message's text; a message that shows with a changed text that is not empty is told again.
void setAnnouncedText(QLabel& message, const QString& text);

} // namespace orvane
