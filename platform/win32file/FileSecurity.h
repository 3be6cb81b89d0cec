#pragma once

#include <string>
#include <vector>

#include <windows.h>

// Creation settings that let the current user alone open the new file: an
// explicit, protected DACL with one entry, so nothing is inherited.
class OwnerOnlySecurity
{
public:
    OwnerOnlySecurity();
    SECURITY_ATTRIBUTES *attributes() { return &m_attributes; }

private:
    std::vector<BYTE> m_user;
    std::vector<BYTE> m_acl;
    SECURITY_DESCRIPTOR m_descriptor;
    SECURITY_ATTRIBUTES m_attributes;
};

// A file's owner, group and DACL, self-relative; empty when they cannot be read.
using Security = std::vector<BYTE>;
Security securityOf(const std::wstring &path);
Security securityOf(HANDLE file);

bool sameOwner(const Security &first, const Security &second);

// Gives file the group and DACL of security, exactly as they are. False when
// the file system or the user's rights do not allow it.
bool takeSecurity(HANDLE file, const Security &security);
