#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

namespace orvane::settings {

// The ten swatches of the category dialogs, in rows that wrap, each named for its colour in the language shown. The
// swatch whose text equals the selected one exactly is ringed in black with a white check; a tap gives that swatch's
// text to the callback.
class ColorPicker final : public QWidget {
    Q_OBJECT
public:
    ColorPicker(QString selected, std::function<void(const QString&)> onSelect, QWidget* parent = nullptr);
    void setSelected(const QString& color);
    QAbstractButton* swatch(const QString& color) const;

private:
    QString m_selected;
    QList<QAbstractButton*> m_swatches;
};

} // namespace orvane::settings
