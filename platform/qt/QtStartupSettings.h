#pragma once

// Some of Qt's attributes count only when set before its application object
// is built, so this is built ahead of it. It also holds back Qt's messages
// until the platform is up: should the platform fail, one line says why
// instead of Qt's page of diagnostics and an abort.
class QtStartupSettings
{
public:
    explicit QtStartupSettings(const char *programPath);
    // Called once Qt's application object exists.
    void platformStarted();
};

// Every pointer movement has to reach the handlers: a stroke paints only the
// cells it was reported in, so a merged movement is a skipped cell.
void keepEveryPointerMovement();
