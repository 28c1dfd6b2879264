#pragma once

#include <QAbstractButton>

namespace fenn::shell {

// An 18 px image button drawn at 50 % opacity that grows to 115 % at full opacity under the
// pointer. The image (an SVG resource) is tinted in the sidebar's text colour.
class IconButton : public QAbstractButton
{
    Q_OBJECT
public:
    IconButton(const QString& svgResource, const QString& accessibleName, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_resource;
};

} // namespace fenn::shell
