#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace orvane {

// The "Edit Category" dialog's content: a drop-down of usage-type ids and the choice to apply the type to every
// record of the application. "Save" finishes the overlay with {"type", "batch"} when a type is chosen (with no
// usage types it does nothing); "Cancel" finishes with nothing.
class CategoryEditForm final : public QWidget {
    Q_OBJECT
public:
    CategoryEditForm(const QStringList& categories, const QString& currentType, QWidget* parent = nullptr);

    QComboBox* categoryField() const { return m_category; }
    QCheckBox* batchOption() const { return m_batch; }

private:
    QComboBox* m_category;
    QCheckBox* m_batch;
};

} // namespace orvane
