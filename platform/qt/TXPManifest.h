#pragma once

#include <QObject>

// On the old platform this component switched the window from the classic
// look to the desktop's visual style. Qt widgets always draw with the
// desktop's style, so it has nothing left to do; it stays so that the form
// holds every component of its stored layout.
class TXPManifest : public QObject
{
    Q_OBJECT

public:
    explicit TXPManifest(QObject *parent = nullptr) : QObject(parent) {}
};
