#pragma once

#include <QWidget>

#include <optional>

class QLineEdit;

namespace orvane {

// The content of the devices section's dialogs: a title (with a red warning icon when `warning`), a text, an
// optional grey note and an optional text field, then "Cancel" (no answer) and a filled confirming button, red
// when destructive. Without a field the confirmation answers true; with one it answers the field's text trimmed
// of blanks, and when `mustEqual` is set only once the trimmed text equals it exactly (pressing it otherwise
// does nothing).
class PromptForm final : public QWidget {
    Q_OBJECT
public:
    struct Field {
        QString label{};
        QString hint{};
        QString initial{};
        std::optional<QString> mustEqual{};
    };
    struct Options {
        QString title;
        QString text{};
        QString note{};
        std::optional<Field> field{};
        QString confirmLabel{};
        bool destructive = false;
        bool warning = false;
    };

    explicit PromptForm(const Options& options, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    void confirm(); // what the confirming button does

private:
    std::optional<QString> m_mustEqual;
    QLineEdit* m_field = nullptr;
};

} // namespace orvane
