#pragma once

#include <QLineEdit>

// A single-line text field. It never holds a line break, whether typed,
// pasted or set: its text is one line of the map file.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);
};
