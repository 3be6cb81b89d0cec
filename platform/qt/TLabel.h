#pragma once

#include <QLabel>

// A line of text drawn on the form.
class TLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(QString Caption READ text WRITE setCaption)

public:
    explicit TLabel(QWidget *parent = nullptr);

    // Fits the label to its text in the label's font, so a substitute font
    // that runs wider than the designed one still shows the whole text.
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    void setCaption(const QString &caption);

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void fitToText();

    bool m_autoSize = true;
};
