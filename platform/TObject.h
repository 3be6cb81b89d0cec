#pragma once

// The root of everything that raises events: a handler's Sender is the
// object that raised the event.
class TObject
{
public:
    TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
    virtual ~TObject() = default;
};
