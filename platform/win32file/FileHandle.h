#pragma once

#include "EInOutError.h"

#include <windows.h>

// An open file handle, closed when it goes.
class FileHandle
{
public:
    explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~FileHandle()
    {
        if (isOpen())
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    HANDLE get() const { return m_handle; }
    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    void reset(HANDLE handle = INVALID_HANDLE_VALUE)
    {
        if (isOpen())
            CloseHandle(m_handle);
        m_handle = handle;
    }
    // A close that fails can mean that written data never arrived.
    void close()
    {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        if (!CloseHandle(handle))
            throw EInOutError(static_cast<int>(GetLastError()));
    }

private:
    HANDLE m_handle;
};
